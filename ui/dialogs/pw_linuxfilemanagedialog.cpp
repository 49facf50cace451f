/*
 * Runs a two-pane file manager between a local folder (side 0) and a removable device folder (side
 * 1), plus the CopyFiles worker that copies on its own thread. Each side has a list, a label, a
 * multi-select box and four tool buttons, and every helper takes the side number to pick members
 * such as localFolder or usbFolder. New folder and rename share one keyboard dialog:
 * openTextDialog stores the operation as a property and the side in activeSide, and the confirm
 * slot reads both back. Copies go to the worker through sigCopy, and copyFinish hides the
 * hourglass and reloads the destination side held in activeSide.
 */
#include "ui/dialogs/pw_linuxfilemanagedialog.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "ui/dialogs/dlghourglass.h"
#include "ui/dialogs/pw_boardfolders.h"
#include "ui/dialogs/pw_keyboardtextdialog.h"

// ---- CopyFiles (worker thread) ----

CopyFiles::CopyFiles(QObject* parent) : QObject(parent) {}

void CopyFiles::slotCopy(QStringList srcFileList, QString destDir) {
    // Reset at the start of each batch, so a stop raised by an earlier unmount, or by the
    // constructor, does not cancel a new copy. The flag is written from the GUI thread.
    stopFlag = false;
    // Sources are copied in order; the stop is checked between top-level entries and, inside
    // folders, between entries.
    for (const QString& source : srcFileList) {
        if (stopFlag)
            break;
        copyEntry(source, destDir);
    }
    // Emitted even after a stop or a failure, so the dialog always gets to hide its hourglass.
    emit copyFinish();
}

bool CopyFiles::copyEntry(const QString& source, const QString& destDir) {
    const QFileInfo info(source);
    if (info.isDir()) {
        // A folder link is never followed: one pointing at its own parent would copy forever.
        if (info.isSymLink()) {
            qDebug() << "Copy failed.";
            return false;
        }
        QDir dest(destDir);
        // An existing folder of the same name is merged into rather than replaced.
        if (!dest.exists(info.fileName()))
            dest.mkdir(info.fileName());
        const QString work = dest.absoluteFilePath(info.fileName());
        // The destination inside the source would grow while it is read.
        if (!QFileInfo(work).isDir() || PW_BoardFolders::staysUnder(source, work))
            return false;
        for (const QFileInfo& entry : PW_BoardFolders::entries(source, false)) {
            if (stopFlag)
                return false;
            if (entry.isDir()) {
                // Nested folder links are skipped silently, while a top-level one fails.
                if (entry.isSymLink())
                    continue;
                if (!copyEntry(entry.absoluteFilePath(), work))
                    return false;
            } else {
                const QString target = work + QLatin1Char('/') + entry.fileName();
                // The old file is removed first because QFile::copy does not overwrite an existing
                // target.
                QFile::remove(target);
                if (!QFile::copy(entry.absoluteFilePath(), target))
                    return false;
            }
        }
        return true;
    }
    // A top-level file gets no removal first, so an existing file of that name makes the copy fail
    // and is logged.
    if (!QFile::copy(source, QDir(destDir).absoluteFilePath(info.fileName()))) {
        qDebug() << "Copy failed.";
        return false;
    }
    return true;
}

// ---- PW_LinuxFileManageDialog ----

namespace {

QPushButton* lfmToolButton(QWidget* parent, const QString& tip, const char* icon) {
    auto* b = new QPushButton(parent);
    b->setToolTip(tip);
    b->setIcon(PW_BoardFolders::icon(QString::fromLatin1(icon)));
    b->setFixedSize(24, 24);
    return b;
}

// The absolute path goes into UserRole, so handlers work from the path rather than the shown name.
QListWidgetItem* lfmEntry(const QFileInfo& info) {
    auto* item = new QListWidgetItem(
        PW_BoardFolders::icon(info.isDir() ? QStringLiteral(":/res/vxqico/folder.svg") : QStringLiteral(":/res/vxqico/file.svg")),
        info.fileName());
    item->setData(Qt::UserRole, info.absoluteFilePath());
    return item;
}

bool lfmIsBack(const QListWidgetItem* item) {
    // The Back entry is recognised by its UserRole marker, not by its translated text.
    return item && item->data(Qt::UserRole).toString() == PW_LinuxFileManageDialog::backMarker();
}

// Yes or No about emptying a side; true on Yes.
bool lfmAskDeleteAll(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, PW_LinuxFileManageDialog::tr("tips"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setWindowFlags(box.windowFlags() | Qt::Drawer);
    // No default button, so Enter alone does not confirm emptying a side.
    box.setDefaultButton(QMessageBox::NoButton);
    box.button(QMessageBox::Yes)->setText(PW_LinuxFileManageDialog::tr("Confirm"));
    box.button(QMessageBox::No)->setText(PW_LinuxFileManageDialog::tr("Cancel"));
    return PW_BoardFolders::runBox(&box) == QMessageBox::Yes;
}

} // namespace

QString PW_LinuxFileManageDialog::backMarker() {
    return QStringLiteral("Back");
}

PW_LinuxFileManageDialog::PW_LinuxFileManageDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    resize(770, 520);
    setWindowTitle(tr("File management"));

    // buildSide writes the widgets it creates into the member references passed to it.
    buildSide(0, localLabel, localList, localMulti, localNewFolder, localRename, localDelete,
              localDeleteAll);
    buildSide(1, usbLabel, usbList, usbMulti, usbNewFolder, usbRename, usbDelete, usbDeleteAll);
    const QString left = QStringLiteral("QPushButton{text-align:left; font-weight:bold;}");
    const QString right = QStringLiteral("QPushButton{text-align:right; font-weight:bold;}");
    importButton = new QPushButton(QStringLiteral("<< ") + tr("Import"), this);
    importAllButton = new QPushButton(QStringLiteral("<< ") + tr("Import all"), this);
    exportButton = new QPushButton(tr("Export") + QStringLiteral(" >>"), this);
    exportAllButton = new QPushButton(tr("Export all") + QStringLiteral(" >>"), this);
    importButton->setStyleSheet(left);
    importAllButton->setStyleSheet(left);
    exportButton->setStyleSheet(right);
    exportAllButton->setStyleSheet(right);
    closeButton = new QPushButton(tr("Close"), this);

    keyboard = new PW_KeyboardTextDialog(this, true, Qt::Dialog | Qt::WindowCloseButtonHint);
    keyboard->setWindowTitle(tr("Please enter character information"));
    keyboard->setRequiredLength(-1);
    keyboard->setText(QString());

    busy = new DlgHourglass(this);
    busy->setText(tr("The file is copying, please wait"));
    busy->hide();

    // Created without a parent, since Qt can move only a parentless object to another thread;
    // slotDestroy deletes it.
    worker = new CopyFiles;
    thread = new QThread(this);
    worker->moveToThread(thread);
    // The thread runs its event loop from now on, so the worker's slots run there.
    thread->start();

    connect(keyboard, &QDialog::accepted, this, &PW_LinuxFileManageDialog::_onDlgKeyboardTextConfirm);
    connect(keyboard, &QDialog::rejected, this, &PW_LinuxFileManageDialog::_onDlgKeyboardTextClose);
    connect(localList, &QListWidget::itemClicked, this, &PW_LinuxFileManageDialog::_onLocalItemClicked);
    connect(localList, &QListWidget::itemDoubleClicked, this,
            &PW_LinuxFileManageDialog::_onLocalItemDoubleClicked);
    connect(usbList, &QListWidget::itemClicked, this, &PW_LinuxFileManageDialog::_onUSBItemClicked);
    connect(usbList, &QListWidget::itemDoubleClicked, this,
            &PW_LinuxFileManageDialog::_onUSBItemDoubleClicked);
    connect(localMulti, &QCheckBox::toggled, this, &PW_LinuxFileManageDialog::_onLocalMultSelect);
    connect(usbMulti, &QCheckBox::toggled, this, &PW_LinuxFileManageDialog::_onUSBMultSelect);
    connect(localNewFolder, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onLocalNewFolder);
    connect(localRename, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onLocalRename);
    connect(localDelete, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onLocalDelete);
    connect(localDeleteAll, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onLocalDeleteAll);
    connect(usbNewFolder, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onUSBNewFolder);
    connect(usbRename, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onUSBRename);
    connect(usbDelete, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onUSBDelete);
    connect(usbDeleteAll, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onUSBDeleteAll);
    connect(importButton, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onImport);
    connect(importAllButton, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onImportAll);
    connect(exportButton, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onExport);
    connect(exportAllButton, &QPushButton::clicked, this, &PW_LinuxFileManageDialog::_onExportAll);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Sender and receiver live in different threads, so the call is queued and the arguments are
    // copied into the event.
    connect(this, &PW_LinuxFileManageDialog::sigCopy, worker, &CopyFiles::slotCopy);
    // copyFinish comes back queued, so slotCopyFinish runs in the GUI thread.
    connect(worker, &CopyFiles::copyFinish, this, &PW_LinuxFileManageDialog::slotCopyFinish);
    if (QObject* source = PW_BoardFolders::mountSource())
        connect(source, SIGNAL(linuxUSBMount(bool)), this, SLOT(_onUSBMount(bool)));

    auto sideColumn = [](QLabel* label, QListWidget* list, QCheckBox* multi,
                         std::initializer_list<QPushButton*> buttons) {
        auto* col = new QVBoxLayout;
        col->addWidget(label);
        col->addWidget(list);
        auto* row = new QHBoxLayout;
        row->addWidget(multi);
        row->addStretch();
        for (QPushButton* b : buttons)
            row->addWidget(b);
        col->addLayout(row);
        return col;
    };
    auto* middle = new QVBoxLayout;
    middle->addSpacing(80);
    middle->addWidget(importButton);
    middle->addWidget(importAllButton);
    middle->addStretch();
    middle->addWidget(exportButton);
    middle->addWidget(exportAllButton);
    middle->addSpacing(80);
    auto* columns = new QHBoxLayout;
    columns->addLayout(sideColumn(localLabel, localList, localMulti,
                                  {localNewFolder, localRename, localDelete, localDeleteAll}));
    columns->addLayout(middle);
    columns->addLayout(
        sideColumn(usbLabel, usbList, usbMulti, {usbNewFolder, usbRename, usbDelete, usbDeleteAll}));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(closeButton);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(columns);
    lay->addSpacing(20);
    lay->addLayout(bottom);

    // Both roots are read once, here.
    localRoot = PW_BoardFolders::localRoot();
    usbRoot = PW_BoardFolders::removableRoot();
    loadDirectory(localRoot, 0);
    // The dialog starts in the same state that _onUSBMount(false) sets up.
    worker->stopFlag = true;
    busy->hide();
    usbList->clear();
    // The removable side stays disabled until a mount signal arrives.
    setUSBControlsDisabled(true);
}

// Runs before the children go: the worker thread is joined while the dialog is whole.
PW_LinuxFileManageDialog::~PW_LinuxFileManageDialog() {
    slotDestroy();
}

void PW_LinuxFileManageDialog::buildSide(int side, QLabel*& label, QListWidget*& list,
                                         QCheckBox*& multi, QPushButton*& newFolder,
                                         QPushButton*& rename, QPushButton*& remove,
                                         QPushButton*& removeAll) {
    label = new QLabel(side == 0 ? tr("Local directory") : tr("Directory of removable devices"), this);
    list = new QListWidget(this);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    multi = new QCheckBox(tr("Multiple choice"), this);
    newFolder = lfmToolButton(this, tr("New folder"), ":/res/vxqico/newfolder.svg");
    rename = lfmToolButton(this, tr("Rename"), ":/res/vxqico/rename.svg");
    remove = lfmToolButton(this, tr("Delete"), ":/res/vxqico/recycle.svg");
    removeAll = lfmToolButton(this, tr("Delete all"), ":/res/vxqico/deleteall.svg");
    const QString prefix = side == 0 ? QStringLiteral("local") : QStringLiteral("usb");
    label->setObjectName(QStringLiteral("lb_") + prefix);
    list->setObjectName(QStringLiteral("lw_") + prefix);
    multi->setObjectName(QStringLiteral("cb_") + prefix + QStringLiteral("Multi"));
    newFolder->setObjectName(QStringLiteral("pb_") + prefix + QStringLiteral("NewFolder"));
    rename->setObjectName(QStringLiteral("pb_") + prefix + QStringLiteral("Rename"));
    remove->setObjectName(QStringLiteral("pb_") + prefix + QStringLiteral("Delete"));
    removeAll->setObjectName(QStringLiteral("pb_") + prefix + QStringLiteral("DeleteAll"));
}

void PW_LinuxFileManageDialog::slotDestroy() {
    if (!worker)
        return;
    // quit ends the loop only after the current slot returns, and the stop flag is not raised
    // here, so wait blocks until a running copy finishes.
    thread->quit();
    thread->wait();
    // Deleted only after its thread has stopped.
    delete worker;
    // Nulled so a second call returns early and _onUSBMount skips the flag.
    worker = nullptr;
}

void PW_LinuxFileManageDialog::loadDirectory(const QString& path, int side) {
    if (!QFileInfo(path).isDir())
        return;
    // The side's folder is recorded before the list is refilled.
    QListWidget* l = list(side);
    (side == 0 ? localFolder : usbFolder) = path;
    l->clear();
    const QString r = root(side);
    // The root gets no Back entry, so the list cannot climb above it.
    if (path != r) {
        auto* back = new QListWidgetItem(PW_BoardFolders::icon(QStringLiteral(":/res/vxqico/back.svg")),
                                         tr("Back to parent directory"));
        back->setBackground(QColor(216, 216, 216, 100));
        back->setData(Qt::UserRole, backMarker());
        l->addItem(back);
    }
    QString text = side == 0 ? tr("Local directory") : tr("Directory of removable devices");
    // remove strips the root text from the path. With root "/home/job" and path "/home/job/a/b",
    // the label gains "(/a/b)".
    const QString sub = QString(path).remove(r);
    if (!sub.isEmpty())
        text += QStringLiteral("(%1)").arg(sub);
    label(side)->setText(text);
    for (const QFileInfo& info : PW_BoardFolders::entries(path, true))
        l->addItem(lfmEntry(info));
}

void PW_LinuxFileManageDialog::setUSBControlsDisabled(bool disabled) {
    // Covers the removable side's controls plus all four copy buttons, since every copy needs both
    // sides.
    for (QWidget* w : {static_cast<QWidget*>(usbNewFolder), static_cast<QWidget*>(usbDelete),
                       static_cast<QWidget*>(usbDeleteAll), static_cast<QWidget*>(usbRename),
                       static_cast<QWidget*>(usbMulti), static_cast<QWidget*>(importButton),
                       static_cast<QWidget*>(importAllButton), static_cast<QWidget*>(exportButton),
                       static_cast<QWidget*>(exportAllButton)})
        w->setDisabled(disabled);
}

// ---- navigation ----

void PW_LinuxFileManageDialog::itemClicked(int side, QListWidgetItem* item) {
    // A single click on Back goes up; other single clicks only select.
    if (lfmIsBack(item))
        goUp(side);
}

void PW_LinuxFileManageDialog::itemDoubleClicked(int side, QListWidgetItem* item) {
    if (!item || lfmIsBack(item))
        return;
    const QString path = item->data(Qt::UserRole).toString();
    // Double-clicking a file does nothing.
    if (QFileInfo(path).isDir())
        loadDirectory(path, side);
}

void PW_LinuxFileManageDialog::goUp(int side) {
    const QString current = currentFolder(side);
    // The string comparison stops the climb at the side's root.
    if (current == root(side))
        return;
    QDir dir(current);
    qDebug() << "Original directory:" << dir.absolutePath();
    dir.cdUp();
    qDebug() << "Parent directory:" << dir.absolutePath();
    loadDirectory(dir.absolutePath(), side);
}

void PW_LinuxFileManageDialog::_onLocalItemClicked(QListWidgetItem* item) { itemClicked(0, item); }
void PW_LinuxFileManageDialog::_onLocalItemDoubleClicked(QListWidgetItem* item) { itemDoubleClicked(0, item); }
void PW_LinuxFileManageDialog::_onUSBItemClicked(QListWidgetItem* item) { itemClicked(1, item); }
void PW_LinuxFileManageDialog::_onUSBItemDoubleClicked(QListWidgetItem* item) { itemDoubleClicked(1, item); }
void PW_LinuxFileManageDialog::_onLocalBack() { goUp(0); }
void PW_LinuxFileManageDialog::_onUSBBack() { goUp(1); }

void PW_LinuxFileManageDialog::_onLocalMultSelect(bool checked) {
    localList->setSelectionMode(checked ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}
void PW_LinuxFileManageDialog::_onUSBMultSelect(bool checked) {
    usbList->setSelectionMode(checked ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

// ---- new folder and rename ----

void PW_LinuxFileManageDialog::openTextDialog(int side, const char* operate) {
    // Rename is prefilled with the current name; with no current item, or Back current, nothing
    // opens.
    if (qstrcmp(operate, "rename") == 0) {
        QListWidgetItem* current = list(side)->currentItem();
        if (!current || lfmIsBack(current))
            return;
        keyboard->setText(QFileInfo(current->data(Qt::UserRole).toString()).fileName());
    } else {
        keyboard->setText(QString());
    }
    // The operation travels as a dynamic property and the side in activeSide, and both are read
    // back when the keyboard dialog closes.
    keyboard->setProperty("operate", QString::fromLatin1(operate));
    activeSide = side;
    keyboard->show();
    keyboard->input()->setFocus(Qt::OtherFocusReason);
}

void PW_LinuxFileManageDialog::_onLocalNewFolder() { openTextDialog(0, "newFolder"); }
void PW_LinuxFileManageDialog::_onUSBNewFolder() { openTextDialog(1, "newFolder"); }
void PW_LinuxFileManageDialog::_onLocalRename() { openTextDialog(0, "rename"); }
void PW_LinuxFileManageDialog::_onUSBRename() { openTextDialog(1, "rename"); }

void PW_LinuxFileManageDialog::_onDlgKeyboardTextConfirm() {
    keyboard->hide();
    const QString typed = keyboard->text();
    const QString folder = currentFolder(activeSide);
    QListWidgetItem* current = list(activeSide)->currentItem();
    // The entry is taken from the current item when confirmed, not when the dialog was opened.
    const QString entry = current && !lfmIsBack(current) ? current->data(Qt::UserRole).toString() : QString();
    // The name typed names an entry of the folder shown, and that folder lies inside its side.
    const bool allowed = PW_BoardFolders::isPlainName(typed) && PW_BoardFolders::staysUnder(root(activeSide), folder);
    const QString operate = keyboard->property("operate").toString();
    if (operate == QLatin1String("newFolder")) {
        if (allowed && QDir(folder).mkdir(typed))
            loadDirectory(QDir(folder).absolutePath(), activeSide);
    } else if (operate == QLatin1String("rename")) {
        if (allowed && !entry.isEmpty()) {
            const QString target = folder + QDir::separator() + typed;
            // Nothing is overwritten: renaming "a.dxf" to "b.dxf" when "b.dxf" already exists,
            // even as a dangling link, does nothing.
            if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink()) {
                // Real folders go through QDir::rename; files and links go through QFile::rename.
                if (QFileInfo(entry).isDir() && !QFileInfo(entry).isSymLink())
                    QDir().rename(entry, target);
                else
                    QFile::rename(entry, target);
            }
        }
        // The list is reloaded even when nothing was renamed.
        loadDirectory(folder, activeSide);
    }
}

void PW_LinuxFileManageDialog::_onDlgKeyboardTextClose() {
    keyboard->hide();
    keyboard->setText(QString());
}

// ---- delete ----

QStringList PW_LinuxFileManageDialog::selectedPaths(int side) const {
    QStringList paths;
    for (QListWidgetItem* item : list(side)->selectedItems())
        if (!lfmIsBack(item))
            paths << item->data(Qt::UserRole).toString();
    return paths;
}

void PW_LinuxFileManageDialog::deleteSelected(int side) {
    // Back is filtered out of paths but still counts as selected here, so selecting only Back
    // removes nothing and just reloads.
    const QStringList paths = selectedPaths(side);
    if (list(side)->selectedItems().isEmpty())
        return;
    for (const QString& p : paths)
        PW_BoardFolders::removeEntry(p);
    loadDirectory(currentFolder(side), side);
}

void PW_LinuxFileManageDialog::deleteAll(int side) {
    const QString text = side == 0 ? tr("Whether to delete all files in the local directory?")
                                   : tr("Whether to delete all files in the removable device directory?");
    if (!lfmAskDeleteAll(this, text))
        return;
    // Empties the whole root of the side, not just the folder shown, and then shows the root.
    for (const QFileInfo& info : PW_BoardFolders::entries(root(side), false))
        PW_BoardFolders::removeEntry(info.absoluteFilePath());
    loadDirectory(root(side), side);
}

void PW_LinuxFileManageDialog::_onLocalDelete() { deleteSelected(0); }
void PW_LinuxFileManageDialog::_onUSBDelete() { deleteSelected(1); }
void PW_LinuxFileManageDialog::_onLocalDeleteAll() { deleteAll(0); }
void PW_LinuxFileManageDialog::_onUSBDeleteAll() { deleteAll(1); }

// ---- copies ----

void PW_LinuxFileManageDialog::copyBetween(int fromSide, bool all) {
    QStringList sources;
    if (all) {
        // "All" means the entries of the folder shown on the source side.
        for (const QFileInfo& info : PW_BoardFolders::entries(currentFolder(fromSide), false))
            sources << info.absoluteFilePath();
    } else {
        sources = selectedPaths(fromSide);
    }
    if (sources.isEmpty())
        return;
    // For example, export from side 0 copies into side 1's shown folder, and import does the
    // reverse.
    const int toSide = 1 - fromSide;
    busy->show();
    // Remembered so slotCopyFinish reloads the destination side.
    activeSide = toSide;
    // The emit returns at once; the hourglass stays up until copyFinish.
    emit sigCopy(sources, currentFolder(toSide));
}

void PW_LinuxFileManageDialog::_onImport() { copyBetween(1, false); }
void PW_LinuxFileManageDialog::_onImportAll() { copyBetween(1, true); }
void PW_LinuxFileManageDialog::_onExport() { copyBetween(0, false); }
void PW_LinuxFileManageDialog::_onExportAll() { copyBetween(0, true); }

void PW_LinuxFileManageDialog::slotCopyFinish() {
    busy->hide();
    loadDirectory(currentFolder(activeSide), activeSide);
}

void PW_LinuxFileManageDialog::_onUSBMount(bool mount) {
    if (mount) {
        // A mounted device is shown from its root and its controls are enabled.
        loadDirectory(usbRoot, 1);
        setUSBControlsDisabled(false);
        return;
    }
    // A running copy ends at its next stop check, and copyFinish still follows.
    if (worker)
        worker->stopFlag = true;
    // The hourglass is hidden without waiting for the worker.
    busy->hide();
    usbList->clear();
    setUSBControlsDisabled(true);
}
