#pragma once
// The board build's file manager: the local job folder and the removable device's folder
// side by side, with new folder, rename, delete and copies between the two. Copies run on a
// worker thread of the dialog's own while a busy notice is shown.

#include <QDialog>
#include <QStringList>

#include <atomic>

class DlgHourglass;
class PW_KeyboardTextDialog;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QThread;

class CopyFiles : public QObject {
    Q_OBJECT
public:
    explicit CopyFiles(QObject* parent = nullptr);

    // Copies one file or folder into destDir; false when something failed or it was stopped.
    bool copyEntry(const QString& source, const QString& destDir);

    // Set from the GUI thread; the running copy stops at its next check.
    std::atomic<bool> stopFlag{false};

public slots:
    void slotCopy(QStringList srcFileList, QString destDir);

signals:
    void copyFinish();
};

class PW_LinuxFileManageDialog : public QDialog {
    Q_OBJECT
public:
    explicit PW_LinuxFileManageDialog(QWidget* parent = nullptr,
                                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~PW_LinuxFileManageDialog() override;

    void loadDirectory(const QString& path, int side);
    void setUSBControlsDisabled(bool disabled);

    // For callers and tests: the state the operator sees.
    QString currentFolder(int side) const { return side == 0 ? localFolder : usbFolder; }
    QString root(int side) const { return side == 0 ? localRoot : usbRoot; }
    QListWidget* list(int side) const { return side == 0 ? localList : usbList; }
    QLabel* label(int side) const { return side == 0 ? localLabel : usbLabel; }
    PW_KeyboardTextDialog* textDialog() const { return keyboard; }
    DlgHourglass* busyNotice() const { return busy; }
    CopyFiles* copyWorker() const { return worker; }
    // The parent-folder entry's user-role marker.
    static QString backMarker();

signals:
    void sigCopy(QStringList srcFileList, QString destDir);

public slots:
    void slotDestroy();
    void slotCopyFinish();

private slots:
    void _onLocalItemClicked(QListWidgetItem* item);
    void _onLocalItemDoubleClicked(QListWidgetItem* item);
    void _onLocalNewFolder();
    void _onLocalDelete();
    void _onLocalDeleteAll();
    void _onLocalRename();
    void _onLocalBack();
    void _onLocalMultSelect(bool checked);
    void _onUSBItemClicked(QListWidgetItem* item);
    void _onUSBItemDoubleClicked(QListWidgetItem* item);
    void _onUSBNewFolder();
    void _onUSBDelete();
    void _onUSBDeleteAll();
    void _onUSBRename();
    void _onUSBBack();
    void _onUSBMultSelect(bool checked);
    void _onImport();
    void _onImportAll();
    void _onExport();
    void _onExportAll();
    void _onDlgKeyboardTextConfirm();
    void _onDlgKeyboardTextClose();
    void _onUSBMount(bool mount);

private:
    void buildSide(int side, QLabel*& label, QListWidget*& list, QCheckBox*& multi,
                   QPushButton*& newFolder, QPushButton*& rename, QPushButton*& remove,
                   QPushButton*& removeAll);
    void itemClicked(int side, QListWidgetItem* item);
    void itemDoubleClicked(int side, QListWidgetItem* item);
    void goUp(int side);
    void openTextDialog(int side, const char* operate);
    void deleteSelected(int side);
    void deleteAll(int side);
    void copyBetween(int fromSide, bool all);
    QStringList selectedPaths(int side) const;

    QString localRoot;
    QString usbRoot;
    QString localFolder;
    QString usbFolder;
    int activeSide = 0;

    QLabel* localLabel = nullptr;
    QListWidget* localList = nullptr;
    QCheckBox* localMulti = nullptr;
    QPushButton* localNewFolder = nullptr;
    QPushButton* localRename = nullptr;
    QPushButton* localDelete = nullptr;
    QPushButton* localDeleteAll = nullptr;
    QLabel* usbLabel = nullptr;
    QListWidget* usbList = nullptr;
    QCheckBox* usbMulti = nullptr;
    QPushButton* usbNewFolder = nullptr;
    QPushButton* usbRename = nullptr;
    QPushButton* usbDelete = nullptr;
    QPushButton* usbDeleteAll = nullptr;
    QPushButton* importButton = nullptr;
    QPushButton* importAllButton = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* exportAllButton = nullptr;
    QPushButton* closeButton = nullptr;

    PW_KeyboardTextDialog* keyboard = nullptr;
    DlgHourglass* busy = nullptr;
    CopyFiles* worker = nullptr;
    QThread* thread = nullptr;
};
