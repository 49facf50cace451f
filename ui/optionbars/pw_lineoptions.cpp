/*
 * Binds each line-tool option bar to a running drawing tool and keeps its inputs and the tool in
 * step. setAction accepts a tool only when its rtti is one of the types the bar serves and it
 * casts to the bar's tool class; otherwise the bar drops its tool and reports the wrong type. On
 * binding, the inputs are filled either from the tool itself (update true) or from text stored
 * under lineGroup. Later edits reach the tool through slots that fetch it again from the guarded
 * pointer, so a destroyed tool turns them into no-ops. Edits show degrees while tools hold
 * radians, and the destructors store values under the keys setAction reads back.
 */
#include "ui/optionbars/pw_lineoptions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "engine/base/dv_math.h"
#include "interaction/actions/dv_actiondrawlines.h"
#include "interaction/input/dv_actiontypes.h"
#include "ui/optionbars/pw_optionbarkit.h"

using namespace PW_OptionBarKit;

namespace {
// Group prefix passed to every readText and writeEntry call in this file, so all stored line-bar
// values sit under one group.
const char* const lineGroup = "/Draw";

// The tool when it reports one of the types and is of the class the bar drives.
template <class T> T* lineTool(DV_ActionInterface* a, std::initializer_list<int> types) {
    if (!a)
        return nullptr;
    // The rtti test comes before the cast, so a tool whose class casts but whose rtti is not
    // listed still yields null; an empty list always yields null.
    for (int t : types)
        if (a->rtti() == t)
            return qobject_cast<T*>(a);
    return nullptr;
}

// A typed value reaches the tool once it reads as a number; an unfinished expression leaves
// the tool's value as it was.
template <class T> void takeTypedValue(DV_ActionInterface* a, const QString& text, void (T::*set)(double)) {
    // qobject_cast of a null pointer is null, so a bar with no tool, or one whose tool was
    // destroyed and cleared by its QPointer, ignores the text.
    auto* tool = qobject_cast<T*>(a);
    if (!tool)
        return;
    bool ok = false;
    const double v = evaluate(text, &ok);
    if (ok)
        (tool->*set)(v);
}

// The bars of a value and a count (bisectors, parallels): the tool's numbers when the bar
// follows the running tool, else those stored last. The box fires only for a changed count,
// so the tool is given the count either way and both agree from here on.
template <class T>
void showValueAndCount(T* tool, bool update, double (T::*value)() const, QLineEdit* valueEdit, QSpinBox* countBox,
                       const char* valueKey, const char* countKey) {
    if (update) {
        // In this branch the numbers come from the tool, so the textChanged that setText may fire
        // only hands the tool its own value back.
        valueEdit->setText(number((tool->*value)()));
        countBox->setValue(tool->getNumber());
    } else {
        valueEdit->setText(readText(lineGroup, valueKey, QStringLiteral("1.0")));
        // toInt gives 0 for a stored text that is not an integer, and setValue clamps to the box's
        // range, so the tool below is given the clamped count rather than the stored text.
        countBox->setValue(readText(lineGroup, countKey, QStringLiteral("1")).toInt());
    }
    tool->setNumber(countBox->value());
}
} // namespace

// ---- line angle ----

PW_LineAngleOptions::PW_LineAngleOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    // Widgets are created in row order and languageChange needs them all to exist; the slots are
    // connected last and do nothing until setAction binds a tool.
    makeRow(this, "Ui_LineAngleOptions");
    lAngle = addLabel(this, "lAngle");
    leAngle = addLineEdit(this, "leAngle");
    lLength = addLabel(this, "lLength");
    leLength = addLineEdit(this, "leLength");
    lSnapPoint = addLabel(this, "lSnapPoint");
    // languageChange labels the three entries Start, Middle and End, and the entry index is the
    // very number passed to and read from the tool's snap point.
    cbSnapPoint = addComboBox(this, "cbSnapPoint", 3);
    languageChange();
    connect(leAngle, &QLineEdit::textChanged, this, &PW_LineAngleOptions::updateAngle);
    connect(leLength, &QLineEdit::textChanged, this, &PW_LineAngleOptions::updateLength);
    // activated fires on a user's choice only, not on setCurrentIndex, which is why setAction
    // tells the tool itself when it picks an entry.
    connect(cbSnapPoint, QOverload<int>::of(&QComboBox::activated), this,
            &PW_LineAngleOptions::updateSnapPoint);
}

void PW_LineAngleOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = lineTool<DV_ActionDrawLineAngle>(
        a, {DV2::ActionDrawLineAngle, DV2::ActionDrawLineHorizontal, DV2::ActionDrawLineVertical});
    if (!tool) {
        wrongType("PW_LineAngleOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    // fixedAngle is set before any text is written, so the textChanged fired below meets the
    // fixedAngle check in updateAngle and cannot reach a tool reporting a fixed angle.
    fixedAngle = tool->hasFixedAngle();
    // The length pair stays visible for all three accepted types; only the angle pair depends on
    // the tool.
    lLength->show();
    leLength->show();
    lAngle->setVisible(!fixedAngle);
    leAngle->setVisible(!fixedAngle);
    QString angle, length;
    int snap = 0;
    if (update) {
        // The tool holds radians and the edit shows degrees: an angle of 0.5236 rad shows as about
        // 30.
        angle = number(DV_Math::rad2deg(tool->getAngle()));
        length = number(tool->getLength());
        snap = tool->getSnapPoint();
    } else {
        // Stored texts are shown as they were typed, e.g. "30.0", and are not evaluated here.
        angle = readText(lineGroup, "/LineAngleAngle", QStringLiteral("30.0"));
        length = readText(lineGroup, "/LineAngleLength", QStringLiteral("10.0"));
        snap = readNum(lineGroup, "/LineAngleSnapPoint", 0);
        // Choosing an entry by program fires nothing, so the tool is told here.
        tool->setSnapPoint(snap);
    }
    // With a fixed angle the hidden edit keeps whatever text it had.
    if (!fixedAngle)
        leAngle->setText(angle);
    leLength->setText(length);
    cbSnapPoint->setCurrentIndex(snap);
}

void PW_LineAngleOptions::updateAngle(const QString& text) {
    auto* tool = qobject_cast<DV_ActionDrawLineAngle*>(action.data());
    if (!tool || fixedAngle)
        return;
    // Degrees typed become radians for the tool: 90 becomes about 1.5708.
    tool->setAngle(DV_Math::deg2rad(evaluate(text, nullptr)));
}

void PW_LineAngleOptions::updateLength(const QString& text) {
    takeTypedValue(action.data(), text, &DV_ActionDrawLineAngle::setLength);
}

void PW_LineAngleOptions::updateSnapPoint(int index) {
    // The combo index is passed unchanged, so the entry order has to match the tool's snap-point
    // numbering.
    if (auto* tool = qobject_cast<DV_ActionDrawLineAngle*>(action.data()))
        tool->setSnapPoint(index);
}

// Sets every visible string through barText under this bar's context name; it can run again after
// a language switch because it only relabels existing widgets.
void PW_LineAngleOptions::languageChange() {
    const char* c = "Ui_LineAngleOptions";
    setWindowTitle(barText(c, "Line Angle Options"));
    lAngle->setText(barText(c, "Angle:"));
    leAngle->setToolTip(barText(c, "Line angle"));
    lLength->setText(barText(c, "Length:"));
    leLength->setToolTip(barText(c, "Length of line"));
    lSnapPoint->setText(barText(c, "Snap Point:"));
    cbSnapPoint->setItemText(0, barText(c, "Start"));
    cbSnapPoint->setItemText(1, barText(c, "Middle"));
    cbSnapPoint->setItemText(2, barText(c, "End"));
}

// ---- bisector ----

PW_LineBisectorOptions::PW_LineBisectorOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_LineBisectorOptions");
    lLength = addLabel(this, "lLength");
    leLength = addLineEdit(this, "leLength");
    lNumber = addLabel(this, "lNumber");
    sbNumber = addSpinBox(this, "sbNumber", 1, 99);
    languageChange();
    connect(leLength, &QLineEdit::textChanged, this, &PW_LineBisectorOptions::updateLength);
    connect(sbNumber, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PW_LineBisectorOptions::updateNumber);
}

PW_LineBisectorOptions::~PW_LineBisectorOptions() {
    // Stores the raw edit text, not the evaluated number, so an expression is shown again as typed
    // when setAction reads it back.
    writeEntry(lineGroup, "/LineBisectorLength", leLength->text());
    writeEntry(lineGroup, "/LineBisectorNumber", sbNumber->text());
}

void PW_LineBisectorOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = lineTool<DV_ActionDrawLineBisector>(a, {DV2::ActionDrawLineBisector});
    if (!tool) {
        wrongType("PW_LineBisectorOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    // The length edit shows getLength; showValueAndCount fills the count box and hands the count
    // to the tool.
    showValueAndCount(tool, update, &DV_ActionDrawLineBisector::getLength, leLength, sbNumber, "/LineBisectorLength",
                      "/LineBisectorNumber");
}

void PW_LineBisectorOptions::updateLength(const QString& text) {
    takeTypedValue(action.data(), text, &DV_ActionDrawLineBisector::setLength);
}

void PW_LineBisectorOptions::updateNumber(int n) {
    // valueChanged also fires when setAction's setValue changes the count, so the tool may hear
    // the same number twice.
    if (auto* tool = qobject_cast<DV_ActionDrawLineBisector*>(action.data()))
        tool->setNumber(n);
}

void PW_LineBisectorOptions::languageChange() {
    const char* c = "Ui_LineBisectorOptions";
    setWindowTitle(barText(c, "Line Bisector Options"));
    lLength->setText(barText(c, "Length:"));
    leLength->setToolTip(barText(c, "Length of bisector"));
    lNumber->setText(barText(c, "Number:"));
    sbNumber->setToolTip(barText(c, "Number of bisectors to create"));
}

// ---- line chains ----

PW_LineOptions::PW_LineOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    // Holds no values, only three buttons that forward to the line-chain tool.
    makeRow(this, "Ui_LineOptions");
    bClose = addToolButton(this, "bClose");
    bUndo = addToolButton(this, "bUndo");
    bRedo = addToolButton(this, "bRedo");
    languageChange();
    connect(bClose, &QToolButton::clicked, this, &PW_LineOptions::close);
    connect(bUndo, &QToolButton::clicked, this, &PW_LineOptions::undo);
    connect(bRedo, &QToolButton::clicked, this, &PW_LineOptions::redo);
}

void PW_LineOptions::setAction(DV_ActionInterface* a) {
    auto* tool = lineTool<DV_ActionDrawLine>(a, {DV2::ActionDrawLine});
    if (!tool) {
        wrongType("PW_LineOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    // No inputs to fill: binding the tool is all the bar keeps.
    action = tool;
}

void PW_LineOptions::close() {
    // Each button slot is a no-op when no tool is bound or the bound tool has been destroyed.
    if (auto* tool = qobject_cast<DV_ActionDrawLine*>(action.data()))
        tool->close();
}

void PW_LineOptions::undo() {
    if (auto* tool = qobject_cast<DV_ActionDrawLine*>(action.data()))
        tool->undo();
}

void PW_LineOptions::redo() {
    if (auto* tool = qobject_cast<DV_ActionDrawLine*>(action.data()))
        tool->redo();
}

void PW_LineOptions::languageChange() {
    const char* c = "Ui_LineOptions";
    setWindowTitle(barText(c, "Line Options"));
    bClose->setText(barText(c, "Close"));
    bClose->setToolTip(barText(c, "Form a closed contour from lines drawn"));
    bUndo->setText(barText(c, "Undo"));
    bUndo->setToolTip(barText(c, "Undo the last line drawing"));
    bRedo->setText(barText(c, "Redo"));
    bRedo->setToolTip(barText(c, "Redo the last line drawing"));
}

// ---- parallels ----

PW_LineParallelOptions::PW_LineParallelOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_LineParallelOptions");
    lDist = addLabel(this, "lDist");
    leDist = addLineEdit(this, "leDist");
    lNumber = addLabel(this, "lNumber");
    sbNumber = addSpinBox(this, "sbNumber", 1, 99);
    languageChange();
    connect(leDist, &QLineEdit::textChanged, this, &PW_LineParallelOptions::updateDist);
    connect(sbNumber, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PW_LineParallelOptions::updateNumber);
}

PW_LineParallelOptions::~PW_LineParallelOptions() {
    // Only the distance key is this bar's own; the count key is shared with the parallel-through
    // bar.
    writeEntry(lineGroup, "/LineParallelDistance", leDist->text());
    // Because the parallel-through bar writes the same key, whichever of the two is destroyed last
    // decides the count both start from.
    writeEntry(lineGroup, "/LineParallelNumber", sbNumber->text());
}

void PW_LineParallelOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = lineTool<DV_ActionDrawLineParallel>(a, {DV2::ActionDrawLineParallel});
    if (!tool) {
        wrongType("PW_LineParallelOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    showValueAndCount(tool, update, &DV_ActionDrawLineParallel::getDistance, leDist, sbNumber,
                      "/LineParallelDistance", "/LineParallelNumber");
}

void PW_LineParallelOptions::updateDist(const QString& text) {
    // A typed distance reaches the tool only once it evaluates; otherwise the tool keeps its
    // distance.
    takeTypedValue(action.data(), text, &DV_ActionDrawLineParallel::setDistance);
}

void PW_LineParallelOptions::updateNumber(int n) {
    if (auto* tool = qobject_cast<DV_ActionDrawLineParallel*>(action.data()))
        tool->setNumber(n);
}

void PW_LineParallelOptions::languageChange() {
    const char* c = "Ui_LineParallelOptions";
    setWindowTitle(barText(c, "Line Parallel Options"));
    lDist->setText(barText(c, "Distance:"));
    leDist->setToolTip(barText(c, "Distance to original entity"));
    lNumber->setText(barText(c, "Number:"));
    sbNumber->setToolTip(barText(c, "Number of parallels to create"));
}

PW_LineParallelThroughOptions::PW_LineParallelThroughOptions(QWidget* parent, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    makeRow(this, "Ui_LineParallelThroughOptions");
    lNumber = addLabel(this, "lNumber");
    sbNumber = addSpinBox(this, "sbNumber", 1, 99);
    languageChange();
    connect(sbNumber, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PW_LineParallelThroughOptions::updateNumber);
}

PW_LineParallelThroughOptions::~PW_LineParallelThroughOptions() {
    // The same key as the parallel bar: a count left in one starts the other.
    writeEntry(lineGroup, "/LineParallelNumber", sbNumber->text());
}

void PW_LineParallelThroughOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = lineTool<DV_ActionDrawLineParallelThrough>(a, {DV2::ActionDrawLineParallelThrough});
    if (!tool) {
        wrongType("PW_LineParallelThroughOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    // The count comes from the tool or from stored text defaulting to "1"; setValue clamps it to
    // the box's range, e.g. a stored "0" or a non-number becomes the box's minimum.
    sbNumber->setValue(update ? tool->getNumber()
                              : readText(lineGroup, "/LineParallelNumber", QStringLiteral("1")).toInt());
    // setValue fires nothing for an unchanged count, so the tool is given the shown count
    // directly.
    tool->setNumber(sbNumber->value());
}

void PW_LineParallelThroughOptions::updateNumber(int n) {
    if (auto* tool = qobject_cast<DV_ActionDrawLineParallelThrough*>(action.data()))
        tool->setNumber(n);
}

void PW_LineParallelThroughOptions::languageChange() {
    const char* c = "Ui_LineParallelThroughOptions";
    setWindowTitle(barText(c, "Line Parallel Through Options"));
    lNumber->setText(barText(c, "Number:"));
    sbNumber->setToolTip(barText(c, "Number of parallels to create"));
}

// ---- polygons ----

PW_LinePolygonOptions::PW_LinePolygonOptions(QWidget* parent, Qt::WindowFlags fl)
    : PW_LinePolygonOptions(Kind{DV2::ActionDrawLinePolygon, "Ui_LinePolygonOptions", "/LinePolygonNumber",
                                 "PW_LinePolygonOptions::setAction: wrong action type"},
                            parent, fl) {}

// kind is set in the initializer list, before makeRow and languageChange read kind.context; both
// public constructors arrive here with their own Kind.
PW_LinePolygonOptions::PW_LinePolygonOptions(const Kind& k, QWidget* parent, Qt::WindowFlags fl)
    : QDialog(parent, fl), kind(k) {
    makeRow(this, kind.context);
    lNumber = addLabel(this, "lNumber");
    sbNumber = addSpinBox(this, "sbNumber", 3, 9999);
    languageChange();
    connect(sbNumber, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PW_LinePolygonOptions::updateNumber);
}

PW_LinePolygonOptions::~PW_LinePolygonOptions() {
    // Each kind writes its own key, so the two polygon bars remember separate edge counts.
    writeEntry(lineGroup, kind.key, sbNumber->text());
}

void PW_LinePolygonOptions::setAction(DV_ActionInterface* a, bool update) {
    // The list holds only kind.actionType, so each polygon bar accepts only its own tool although
    // both cast to the shared base class.
    auto* tool = lineTool<DV_ActionDrawLinePolygonBase>(a, {kind.actionType});
    if (!tool) {
        wrongType(kind.wrongType);
        action = nullptr;
        return;
    }
    action = tool;
    sbNumber->setValue(update ? tool->getNumber()
                              : readText(lineGroup, kind.key, QStringLiteral("3")).toInt());
    tool->setNumber(sbNumber->value());
}

void PW_LinePolygonOptions::updateNumber(int n) {
    if (auto* tool = qobject_cast<DV_ActionDrawLinePolygonBase*>(action.data()))
        tool->setNumber(n);
}

void PW_LinePolygonOptions::languageChange() {
    // The context comes from kind, so each polygon bar is translated under its own context name.
    setWindowTitle(barText(kind.context, "Polygon Options"));
    lNumber->setText(barText(kind.context, "Number:"));
    sbNumber->setToolTip(barText(kind.context, "Number of edges"));
}

// Supplies only another Kind; every slot and the destructor come from the base bar.
PW_LinePolygon2Options::PW_LinePolygon2Options(QWidget* parent, Qt::WindowFlags fl)
    : PW_LinePolygonOptions(Kind{DV2::ActionDrawLinePolygon2, "Ui_LinePolygon2Options", "/LinePolygon2Number",
                                 "PW_LinePolygon2Options::setAction: wrong action type"},
                            parent, fl) {}

// ---- relative angle ----

PW_LineRelAngleOptions::PW_LineRelAngleOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    // Same row as the angle bar without the snap entry; the slots stay inert until setAction binds
    // a tool.
    makeRow(this, "Ui_LineRelAngleOptions");
    lAngle = addLabel(this, "lAngle");
    leAngle = addLineEdit(this, "leAngle");
    lLength = addLabel(this, "lLength");
    leLength = addLineEdit(this, "leLength");
    languageChange();
    connect(leAngle, &QLineEdit::textChanged, this, &PW_LineRelAngleOptions::updateAngle);
    connect(leLength, &QLineEdit::textChanged, this, &PW_LineRelAngleOptions::updateLength);
}

PW_LineRelAngleOptions::~PW_LineRelAngleOptions() {
    // What is kept is the tool's own values, and only while there is a tool.
    auto* tool = qobject_cast<DV_ActionDrawLineRelAngle*>(action.data());
    if (!tool)
        return;
    // The angle is stored in degrees, as the edit shows it; with a fixed angle the stored angle is
    // left as it was for the next free-angle start.
    if (!fixedAngle)
        writeEntry(lineGroup, "/LineRelAngleAngle", DV_Math::rad2deg(tool->getAngle()));
    // Numbers, not edit text, are written, so an expression typed by the user is stored as its
    // value.
    writeEntry(lineGroup, "/LineRelAngleLength", tool->getLength());
}

void PW_LineRelAngleOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool =
        lineTool<DV_ActionDrawLineRelAngle>(a, {DV2::ActionDrawLineOrthogonal, DV2::ActionDrawLineRelAngle});
    if (!tool) {
        wrongType("PW_LineRelAngleOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    // Set before the angle text below, so updateAngle returns on the textChanged it fires when the
    // tool's angle is fixed.
    fixedAngle = tool->hasFixedAngle();
    lAngle->setVisible(!fixedAngle);
    leAngle->setVisible(!fixedAngle);
    // A fixed angle is always shown from the tool, never from storage, even though the edit is
    // hidden.
    if (update || fixedAngle)
        leAngle->setText(number(DV_Math::rad2deg(tool->getAngle())));
    else
        leAngle->setText(readText(lineGroup, "/LineRelAngleAngle", QStringLiteral("30.0")));
    // Length comes from the tool or from stored text defaulting to "10.0".
    leLength->setText(update ? number(tool->getLength())
                             : readText(lineGroup, "/LineRelAngleLength", QStringLiteral("10.0")));
}

void PW_LineRelAngleOptions::updateAngle(const QString& text) {
    auto* tool = qobject_cast<DV_ActionDrawLineRelAngle*>(action.data());
    if (!tool || fixedAngle)
        return;
    // Degrees typed become radians: 45 becomes about 0.7854.
    tool->setAngle(DV_Math::deg2rad(evaluate(text, nullptr)));
}

void PW_LineRelAngleOptions::updateLength(const QString& text) {
    // The length reaches the tool on every text change, including each keystroke.
    if (auto* tool = qobject_cast<DV_ActionDrawLineRelAngle*>(action.data()))
        tool->setLength(evaluate(text, nullptr));
}

// Sets every visible string through barText under this bar's context name.
void PW_LineRelAngleOptions::languageChange() {
    const char* c = "Ui_LineRelAngleOptions";
    setWindowTitle(barText(c, "Line Relative Angle Options"));
    lAngle->setText(barText(c, "Angle:"));
    leAngle->setToolTip(barText(c, "Line angle"));
    lLength->setText(barText(c, "Length:"));
    leLength->setToolTip(barText(c, "Length of line"));
}
