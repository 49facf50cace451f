/*
 * Implements the open and save dialog over a two-column QTableWidget. The constructor builds and
 * connects the widgets and loads the local root. Each navigation step (root button, double-clicked
 * folder, back, filter change, new folder) ends in loadDirectory, which rebuilds the table and
 * records the folder shown in folder. rootPath bounds how far back may climb and is set only by
 * _onPathChanged. Clicks fill nameEdit (and, with multi-select, the selected list); the caller
 * reads selectedFile, formatType and the import-option getters after acceptance. A nested
 * PW_KeyboardTextDialog collects new folder names.
 */
#include "ui/dialogs/pw_linuxfiledialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/entities/dv_graphic.h"
#include "ui/dialogs/graphicpreview.h"
#include "ui/dialogs/pw_boardfolders.h"
#include "ui/dialogs/pw_filedialog.h"
#include "ui/dialogs/pw_keyboardtextdialog.h"

namespace {

// A board without a screen counts as a 1024 x 768 one.
int lfdScreenHeight() {
    // The available geometry excludes areas reserved by the desktop, such as panels.
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->availableGeometry().height();
    return 768;
}

QPushButton* lfdToolButton(QWidget* parent, const QString& tip, const char* icon) {
    auto* b = new QPushButton(parent);
    b->setToolTip(tip);
    // Icons come through PW_BoardFolders rather than straight from QIcon.
    b->setIcon(PW_BoardFolders::icon(QString::fromLatin1(icon)));
    b->setFixedSize(24, 24);
    return b;
}

// The suffixes a filter's patterns name: "dxf", or "ai *.plt *.dxf" as ai, plt and dxf.
QStringList lfdSuffixes(const QString& filterSuffix) {
    QStringList out;
    // SkipEmptyParts keeps a double space from producing an empty suffix; a pattern without "*."
    // passes unchanged, so "dxf" stays "dxf".
    for (QString pattern : filterSuffix.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (pattern.startsWith(QLatin1String("*.")))
            pattern = pattern.mid(2);
        out << pattern;
    }
    return out;
}

} // namespace

PW_LinuxFileDialog::PW_LinuxFileDialog(QWidget* parent, const QStringList& filterTexts, int mode_,
                                       bool showImportOptions_, Qt::WindowFlags flags)
    : QDialog(parent, flags), filters(filterTexts), mode(mode_), showImportOptions(showImportOptions_) {
    // The same 600-pixel threshold makes loadDirectory use 80-pixel rows instead of 40.
    if (lfdScreenHeight() < 600)
        resize(600, 400);
    else
        resize(650, 480);

    auto* pathLabel = new QLabel(tr("File path"), this);
    localButton = new QPushButton(tr("Local directory"), this);
    localButton->setMinimumWidth(120);
    usbButton = new QPushButton(tr("Directory of removable devices"), this);
    usbButton->setMinimumWidth(120);
    pathGroup = new QButtonGroup(this);
    // These ids are the index that idClicked passes to _onPathChanged: 0 selects the local root, 1
    // the removable one.
    pathGroup->addButton(localButton, 0);
    pathGroup->addButton(usbButton, 1);
    newFolderButton = lfdToolButton(this, tr("New folder"), ":/res/vxqico/newfolder.svg");
    backButton = lfdToolButton(this, tr("Back to parent directory"), ":/res/vxqico/back.svg");

    fileTable = new QTableWidget(0, 2, this);
    fileTable->setHorizontalHeaderLabels({tr("Name"), tr("Update time")});
    fileTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    fileTable->verticalHeader()->hide();
    fileTable->setShowGrid(false);
    fileTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    fileTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileTable->setSortingEnabled(true);
    fileTable->setFocusPolicy(Qt::NoFocus);
    fileTable->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* nameLabel = new QLabel(tr("File name"), this);
    nameEdit = new QLineEdit(this);
    filterBox = new QComboBox(this);
    filterBox->addItems(filters);
    acceptButton = new QPushButton(tr("Open"), this);
    cancelButton = new QPushButton(tr("Cancel"), this);

    optionsGroup = new QGroupBox(this);
    picture = new QLabel(optionsGroup);
    picture->setFixedSize(150, 150);
    picture->setFrameShape(QFrame::Panel);
    picture->setFrameShadow(QFrame::Sunken);
    previewBox = new QCheckBox(tr("Preview Display"), optionsGroup);
    modes = new QButtonGroup(this);
    modes->setExclusive(true);
    auto* combine = new QRadioButton(tr("import combine"), optionsGroup);
    auto* group = new QRadioButton(tr("import group"), optionsGroup);
    auto* origin = new QRadioButton(tr("import origin"), optionsGroup);
    // Ids 0, 1 and 2 are what importMode returns. The group is exclusive and combine starts
    // checked, so importMode returns 0 unless the operator changes it.
    modes->addButton(combine, 0);
    modes->addButton(group, 1);
    modes->addButton(origin, 2);
    combine->setChecked(true);
    autoScaleBox = new QCheckBox(tr("Auto Scale"), optionsGroup);
    autoScaleBox->setChecked(true);
    duplicatesBox = new QCheckBox(tr("Filter Duplicates"), optionsGroup);
    duplicatesBox->setChecked(true);

    // One keyboard dialog is reused for every new folder. Length -1 lets any text through to the
    // confirm slot, where the plain-name check decides.
    keyboard = new PW_KeyboardTextDialog(this, true, Qt::Dialog | Qt::WindowCloseButtonHint);
    keyboard->setWindowTitle(tr("Please enter character information"));
    keyboard->setRequiredLength(-1);
    keyboard->setText(QString());

    connect(pathGroup, &QButtonGroup::idClicked, this, &PW_LinuxFileDialog::_onPathChanged);
    connect(newFolderButton, &QPushButton::clicked, this, &PW_LinuxFileDialog::_onNewFolder);
    connect(backButton, &QPushButton::clicked, this, &PW_LinuxFileDialog::_onBack);
    connect(fileTable, &QTableWidget::itemClicked, this, &PW_LinuxFileDialog::_onItemClicked);
    connect(fileTable, &QTableWidget::itemDoubleClicked, this, &PW_LinuxFileDialog::_onItemDoubleClicked);
    // The lambda turns the index into the item text because _onFilterChanged works on the filter
    // text.
    connect(filterBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { _onFilterChanged(filterBox->itemText(index)); });
    connect(acceptButton, &QPushButton::clicked, this, &PW_LinuxFileDialog::_onOpen);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(previewBox, &QCheckBox::stateChanged, this, &PW_LinuxFileDialog::_onPrevStateChanged);
    // accepted only fires after the keyboard's own validate passes; Cancel and closing arrive as
    // rejected.
    connect(keyboard, &QDialog::accepted, this, &PW_LinuxFileDialog::_onDlgKeyboardTextConfirm);
    connect(keyboard, &QDialog::rejected, this, &PW_LinuxFileDialog::_onDlgKeyboardTextClose);
    // The string-based connection suits a plain QObject source. Without a source, the removable
    // button stays disabled as set below.
    if (QObject* source = PW_BoardFolders::mountSource())
        connect(source, SIGNAL(linuxUSBMount(bool)), this, SLOT(_onUSBMount(bool)));

    auto* top = new QHBoxLayout;
    top->addWidget(pathLabel);
    top->addWidget(localButton);
    top->addWidget(usbButton);
    top->addStretch();
    top->addWidget(newFolderButton);
    top->addWidget(backButton);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(nameEdit);
    nameRow->addWidget(filterBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(acceptButton);
    buttons->addWidget(cancelButton);
    auto* optionColumn = new QVBoxLayout;
    optionColumn->addWidget(previewBox);
    optionColumn->addWidget(combine);
    optionColumn->addWidget(group);
    optionColumn->addWidget(origin);
    optionColumn->addWidget(autoScaleBox);
    optionColumn->addWidget(duplicatesBox);
    auto* optionRow = new QHBoxLayout(optionsGroup);
    optionRow->addWidget(picture);
    optionRow->addSpacing(20);
    optionRow->addLayout(optionColumn);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(fileTable);
    lay->addLayout(nameRow);
    lay->addLayout(buttons);
    lay->addWidget(optionsGroup);

    // With the options hidden, _onItemClicked also skips previews.
    optionsGroup->setVisible(showImportOptions);
    // Set directly because addItems ran before the currentIndexChanged connection, so
    // _onFilterChanged never saw the first filter.
    filterText = filters.isEmpty() ? QString() : filters.first();
    // Stays disabled until a mount signal enables it.
    usbButton->setEnabled(false);
    // Loads the local root; this sets rootPath and, through loadDirectory, folder.
    _onPathChanged(0);
    if (mode == 0) {
        setWindowTitle(tr("Select file"));
        nameEdit->setReadOnly(true);
        acceptButton->setText(tr("Open"));
    } else {
        setWindowTitle(tr("Save file"));
        nameEdit->setReadOnly(false);
        acceptButton->setText(tr("Save"));
        // documentCount may hold an empty function, in which case 0 is used; with count()
        // returning 3 the field reads "unnamed document 3".
        const std::function<int()>& count = PW_BoardFolders::documentCount();
        nameEdit->setText(tr("unnamed document %1").arg(count ? count() : 0));
    }
}

PW_LinuxFileDialog::~PW_LinuxFileDialog() = default;

void PW_LinuxFileDialog::loadDirectory(const QString& path) {
    // The table is emptied before the path check, so a path that is not a folder leaves an empty
    // table while folder keeps its old value.
    fileTable->clearContents();
    fileTable->setRowCount(0);
    if (!QFileInfo(path).isDir())
        return;
    folder = path;
    const int rowHeight = lfdScreenHeight() < 600 ? 80 : 40;
    const QString suffix = filterSuffix(filterText);
    // No filter, or a "*" suffix, lists every file. With "Drawing (*.dxf)", "a.dxf" is kept
    // because ".dxf" occurs in the filter text, and "a.svg" is dropped.
    const bool filtered = !filterText.isEmpty() && suffix != QLatin1String("*");
    // Filled unsorted, so the name and the time of an entry land in one row; sorted after.
    fileTable->setSortingEnabled(false);
    for (const QFileInfo& info : PW_BoardFolders::entries(path, true)) {
        if (!info.isDir()) {
            // Folders always pass the filter; in directory mode only folders are listed.
            if (directoryMode)
                continue;
            if (filtered && !filterText.contains(QLatin1Char('.') + info.suffix()))
                continue;
        }
        const QString abs = info.absoluteFilePath();
        auto* name = new QTableWidgetItem(
            PW_BoardFolders::icon(info.isDir() ? QStringLiteral(":/res/vxqico/folder.svg") : QStringLiteral(":/res/vxqico/file.svg")),
            info.fileName());
        auto* time = new QTableWidgetItem(info.lastModified().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
        // Both cells carry the absolute path, so a click on either column resolves the same entry.
        name->setData(Qt::UserRole, abs);
        time->setData(Qt::UserRole, abs);
        const int row = fileTable->rowCount();
        fileTable->insertRow(row);
        fileTable->setItem(row, 0, name);
        fileTable->setItem(row, 1, time);
        fileTable->setRowHeight(row, rowHeight);
    }
    fileTable->setSortingEnabled(true);
}

QString PW_LinuxFileDialog::filterSuffix(const QString& text) {
    // For "Drawings (*.dxf *.plt)" this yields "dxf *.plt", which lfdSuffixes splits into dxf and
    // plt. Without a closing parenthesis it returns the rest of the text, and without "(*." it
    // returns an empty string.
    const int start = text.indexOf(QLatin1String("(*."));
    if (start < 0)
        return QString();
    const int end = text.indexOf(QLatin1Char(')'), start);
    if (end < 0)
        return text.mid(start + 3);
    return text.mid(start + 3, end - start - 3);
}

void PW_LinuxFileDialog::updatePreview(const QString& path) {
    // graphic is handed to renderThumbnail, and whatever it holds afterwards is what takeGraphic
    // releases.
    GraphicPreview::renderThumbnail(picture, previewBox->isChecked(), path, graphic);
}

QString PW_LinuxFileDialog::selectedFile() const {
    const QString name = nameEdit->text();
    // A name with a separator or "." or ".." would leave the folder shown.
    if (!PW_BoardFolders::isPlainName(name))
        return QString();
    QString path = folder + QDir::separator() + name;
    // Save mode only: the filter's first suffix is appended when the typed name has none of its
    // suffixes. With "DXF (*.dxf)", "part" becomes "part.dxf", while "part.DXF" stays as it is
    // because the match ignores case.
    if (mode == 1 && !filterText.isEmpty()) {
        const QString suffix = filterSuffix(filterText);
        const QStringList named = lfdSuffixes(suffix);
        if (suffix != QLatin1String("*") && !named.isEmpty() &&
            !named.contains(QFileInfo(name).suffix(), Qt::CaseInsensitive))
            path += QLatin1Char('.') + named.first();
    }
    // absoluteFilePath resolves a relative folder before the separators are made native.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

DV2::FormatType PW_LinuxFileDialog::formatType() const {
    // A positive result means the filter text names a format; anything else falls through to
    // detection from the file.
    const int type = PW_FileDialog::formatOfFilterText(filterText, "PW_LinuxFileDialog");
    if (type > 0)
        return DV2::FormatType(type);
    // All drawings (or no filter): the chosen file tells its format.
    const QString file = multiSelect && !selected.isEmpty() ? selected.first() : selectedFile();
    if (!file.isEmpty()) {
        // The second argument is true when opening. With no file or no detected format, the result
        // is DXF.
        const DV2::FormatType detected = DV_FileIO::detectFormat(file, mode == 0);
        if (detected != DV2::FormatUnknown)
            return detected;
    }
    return DV2::FormatDXFRW;
}

int PW_LinuxFileDialog::importMode() const {
    return modes->checkedId();
}
bool PW_LinuxFileDialog::autoScale() const {
    return autoScaleBox->isChecked();
}
bool PW_LinuxFileDialog::filterDuplicates() const {
    return duplicatesBox->isChecked();
}

DV_Graphic* PW_LinuxFileDialog::takeGraphic() {
    // Ownership passes to the caller and graphic becomes null, so a second call returns null.
    return graphic.release();
}

void PW_LinuxFileDialog::setPathIndex(int index) {
    // Indices other than 0 and 1 change nothing.
    _onPathChanged(index);
}

void PW_LinuxFileDialog::selectFilter(const QString& text) {
    const int i = filterBox->findText(text);
    // Unknown text leaves the filter as it is; a real change reloads through currentIndexChanged.
    if (i >= 0)
        filterBox->setCurrentIndex(i);
}

void PW_LinuxFileDialog::setMultiSelect(bool on) {
    multiSelect = on;
    // Only the flag and the table's selection mode change; the selected list is left as it is.
    fileTable->setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void PW_LinuxFileDialog::setDirectoryMode(bool on) {
    directoryMode = on;
    // Reloads so that files drop out of, or return to, the current listing at once.
    loadDirectory(folder);
}

void PW_LinuxFileDialog::_onPathChanged(int index) {
    if (index == 0)
        rootPath = PW_BoardFolders::localRoot();
    else if (index == 1)
        rootPath = PW_BoardFolders::removableRoot();
    else
        return;
    loadDirectory(rootPath);
}

void PW_LinuxFileDialog::_onFilterChanged(QString text) {
    filterText = text;
    // Reloads the folder shown, not the root.
    loadDirectory(folder);
}

void PW_LinuxFileDialog::_onItemClicked(QTableWidgetItem* item) {
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    const QFileInfo info(path);
    // A single click on a folder only names it in directory mode; entering a folder needs a double
    // click.
    if (info.isDir()) {
        if (directoryMode)
            nameEdit->setText(info.fileName());
        return;
    }
    if (multiSelect) {
        // Each click toggles membership. Clicking a, b and then a again leaves [b] and the field
        // reads "b"; with a and b selected it reads "\"a\" \"b\" ".
        if (selected.contains(path))
            selected.removeAll(path);
        else
            selected << path;
        if (selected.size() == 1) {
            nameEdit->setText(QFileInfo(selected.first()).fileName());
        } else {
            QString names;
            for (const QString& p : selected)
                names += QLatin1Char('"') + QFileInfo(p).fileName() + QStringLiteral("\" ");
            nameEdit->setText(names);
        }
    } else {
        nameEdit->setText(info.fileName());
    }
    // A preview is drawn only when the preview box is checked and the import options are shown.
    if (previewBox->isChecked() && showImportOptions)
        updatePreview(QDir::toNativeSeparators(info.absoluteFilePath()));
}

void PW_LinuxFileDialog::_onItemDoubleClicked(QTableWidgetItem* item) {
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    const QFileInfo info(path);
    if (info.isDir()) {
        // Entering a folder by double click goes through loadDirectory, which also updates folder.
        loadDirectory(path);
        return;
    }
    nameEdit->setText(info.fileName());
    // A double-clicked file goes straight to accept; the name checks in _onOpen are not run on
    // this path.
    accept();
}

void PW_LinuxFileDialog::tips(const QString& text) {
    QMessageBox box(QMessageBox::Information, tr("tips"), text, QMessageBox::Yes, this);
    box.setWindowFlags(box.windowFlags() | Qt::Drawer);
    box.button(QMessageBox::Yes)->setText(tr("Confirm"));
    PW_BoardFolders::runBox(&box);
}

void PW_LinuxFileDialog::_onOpen() {
    // The empty-name check applies to both open and save.
    if (nameEdit->text().isEmpty()) {
        tips(tr("The file name cannot be empty"));
        return;
    }
    // A typed name stays inside the folder shown, and that folder inside its root.
    if (mode == 1 && (selectedFile().isEmpty() || !PW_BoardFolders::staysUnder(rootPath, folder))) {
        tips(tr("The file name is invalid"));
        return;
    }
    accept();
}

void PW_LinuxFileDialog::_onNewFolder() {
    // Emptied each time, so a name typed earlier does not reappear.
    keyboard->setText(QString());
    // show returns immediately; the result arrives later through the accepted or rejected
    // connection.
    keyboard->show();
    keyboard->input()->setFocus(Qt::OtherFocusReason);
}

void PW_LinuxFileDialog::_onBack() {
    // back stops at the root. The comparison is on strings, so it relies on folder holding the
    // same form of the path that rootPath does.
    if (folder == rootPath)
        return;
    QDir dir(folder);
    qDebug() << "Original directory:" << dir.absolutePath();
    dir.cdUp();
    qDebug() << "Parent directory:" << dir.absolutePath();
    loadDirectory(dir.absolutePath());
}

void PW_LinuxFileDialog::_onPrevStateChanged(int state) {
    // Unchecking leaves the last picture; only checking renders, using the current name.
    if (state == Qt::Checked)
        updatePreview(selectedFile());
}

void PW_LinuxFileDialog::_onDlgKeyboardTextConfirm() {
    keyboard->hide();
    const QString typed = keyboard->text();
    // A name that fails the check, or a folder outside the root, is dropped without a message.
    if (!PW_BoardFolders::isPlainName(typed) || !PW_BoardFolders::staysUnder(rootPath, folder))
        return;
    // mkdir fails on an existing name, and then the table is not reloaded.
    if (QDir(folder).mkdir(typed))
        loadDirectory(QDir(folder).absolutePath());
}

void PW_LinuxFileDialog::_onDlgKeyboardTextClose() {
    keyboard->hide();
    keyboard->setText(QString());
}

void PW_LinuxFileDialog::_onUSBMount(bool mount) {
    // Any mount change returns to the local root, so a removable folder is not left listed after
    // the device goes away.
    usbButton->setEnabled(mount);
    _onPathChanged(0);
}
