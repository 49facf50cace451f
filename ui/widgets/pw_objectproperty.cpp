#include "ui/widgets/pw_objectproperty.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_entity.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/text/dv_mtext.h"
#include "ui/vartext/pw_dlglasertext.h"
#include "ui/vartext/pw_vartextpanel.h"

namespace {

// The list line of a variable part: the kind's name and the value, shortened.
QString partLine(const DV_VariableTextItem& it) {
    static const char* const kinds[] = {"Text", "SN",       "Date",         "Time",     "Network", "Serial port",
                                        "File", "Keyboard", "Database",     "Randomnumber", "HookText", "File2"};
    const int k = it.sourceType;
    const QString kind = k >= 0 && k < 12 ? PW_ObjectProperty::tr(kinds[k]) : QString::number(k);
    QString value = it.text;
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int shown = 24;
    if (value.size() > shown)
        value = value.left(shown) + QStringLiteral("...");
    return QStringLiteral("%1: %2").arg(kind, value);
}

} // namespace

PW_ObjectProperty::PW_ObjectProperty(QWidget* parent) : QWidget(parent), view(new QTableWidget(this)) {
    setObjectName("PW_ObjectProperty");
    view->setObjectName("propertyWidget");
    view->setColumnCount(2);
    view->setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view);

    mtextBox = new QWidget(this);
    mtextBox->setObjectName("mtextBox");
    auto* boxLay = new QVBoxLayout(mtextBox);
    boxLay->setContentsMargins(0, 0, 0, 0);
    mtextList = new QListWidget(mtextBox);
    mtextList->setObjectName("listWidget_mtext");
    boxLay->addWidget(mtextList);
    auto* buttons = new QHBoxLayout();
    const struct {
        const char* name;
        const char* text;
        void (PW_ObjectProperty::*slot)();
    } ops[] = {{"tb_mtextadd", "Add", &PW_ObjectProperty::onMTextAddLine},
               {"tb_mtextmodify", "Modify", &PW_ObjectProperty::onMTextModifyLine},
               {"tb_mtextdel", "Delete", &PW_ObjectProperty::onMTextDelLine},
               {"tb_mtextup", "Up", &PW_ObjectProperty::onMTextUpLine},
               {"tb_mtextdown", "Down", &PW_ObjectProperty::onMTextDownLine}};
    for (const auto& op : ops) {
        auto* b = new QToolButton(mtextBox);
        b->setObjectName(op.name);
        b->setText(tr(op.text));
        connect(b, &QToolButton::clicked, this, op.slot);
        buttons->addWidget(b);
    }
    boxLay->addLayout(buttons);
    connect(mtextList, &QListWidget::itemDoubleClicked, this, [this] { onMTextModifyLine(); });
    lay->addWidget(mtextBox);
    mtextBox->hide();
    addGroup(GroupBase, {tr("X"), tr("Y"), tr("Width"), tr("Height")});
    addGroup(GroupLine, {tr("Start X"), tr("Start Y"), tr("End X"), tr("End Y")});
    addGroup(GroupCorner, {tr("Top left"), tr("Top right"), tr("Bottom left"), tr("Bottom right")});
    addGroup(GroupArc, {tr("Centre X"), tr("Centre Y"), tr("Radius"), tr("Segments")});
    addGroup(GroupMultiArc, {tr("Multi-arc")});
    addGroup(GroupImage, {tr("Image")});
    addGroup(GroupClock, {tr("Delay (ms)")});
    addGroup(GroupIOControl, {tr("IO control")});
    addGroup(GroupText, {tr("Text")});
    addGroup(GroupScalePlate, {tr("Scale plate")});
    addGroup(GroupScrew, {tr("Screw")});
    hideAllGroups();
    connect(view, &QTableWidget::itemChanged, this, &PW_ObjectProperty::onItemChanged);
    laserTextDialog();
}

PW_DlgLaserText* PW_ObjectProperty::laserTextDialog() {
    if (laserTextDlg)
        return laserTextDlg;
    laserTextDlg = new PW_DlgLaserText(this, true);
    laserTextDlg->hide();
    connect(laserTextDlg, &PW_DlgLaserText::addLaserText, this, &PW_ObjectProperty::onAddLaserText);
    connect(laserTextDlg, &PW_DlgLaserText::openIOConfigDlg, this, &PW_ObjectProperty::onOpenIOConfigDlg);
    connect(laserTextDlg, &PW_DlgLaserText::openNetworkConfigDlg, this,
            &PW_ObjectProperty::openNetworkConfigDlgSignal);
    connect(laserTextDlg, &PW_DlgLaserText::openSerialportConfigDlg, this,
            &PW_ObjectProperty::openSerialportConfigDlgSignal);
    return laserTextDlg;
}

void PW_ObjectProperty::setEntity(DV_Entity* e) {
    entity = e;
    entityKey = e ? (long long)e->getEntityId() : -1;
    refreshVariableText();
}

DV_Entity* PW_ObjectProperty::currentEntity() const {
    if (!entity)
        return nullptr;
    if (!doc)
        return entity;
    DV_Entity* found = doc->findByEntityId(DV_EntityId(entityKey));
    return found && !found->isUndone() ? found : nullptr;
}

void PW_ObjectProperty::setDocument(DV_EntityContainer* container) {
    if (container == doc)
        return;
    doc = container;
    setEntity(nullptr);
}

void PW_ObjectProperty::refreshVariableText() {
    DV_MText* t = PW_VarTextPanel::targetOf(currentEntity());
    mtextBox->setVisible(t != nullptr);
    if (!t) {
        mtextList->clear();
        lineParts.clear();
        return;
    }
    laserTextDialog()->setWorkingItems(t->variableTextItems());
    fillVariableTextList();
}

void PW_ObjectProperty::fillVariableTextList() {
    const DV_VariableTextItemList& parts = laserTextDialog()->workingItems;
    mtextList->clear();
    lineParts.clear();
    for (int i = 0; i < parts.size(); ++i) {
        // A bare database part (older drawings hold them) forms nothing and gets no line;
        // lineParts keeps the lines of its neighbours on their parts. One with a query forms
        // the row it reads, so the operator must be able to reach it.
        const DV_VariableTextItem& p = parts.at(i);
        if (p.sourceType == DV_VariableTextItem::KindDatabase && p.command.isEmpty())
            continue;
        mtextList->addItem(partLine(parts.at(i)));
        lineParts.append(i);
    }
}

int PW_ObjectProperty::partOfLine(int line) const {
    if (line >= 0 && line < lineParts.size())
        return lineParts.at(line);
    return line < 0 ? -1 : laserTextDlg->workingItems.size();
}

bool PW_ObjectProperty::mayEditParts() const {
    return DV_System::instance()->userLevel >= 1 && PW_VarTextPanel::targetOf(currentEntity()) != nullptr;
}

void PW_ObjectProperty::onMTextAddLine() {
    if (!mayEditParts())
        return;
    PW_VarTextPanel::addLine(laserTextDialog(), currentEntity());
}

void PW_ObjectProperty::onMTextModifyLine() {
    if (!mayEditParts())
        return;
    PW_DlgLaserText* dlg = laserTextDialog();
    // The line is read before the dialog takes the text's parts again.
    const int line = mtextList->currentRow();
    const int part = partOfLine(line);
    PW_VarTextPanel::modifyLine(dlg, currentEntity(), part);
}

void PW_ObjectProperty::onMTextDelLine() {
    if (!mayEditParts())
        return;
    const int line = mtextList->currentRow();
    // A line out of range removes nothing; the unchanged list is written back all the same.
    laserTextDialog()->removeItem(partOfLine(line));
    slotVariableTextChanged();
    fillVariableTextList();
    mtextList->setCurrentRow(qMin(line, mtextList->count() - 1));
}

void PW_ObjectProperty::onMTextUpLine() {
    if (!mayEditParts())
        return;
    const int line = mtextList->currentRow();
    if (line <= 0 || line >= lineParts.size())
        return;
    PW_DlgLaserText* dlg = laserTextDialog();
    dlg->swapItems(lineParts.at(line - 1), lineParts.at(line));
    slotVariableTextChanged();
    fillVariableTextList();
    mtextList->setCurrentRow(line - 1);
}

void PW_ObjectProperty::onMTextDownLine() {
    if (!mayEditParts())
        return;
    const int line = mtextList->currentRow();
    if (line < 0 || line >= lineParts.size() - 1)
        return;
    PW_DlgLaserText* dlg = laserTextDialog();
    dlg->swapItems(lineParts.at(line), lineParts.at(line + 1));
    slotVariableTextChanged();
    fillVariableTextList();
    mtextList->setCurrentRow(line + 1);
}

void PW_ObjectProperty::onAddLaserText(QString text) {
    if (text.isEmpty())
        return;
    if (!laserTextDialog()->workingItems.isEmpty())
        fillVariableTextList();
    slotVariableTextChanged();
}

void PW_ObjectProperty::slotVariableTextChanged() {
    DV_Entity* target = currentEntity();
    DV_MText* t = PW_VarTextPanel::targetOf(target);
    if (!t || !PW_VarTextPanel::writeBack(laserTextDialog(), target))
        return;
    setValue(GroupText, 0, t->getText());
    emit notifyDocModify();
}

void PW_ObjectProperty::onOpenIOConfigDlg() {
    emit openIOConfigDlgSignal();
}

void PW_ObjectProperty::addGroup(Group g, const QStringList& labels) {
    const int first = view->rowCount();
    firstRow[g] = first;
    rowCount[g] = labels.size();
    view->setRowCount(first + labels.size());
    filling = true;
    for (int i = 0; i < labels.size(); ++i) {
        auto* label = new QTableWidgetItem(labels[i]);
        label->setFlags(Qt::ItemIsEnabled);
        view->setItem(first + i, 0, label);
        view->setItem(first + i, 1, new QTableWidgetItem());
    }
    filling = false;
}

void PW_ObjectProperty::setGroupHidden(Group g, bool hidden) {
    for (int i = 0; i < rowCount.value(g); ++i)
        view->setRowHidden(firstRow.value(g) + i, hidden);
}

bool PW_ObjectProperty::isGroupHidden(Group g) const {
    return rowCount.value(g) == 0 || view->isRowHidden(firstRow.value(g));
}

void PW_ObjectProperty::hideAllGroups() {
    for (int g = GroupLine; g < GroupCount; ++g)
        setGroupHidden(Group(g), true);
}

void PW_ObjectProperty::setValue(Group g, int row, const QString& text) {
    if (row < 0 || row >= rowCount.value(g))
        return;
    filling = true;
    view->item(firstRow.value(g) + row, 1)->setText(text);
    filling = false;
    remember(firstRow.value(g) + row);
}

void PW_ObjectProperty::remember(int tableRow) {
    if (QTableWidgetItem* it = view->item(tableRow, 1))
        lastGood[tableRow] = it->text();
}

QString PW_ObjectProperty::value(Group g, int row) const {
    if (row < 0 || row >= rowCount.value(g))
        return QString();
    return view->item(firstRow.value(g) + row, 1)->text();
}

double PW_ObjectProperty::number(Group g, int row, bool* ok) const {
    return value(g, row).trimmed().toDouble(ok);
}

void PW_ObjectProperty::setGeometry(double cx, double cy, double w, double h, bool nothingSelected) {
    // Without a single entity there is nothing the rows could be written to.
    if (nothingSelected && entity)
        setEntity(nullptr);
    const double v[4] = {cx, cy, w, h};
    for (int i = 0; i < 4; ++i) {
        setValue(GroupBase, i, QString::number(nothingSelected ? 0.0 : v[i], 'f', 3));
        QTableWidgetItem* it = view->item(firstRow.value(GroupBase) + i, 1);
        // A flag change is reported as an item change too; it is not an edit.
        filling = true;
        it->setFlags(nothingSelected ? Qt::ItemIsEnabled
                                     : Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable);
        filling = false;
    }
}

void PW_ObjectProperty::setLineValues(double x1, double y1, double x2, double y2) {
    const double v[4] = {x1, y1, x2, y2};
    for (int i = 0; i < 4; ++i)
        setValue(GroupLine, i, QString::number(v[i], 'f', 3));
    setGroupHidden(GroupLine, false);
}

void PW_ObjectProperty::setCornerValues(int tl, int tr, int bl, int br, double) {
    const int v[4] = {tl, tr, bl, br};
    for (int i = 0; i < 4; ++i)
        setValue(GroupCorner, i, QString::number(v[i]));
    setGroupHidden(GroupCorner, false);
}

void PW_ObjectProperty::setArcValues(double cx, double cy, double radius, int segments) {
    setValue(GroupArc, 0, QString::number(cx, 'f', 3));
    setValue(GroupArc, 1, QString::number(cy, 'f', 3));
    setValue(GroupArc, 2, QString::number(radius, 'f', 3));
    setValue(GroupArc, 3, QString::number(segments));
    setGroupHidden(GroupArc, false);
}

void PW_ObjectProperty::setClockDelay(int delayMs) {
    setValue(GroupClock, 0, QString::number(delayMs));
    setGroupHidden(GroupClock, false);
}

int PW_ObjectProperty::entityId() const {
    DV_Entity* e = currentEntity();
    return e ? int(e->getEntityId()) : -1;
}

void PW_ObjectProperty::onItemChanged(QTableWidgetItem* item) {
    if (filling || !item || item->column() != 1)
        return;
    const int row = item->row();
    bool ok = false;
    item->text().trimmed().toDouble(&ok);
    if (!ok || !currentEntity()) {
        // A text that is no number (or an entity gone since the refresh) sends nothing: the
        // cell shows its last value again.
        filling = true;
        item->setText(lastGood.value(row));
        filling = false;
        return;
    }
    remember(row);
    const int base = firstRow.value(GroupBase);
    const int line = firstRow.value(GroupLine);
    const int corner = firstRow.value(GroupCorner);
    if (row == base || row == base + 1) {
        emit entityPositionChanged(entityId(), number(GroupBase, 0), number(GroupBase, 1));
    } else if (row == base + 2 || row == base + 3) {
        emit entitySizeChanged(entityId(), number(GroupBase, 2), number(GroupBase, 3));
    } else if (row >= line && row < line + 4) {
        emit entityLinePositionChanged(entityId(), number(GroupLine, 0), number(GroupLine, 1),
                                       number(GroupLine, 2), number(GroupLine, 3));
    } else if (row >= corner && row < corner + 4) {
        emit entityCornerBulgeChanged(entityId(), int(number(GroupCorner, 0)), int(number(GroupCorner, 1)),
                                      int(number(GroupCorner, 2)), int(number(GroupCorner, 3)));
    }
}

void PW_ObjectProperty::showTextConfigDlg(QString text) {
    emit textConfigRequested(text);
}

void PW_ObjectProperty::onSerialNetInfoRefresh() {
    view->viewport()->update();
    if (laserTextDlg && laserTextDlg->isVisible())
        laserTextDlg->refreshChannelInfo();
}
