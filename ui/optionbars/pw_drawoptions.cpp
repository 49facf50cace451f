/*
 * Builds the option bars of the text, polyline, equidistant-polyline and spline tools and moves
 * values between their widgets, the bound tool and settings under one group. Each setAction checks
 * the tool's rtti, binds it through a QPointer and fills the fields from the tool when update is
 * set. Otherwise the text bars reset to empty text and angle 0, while the other bars load stored
 * entries and also push them into the tool. Widget signals then forward each edit, and the
 * polyline, equidistant and spline destructors save field state. The two text bars share one body
 * that reaches the tool only through virtual accessors, so the multi-line variant just swaps the
 * cast type.
 */
#include "ui/optionbars/pw_drawoptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>

#include "engine/base/dv_math.h"
#include "interaction/actions/dv_actiondrawlines.h"
#include "interaction/actions/dv_actiondrawother.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/modify/dv_actionpolyline.h"
#include "ui/optionbars/pw_optionbarkit.h"

using namespace PW_OptionBarKit;

namespace {
// Settings group shared by every polyline, equidistant and spline entry read or written below.
const char* const drawGroup = "/Draw";
} // namespace

// ---- texts ----

PW_TextOptions::PW_TextOptions(QWidget* parent, Qt::WindowFlags fl)
    : PW_TextOptions("Ui_TextOptions", DV2::ActionDrawText, "PW_TextOptions::setAction: wrong action type",
                     parent, fl) {}

// Shared by both text bars: ctx names the translation context and row, type is the only rtti
// setAction accepts, and wrong is the message for a rejected tool, or null to reject silently.
PW_TextOptions::PW_TextOptions(const char* ctx, int type, const char* wrong, QWidget* parent,
                               Qt::WindowFlags fl)
    : QWidget(parent, fl), context(ctx), actionType(type), wrongTypeText(wrong) {
    makeRow(this, context);
    lText = addLabel(this, "lText");
    teText = new QTextEdit(this);
    teText->setObjectName(QStringLiteral("teText"));
    teText->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    teText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    teText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One text line plus 8 pixels, with both scroll bars off, so the multi-line editor looks like
    // a single-line field in the row.
    teText->setFixedHeight(teText->fontMetrics().height() + 8);
    layout()->addWidget(teText);
    lAngle = addLabel(this, "lAngle");
    leAngle = addLineEdit(this, "leAngle");
    // Texts are set before the signals are connected, so building the bar sends nothing to a tool.
    languageChange();
    // QTextEdit emits textChanged on every keystroke, so the tool's text follows the typing.
    connect(teText, &QTextEdit::textChanged, this, &PW_TextOptions::updateText);
    connect(leAngle, &QLineEdit::textChanged, this, &PW_TextOptions::updateAngle);
}

void PW_TextOptions::setAction(DV_ActionInterface* a, bool update) {
    // The rtti decides acceptance; the accessors' casts then decide whether anything reaches the
    // tool.
    if (!a || a->rtti() != actionType) {
        if (wrongTypeText)
            wrongType(wrongTypeText);
        action = nullptr;
        return;
    }
    action = a;
    // Both branches set text through connected widgets, so updateText and updateAngle run at once.
    // Without update the tool is therefore given an empty text and angle 0; with update it gets
    // back its own values, the angle shown in degrees.
    if (update) {
        teText->setText(toolText());
        leAngle->setText(number(DV_Math::rad2deg(toolAngle())));
    } else {
        teText->setText(QString());
        leAngle->setText(QStringLiteral("0.0"));
    }
}

void PW_TextOptions::updateText() {
    if (action)
        setToolText(teText->toPlainText());
}

void PW_TextOptions::updateAngle() {
    if (action)
        setToolAngle(DV_Math::deg2rad(evaluate(leAngle->text(), nullptr)));
}

QString PW_TextOptions::toolText() const {
    // The base accessors cast to the single-line text tool; a failed cast gives an empty text or
    // angle 0, and the setters then do nothing.
    auto* t = qobject_cast<DV_ActionDrawText*>(action.data());
    return t ? t->getText() : QString();
}

void PW_TextOptions::setToolText(const QString& s) {
    if (auto* t = qobject_cast<DV_ActionDrawText*>(action.data()))
        t->setText(s);
}

double PW_TextOptions::toolAngle() const {
    auto* t = qobject_cast<DV_ActionDrawText*>(action.data());
    return t ? t->getAngle() : 0.0;
}

void PW_TextOptions::setToolAngle(double a) {
    if (auto* t = qobject_cast<DV_ActionDrawText*>(action.data()))
        t->setAngle(a);
}

void PW_TextOptions::languageChange() {
    setWindowTitle(barText(context, "Text Options"));
    lText->setText(barText(context, "Text:"));
    lAngle->setText(barText(context, "Angle:"));
}

PW_MTextOptions::PW_MTextOptions(QWidget* parent, Qt::WindowFlags fl)
    : PW_TextOptions("Ui_MTextOptions", DV2::ActionDrawMText, nullptr, parent, fl) {}

QString PW_MTextOptions::toolText() const {
    // Recasting here is what lets the shared slots reach the multi-line tool, which the base
    // accessors' cast would miss.
    auto* t = qobject_cast<DV_ActionDrawMText*>(action.data());
    return t ? t->getText() : QString();
}

void PW_MTextOptions::setToolText(const QString& s) {
    if (auto* t = qobject_cast<DV_ActionDrawMText*>(action.data()))
        t->setText(s);
}

double PW_MTextOptions::toolAngle() const {
    auto* t = qobject_cast<DV_ActionDrawMText*>(action.data());
    return t ? t->getAngle() : 0.0;
}

void PW_MTextOptions::setToolAngle(double a) {
    if (auto* t = qobject_cast<DV_ActionDrawMText*>(action.data()))
        t->setAngle(a);
}

// ---- polyline ----

PW_PolylineOptions::PW_PolylineOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_PolylineOptions");
    bClose = addToolButton(this, "bClose");
    bUndo = addToolButton(this, "bUndo");
    cbMode = addComboBox(this, "cbMode", 4);
    lRadius = addLabel(this, "lRadius");
    leRadius = addLineEdit(this, "leRadius");
    lAngle = addLabel(this, "lAngle");
    leAngle = addLineEdit(this, "leAngle");
    buttonGroup1 = new QGroupBox(this);
    buttonGroup1->setObjectName(QStringLiteral("buttonGroup1"));
    buttonGroup1->setFlat(true);
    buttonGroup1->setTitle(QString());
    layout()->addWidget(buttonGroup1);
    // Separator between the angle field and the direction buttons.
    sep1 = addSeparator(this, "sep1");
    // Children of the bar itself, so they exclude each other.
    rbPos = addRadioButton(this, "rbPos");
    rbPos->setIcon(QIcon(QStringLiteral(":/extui/dirpos.png")));
    // Counter-clockwise is the default until setAction or a click changes it.
    rbPos->setChecked(true);
    rbNeg = addRadioButton(this, "rbNeg");
    rbNeg->setIcon(QIcon(QStringLiteral(":/extui/dirneg.png")));
    // Texts are set before connecting, so the defaults above reach no tool.
    languageChange();
    connect(bClose, &QToolButton::clicked, this, &PW_PolylineOptions::close);
    connect(bUndo, &QToolButton::clicked, this, &PW_PolylineOptions::undo);
    // QOverload picks the int form of activated, so updateMode gets the index, and only on a
    // user's pick.
    connect(cbMode, QOverload<int>::of(&QComboBox::activated), this, &PW_PolylineOptions::updateMode);
    connect(leRadius, &QLineEdit::textChanged, this, &PW_PolylineOptions::updateRadius);
    connect(leAngle, &QLineEdit::textChanged, this, &PW_PolylineOptions::updateAngle);
    connect(rbPos, &QRadioButton::toggled, this, &PW_PolylineOptions::updateDirection);
    connect(rbNeg, &QRadioButton::toggled, this, &PW_PolylineOptions::updateDirection);
}

PW_PolylineOptions::~PW_PolylineOptions() {
    // Mode is saved as the combo index and direction as 1 or 0, the forms setAction reads back.
    writeEntry(drawGroup, "/PolylineMode", cbMode->currentIndex());
    writeEntry(drawGroup, "/PolylineRadius", leRadius->text());
    writeEntry(drawGroup, "/PolylineAngle", leAngle->text());
    writeEntry(drawGroup, "/PolylineReversed", rbNeg->isChecked() ? 1 : 0);
}

void PW_PolylineOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool =
        (a && a->rtti() == DV2::ActionDrawPolyline) ? qobject_cast<DV_ActionDrawPolyline*>(a) : nullptr;
    if (!tool) {
        // Only the second half is translated; the result goes through toLocal8Bit because
        // wrongType takes a char pointer, and the temporary byte array lives until the end of the
        // statement.
        const QString line = QStringLiteral("PW_PolylineOptions::setAction:") +
                             barText("Ui_PolylineOptions", "wrong action type");
        wrongType(line.toLocal8Bit().constData());
        action = nullptr;
        return;
    }
    action = tool;
    QString radius, angle;
    int mode = 0;
    bool reversed = false;
    if (update) {
        radius = number(tool->getRadius());
        angle = number(tool->getAngle());
        mode = tool->getMode();
        // No getter is asked for direction, so with update the radio state shown now is kept.
        reversed = rbNeg->isChecked();
    } else {
        radius = readText(drawGroup, "/PolylineRadius", QStringLiteral("1.0"));
        angle = readText(drawGroup, "/PolylineAngle", QStringLiteral("180.0"));
        mode = readNum(drawGroup, "/PolylineMode", 0);
        reversed = readNum(drawGroup, "/PolylineReversed", 0) != 0;
        tool->setRadius(radius.toDouble());
        tool->setAngle(angle.toDouble());
        tool->setMode(mode);
        tool->setReversed(reversed);
    }
    // Both setText calls fire textChanged, so updateRadius and updateAngle pass the shown values
    // to the tool once more, and the angle is brought into range.
    leRadius->setText(radius);
    leAngle->setText(angle);
    cbMode->setCurrentIndex(mode);
    if (reversed)
        rbNeg->setChecked(true);
    // setCurrentIndex emits no activated, so only this call passes the mode to the tool and shows
    // or hides the matching fields.
    updateMode(mode);
}

void PW_PolylineOptions::close() {
    // Calls the tool's close; QWidget::close is not reached, so the bar stays shown.
    if (auto* tool = qobject_cast<DV_ActionDrawPolyline*>(action.data()))
        tool->close();
}

void PW_PolylineOptions::undo() {
    if (auto* tool = qobject_cast<DV_ActionDrawPolyline*>(action.data()))
        tool->undo();
}

void PW_PolylineOptions::updateRadius(const QString& text) {
    if (auto* tool = qobject_cast<DV_ActionDrawPolyline*>(action.data()))
        tool->setRadius(evaluate(text, nullptr));
}

void PW_PolylineOptions::updateAngle(const QString& text) {
    auto* tool = qobject_cast<DV_ActionDrawPolyline*>(action.data());
    if (!tool)
        return;
    double v = evaluate(text, nullptr);
    const double top = 359.999;
    // For example 400 becomes 359.999 and -5 becomes 0; the tool gets no value on this pass.
    if (v > top || v < 0.0) {
        v = v > top ? top : 0.0;
        // Rewriting the field comes back here once with the value in range.
        leAngle->setText(number(v));
        return;
    }
    tool->setAngle(v);
}

void PW_PolylineOptions::updateDirection(bool) {
    // Both radio buttons are connected, so one click can run this twice. It ignores the flag and
    // reads rbPos each time, so the tool ends with the final state.
    if (auto* tool = qobject_cast<DV_ActionDrawPolyline*>(action.data()))
        tool->setReversed(!rbPos->isChecked());
}

void PW_PolylineOptions::updateMode(int mode) {
    if (auto* tool = qobject_cast<DV_ActionDrawPolyline*>(action.data()))
        tool->setMode(mode);
    // Only TanRadius shows the radius field, and only Ang shows the angle field and the direction
    // buttons. Any other mode, such as Line, hides all of them.
    const bool radius = mode == DV_ActionDrawPolyline::TanRadius;
    const bool angle = mode == DV_ActionDrawPolyline::Ang;
    lRadius->setVisible(radius);
    leRadius->setVisible(radius);
    for (QWidget* w :
         {static_cast<QWidget*>(lAngle), static_cast<QWidget*>(leAngle), static_cast<QWidget*>(buttonGroup1),
          static_cast<QWidget*>(rbPos), static_cast<QWidget*>(rbNeg)})
        w->setVisible(angle);
}

void PW_PolylineOptions::languageChange() {
    const char* c = "Ui_PolylineOptions";
    setWindowTitle(barText(c, "Polyline Options"));
    bClose->setText(barText(c, "Close"));
    bUndo->setText(barText(c, "Undo"));
    // Index order is Line, Tangential, Tan Radius, Angle; these indices are what updateMode
    // receives and what is stored as the mode.
    cbMode->setItemText(0, barText(c, "Line"));
    cbMode->setItemText(1, barText(c, "Tangential"));
    cbMode->setItemText(2, barText(c, "Tan Radius"));
    cbMode->setItemText(3, barText(c, "Angle"));
    lRadius->setText(barText(c, "Radius:"));
    lAngle->setText(barText(c, "Angle:"));
    rbPos->setToolTip(barText(c, "Counter Clockwise"));
    rbNeg->setToolTip(barText(c, "Clockwise"));
}

// ---- equidistant polyline ----

PW_PolylineEquidistantOptions::PW_PolylineEquidistantOptions(QWidget* parent, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    // This context has no Ui_ prefix, and languageChange uses the same string, so translations
    // must be under that name.
    makeRow(this, "PolylineEquidistantOptions");
    lLength = addLabel(this, "lLength");
    leDist = addLineEdit(this, "leDist");
    lNumber = addLabel(this, "lNumber");
    leNumber = addLineEdit(this, "leNumber");
    languageChange();
    // editingFinished fires on Return or loss of focus, not on each keystroke, so half-typed
    // values never reach the tool.
    connect(leDist, &QLineEdit::editingFinished, this, &PW_PolylineEquidistantOptions::updateDist);
    connect(leNumber, &QLineEdit::editingFinished, this, &PW_PolylineEquidistantOptions::updateNumber);
}

PW_PolylineEquidistantOptions::~PW_PolylineEquidistantOptions() {
    writeEntry(drawGroup, "/PolylineEquidistantDist", leDist->text());
    writeEntry(drawGroup, "/PolylineEquidistantCopies", leNumber->text());
}

double PW_PolylineEquidistantOptions::spacingOf(const QString& text) {
    bool ok = false;
    const double v = evaluate(text, &ok);
    // Text that evaluate cannot use gives a spacing of 10; for example "abc" yields 10.
    return ok ? v : 10.0;
}

int PW_PolylineEquidistantOptions::copiesOf(const QString& text) {
    bool ok = false;
    const double v = evaluate(text, &ok);
    // Adding 0.5 before truncating rounds halves up for positive values: 2.5 gives 3 and 2.4 gives
    // 2. Anything outside 1 to 100 gives 1 rather than the nearest bound, so 150 becomes 1, as
    // does unusable text; -0.7 truncates to 0 and also becomes 1.
    const double n = std::trunc(v + 0.5);
    return (ok && n >= 1.0 && n <= 100.0) ? int(n) : 1;
}

void PW_PolylineEquidistantOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = (a && a->rtti() == DV2::ActionPolylineEquidistant)
                     ? qobject_cast<DV_ActionPolylineEquidistant*>(a)
                     : nullptr;
    if (!tool) {
        wrongType("PW_PolylineEquidistantOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    if (update) {
        leDist->setText(number(tool->getDistance()));
        // The copy count is shown as a plain integer, with no float formatting.
        leNumber->setText(QString::number(tool->getNumber()));
    } else {
        leDist->setText(readText(drawGroup, "/PolylineEquidistantDist", QStringLiteral("10.0")));
        leNumber->setText(readText(drawGroup, "/PolylineEquidistantCopies", QStringLiteral("1")));
        // A text set by program finishes no edit, so the tool gets the shown values here.
        tool->setDistance(spacingOf(leDist->text()));
        tool->setNumber(copiesOf(leNumber->text()));
    }
}

void PW_PolylineEquidistantOptions::updateDist() {
    auto* tool = qobject_cast<DV_ActionPolylineEquidistant*>(action.data());
    if (!tool)
        return;
    const double spacing = spacingOf(leDist->text());
    // The field is rewritten with three significant digits while the tool keeps the full value;
    // 12.345 shows as 12.3 and the tool gets 12.345. setText emits no editingFinished, so this
    // does not loop.
    leDist->setText(QString::number(spacing, 'g', 3));
    tool->setDistance(spacing);
}

void PW_PolylineEquidistantOptions::updateNumber() {
    auto* tool = qobject_cast<DV_ActionPolylineEquidistant*>(action.data());
    if (!tool)
        return;
    const int copies = copiesOf(leNumber->text());
    // The field shows the count actually used, so "2.6" is rewritten as 3.
    leNumber->setText(QString::number(copies));
    tool->setNumber(copies);
}

void PW_PolylineEquidistantOptions::languageChange() {
    const char* c = "PolylineEquidistantOptions";
    setWindowTitle(QString());
    lLength->setText(barText(c, "Spacing:"));
    leDist->setToolTip(barText(c, "Distance from original polyline"));
    lNumber->setText(barText(c, "Copies:"));
    leNumber->setToolTip(barText(c, "Distance from original polyline"));
}

// ---- spline ----

PW_SplineOptions::PW_SplineOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_SplineOptions");
    lDegree = addLabel(this, "lDegree");
    cbDegree = addComboBox(this, "cbDegree", 0);
    // Built with no items and then given exactly degrees 1, 2 and 3, so findText below only
    // matches those.
    cbDegree->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    cbClosed = addCheckBox(this, "cbClosed");
    bUndo = addToolButton(this, "bUndo");
    languageChange();
    // textActivated hands over the item text, which setDegree turns into the int degree.
    connect(cbDegree, &QComboBox::textActivated, this, &PW_SplineOptions::setDegree);
    connect(cbClosed, &QCheckBox::toggled, this, &PW_SplineOptions::setClosed);
    connect(bUndo, &QToolButton::clicked, this, &PW_SplineOptions::undo);
}

PW_SplineOptions::~PW_SplineOptions() {
    // The degree is saved as a number parsed from the shown text, the form readNum reads back.
    writeEntry(drawGroup, "/SplineDegree", cbDegree->currentText().toInt());
    writeEntry(drawGroup, "/SplineClosed", cbClosed->isChecked() ? 1 : 0);
}

void PW_SplineOptions::setAction(DV_ActionInterface* a, bool update) {
    // Two rtti values are accepted and both go through the same spline cast; which one was given
    // decides whether degree applies.
    auto* tool = (a && (a->rtti() == DV2::ActionDrawSpline || a->rtti() == DV2::ActionDrawSplinePoints))
                     ? qobject_cast<DV_ActionDrawSpline*>(a)
                     : nullptr;
    if (!tool) {
        wrongType("PW_SplineOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    // The spline-by-points tool has no degree here: its degree is neither read, stored nor shown.
    const bool hasDegree = tool->rtti() == DV2::ActionDrawSpline;
    // Degree 3 and open are the defaults kept when nothing is read.
    int degree = 3;
    bool closed = false;
    if (update) {
        if (hasDegree)
            degree = tool->getDegree();
        closed = tool->isClosed();
    } else {
        if (hasDegree) {
            degree = readNum(drawGroup, "/SplineDegree", 3);
            tool->setDegree(degree);
        }
        closed = readNum(drawGroup, "/SplineClosed", 0) != 0;
        tool->setClosed(closed);
    }
    if (hasDegree)
        cbDegree->setCurrentIndex(cbDegree->findText(QString::number(degree)));
    lDegree->setVisible(hasDegree);
    cbDegree->setVisible(hasDegree);
    // setChecked emits toggled only on a change, and the tool already holds this state from either
    // branch.
    cbClosed->setChecked(closed);
}

void PW_SplineOptions::setClosed(bool on) {
    if (auto* tool = qobject_cast<DV_ActionDrawSpline*>(action.data()))
        tool->setClosed(on);
}

void PW_SplineOptions::undo() {
    if (auto* tool = qobject_cast<DV_ActionDrawSpline*>(action.data()))
        tool->undo();
}

void PW_SplineOptions::setDegree(const QString& text) {
    if (auto* tool = qobject_cast<DV_ActionDrawSpline*>(action.data()))
        tool->setDegree(text.toInt());
}

void PW_SplineOptions::languageChange() {
    const char* c = "Ui_SplineOptions";
    setWindowTitle(barText(c, "Spline Options"));
    lDegree->setText(barText(c, "Degree:"));
    cbClosed->setText(barText(c, "Closed"));
    bUndo->setText(barText(c, "Undo"));
}
