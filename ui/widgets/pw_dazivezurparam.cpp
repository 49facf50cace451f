/*
 * Keeps a library of named pen parameter sets for the owner panel. The list always starts with two
 * fixed entries, followed by the user's names read from the settings group. The buttons save the
 * panel's current pen under a name, delete a user entry, or load the selected set back into the
 * panel. loadList and saveList mirror each other: entries from row 2 on are stored under keys "2",
 * "3", ..., and "itemcount" holds how many there are. Adding or deleting an entry ends with
 * saveList, so the stored index follows the widget. All settings access is skipped while the
 * system is not initialised.
 */
#include "ui/widgets/pw_dazivezurparam.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/lasercore/dw_pensetname.h"
#include "ui/widgets/pw_dazivezurwidget.h"

namespace {

const QString userListGroup = QStringLiteral("userparamlist");

} // namespace

PW_DazivEzurParam::PW_DazivEzurParam(PW_DazivEzurWidget* owner, bool modal, Qt::WindowFlags flags)
    : QDialog(owner, flags), panel(owner) {
    setObjectName(QStringLiteral("PW_DazivEzurParam"));
    setModal(modal);
    setWindowTitle(tr("Select param from library"));
    resize(491, 321);
    setMinimumSize(300, 190);
    label = new QLabel(tr("Param library"), this);
    label->setObjectName(QStringLiteral("label"));
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("listWidget"));
    pbSaveAs = new QPushButton(tr("save cur pen to paran"), this);
    pbSaveAs->setObjectName(QStringLiteral("pb_saveas"));
    pbDelete = new QPushButton(tr("Delete select param"), this);
    pbDelete->setObjectName(QStringLiteral("pb_delete"));
    pbLoad = new QPushButton(tr("load sel param to cur"), this);
    pbLoad->setObjectName(QStringLiteral("pb_loadParam"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(pbSaveAs);
    buttons->addWidget(pbDelete);
    buttons->addWidget(pbLoad);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(list);
    row->addLayout(buttons);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label);
    lay->addLayout(row);

    // The list is filled once here; later changes are made through the button slots, not by
    // reloading.
    loadList();
    QMetaObject::connectSlotsByName(this);
}

bool PW_DazivEzurParam::contains(const QString& name) const {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name)
            return true;
    return false;
}

void PW_DazivEzurParam::loadList() {
    list->clear();
    list->addItem(QStringLiteral("default"));
    list->addItem(QStringLiteral("LightTest"));
    DV_System* sys = DV_System::instance();
    if (!sys->isInitialised())
        return;
    // A missing count converts to 0, and the loop then adds nothing after the two fixed entries.
    const int n = sys->getLaserParam(userListGroup, QStringLiteral("itemcount")).toInt();
    // Example: with itemcount 3, keys "2", "3" and "4" are read, so the user names land at rows 2
    // to 4.
    for (int i = 2; i <= n + 1; ++i)
        list->addItem(sys->getLaserParam(userListGroup, QString::number(i)));
}

void PW_DazivEzurParam::saveList() {
    DV_System* sys = DV_System::instance();
    if (!sys->isInitialised())
        return;
    // The group is cleared first so that keys left over from a longer earlier list do not remain.
    // For example, with 5 rows itemcount becomes 3, and keys "2" to "4" are written again.
    sys->removeLaserParam(userListGroup);
    sys->setLaserParam(userListGroup, QStringLiteral("itemcount"), QString::number(list->count() - 2));
    for (int i = 2; i < list->count(); ++i)
        sys->setLaserParam(userListGroup, QString::number(i), list->item(i)->text());
}

void PW_DazivEzurParam::on_pb_saveas_clicked() {
    QInputDialog input(this);
    input.setWindowTitle(tr("Input param name"));
    input.setLabelText(tr("Input param name"));
    input.setModal(true);
    // A cancelled name dialog changes nothing.
    if (NQ_DialogRunner::run(&input) != QDialog::Accepted)
        return;
    const QString name = input.textValue();
    // The name becomes an ini group: it must not break the file or take a settings group.
    const QString problem = DW_PenSetName::problem(name);
    if (!problem.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QString(), problem, QMessageBox::NoButton, this);
        box.addButton(tr("Confirm"), QMessageBox::AcceptRole);
        NQ_DialogRunner::run(&box);
        return;
    }
    // An existing name is overwritten only after Confirm, and Cancel is the default button. A new
    // name is appended to the list before the set is stored.
    if (contains(name)) {
        QMessageBox box(QMessageBox::Information, QString(), tr("Param name already exist,overwrite it?"),
                        QMessageBox::NoButton, this);
        box.addButton(tr("Confirm"), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        NQ_DialogRunner::run(&box);
        if (box.clickedButton() == cancel)
            return;
    } else {
        list->addItem(name);
    }
    // Without an owner panel, a default-constructed set is stored under the name.
    DV_LaserParams pen = panel ? panel->currentPen() : DV_LaserParams();
    pen.param_name = name;
    if (DV_System::instance()->isInitialised())
        DV_System::instance()->saveLaserParams(name, pen);
    saveList();
}

void PW_DazivEzurParam::on_pb_delete_clicked() {
    const int row = list->currentRow();
    // Row 0 and row 1 are the fixed entries, and -1 means no selection; none of these is deleted.
    if (row < 2)
        return;
    DV_System* sys = DV_System::instance();
    // A name that cannot be a pen-set group (an older list) must not remove a settings group.
    const QString name = list->item(row)->text();
    if (sys->isInitialised() && DW_PenSetName::isValid(name))
        sys->removeLaserParam(name);
    // takeItem detaches the item from the list, so it has to be deleted here.
    delete list->takeItem(row);
    saveList();
}

void PW_DazivEzurParam::on_pb_loadParam_clicked() {
    QListWidgetItem* item = list->currentItem();
    if (!item || !panel || !DV_System::instance()->isInitialised())
        return;
    const QString name = item->text();
    // A stored name that could not be a group (an older file) is never read as one.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.trimmed().isEmpty())
        return;
    // The loaded set replaces the panel's current pen; applyLibraryParams redraws the table and
    // emits the change.
    panel->applyLibraryParams(DV_System::instance()->loadLaserParams(name));
}
