/*
 * Builds the five entity forms and runs their load, check and write-back cycle. Each setupUi adds
 * one labelled field per value through the shared PW_EntityForm helpers and then calls
 * retranslateUi, so captions exist from the start. A setX slot stores the entity pointer and fills
 * the fields through numbers. accept lets the dialog close only when numbers.check has nothing to
 * refuse. The matching updateX must follow setX: it does nothing while the pointer is null, sets
 * only the values numbers reports changed, then always writes pen and layer and recomputes bounds.
 */
#include "ui/dialogs/pw_dlgentities.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"

namespace {
// A point from two fields; an untouched coordinate stays exactly as it was, z becomes 0.
DV_Vector entityPoint(const PW_NumberFields& n, QLineEdit* x, QLineEdit* y) {
    return DV_Vector(n.value(x), n.value(y), 0.0, true);
}

// Shared OK gate for all five dialogs. An empty text from check() means every field passed.
// Otherwise refuse puts the text into the message label, and its result is passed on, so the
// caller closes only on true.
bool entityAccept(const PW_NumberFields& n, QLabel* message) {
    const QString refusal = n.check();
    if (!refusal.isEmpty())
        return PW_EntityDialogs::refuse(message, refusal);
    // Hidden on success so a refusal from an earlier attempt is not still visible if the dialog is
    // shown again.
    message->hide();
    return true;
}
} // namespace

// ---- forms ----

void Ui::PW_DlgLine::setupUi(QDialog* d) {
    setupEntityForm(d, "PW_DlgLine");
    // Field order here sets the row order, and the caption list in retranslateUi follows the same
    // order; keep the two in step when adding a field.
    leStartX = addField(lStartX, "lStartX", "leStartX");
    leStartY = addField(lStartY, "lStartY", "leStartY");
    leEndX = addField(lEndX, "lEndX", "leEndX");
    leEndY = addField(lEndY, "lEndY", "leEndY");
    finishEntityForm(d);
    // Captions are set here and again from languageChange, so the texts live in retranslateUi
    // alone.
    retranslateUi(d);
}
void Ui::PW_DlgLine::retranslateUi(QDialog* d) {
    retranslateEntityForm(d, "PW_DlgLine", "Line",
                          {"Start point (x):", "Start point (y):", "End point (x):", "End point (y):"});
}

void Ui::PW_DlgArc::setupUi(QDialog* d) {
    setupEntityForm(d, "PW_DlgArc");
    leCenterX = addField(lCenterX, "lCenterX", "leCenterX");
    leCenterY = addField(lCenterY, "lCenterY", "leCenterY");
    leRadius = addField(lRadius, "lRadius", "leRadius");
    leAngle1 = addField(lAngle1, "lAngle1", "leAngle1");
    leAngle2 = addField(lAngle2, "lAngle2", "leAngle2");
    // The checkbox is added after all fields and takes the last caption in the list, Reversed.
    cbReversed = addCheck("cbReversed");
    finishEntityForm(d);
    retranslateUi(d);
}
void Ui::PW_DlgArc::retranslateUi(QDialog* d) {
    retranslateEntityForm(
        d, "PW_DlgArc", "Arc",
        {"Center (x):", "Center (y):", "Radius:", "Start Angle:", "End Angle:", "Reversed"});
}

void Ui::PW_DlgCircle::setupUi(QDialog* d) {
    setupEntityForm(d, "PW_DlgCircle");
    leCenterX = addField(lCenterX, "lCenterX", "leCenterX");
    leCenterY = addField(lCenterY, "lCenterY", "leCenterY");
    leRadius = addField(lRadius, "lRadius", "leRadius");
    finishEntityForm(d);
    retranslateUi(d);
}
void Ui::PW_DlgCircle::retranslateUi(QDialog* d) {
    retranslateEntityForm(d, "PW_DlgCircle", "Circle", {"Center (x):", "Center (y):", "Radius:"});
}

void Ui::PW_DlgEllipse::setupUi(QDialog* d) {
    setupEntityForm(d, "PW_DlgEllipse");
    leCenterX = addField(lCenterX, "lCenterX", "leCenterX");
    leCenterY = addField(lCenterY, "lCenterY", "leCenterY");
    leMajor = addField(lMajor, "lMajor", "leMajor");
    leMinor = addField(lMinor, "lMinor", "leMinor");
    leRotation = addField(lRotation, "lRotation", "leRotation");
    leAngle1 = addField(lAngle1, "lAngle1", "leAngle1");
    leAngle2 = addField(lAngle2, "lAngle2", "leAngle2");
    cbReversed = addCheck("cbReversed");
    finishEntityForm(d);
    retranslateUi(d);
}
void Ui::PW_DlgEllipse::retranslateUi(QDialog* d) {
    retranslateEntityForm(d, "PW_DlgEllipse", "Ellipse",
                          {"Center (x):", "Center (y):", "Major:", "Minor:", "Rotation:", "Start Angle:",
                           "End Angle:", "Reversed"});
}

void Ui::PW_DlgPoint::setupUi(QDialog* d) {
    setupEntityForm(d, "PW_DlgPoint");
    lePosX = addField(lPosX, "lPosX", "lePosX");
    lePosY = addField(lPosY, "lPosY", "lePosY");
    finishEntityForm(d);
    retranslateUi(d);
}
void Ui::PW_DlgPoint::retranslateUi(QDialog* d) {
    retranslateEntityForm(d, "PW_DlgPoint", "Point", {"Position (x):", "Position (y):"});
}

// ---- line ----

PW_DlgLine::PW_DlgLine(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    // Modality is set before the widgets are built; the five constructors differ only in type.
    setModal(modal);
    setupUi(this);
}

void PW_DlgLine::setLine(DV_Line& l) {
    // Kept for updateLine; nothing in the dialog deletes the line.
    line = &l;
    PW_EntityDialogs::loadPenAndLayer(l, wPen, cbLayer);
    const DV_Vector s = l.startPoint();
    const DV_Vector e = l.endPoint();
    // Values go through numbers rather than setText because numbers.changed is what updateLine
    // asks later.
    numbers.show(leStartX, s.x);
    numbers.show(leStartY, s.y);
    numbers.show(leEndX, e.x);
    numbers.show(leEndY, e.y);
}

void PW_DlgLine::accept() {
    // On a refusal the dialog stays open with the message shown; nothing is written to the line
    // here in either case.
    if (entityAccept(numbers, lMessage))
        QDialog::accept();
}

void PW_DlgLine::updateLine() {
    if (!line)
        return;
    // A point is rewritten when either coordinate changed, and the other is read back from its
    // field. For example, editing only start x to 5 while y shows 2 gives setStartPoint with 5 and
    // 2.
    if (numbers.changed(leStartX) || numbers.changed(leStartY))
        line->setStartPoint(entityPoint(numbers, leStartX, leStartY));
    if (numbers.changed(leEndX) || numbers.changed(leEndY))
        line->setEndPoint(entityPoint(numbers, leEndX, leEndY));
    // Pen and layer are written on every call, changed or not, unlike the coordinates.
    PW_EntityDialogs::writePenAndLayer(*line, wPen, cbLayer);
    // Last, after every geometry setter, so the bounds match the final shape.
    line->computeBounds();
}

void PW_DlgLine::languageChange() {
    retranslateUi(this);
}

// ---- arc ----

PW_DlgArc::PW_DlgArc(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

void PW_DlgArc::setArc(DV_Arc& a) {
    arc = &a;
    PW_EntityDialogs::loadPenAndLayer(a, wPen, cbLayer);
    const DV_Vector c = a.centerPoint();
    numbers.show(leCenterX, c.x);
    numbers.show(leCenterY, c.y);
    // Positive goes only to radii and ellipse axes, the fields that the OK check must keep above
    // 0.
    numbers.show(leRadius, a.radius(), PW_NumberFields::Positive);
    numbers.show(leAngle1, a.getStartAngle(), PW_NumberFields::Angle);
    numbers.show(leAngle2, a.getEndAngle(), PW_NumberFields::Angle);
    cbReversed->setChecked(a.isReversed());
}

void PW_DlgArc::accept() {
    if (entityAccept(numbers, lMessage))
        QDialog::accept();
}

void PW_DlgArc::updateArc() {
    if (!arc)
        return;
    if (numbers.changed(leCenterX) || numbers.changed(leCenterY))
        arc->setCenter(entityPoint(numbers, leCenterX, leCenterY));
    // Each value is written only when its own field changed, so the start and end angles can be
    // edited separately.
    if (numbers.changed(leRadius))
        arc->setRadius(numbers.value(leRadius));
    if (numbers.changed(leAngle1))
        arc->setStartAngle(numbers.value(leAngle1));
    if (numbers.changed(leAngle2))
        arc->setEndAngle(numbers.value(leAngle2));
    // The reversed flag is not tracked by numbers and is copied on every call.
    arc->setReversed(cbReversed->isChecked());
    PW_EntityDialogs::writePenAndLayer(*arc, wPen, cbLayer);
    arc->computeBounds();
}

void PW_DlgArc::languageChange() {
    retranslateUi(this);
}

// ---- circle ----

PW_DlgCircle::PW_DlgCircle(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

void PW_DlgCircle::setCircle(DV_Circle& c) {
    circle = &c;
    PW_EntityDialogs::loadPenAndLayer(c, wPen, cbLayer);
    const DV_Vector centre = c.centerPoint();
    numbers.show(leCenterX, centre.x);
    numbers.show(leCenterY, centre.y);
    numbers.show(leRadius, c.radius(), PW_NumberFields::Positive);
}

void PW_DlgCircle::accept() {
    if (entityAccept(numbers, lMessage))
        QDialog::accept();
}

void PW_DlgCircle::updateCircle() {
    if (!circle)
        return;
    if (numbers.changed(leCenterX) || numbers.changed(leCenterY))
        circle->setCenter(entityPoint(numbers, leCenterX, leCenterY));
    if (numbers.changed(leRadius))
        circle->setRadius(numbers.value(leRadius));
    PW_EntityDialogs::writePenAndLayer(*circle, wPen, cbLayer);
    circle->computeBounds();
}

void PW_DlgCircle::languageChange() {
    retranslateUi(this);
}

// ---- ellipse ----

PW_DlgEllipse::PW_DlgEllipse(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

void PW_DlgEllipse::setEllipse(DV_Ellipse& e) {
    ellipse = &e;
    PW_EntityDialogs::loadPenAndLayer(e, wPen, cbLayer);
    const DV_Vector c = e.getCenter();
    // major is the length of the major-axis vector. The minor field shows major times the ratio
    // (length 10 with ratio 0.4 shows 4), and the rotation field shows that vector's angle.
    const double major = e.getMajorP().magnitude();
    numbers.show(leCenterX, c.x);
    numbers.show(leCenterY, c.y);
    numbers.show(leMajor, major, PW_NumberFields::Positive);
    numbers.show(leMinor, major * e.getRatio(), PW_NumberFields::Positive);
    numbers.show(leRotation, e.getMajorP().angle(), PW_NumberFields::Angle);
    numbers.show(leAngle1, e.getStartAngle(), PW_NumberFields::Angle);
    numbers.show(leAngle2, e.getEndAngle(), PW_NumberFields::Angle);
    cbReversed->setChecked(e.isReversed());
}

void PW_DlgEllipse::accept() {
    if (entityAccept(numbers, lMessage))
        QDialog::accept();
}

void PW_DlgEllipse::updateEllipse() {
    if (!ellipse)
        return;
    if (numbers.changed(leCenterX) || numbers.changed(leCenterY))
        ellipse->setCenter(entityPoint(numbers, leCenterX, leCenterY));
    // Both start as the entity's current values, because both an edit and an axis swap may rewrite
    // them below; they are set back together at the end.
    double start = ellipse->getStartAngle();
    double end = ellipse->getEndAngle();
    if (numbers.changed(leAngle1))
        start = numbers.value(leAngle1);
    if (numbers.changed(leAngle2))
        end = numbers.value(leAngle2);
    // All three axis fields are read once any one changed, since the major vector and the ratio
    // are rebuilt from all of them together.
    if (numbers.changed(leMajor) || numbers.changed(leMinor) || numbers.changed(leRotation)) {
        const double major = numbers.value(leMajor);
        const double minor = numbers.value(leMinor);
        const double rotation = numbers.value(leRotation);
        // Example: major 4, minor 10, rotation 0 gives a major vector of length 10 at a quarter
        // turn and a ratio of 0.4.
        if (minor > major) {
            // The longer axis becomes the major one; a point keeps its place when its
            // parameter drops by a quarter turn (a full ellipse stays full).
            ellipse->setMajorP(DV_Vector::polar(minor, rotation + DV_Math::HalfPi));
            ellipse->setRatio(major / minor);
            // Both tests use the raw difference end minus start, so a span of about 0 (start equal
            // to end) also counts as full, like a span of about one whole turn.
            const bool full = std::fabs(std::fabs(end - start) - DV_Math::TwoPi) < DV_Tolerance::Turn ||
                              std::fabs(end - start) < DV_Tolerance::Turn;
            if (!full) {
                // correctAngle is applied to both because subtracting a quarter turn from a start
                // such as 0.5 gives about -1.07.
                start = DV_Math::correctAngle(start - DV_Math::HalfPi);
                end = DV_Math::correctAngle(end - DV_Math::HalfPi);
            }
        } else {
            // Minor equal to major lands here and gives a ratio of 1.
            ellipse->setMajorP(DV_Vector::polar(major, rotation));
            ellipse->setRatio(minor / major);
        }
    }
    // Written even when no angle field changed, so the angles shifted by an axis swap reach the
    // entity.
    ellipse->setStartAngle(start);
    ellipse->setEndAngle(end);
    ellipse->setReversed(cbReversed->isChecked());
    PW_EntityDialogs::writePenAndLayer(*ellipse, wPen, cbLayer);
    ellipse->computeBounds();
}

void PW_DlgEllipse::languageChange() {
    retranslateUi(this);
}

// ---- point ----

PW_DlgPoint::PW_DlgPoint(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

void PW_DlgPoint::setPoint(DV_Point& p) {
    point = &p;
    PW_EntityDialogs::loadPenAndLayer(p, wPen, cbLayer);
    numbers.show(lePosX, p.getPos().x);
    numbers.show(lePosY, p.getPos().y);
}

void PW_DlgPoint::accept() {
    if (entityAccept(numbers, lMessage))
        QDialog::accept();
}

void PW_DlgPoint::updatePoint() {
    if (!point)
        return;
    // As with the other entities, one changed coordinate rewrites the whole position from both
    // fields.
    if (numbers.changed(lePosX) || numbers.changed(lePosY))
        point->setPos(entityPoint(numbers, lePosX, lePosY));
    PW_EntityDialogs::writePenAndLayer(*point, wPen, cbLayer);
    // Bounds are refreshed after pen and layer, as in every other updateX.
    point->computeBounds();
}

void PW_DlgPoint::languageChange() {
    retranslateUi(this);
}
