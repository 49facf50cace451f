/*
 * Option bars for drawing and modify tools: arc direction, tangential arc by radius or angle,
 * bevel lengths and trim, circle radius and tangent-circle radius. Each bar follows one cycle.
 * setAction accepts only its own action type, checked by rtti code and by cast. With update set it
 * copies values from the tool into the fields; otherwise it loads saved settings into the fields
 * and the tool. Later edits reach the tool through signal handlers, and the destructor writes the
 * fields back to the settings. Every handler casts the stored action again, so a bar left without
 * a matching tool ignores input.
 */
#include "ui/optionbars/pw_arcoptions.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

#include "engine/base/dv_math.h"
#include "interaction/actions/dv_actiondrawcircles.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/modify/dv_actionmodifytrim.h"
#include "ui/optionbars/pw_optionbarkit.h"

using namespace PW_OptionBarKit;

namespace {
const char* const arcGroup = "/Draw";

// Returns the tool only when both the rtti code matches and qobject_cast succeeds. A null action
// also gives null, so setAction treats it like a wrong type.
template <class T> T* arcTool(DV_ActionInterface* a, int type) {
    return (a && a->rtti() == type) ? qobject_cast<T*>(a) : nullptr;
}
} // namespace

// ---- arc direction ----

PW_ArcOptions::PW_ArcOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    QHBoxLayout* row = makeRow(this, "Ui_ArcOptions");
    buttonGroup1 = new QGroupBox(this);
    buttonGroup1->setObjectName(QStringLiteral("buttonGroup1"));
    buttonGroup1->setFlat(true);
    row->addWidget(buttonGroup1);
    auto* layoutWidget = new QWidget(buttonGroup1);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    auto* inner = new QHBoxLayout(buttonGroup1);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(layoutWidget);
    auto* h = new QHBoxLayout(layoutWidget);
    h->setObjectName(QStringLiteral("horizontalLayout"));
    h->setSpacing(0);
    h->setContentsMargins(0, 0, 0, 0);
    rbPos = new QRadioButton(layoutWidget);
    rbPos->setObjectName(QStringLiteral("rbPos"));
    rbPos->setIcon(QIcon(QStringLiteral(":/extui/dirpos.png")));
    // rbPos starts checked, so a direction is selected before any setAction runs.
    rbPos->setChecked(true);
    sep1 = new QFrame(layoutWidget);
    sep1->setObjectName(QStringLiteral("sep1"));
    sep1->setFrameShape(QFrame::VLine);
    sep1->setFrameShadow(QFrame::Sunken);
    sep1->setMinimumWidth(3);
    rbNeg = new QRadioButton(layoutWidget);
    rbNeg->setObjectName(QStringLiteral("rbNeg"));
    rbNeg->setIcon(QIcon(QStringLiteral(":/extui/dirneg.png")));
    h->addWidget(rbPos, 1);
    h->addWidget(sep1, 1);
    h->addWidget(rbNeg, 1);
    resize(113, 28);
    setMinimumSize(113, 22);
    languageChange();
    // The two radio buttons share a parent and are exclusive, so one switch toggles both. Each
    // handler call sets the same value from rbPos, so the second call changes nothing.
    connect(rbPos, &QRadioButton::toggled, this, &PW_ArcOptions::updateDirection);
    connect(rbNeg, &QRadioButton::toggled, this, &PW_ArcOptions::updateDirection);
}

PW_ArcOptions::~PW_ArcOptions() {
    // Stored as 1 when clockwise (rbNeg) and 0 otherwise; setAction reads it back with readNum.
    writeEntry(arcGroup, "/ArcReversed", rbNeg->isChecked() ? 1 : 0);
}

void PW_ArcOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = arcTool<DV_ActionDrawArc>(a, DV2::ActionDrawArc);
    if (!tool) {
        wrongType("PW_ArcOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    bool reversed = false;
    if (update) {
        reversed = tool->getReversed();
    } else {
        // Any non-zero stored value counts as reversed. The tool is set before the buttons so that
        // it already holds the loaded direction.
        reversed = readNum(arcGroup, "/ArcReversed", 0) != 0;
        tool->setReversed(reversed);
    }
    // setChecked emits toggled only when the state changes; updateDirection then writes the same
    // value back to the tool.
    if (reversed)
        rbNeg->setChecked(true);
    else
        rbPos->setChecked(true);
}

void PW_ArcOptions::updateDirection(bool) {
    if (auto* tool = qobject_cast<DV_ActionDrawArc*>(action.data()))
        tool->setReversed(!rbPos->isChecked());
}

void PW_ArcOptions::languageChange() {
    const char* c = "Ui_ArcOptions";
    setWindowTitle(barText(c, "Arc Options"));
    rbPos->setToolTip(barText(c, "Counterclockwise"));
    rbNeg->setToolTip(barText(c, "Clockwise"));
}

// ---- tangential arc ----

PW_ArcTangentialOptions::PW_ArcTangentialOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setObjectName(QStringLiteral("Ui_ArcTangentialOptions"));
    // This bar places its widgets by fixed geometry rather than through the kit's row layout.
    setStyleSheet(QStringLiteral("background-color: rgb(191, 219, 255);"));
    resize(258, 24);
    setMinimumSize(248, 22);
    rbRadius = new QRadioButton(this);
    rbRadius->setObjectName(QStringLiteral("rbRadius"));
    rbRadius->setGeometry(0, 0, 70, 22);
    rbRadius->setIconSize(QSize(12, 12));
    rbRadius->setChecked(true);
    leRadius = new QLineEdit(this);
    leRadius->setObjectName(QStringLiteral("leRadius"));
    leRadius->setGeometry(70, 0, 60, 22);
    leRadius->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    sep1 = new QFrame(this);
    sep1->setObjectName(QStringLiteral("sep1"));
    sep1->setGeometry(124, 0, 16, 24);
    sep1->setFrameShape(QFrame::VLine);
    sep1->setFrameShadow(QFrame::Sunken);
    rbAngle = new QRadioButton(this);
    rbAngle->setObjectName(QStringLiteral("rbAngle"));
    rbAngle->setGeometry(130, 0, 65, 22);
    rbAngle->setIconSize(QSize(12, 12));
    leAngle = new QLineEdit(this);
    leAngle->setObjectName(QStringLiteral("leAngle"));
    leAngle->setGeometry(192, 0, 60, 22);
    leAngle->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    setTabOrder(leRadius, leAngle);
    languageChange();
    connect(leRadius, &QLineEdit::editingFinished, this,
            &PW_ArcTangentialOptions::on_leRadius_editingFinished);
    connect(leAngle, &QLineEdit::editingFinished, this, &PW_ArcTangentialOptions::on_leAngle_editingFinished);
    connect(rbRadius, &QRadioButton::clicked, this, &PW_ArcTangentialOptions::on_rbRadius_clicked);
    connect(rbAngle, &QRadioButton::clicked, this, &PW_ArcTangentialOptions::on_rbAngle_clicked);
}

PW_ArcTangentialOptions::~PW_ArcTangentialOptions() {
    writeEntry(arcGroup, "/ArcTangentialRadius", leRadius->text());
    writeEntry(arcGroup, "/ArcTangentialAngle", leAngle->text());
    // Saved as the text "1" or "0", which setAction reads back as a number with readNum.
    writeEntry(arcGroup, "/ArcTangentialByRadius",
               rbRadius->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void PW_ArcTangentialOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = arcTool<DV_ActionDrawArcTangential>(a, DV2::ActionDrawArcTangential);
    if (!tool) {
        wrongType("PW_ArcTangentialOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    QString radius, angle;
    bool byRadius = true;
    if (update) {
        radius = number(tool->getRadius());
        // The tool keeps the angle in radians while the field shows degrees, e.g. an angle of pi/2
        // shows as 90.
        angle = number(DV_Math::rad2deg(tool->getAngle()));
        byRadius = tool->getByRadius();
    } else {
        radius = readText(arcGroup, "/ArcTangentialRadius", QStringLiteral("1.0"));
        angle = readText(arcGroup, "/ArcTangentialAngle", QStringLiteral("90"));
        byRadius = readNum(arcGroup, "/ArcTangentialByRadius", 1) != 0;
        tool->setRadius(radius.toDouble());
        tool->setAngle(DV_Math::deg2rad(angle.toDouble()));
        tool->setByRadius(byRadius);
    }
    leRadius->setText(radius);
    leAngle->setText(angle);
    updateByRadius(byRadius);
}

void PW_ArcTangentialOptions::updateRadius(QString s) {
    leRadius->setText(s);
}

void PW_ArcTangentialOptions::updateAngle(QString s) {
    leAngle->setText(s);
}

// Exactly one field is enabled: the radius field in radius mode, the angle field otherwise.
// setChecked does not emit clicked, so this does not call back into the click handlers.
void PW_ArcTangentialOptions::updateByRadius(bool br) {
    rbRadius->setChecked(br);
    rbAngle->setChecked(!br);
    leRadius->setDisabled(!br);
    leAngle->setDisabled(br);
}

void PW_ArcTangentialOptions::on_leRadius_editingFinished() {
    auto* tool = qobject_cast<DV_ActionDrawArcTangential*>(action.data());
    // Edits count only in radius mode; the field is disabled in angle mode in any case.
    if (!tool || !rbRadius->isChecked())
        return;
    bool ok = false;
    // The sign is dropped, so "-5" gives 5. A result below 1e-10, such as from "0", falls back to
    // a radius of 1.0.
    double r = std::fabs(evaluate(leRadius->text(), &ok));
    if (!ok)
        return;
    if (r < 1e-10)
        r = 1.0;
    tool->setRadius(r);
    tool->setByRadius(true);
    // The field is rewritten with five significant digits, e.g. 2.345678 becomes 2.3457.
    leRadius->setText(QString::number(r, 'g', 5));
}

void PW_ArcTangentialOptions::on_leAngle_editingFinished() {
    auto* tool = qobject_cast<DV_ActionDrawArcTangential*>(action.data());
    if (!tool || !rbAngle->isChecked())
        return;
    bool ok = false;
    double a = DV_Math::correctAngle(DV_Math::deg2rad(evaluate(leAngle->text(), &ok)));
    if (!ok)
        return;
    // A result under 1e-8, or within 1e-8 of a full turn, is replaced by pi, which the field then
    // shows as 180.
    if (a < 1e-8 || a + 1e-8 > DV_Math::TwoPi)
        a = DV_Math::Pi;
    tool->setAngle(a);
    tool->setByRadius(false);
    leAngle->setText(QString::number(DV_Math::rad2deg(a), 'g', 5));
}

void PW_ArcTangentialOptions::on_rbRadius_clicked(bool) {
    auto* tool = qobject_cast<DV_ActionDrawArcTangential*>(action.data());
    if (!tool)
        return;
    tool->setByRadius(true);
    tool->setRadius(leRadius->text().toDouble());
    updateByRadius(true);
}

void PW_ArcTangentialOptions::on_rbAngle_clicked(bool) {
    auto* tool = qobject_cast<DV_ActionDrawArcTangential*>(action.data());
    if (!tool)
        return;
    tool->setByRadius(false);
    tool->setAngle(DV_Math::deg2rad(leAngle->text().toDouble()));
    updateByRadius(false);
}

void PW_ArcTangentialOptions::languageChange() {
    const char* c = "Ui_ArcTangentialOptions";
    setWindowTitle(barText(c, "Tangential Arc Options"));
    rbRadius->setText(barText(c, "Radius"));
    leRadius->setToolTip(barText(c, "Radius of the tangential arc"));
    rbAngle->setText(barText(c, "Angle"));
    leAngle->setToolTip(barText(c, "Total subtending angle of the tangential arc"));
}

// ---- bevel ----

PW_BevelOptions::PW_BevelOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_BevelOptions");
    cbTrim = addCheckBox(this, "cbTrim");
    sep1_2 = addSeparator(this, "sep1_2");
    lLength1 = addLabel(this, "lLength1");
    leLength1 = addLineEdit(this, "leLength1");
    lLength2 = addLabel(this, "lLength2");
    leLength2 = addLineEdit(this, "leLength2");
    sep1 = addSeparator(this, "sep1");
    resize(341, 24);
    setMinimumSize(341, 22);
    setMaximumWidth(400);
    languageChange();
    // Any text change or trim toggle resends all three values, so the tool follows the fields. The
    // setText calls in setAction go through here too, and that is how loaded settings reach the
    // tool.
    connect(leLength1, &QLineEdit::textChanged, this, &PW_BevelOptions::updateData);
    connect(leLength2, &QLineEdit::textChanged, this, &PW_BevelOptions::updateData);
    connect(cbTrim, &QCheckBox::toggled, this, &PW_BevelOptions::updateData);
}

PW_BevelOptions::~PW_BevelOptions() {
    saveSettings();
}

void PW_BevelOptions::saveSettings() {
    writeEntry("/Modify", "/BevelLength1", leLength1->text());
    writeEntry("/Modify", "/BevelLength2", leLength2->text());
    // The trim flag is written as a number, but setAction reads it back as text and compares it
    // with "1".
    writeEntry("/Modify", "/BevelTrim", cbTrim->isChecked() ? 1 : 0);
}

void PW_BevelOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = arcTool<DV_ActionModifyBevel>(a, DV2::ActionModifyBevel);
    if (!tool) {
        wrongType("PW_BevelOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    QString length1, length2, trim;
    if (update) {
        length1 = number(tool->getLength1());
        length2 = number(tool->getLength2());
        trim = tool->isTrimOn() ? QStringLiteral("1") : QStringLiteral("0");
    } else {
        length1 = readText("/Modify", "/BevelLength1", QStringLiteral("1.0"));
        length2 = readText("/Modify", "/BevelLength2", QStringLiteral("1.0"));
        // Trim defaults to on when nothing has been saved.
        trim = readText("/Modify", "/BevelTrim", QStringLiteral("1"));
    }
    leLength1->setText(length1);
    leLength2->setText(length2);
    // Only the exact text "1" turns trim on; any other value leaves it off.
    cbTrim->setChecked(trim == QLatin1String("1"));
}

void PW_BevelOptions::updateData() {
    auto* tool = qobject_cast<DV_ActionModifyBevel*>(action.data());
    if (!tool)
        return;
    tool->setTrim(cbTrim->isChecked());
    // No success flag is requested, so whatever evaluate returns for unreadable text is passed to
    // the tool.
    tool->setLength1(evaluate(leLength1->text(), nullptr));
    tool->setLength2(evaluate(leLength2->text(), nullptr));
}

void PW_BevelOptions::languageChange() {
    const char* c = "Ui_BevelOptions";
    setWindowTitle(barText(c, "Bevel Options"));
    setToolTip(QString());
    cbTrim->setText(barText(c, "Trim"));
    cbTrim->setToolTip(barText(c, "Check to trim both entities to the bevel"));
    lLength1->setText(barText(c, "Length 1:"));
    lLength2->setText(barText(c, "Length 2:"));
}

// ---- circle radius ----

PW_CircleOptions::PW_CircleOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_CircleOptions");
    lRadius = addLabel(this, "lRadius");
    leRadius = addLineEdit(this, "leRadius");
    resize(150, 22);
    setMinimumSize(111, 22);
    setMaximumSize(150, 22);
    languageChange();
    connect(leRadius, &QLineEdit::textChanged, this, &PW_CircleOptions::updateRadius);
}

PW_CircleOptions::~PW_CircleOptions() {
    writeEntry(arcGroup, "/CircleRadius", leRadius->text());
}

// Two circle tools share this bar. The radius is read from whichever one the action casts to, and
// is 0.0 when it is neither.
double PW_CircleOptions::toolRadius() const {
    if (auto* cr = qobject_cast<DV_ActionDrawCircleCR*>(action.data()))
        return cr->getRadius();
    if (auto* pr = qobject_cast<NQ_ActionDrawCircle2PR*>(action.data()))
        return pr->getRadius();
    return 0.0;
}

void PW_CircleOptions::setToolRadius(double r) {
    if (auto* cr = qobject_cast<DV_ActionDrawCircleCR*>(action.data()))
        cr->setRadius(r);
    else if (auto* pr = qobject_cast<NQ_ActionDrawCircle2PR*>(action.data()))
        pr->setRadius(r);
}

void PW_CircleOptions::setAction(DV_ActionInterface* a, bool update) {
    // Same rtti-and-cast test as arcTool, applied to either of the two accepted circle types.
    const bool accepted =
        a && ((a->rtti() == DV2::ActionDrawCircleCR && qobject_cast<DV_ActionDrawCircleCR*>(a)) ||
              (a->rtti() == DV2::ActionDrawCircle2PR && qobject_cast<NQ_ActionDrawCircle2PR*>(a)));
    if (!accepted) {
        wrongType("PW_CircleOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = a;
    QString radius;
    if (update) {
        radius = number(toolRadius());
    } else {
        radius = readText(arcGroup, "/CircleRadius", QStringLiteral("1.0"));
        // setToolRadius picks the target tool by cast, so one call serves both circle types.
        setToolRadius(radius.toDouble());
    }
    // setText emits textChanged, so updateRadius passes the evaluated text to the tool once more.
    leRadius->setText(radius);
}

void PW_CircleOptions::updateRadius(const QString& r) {
    // A null action is skipped; otherwise setToolRadius finds the matching type.
    if (action)
        setToolRadius(evaluate(r, nullptr));
}

void PW_CircleOptions::languageChange() {
    const char* c = "Ui_CircleOptions";
    setWindowTitle(barText(c, "Circle Options"));
    lRadius->setText(barText(c, "Radius:"));
}

// ---- tangent circle radius ----

PW_CircleTan2Options::PW_CircleTan2Options(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    // This bar narrows the returned row's margins to 1 on the left and right.
    makeRow(this, "Ui_CircleTan2Options")->setContentsMargins(1, 0, 1, 0);
    lRadius = addLabel(this, "lRadius");
    leRadius = addLineEdit(this, "leRadius");
    resize(122, 22);
    setMinimumSize(65, 22);
    setMaximumSize(160, 32);
    languageChange();
    connect(leRadius, &QLineEdit::textChanged, this, &PW_CircleTan2Options::updateRadius);
}

PW_CircleTan2Options::~PW_CircleTan2Options() {
    writeEntry(arcGroup, "/CircleTan2Radius", leRadius->text());
}

void PW_CircleTan2Options::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = arcTool<DV_ActionDrawCircleTan2>(a, DV2::ActionDrawCircleTan2);
    if (!tool) {
        wrongType("PW_CircleTan2Options::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    // No direct setRadius call happens here; a changed text reaches the tool through textChanged
    // and updateRadius.
    leRadius->setText(update ? number(tool->getRadius())
                             : readText(arcGroup, "/CircleTan2Radius", QStringLiteral("1.0")));
}

void PW_CircleTan2Options::updateRadius(const QString& l) {
    auto* tool = qobject_cast<DV_ActionDrawCircleTan2*>(action.data());
    if (!tool)
        return;
    bool ok = false;
    // Only a successful evaluation changes the radius, so text that cannot be read leaves the last
    // good value in the tool.
    const double v = evaluate(l, &ok);
    if (ok)
        tool->setRadius(v);
}

void PW_CircleTan2Options::languageChange() {
    const char* c = "Ui_CircleTan2Options";
    setWindowTitle(barText(c, "Circle Tangential2 Options"));
    lRadius->setText(barText(c, "Radius:"));
    lRadius->setToolTip(
        barText(c, "<html><head/><body><p>Radius of the tangential circle to draw</p></body></html>"));
    leRadius->setToolTip(barText(c, "Radius of tangential circle"));
}
