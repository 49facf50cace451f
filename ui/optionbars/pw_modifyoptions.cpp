/*
 * Option bars for block and library insertion, move-rotate, rounding, trim-by-amount, offset and
 * two snap modes, each keeping a row of inputs in step with a tool or with a number owned
 * elsewhere. Tool bars bind with setAction, which accepts a tool only when its rtti equals the one
 * type the bar serves, fill their inputs from the tool or from stored text, then push the shown
 * values to the tool; later edits push again through slots that fetch the tool anew from the
 * guarded pointer. The offset and snap bars instead bind to a double or int by reference and write
 * edits straight into it until release or a new binding. Most destructors store their inputs under
 * the keys their setAction or setDist reads.
 */
#include "ui/optionbars/pw_modifyoptions.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "engine/base/dv_math.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/modify/dv_actionblocks.h"
#include "interaction/modify/dv_actionlibraryinsert.h"
#include "interaction/modify/dv_actionmodifytransform.h"
#include "interaction/modify/dv_actionmodifytrim.h"
#include "ui/optionbars/pw_optionbarkit.h"

using namespace PW_OptionBarKit;

namespace {
// Accepts exactly one rtti; a null tool, another rtti or a failed cast gives null.
template <class T> T* modifyTool(DV_ActionInterface* a, int type) {
    return (a && a->rtti() == type) ? qobject_cast<T*>(a) : nullptr;
}
} // namespace

// ---- block insert ----

PW_InsertOptions::PW_InsertOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_InsertOptions");
    lAngle = addLabel(this, "lAngle");
    leAngle = addLineEdit(this, "leAngle");
    lFactor = addLabel(this, "lFactor");
    leFactor = addLineEdit(this, "leFactor");
    sep1_2 = addSeparator(this, "sep1_2");
    lArray = addLabel(this, "lArray");
    sbColumns = addSpinBox(this, "sbColumns", 1, 10000);
    sbRows = addSpinBox(this, "sbRows", 1, 10000);
    lSpacing = addLabel(this, "lSpacing");
    leColumnSpacing = addLineEdit(this, "leColumnSpacing");
    leRowSpacing = addLineEdit(this, "leRowSpacing");
    sep1 = addSeparator(this, "sep1");
    languageChange();
    // All six inputs share updateData, so any change re-sends the whole set, not just the changed
    // field.
    for (QLineEdit* e : {leAngle, leFactor, leColumnSpacing, leRowSpacing})
        connect(e, &QLineEdit::textChanged, this, &PW_InsertOptions::updateData);
    for (QSpinBox* s : {sbColumns, sbRows})
        connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &PW_InsertOptions::updateData);
}

PW_InsertOptions::~PW_InsertOptions() {
    const char* g = "/Insert";
    writeEntry(g, "/InsertAngle", leAngle->text());
    writeEntry(g, "/InsertFactor", leFactor->text());
    writeEntry(g, "/InsertColumns", sbColumns->text());
    writeEntry(g, "/InsertRows", sbRows->text());
    writeEntry(g, "/InsertColumnSpacing", leColumnSpacing->text());
    writeEntry(g, "/InsertRowSpacing", leRowSpacing->text());
}

void PW_InsertOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = modifyTool<DV_ActionBlocksInsert>(a, DV2::ActionBlocksInsert);
    if (!tool) {
        wrongType("PW_InsertOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    const char* g = "/Insert";
    QString angle, factor, columns, rows, columnSpacing, rowSpacing;
    // update true shows the tool's values, false the stored texts under the "/Insert" group.
    if (update) {
        angle = number(DV_Math::rad2deg(tool->getAngle()));
        factor = number(tool->getFactor());
        // Column and row counts are plain integers, formatted with QString::number.
        columns = QString::number(tool->getColumns());
        rows = QString::number(tool->getRows());
        columnSpacing = number(tool->getColumnSpacing());
        rowSpacing = number(tool->getRowSpacing());
    } else {
        angle = readText(g, "/InsertAngle", QStringLiteral("0.0"));
        factor = readText(g, "/InsertFactor", QStringLiteral("1.0"));
        columns = readText(g, "/InsertColumns", QStringLiteral("1"));
        rows = readText(g, "/InsertRows", QStringLiteral("1"));
        columnSpacing = readText(g, "/InsertColumnSpacing", QStringLiteral("1.0"));
        rowSpacing = readText(g, "/InsertRowSpacing", QStringLiteral("1.0"));
    }
    // Each setText or setValue that changes an input fires updateData mid-fill, while later fields
    // still hold old text; the final call below leaves the tool matching the whole bar.
    leAngle->setText(angle);
    leFactor->setText(factor);
    // toInt of a non-integer stored text gives 0, which setValue raises to the box's minimum.
    sbColumns->setValue(columns.toInt());
    sbRows->setValue(rows.toInt());
    leColumnSpacing->setText(columnSpacing);
    leRowSpacing->setText(rowSpacing);
    // Unchanged inputs fire nothing; the tool takes what the bar shows either way.
    updateData();
}

void PW_InsertOptions::updateData() {
    auto* tool = qobject_cast<DV_ActionBlocksInsert*>(action.data());
    if (!tool)
        return;
    bool ok = false;
    // The angle is typed in degrees: 90 becomes about 1.5708 rad.
    tool->setAngle(DV_Math::deg2rad(evaluate(leAngle->text(), nullptr)));
    tool->setFactor(evaluate(leFactor->text(), nullptr));
    tool->setColumns(sbColumns->value());
    tool->setRows(sbRows->value());
    // Spacings keep the tool's current value when the text fails to evaluate, so half-typed text
    // leaves them as they were.
    const double columnSpacing = evaluate(leColumnSpacing->text(), &ok);
    tool->setColumnSpacing(ok ? columnSpacing : tool->getColumnSpacing());
    const double rowSpacing = evaluate(leRowSpacing->text(), &ok);
    tool->setRowSpacing(ok ? rowSpacing : tool->getRowSpacing());
}

void PW_InsertOptions::languageChange() {
    const char* c = "Ui_InsertOptions";
    setWindowTitle(barText(c, "Insert Options"));
    // Clears any tooltip on the bar itself; only the inputs carry tips.
    setToolTip(QString());
    lAngle->setText(barText(c, "Angle:"));
    leAngle->setToolTip(barText(c, "Rotation Angle"));
    lFactor->setText(barText(c, "Factor:"));
    leFactor->setToolTip(barText(c, "Scale Factor"));
    lArray->setText(barText(c, "Array:"));
    sbColumns->setToolTip(barText(c, "Number of Columns"));
    sbRows->setToolTip(barText(c, "Number of Rows"));
    lSpacing->setText(barText(c, "Spacing:"));
    leColumnSpacing->setToolTip(barText(c, "Column Spacing"));
    leRowSpacing->setToolTip(barText(c, "Row Spacing"));
}

// ---- library insert ----

PW_LibraryInsertOptions::PW_LibraryInsertOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_LibraryInsertOptions");
    lAngle = addLabel(this, "lAngle");
    leAngle = addLineEdit(this, "leAngle");
    lFactor = addLabel(this, "lFactor");
    leFactor = addLineEdit(this, "leFactor");
    cbPrev = addCheckBox(this, "cbPrev");
    languageChange();
    connect(leAngle, &QLineEdit::textChanged, this, &PW_LibraryInsertOptions::updateData);
    connect(leFactor, &QLineEdit::textChanged, this, &PW_LibraryInsertOptions::updateData);
    // The check box drives updateData too, so toggling preview re-sends angle and factor as well.
    connect(cbPrev, &QCheckBox::stateChanged, this, &PW_LibraryInsertOptions::updateData);
}

PW_LibraryInsertOptions::~PW_LibraryInsertOptions() {
    const char* g = "/LibraryInsert";
    writeEntry(g, "/LibraryInsertAngle", leAngle->text());
    writeEntry(g, "/LibraryInsertFactor", leFactor->text());
    // Preview is stored as 1 or 0 and read back with toInt != 0, so any non-zero stored number
    // checks the box.
    writeEntry(g, "/LibraryInsertPreview", cbPrev->isChecked() ? 1 : 0);
}

void PW_LibraryInsertOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = modifyTool<DV_ActionLibraryInsert>(a, DV2::ActionLibraryInsert);
    if (!tool) {
        wrongType("PW_LibraryInsertOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    const char* g = "/LibraryInsert";
    if (update) {
        leAngle->setText(number(DV_Math::rad2deg(tool->getAngle())));
        leFactor->setText(number(tool->getFactor()));
        cbPrev->setChecked(tool->getShapePreview());
    } else {
        leAngle->setText(readText(g, "/LibraryInsertAngle", QStringLiteral("0.0")));
        leFactor->setText(readText(g, "/LibraryInsertFactor", QStringLiteral("1.0")));
        cbPrev->setChecked(readText(g, "/LibraryInsertPreview", QStringLiteral("0")).toInt() != 0);
    }
    // Setting texts fires nothing when they are unchanged, and setChecked fires nothing for an
    // unchanged state, so the tool is given the shown values here.
    updateData();
}

void PW_LibraryInsertOptions::updateData() {
    auto* tool = qobject_cast<DV_ActionLibraryInsert*>(action.data());
    if (!tool)
        return;
    tool->setAngle(DV_Math::deg2rad(evaluate(leAngle->text(), nullptr)));
    bool ok = false;
    // The factor changes only on text that evaluates; otherwise the tool keeps its factor.
    const double factor = evaluate(leFactor->text(), &ok);
    if (ok)
        tool->setFactor(factor);
    tool->setShapePreview(cbPrev->isChecked());
}

void PW_LibraryInsertOptions::languageChange() {
    const char* c = "Ui_LibraryInsertOptions";
    setWindowTitle(barText(c, "Library Insert Options"));
    setToolTip(QString());
    lAngle->setText(barText(c, "Angle:"));
    leAngle->setToolTip(barText(c, "Rotation Angle"));
    lFactor->setText(barText(c, "Factor:"));
    leFactor->setToolTip(barText(c, "Scale Factor"));
    cbPrev->setText(barText(c, "preview all"));
}

// ---- move and rotate ----

PW_MoveRotateOptions::PW_MoveRotateOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_MoveRotateOptions");
    lAngle = addLabel(this, "lAngle");
    leAngle = addLineEdit(this, "leAngle");
    languageChange();
    connect(leAngle, &QLineEdit::textChanged, this, &PW_MoveRotateOptions::updateAngle);
}

// A tool of another type clears the binding, so updateAngle then only stores text.
void PW_MoveRotateOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = modifyTool<DV_ActionModifyMoveRotate>(a, DV2::ActionModifyMoveRotate);
    if (!tool) {
        action = nullptr;
        return;
    }
    action = tool;
    if (update) {
        // With update the tool keeps its angle and nothing is read from storage.
        leAngle->setText(number(DV_Math::rad2deg(tool->getAngle())));
        return;
    }
    const QString stored = readText("/Modify", "/MoveRotateAngle", QStringLiteral("30"));
    tool->setAngle(DV_Math::deg2rad(stored.toDouble()));
    // When this text differs from the edit's, textChanged runs updateAngle, which evaluates it
    // again and stores the same text back.
    leAngle->setText(stored);
}

void PW_MoveRotateOptions::updateAngle(const QString& a) {
    // Runs with or without a tool; the angle text is stored either way.
    if (auto* tool = qobject_cast<DV_ActionModifyMoveRotate*>(action.data()))
        tool->setAngle(DV_Math::deg2rad(evaluate(a, nullptr)));
    // Shared with the move-rotate dialog, which starts from the last angle typed here.
    writeEntry("/Modify", "/MoveRotateAngle", leAngle->text());
}

void PW_MoveRotateOptions::languageChange() {
    const char* c = "Ui_MoveRotateOptions";
    setWindowTitle(barText(c, "Move Rotate Options"));
    lAngle->setText(barText(c, "Angle:"));
}

// ---- round ----

PW_RoundOptions::PW_RoundOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_RoundOptions");
    cbTrim = addCheckBox(this, "cbTrim");
    sep1_2 = addSeparator(this, "sep1_2");
    lRadius = addLabel(this, "lRadius");
    leRadius = addLineEdit(this, "leRadius");
    languageChange();
    connect(leRadius, &QLineEdit::textChanged, this, &PW_RoundOptions::updateData);
    connect(cbTrim, &QCheckBox::toggled, this, &PW_RoundOptions::updateData);
}

PW_RoundOptions::~PW_RoundOptions() {
    writeEntry("/Modify", "/RoundRadius", leRadius->text());
    // Trim is stored as 1 or 0 and read back by comparing the text to "1".
    writeEntry("/Modify", "/RoundTrim", cbTrim->isChecked() ? 1 : 0);
}

void PW_RoundOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = modifyTool<DV_ActionModifyRound>(a, DV2::ActionModifyRound);
    if (!tool) {
        action = nullptr;
        return;
    }
    action = tool;
    if (update) {
        leRadius->setText(number(tool->getRadius()));
        cbTrim->setChecked(tool->isTrimOn());
    } else {
        leRadius->setText(readText("/Modify", "/RoundRadius", QStringLiteral("1.0")));
        // Only the exact text "1" checks the box, and a missing entry falls back to "1", so
        // trimming starts on.
        cbTrim->setChecked(readText("/Modify", "/RoundTrim", QStringLiteral("1")) == QLatin1String("1"));
    }
    // Unchanged texts and states fire nothing, so the tool is given the shown trim and radius
    // here.
    updateData();
}

void PW_RoundOptions::updateData() {
    auto* tool = qobject_cast<DV_ActionModifyRound*>(action.data());
    if (!tool)
        return;
    // Trim is set on every call; the radius only when its text evaluates.
    tool->setTrim(cbTrim->isChecked());
    bool ok = false;
    const double radius = evaluate(leRadius->text(), &ok);
    if (ok)
        tool->setRadius(radius);
}

void PW_RoundOptions::languageChange() {
    const char* c = "Ui_RoundOptions";
    setWindowTitle(barText(c, "Round Options"));
    setToolTip(QString());
    cbTrim->setText(barText(c, "Trim"));
    cbTrim->setToolTip(barText(c, "Check to trim both edges to the rounding"));
    lRadius->setText(barText(c, "Radius:"));
}

// ---- trim by amount ----

PW_TrimAmountOptions::PW_TrimAmountOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    // Builds its row by hand: margins of 1, and a stretch before the sunken vertical line keeps
    // that line at the right end.
    setObjectName(QStringLiteral("Ui_TrimAmountOptions"));
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("hboxLayout"));
    row->setContentsMargins(1, 1, 1, 1);
    lDist = new QLabel(this);
    lDist->setObjectName(QStringLiteral("lDist"));
    leDist = new QLineEdit(this);
    leDist->setObjectName(QStringLiteral("leDist"));
    cbTotalLength = new QCheckBox(this);
    cbTotalLength->setObjectName(QStringLiteral("cbTotalLength"));
    line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(lDist);
    row->addWidget(leDist);
    row->addWidget(cbTotalLength);
    row->addStretch();
    row->addWidget(line);
    languageChange();
    // editingFinished, not textChanged: the distance reaches the tool when editing ends by Return
    // or loss of focus, not per keystroke.
    connect(leDist, &QLineEdit::editingFinished, this, &PW_TrimAmountOptions::on_leDist_editingFinished);
    connect(cbTotalLength, &QCheckBox::toggled, this, &PW_TrimAmountOptions::on_cbTotalLength_toggled);
}

PW_TrimAmountOptions::~PW_TrimAmountOptions() {
    writeEntry("/Modify", "/TrimAmount", leDist->text());
    // Stored as the text "1" or "0"; setAction treats only "1" as checked.
    writeEntry("/Modify", "/TrimAmountTotal",
               cbTotalLength->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void PW_TrimAmountOptions::setAction(DV_ActionInterface* a, bool update) {
    auto* tool = modifyTool<DV_ActionModifyTrimAmount>(a, DV2::ActionModifyTrimAmount);
    if (!tool) {
        wrongType("PW_ModifyTrimAmountOptions::setAction: wrong action type");
        action = nullptr;
        return;
    }
    action = tool;
    QString dist;
    bool total = false;
    if (update) {
        dist = number(tool->getDistance());
        total = tool->getByTotal();
    } else {
        dist = readText("/Modify", "/TrimAmount", QStringLiteral("1.0"));
        total = readText("/Modify", "/TrimAmountTotal", QStringLiteral("0")) == QLatin1String("1");
    }
    leDist->setText(dist);
    // A text set by program finishes no edit.
    updateDist(dist);
    // setChecked fires toggled only when the state changes.
    cbTotalLength->setChecked(total);
}

void PW_TrimAmountOptions::updateDist(const QString& d) {
    auto* tool = qobject_cast<DV_ActionModifyTrimAmount*>(action.data());
    if (!tool)
        return;
    bool ok = false;
    const double v = evaluate(d, &ok);
    // Text that fails to evaluate sets a distance of 1.0, e.g. "abc" gives 1.0 while the edit
    // still shows abc.
    tool->setDistance(ok ? v : 1.0);
}

void PW_TrimAmountOptions::on_cbTotalLength_toggled(bool checked) {
    // Passes the check state straight to the tool; a no-op with no tool bound.
    if (auto* tool = qobject_cast<DV_ActionModifyTrimAmount*>(action.data()))
        tool->setByTotal(checked);
}

void PW_TrimAmountOptions::on_leDist_editingFinished() {
    updateDist(leDist->text());
}

void PW_TrimAmountOptions::languageChange() {
    const char* c = "Ui_TrimAmountOptions";
    setWindowTitle(barText(c, "Trim Amount Options"));
    setToolTip(barText(c, "Distance. Negative values for trimming, positive values for extending."));
    lDist->setText(barText(c, "Length:"));
    leDist->setToolTip(
        barText(c, "Distance. Negative values for trimming, positive values for extending. Negative sign "
                   "is ignored when trimming to final total length."));
    cbTotalLength->setToolTip(
        barText(c, "The input length is used as total length after trimming, instead of length increase"));
}

// ---- offset ----

PW_ModifyOffsetOptions::PW_ModifyOffsetOptions(QWidget* parent, Qt::WindowFlags fl) : QDialog(parent, fl) {
    makeRow(this, "Ui_ModifyOffsetOptions");
    lDist = addLabel(this, "lDist");
    leDist = addLineEdit(this, "leDist");
    languageChange();
    // Edits go to the bound double, not to a tool; with nothing bound they only change the shown
    // text.
    connect(leDist, &QLineEdit::textChanged, this, &PW_ModifyOffsetOptions::updateDist);
}

PW_ModifyOffsetOptions::~PW_ModifyOffsetOptions() {
    // Stored under the "/Draw" group, the one setDist reads with initial true.
    writeEntry("/Draw", "/ModifyOffsetDistance", leDist->text());
}

void PW_ModifyOffsetOptions::setDist(double& d, bool initial) {
    // Holds the caller's double by address until another setDist; binding before setText lets the
    // textChanged it fires write into the new double.
    dist = &d;
    if (initial)
        leDist->setText(readText("/Draw", "/ModifyOffsetDistance", QStringLiteral("1.0")));
    bool ok = false;
    const double v = evaluate(leDist->text(), &ok);
    // The double ends with the evaluated text, or 1.0 when it fails, e.g. a stored "abc" gives
    // 1.0.
    d = ok ? v : 1.0;
}

void PW_ModifyOffsetOptions::updateDist(const QString& d) {
    if (!dist)
        return;
    *dist = evaluate(d, nullptr);
}

void PW_ModifyOffsetOptions::languageChange() {
    const char* c = "Ui_ModifyOffsetOptions";
    setWindowTitle(barText(c, "Modify Offset Options"));
    lDist->setText(barText(c, "Distance:"));
    leDist->setToolTip(barText(c, "Offset from original entity"));
}

// ---- snap distance ----

PW_SnapDistOptions::PW_SnapDistOptions(QWidget* parent, Qt::WindowFlags fl) : QWidget(parent, fl) {
    // A plain QWidget rather than a dialog; like the offset bar, it writes into a bound double
    // instead of a tool.
    makeRow(this, "Ui_SnapDistOptions");
    lDist = addLabel(this, "lDist");
    leDist = addLineEdit(this, "leDist");
    languageChange();
    connect(leDist, &QLineEdit::textChanged, this, &PW_SnapDistOptions::updateDist);
}

PW_SnapDistOptions::~PW_SnapDistOptions() {
    writeEntry("/Snap", "/Distance", leDist->text());
}

void PW_SnapDistOptions::release(const double* d) {
    // Only the bound pointer unbinds; null or any other pointer is ignored, so releasing an
    // earlier double does not clear a later binding.
    if (d && d == dist)
        dist = nullptr;
}

void PW_SnapDistOptions::setDist(double& d, bool initial) {
    // Bound first, so that the text set below reaches the new number only.
    dist = &d;
    if (initial)
        leDist->setText(readText("/Snap", "/Distance", QStringLiteral("1.0")));
    bool ok = false;
    const double v = evaluate(leDist->text(), &ok);
    // Failed text gives 1.0, e.g. a stored "abc" sets the snap distance to 1.0.
    d = ok ? v : 1.0;
}

void PW_SnapDistOptions::updateDist(const QString& d) {
    if (!dist)
        return;
    bool ok = false;
    // Every change writes through, with 1.0 in place of text that fails to evaluate.
    const double v = evaluate(d, &ok);
    *dist = ok ? v : 1.0;
}

void PW_SnapDistOptions::languageChange() {
    const char* c = "Ui_SnapDistOptions";
    setWindowTitle(barText(c, "Snap Distance Options"));
    lDist->setText(barText(c, "Distance:"));
}

// ---- middle points ----

PW_SnapMiddleOptions::PW_SnapMiddleOptions(int& i, QWidget* parent, Qt::WindowFlags fl)
    : QWidget(parent, fl), middlePoints(&i) {
    makeRow(this, "Ui_SnapMiddleOptions");
    lDist = addLabel(this, "lDist");
    sbMiddlePoints = addSpinBox(this, "sbMiddlePoints", 1, 99);
    // Set before the connection below, so this start value writes nothing into the int bound at
    // construction.
    sbMiddlePoints->setValue(1);
    languageChange();
    connect(sbMiddlePoints, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PW_SnapMiddleOptions::on_sbMiddlePoints_valueChanged);
}

PW_SnapMiddleOptions::~PW_SnapMiddleOptions() {
    // Stores the bound int while one is bound, else the box value.
    writeEntry("/Snap", "/MiddlePoints", middlePoints ? *middlePoints : sbMiddlePoints->value());
}

void PW_SnapMiddleOptions::release(const int* i) {
    // Only the bound pointer unbinds; any other pointer, or null, is ignored.
    if (i && i == middlePoints)
        middlePoints = nullptr;
}

void PW_SnapMiddleOptions::setMiddlePoints(int& i, bool initial) {
    middlePoints = &i;
    // Without initial the new int takes the box's current value and storage is not read.
    if (!initial) {
        i = sbMiddlePoints->value();
        return;
    }
    int n = readNum("/Snap", "/MiddlePoints", 1);
    // A stored count outside 1 to 99, e.g. 0 or 150, becomes 1 and is written back as 1.
    if (n < 1 || n > 99) {
        n = 1;
        writeEntry("/Snap", "/MiddlePoints", 1);
    }
    i = n;
    // setValue fires valueChanged only when the value changes, and that only writes the same n
    // into the int again.
    sbMiddlePoints->setValue(n);
}

void PW_SnapMiddleOptions::updateMiddlePoints() {
    // Copies the box into the bound int; does nothing after release.
    if (middlePoints)
        *middlePoints = sbMiddlePoints->value();
}

void PW_SnapMiddleOptions::on_sbMiddlePoints_valueChanged(int value) {
    if (middlePoints)
        *middlePoints = value;
}

void PW_SnapMiddleOptions::languageChange() {
    const char* c = "Ui_SnapMiddleOptions";
    // The title is cleared; only the label and tooltip are translated.
    setWindowTitle(QString());
    lDist->setText(barText(c, "Middle Points:"));
    sbMiddlePoints->setToolTip(barText(c, "Number of equidistant division points"));
}
