// The property panel's variable-text rows: a summary line per variable part of the current
// text, switching variable text on and off, and the list operations through the variable text
// dialog. Every change of the list replaces the text by an edited copy in one undo cycle.

#include <QCheckBox>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>

#include "engine/base/dv_system.h"
#include "engine/text/dv_hatch.h"
#include "interaction/handler/nq_shellhooks.h"
#include "ui/vartext/pw_dlglasertext.h"
#include "ui/vartext/pw_vartextpanel.h"
#include "ui/widgets/pw_objectproperty.h"
#include "ui/widgets/pw_propertypanelhost.h"

namespace {

// Joins the lines of text, dropping line breaks and empty lines, and cuts once the joined length
// passes limit. With limit 6, "abc\ndefgh" becomes "abcdefgh" after the second part and is cut to
// "abcdef..". A text within the limit comes back whole, without dots.
QString shortForm(const QString& text, int limit) {
    QString out;
    for (const QString& part : text.split(QRegExp("[\r\n]"), Qt::SkipEmptyParts)) {
        out += part;
        if (out.size() > limit)
            return out.left(limit) + QStringLiteral("..");
    }
    return out;
}

} // namespace

// Summary line of one part: a kind prefix plus the text shortened to 4 characters for keyboard
// parts and 6 for all others. An empty result means the part gets no line. fillSummary skips it,
// so line numbers and part indices can differ. Text parts in other modes and unlisted kinds give
// an empty line.
QString PW_ObjectProperty::rowSummary(const DV_VariableTextItem& item) {
    using Item = DV_VariableTextItem;
    const int limit = item.sourceType == Item::KindKeyboard ? 4 : 6;
    const QString s = shortForm(item.text, limit);
    switch (item.sourceType) {
    case Item::KindText:
        if (item.textMode == Item::TextFixed)
            return QStringLiteral("Text:") + s;
        if (item.textMode == Item::TextLineBreak)
            return QStringLiteral("Text:换行符");
        if (item.textMode == Item::TextUserName)
            return QStringLiteral("Text:用户名");
        return QString();
    case Item::KindSerial:
        return QStringLiteral("SN:") + s;
    case Item::KindDate:
        return QStringLiteral("Date:") + s;
    case Item::KindTime:
        return QStringLiteral("Time:") + s;
    case Item::KindNetwork:
        return QStringLiteral("Net:") + s;
    case Item::KindSerialPort:
        return QStringLiteral("Serial:") + s;
    case Item::KindFile:
        return QStringLiteral("File:") + s;
    case Item::KindKeyboard:
        return QStringLiteral("Keyboard:") + s;
    case Item::KindRandom:
        return QStringLiteral("Rd:") + s;
    case Item::KindHook:
        return QStringLiteral("Hook:") + s;
    case Item::KindProgressFile:
        return QStringLiteral("Dedevo:") + s;
    case Item::KindDatabase:
        // A bare database part forms nothing; one with a query forms the row it reads, so the
        // operator must be able to reach it.
        return item.command.isEmpty() ? QString() : QStringLiteral("Database:") + s;
    default:
        return QString();
    }
}

void PW_ObjectProperty::buildVariableTextRows() {
    QWidget* right = nullptr;
    QPushButton* header = sectionButton(RowVarTextHeader, tr(" Combined Variable Text"), QString(), &right);
    header->layout()->setContentsMargins(0, 0, 0, 0);
    header->layout()->setSpacing(0);
    label(RowVarTextEnable, tr("Enable"));
    varTextEnable = new QCheckBox(propertyWidget);
    varTextEnable->setObjectName("cb_vartextenable");
    propertyWidget->setCellWidget(RowVarTextEnable, 1, varTextEnable);
    connect(varTextEnable, &QCheckBox::stateChanged, this, &PW_ObjectProperty::onLaserTextEnableStateChanged);

    summary = new QPlainTextEdit(propertyWidget);
    summary->setObjectName("pte_summary");
    summary->setReadOnly(true);
    summary->setMaximumWidth(90);
    summary->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The summary spans column 0 over every variable-text row, beside the list buttons.
    propertyWidget->setSpan(RowVarTextFirst, 0, RowVarTextLast - RowVarTextFirst + 1, 1);
    propertyWidget->setCellWidget(RowVarTextFirst, 0, summary);
    connect(summary, &QPlainTextEdit::cursorPositionChanged, this, &PW_ObjectProperty::onCursrPositonChang);
    const struct {
        const char* name;
        const char* text;
        void (PW_ObjectProperty::*slot)();
    } ops[] = {{"tb_mtextadd", "Add", &PW_ObjectProperty::onMTextAddLine},
               {"tb_mtextdel", "Delete", &PW_ObjectProperty::onMTextDelLine},
               {"tb_mtextmodify", "Modify", &PW_ObjectProperty::onMTextModifyLine},
               {"tb_mtextup", "MoveUp", &PW_ObjectProperty::onMTextUpLine},
               {"tb_mtextdown", "MoveDown", &PW_ObjectProperty::onMTextDownLine}};
    // The five entries of ops take one row each from RowVarTextFirst on. lineButtons keeps them in
    // the same order for the enable handler, which is the only place that turns them on.
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = cellButton(RowVarTextFirst + i, tr(ops[i].text), false);
        b->setObjectName(ops[i].name);
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, ops[i].slot);
        lineButtons[i] = b;
    }
}

// Created on first use and kept, so every line operation edits the same workingItems. partOfLine
// reads laserTextDlg directly and sees no items before the first call here.
PW_DlgLaserText* PW_ObjectProperty::laserTextDialog() {
    if (laserTextDlg)
        return laserTextDlg;
    laserTextDlg = new PW_DlgLaserText(this, false);
    laserTextDlg->hide();
    connect(laserTextDlg, &PW_DlgLaserText::addLaserText, this, &PW_ObjectProperty::onAddLaserText);
    connect(laserTextDlg, &PW_DlgLaserText::openIOConfigDlg, this, &PW_ObjectProperty::onOpenIOConfigDlg);
    connect(laserTextDlg, &PW_DlgLaserText::openNetworkConfigDlg, this, &PW_ObjectProperty::onOpenNetworkConfigDlg);
    connect(laserTextDlg, &PW_DlgLaserText::openSerialportConfigDlg, this,
            &PW_ObjectProperty::onOpenSerialportConfigDlg);
    return laserTextDlg;
}

DV_MText* PW_ObjectProperty::targetText() const {
    return PW_VarTextPanel::targetOf(currentEntity());
}

void PW_ObjectProperty::fillSummary(const DV_VariableTextItemList& items, bool writeTextBox) {
    QStringList lines;
    QString joined;
    // lineParts maps each summary line to its part's index. Example: parts Text-fixed, Database
    // without command, Serial give two lines and lineParts [0, 2]. joined holds the texts of the
    // shown parts only.
    lineParts.clear();
    for (int i = 0; i < items.size(); ++i) {
        const QString line = rowSummary(items.at(i));
        if (line.isEmpty())
            continue;
        lines << line;
        lineParts << i;
        joined += items.at(i).text;
    }
    {
        // Blocked so that replacing the text does not fire onCursrPositonChang.
        const QSignalBlocker block(summary);
        summary->setPlainText(lines.join(QLatin1Char('\n')));
    }
    // The dialog and textEdit are updated only when the joined text differs from the text box.
    if (writeTextBox && joined != textEdit->toPlainText()) {
        laserTextDialog()->setWorkingItems(items);
        textEdit->setPlainText(joined);
    }
}

void PW_ObjectProperty::refreshVariableTextSummary(const DV_VariableTextItemList& items) {
    live = false;
    {
        const QSignalBlocker block(summary);
        summary->clear();
    }
    lineParts.clear();
    // An empty list leaves the summary and lineParts empty and does not touch the dialog's items
    // or textEdit.
    if (!items.isEmpty())
        fillSummary(items, true);
    live = true;
}

int PW_ObjectProperty::summaryLine() const {
    return summary->textCursor().blockNumber();
}

int PW_ObjectProperty::partOfLine(int line) const {
    if (line >= 0 && line < lineParts.size())
        return lineParts.at(line);
    return line < 0 ? -1 : (laserTextDlg ? laserTextDlg->workingItems.size() : 0);
}

void PW_ObjectProperty::selectSummaryLine(int line) {
    QTextBlock block = summary->document()->findBlockByNumber(line);
    // A line outside the document leaves the selection as it is.
    if (!block.isValid())
        return;
    QTextCursor c(block);
    c.select(QTextCursor::LineUnderCursor);
    // Blocked so that moving the cursor here does not call back into onCursrPositonChang.
    const QSignalBlocker b(summary);
    summary->setTextCursor(c);
}

bool PW_ObjectProperty::mayEditParts() const {
    // Editing needs a user level above 0 and a current entity that targetOf accepts as text.
    return DV_System::instance()->userLevel > 0 && targetText() != nullptr;
}

void PW_ObjectProperty::onLaserTextEnableStateChanged(int state) {
    DV_MText* t = targetText();
    if (!t) {
        QMessageBox box(QMessageBox::NoIcon, tr("waring"), tr("Entity Type Is Not Text"), QMessageBox::Ok, this);
        NQ_DialogRunner::run(&box);
        return;
    }
    // The text box and its apply button stay usable only while the box is fully unchecked. The
    // rows, buttons and the text's flag follow Checked only, so a partial state disables both
    // sides.
    textEdit->setEnabled(state == Qt::Unchecked);
    textApply->setEnabled(state == Qt::Unchecked);
    variableTextEnabled = state == Qt::Checked;
    setRowsHidden(RowVarTextFirst, RowVarTextLast, !variableTextEnabled);
    for (QPushButton* b : lineButtons)
        b->setEnabled(variableTextEnabled);
    t->setVariableTextEnabled(variableTextEnabled);
}

void PW_ObjectProperty::onCursrPositonChang() {
    // A click anywhere in a line selects the whole line, which the list buttons then act on.
    selectSummaryLine(summaryLine());
}

void PW_ObjectProperty::onMTextAddLine() {
    if (!mayEditParts())
        return;
    PW_VarTextPanel::addLine(laserTextDialog(), currentEntity());
}

void PW_ObjectProperty::onMTextModifyLine() {
    if (!mayEditParts())
        return;
    // The line is read before the dialog takes the text's parts again.
    const int part = partOfLine(summaryLine());
    PW_VarTextPanel::modifyLine(laserTextDialog(), currentEntity(), part);
}

void PW_ObjectProperty::onMTextDelLine() {
    if (!mayEditParts())
        return;
    // The removed part is the one behind the selected line. The summary is rebuilt from the
    // dialog's items and the result applied.
    const int line = summaryLine();
    // A line out of range removes nothing; the unchanged list is applied all the same.
    laserTextDialog()->removeItem(partOfLine(line));
    fillSummary(laserTextDialog()->workingItems, false);
    slotVariableTextChanged();
    selectSummaryLine(qMin(line, lineParts.size() - 1));
}

void PW_ObjectProperty::onMTextUpLine() {
    if (!mayEditParts())
        return;
    const int line = summaryLine();
    if (line <= 0 || line >= lineParts.size())
        return;
    laserTextDialog()->swapItems(lineParts.at(line - 1), lineParts.at(line));
    fillSummary(laserTextDialog()->workingItems, false);
    slotVariableTextChanged();
    selectSummaryLine(line - 1);
}

void PW_ObjectProperty::onMTextDownLine() {
    if (!mayEditParts())
        return;
    const int line = summaryLine();
    // The last line cannot move down. lineParts.size() - 1 is -1 when the list is empty, so
    // nothing moves.
    if (line < 0 || line >= lineParts.size() - 1)
        return;
    laserTextDialog()->swapItems(lineParts.at(line), lineParts.at(line + 1));
    fillSummary(laserTextDialog()->workingItems, false);
    slotVariableTextChanged();
    selectSummaryLine(line + 1);
}

void PW_ObjectProperty::onAddLaserText(QString text) {
    if (text.isEmpty())
        return;
    const DV_VariableTextItemList items = laserTextDialog()->workingItems;
    if (!items.isEmpty()) {
        // Clearing first makes fillSummary always write the joined text and hand the items to the
        // dialog again.
        textEdit->clear();
        fillSummary(items, true);
    }
    // The text is applied even when the dialog holds no items.
    slotVariableTextChanged();
}

void PW_ObjectProperty::slotVariableTextChanged() {
    DV_Entity* old = currentEntity();
    if (!PW_VarTextPanel::targetOf(old))
        return;
    PW_PropertyPanelHost* host = PW_PropertyPanelHost::instance();
    DV_Entity* target = old;
    if (old->getDocument()) {
        // The edited copy replaces the text in one undo cycle; later edits act on the copy.
        target = old->clone();
        host->replaceEntity(old, target);
        setCurrentEntity(target);
    }
    if (!PW_VarTextPanel::writeBack(laserTextDialog(), target))
        return;
    host->redrawAll(target);
    emit notifyDocModify();
}

void PW_ObjectProperty::onSerialNetInfoRefresh() {
    // A hidden or never-created dialog is not refreshed.
    if (laserTextDlg && laserTextDlg->isVisible())
        laserTextDlg->refreshChannelInfo();
}

void PW_ObjectProperty::onOpenIOConfigDlg() {
    // These three forward the dialog's configuration requests as the panel's own signals.
    emit openIOConfigDlgSignal();
}

void PW_ObjectProperty::onOpenNetworkConfigDlg() {
    emit openNetworkConfigDlgSignal();
}

void PW_ObjectProperty::onOpenSerialportConfigDlg() {
    emit openSerialportConfigDlgSignal();
}
