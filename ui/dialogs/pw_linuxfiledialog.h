/*
 * Declares the open and save dialog class. Callers construct it with the filter list, a mode and
 * the import-options flag, run it, and then query the chosen file, filter, format, import mode and
 * preview graphic. It keeps a root that bounds navigation, the folder currently listed, the active
 * filter text and, with multi-select, the clicked files. The widget pointers are children owned by
 * the dialog through Qt parenting; only the preview graphic is held by unique_ptr and leaves
 * through takeGraphic.
 */
#pragma once
// The board build's open and save dialog: the local job folder or the removable device's
// folder in a two-column table, filtered by the drawing name filters, with new folder, the
// thumbnail preview and the import options.

#include <QDialog>
#include <QStringList>

#include <memory>

#include "engine/entities/dv_fileio.h"

class DV_Graphic;
class PW_KeyboardTextDialog;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class PW_LinuxFileDialog : public QDialog {
    Q_OBJECT
public:
    // mode: 0 open, 1 save.
    PW_LinuxFileDialog(QWidget* parent, const QStringList& filters, int mode, bool showImportOptions,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~PW_LinuxFileDialog() override;

    void loadDirectory(const QString& path);
    // Returns the text between "(*." and the next ")", or an empty string when the filter text has
    // no "(*.".
    static QString filterSuffix(const QString& filterText);
    void updatePreview(const QString& path);
    // Absolute, native separators; empty when the name typed is no plain name.
    QString selectedFile() const;
    // Filled only by clicks in multi-select mode, in click order, as absolute paths.
    QStringList selectedFiles() const { return selected; }
    QString selectedFilter() const { return filterText; }
    // Uses the filter's format when it names one, else detects it from the file, and falls back to
    // DXF.
    DV2::FormatType formatType() const;
    int importMode() const;
    bool autoScale() const;
    bool filterDuplicates() const;
    // The caller takes ownership of the returned pointer.
    DV_Graphic* takeGraphic();
    // 0 is the local root and 1 the removable one; other values are ignored.
    void setPathIndex(int index);
    void selectFilter(const QString& text);
    void setMultiSelect(bool on);
    void setDirectoryMode(bool on);

    // For callers and tests: the state the operator sees.
    QString currentFolder() const { return folder; }
    QString root() const { return rootPath; }
    QTableWidget* table() const { return fileTable; }
    QLineEdit* nameField() const { return nameEdit; }
    QPushButton* removableButton() const { return usbButton; }
    QCheckBox* previewCheck() const { return previewBox; }
    QLabel* previewPicture() const { return picture; }
    PW_KeyboardTextDialog* textDialog() const { return keyboard; }

private slots:
    void _onPathChanged(int index);
    void _onFilterChanged(QString text);
    void _onItemClicked(QTableWidgetItem* item);
    void _onItemDoubleClicked(QTableWidgetItem* item);
    void _onOpen();
    void _onNewFolder();
    void _onBack();
    void _onPrevStateChanged(int state);
    void _onDlgKeyboardTextConfirm();
    void _onDlgKeyboardTextClose();
    void _onUSBMount(bool mount);

private:
    void tips(const QString& text);

    QStringList filters;
    int mode = 0;
    bool showImportOptions = false;
    // Back stops here; only _onPathChanged changes it.
    QString rootPath;
    // The last folder loadDirectory accepted; new folders and saved names go here.
    QString folder;
    QString filterText;
    bool directoryMode = false;
    bool multiSelect = false;
    // Toggled by clicks in multi-select mode; formatType detects from its first entry.
    QStringList selected;
    // Filled by the preview rendering and released by takeGraphic.
    std::unique_ptr<DV_Graphic> graphic;

    QPushButton* localButton = nullptr;
    QPushButton* usbButton = nullptr;
    QButtonGroup* pathGroup = nullptr;
    QPushButton* newFolderButton = nullptr;
    QPushButton* backButton = nullptr;
    QTableWidget* fileTable = nullptr;
    QLineEdit* nameEdit = nullptr;
    QComboBox* filterBox = nullptr;
    QPushButton* acceptButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QGroupBox* optionsGroup = nullptr;
    QLabel* picture = nullptr;
    QCheckBox* previewBox = nullptr;
    QButtonGroup* modes = nullptr;
    QCheckBox* autoScaleBox = nullptr;
    QCheckBox* duplicatesBox = nullptr;
    PW_KeyboardTextDialog* keyboard = nullptr;
};
