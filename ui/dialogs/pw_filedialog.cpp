/*
 * Wraps an inner QFileDialog in a drawing open and save dialog. A fixed table gives each name
 * filter its label, pattern and format type. setupFilters turns the table into translated filter
 * texts, and the open and save methods show a subset of them, run a dialog through runDialog and
 * map the picked filter back to a format through formatTypeOfFilter. The member formatType carries
 * that result between those calls, so each run sets it before the dialog is shown. Folders used
 * last are read and written under the "/Paths" settings group, and addPreviewPane embeds the inner
 * dialog in this one beside an import options pane.
 */
#include "ui/dialogs/pw_filedialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_graphic.h"
#include "ui/dialogs/graphicpreview.h"

namespace {

// One row of the filter table: label holds a %1 that setupFilters and formatOfFilterText fill with
// pattern, and type is a DV2::FormatType value, or -1 as in the all-drawings row.
struct FdFilterRow {
    const char* label;
    const char* pattern;
    int type; // -1: the picked filter says nothing about the format
};

// Same order as PW_FileDialog::Filter.
const FdFilterRow kFdFilters[] = {
    {QT_TRANSLATE_NOOP("PW_FileDialog", "Drawing Exchange DXF 2007 %1"), "(*.dxf)", DV2::FormatDXFRW},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "Drawing Exchange DXF 2004 %1"), "(*.dxf)", DV2::FormatDXFRW2004},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "Drawing Exchange DXF 2000 %1"), "(*.dxf)", DV2::FormatDXFRW2000},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "Drawing Exchange DXF R14 %1"), "(*.dxf)", DV2::FormatDXFRW14},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "Drawing Exchange DXF R12 %1"), "(*.dxf)", DV2::FormatDXFRW12},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "Drawing Exchange %1"), "(*.dxf)", DV2::FormatDXFRW},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "dwg Drawing %1"), "(*.dwg)", DV2::FormatDWG},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "Dwix 1.x file %1"), "(*.dxf)", DV2::FormatDXF1},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "NQF Font %1"), "(*.nqf)", DV2::FormatNQF},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "Dwix Font %1"), "(*.cxf)", DV2::FormatCXF},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "Jww Drawing %1"), "(*.jww)", DV2::FormatJWW},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "Vxq Drawing %1"), "(*.vxq)", DV2::FormatVXQ},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "Plt Drawing %1"), "(*.plt)", DV2::FormatPLT},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "AI Drawing %1"), "(*.ai)", DV2::FormatAI},
    {QT_TRANSLATE_NOOP("PW_FileDialog", "All Drawing %1"), "(*.ai *.plt *.dxf *.jww *.dwg *.vxq)", -1},
};

// Reads one folder from the "/Paths" group, falling back to the home folder when the key is unset;
// the group is closed again so later reads of other groups aren't nested under it.
QString fdReadPath(const char* key) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    const QString v = s->readEntry(key, QDir::homePath());
    s->endGroup();
    return v;
}

// Writes one or two entries inside a single "/Paths" group; the second is written only when key2
// is non-null, so open calls also store the filter while save calls store just the folder.
void fdWritePaths(const char* key, const QString& value, const char* key2 = nullptr,
                  const QString& value2 = QString()) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    s->writeEntry(key, value);
    if (key2)
        s->writeEntry(key2, value2);
    s->endGroup();
}

// Makes the chosen path absolute, resolving a relative one against the working folder, and turns
// its separators native, e.g. "C:/maps/a.dxf" becomes "C:\maps\a.dxf" on Windows.
QString fdNative(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

PW_FileDialog::PW_FileDialog(QWidget* parent, Qt::WindowFlags fl, int fileKind) : QDialog(parent, fl) {
    // Strips the minimise, maximise and help buttons from the title bar while keeping any other
    // flags passed in fl.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("mainlay"));
    mainLayout->setSpacing(5);
    // Run alone the inner dialog is a window of its own; the import pane embeds it.
    fileDialog = new QFileDialog(this, QString(), QString(), QString());
    fileDialog->setObjectName(QStringLiteral("fd_file"));
    // The platform's own dialog is allowed while the inner dialog runs alone; addPreviewPane turns
    // this off.
    fileDialog->setOption(QFileDialog::DontUseNativeDialog, false);
    fileDialog->setOption(QFileDialog::HideNameFilterDetails, false);
    fileDialog->setLabelText(QFileDialog::Reject, tr("Cancel"));
    // The inner dialog's result closes the outer one with the same result, so exec() on this
    // dialog returns when the embedded file view is confirmed or cancelled.
    connect(fileDialog, &QFileDialog::accepted, this, &PW_FileDialog::onAccept);
    connect(fileDialog, &QFileDialog::rejected, this, &PW_FileDialog::onReject);
    // A typed name without suffix gets the suffix of the filter picked, not always ".vxq".
    connect(fileDialog, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        // Only a save needs a default suffix; in open mode picking a filter changes nothing.
        if (fileDialog->acceptMode() != QFileDialog::AcceptSave)
            return;
        // Looks up the picked text among the built filters; mid(1) drops the dot, so the DXF R12
        // row gives "dxf", while the all-drawings row with type -1 leaves the suffix as it was.
        for (int i = 0; i < FilterCount; ++i)
            if (filters[i] == filter && kFdFilters[i].type >= 0)
                fileDialog->setDefaultSuffix(suffixOfFormat(DV2::FormatType(kFdFilters[i].type)).mid(1));
    });
    // Fixed size, centred on the primary screen: on a 1920 x 1080 screen the dialog moves to (635,
    // 260).
    setFixedSize(650, 560);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        move((desk.width() - width()) / 2, (desk.height() - height()) / 2);
    }
    formatType = DV2::FormatDXFRW;
    setupFilters();
    // Only the titles use subject: fileKind 1 gives "Block", any other value "Drawing".
    subject = fileKind == 1 ? tr("Block", "block file") : tr("Drawing", "drawing file");
}

PW_FileDialog::~PW_FileDialog() = default;

void PW_FileDialog::setupFilters() {
    // Fills each row's %1 with its pattern, giving e.g. "Drawing Exchange DXF R14 (*.dxf)"; the
    // texts are translated in this class's context, the one the table labels are marked in, and
    // the filter lookups below compare against them by exact text.
    for (int i = 0; i < FilterCount; ++i)
        filters[i] = tr(kFdFilters[i].label).arg(QLatin1String(kFdFilters[i].pattern), 0, QLatin1Char(' '));
}

// Rebuilds each row's text in the given context and returns the type of the first row whose text
// equals text exactly; distinct rows can share a type, as the DXF 2007 and plain Drawing Exchange
// rows both give FormatDXFRW.
int PW_FileDialog::formatOfFilterText(const QString& text, const char* context) {
    for (const FdFilterRow& row : kFdFilters)
        if (QCoreApplication::translate(context, row.label).arg(QLatin1String(row.pattern), 0, QLatin1Char(' ')) == text)
            return row.type;
    return -1;
}

QStringList PW_FileDialog::filterTexts() const {
    QStringList l;
    for (const QString& f : filters)
        l << f;
    return l;
}

// A single hook shared by every instance and the static methods; it stays empty until a caller
// assigns it.
PW_FileDialog::ExecHook& PW_FileDialog::execHook() {
    static ExecHook hook;
    return hook;
}

int PW_FileDialog::runDialog(QDialog* dialog) {
    // A set hook replaces exec() entirely, so the dialog is not shown and the hook's return value
    // is taken as its result.
    if (ExecHook& hook = execHook())
        return hook(dialog);
    return dialog->exec();
}

void PW_FileDialog::formatTypeOfFilter(const QString& filter) {
    // Exact text match against the built filters; the all-drawings filter returns without touching
    // formatType, and a text matching no filter leaves it unchanged as well.
    for (int i = 0; i < FilterCount; ++i) {
        if (filters[i] == filter) {
            if (kFdFilters[i].type >= 0)
                formatType = DV2::FormatType(kFdFilters[i].type);
            return;
        }
    }
}

// Maps a format to its suffix including the dot; every DXF variant, the Dwix 1.x format and any
// type not listed fall to ".dxf".
QString PW_FileDialog::suffixOfFormat(DV2::FormatType type) {
    switch (type) {
    case DV2::FormatDWG:
        return QStringLiteral(".dwg");
    case DV2::FormatNQF:
        return QStringLiteral(".nqf");
    case DV2::FormatCXF:
        return QStringLiteral(".cxf");
    case DV2::FormatJWW:
        return QStringLiteral(".jww");
    case DV2::FormatVXQ:
        return QStringLiteral(".vxq");
    case DV2::FormatPLT:
        return QStringLiteral(".plt");
    case DV2::FormatAI:
        return QStringLiteral(".ai");
    default:
        return QStringLiteral(".dxf");
    }
}

// Offers either the all-drawings filter followed by each drawing format, or the VXQ filter alone;
// the first entry of the list is preselected.
QString PW_FileDialog::getOpenFileName(bool allFormats, DV2::FormatType* type) {
    DV_DEBUG* log = DV_DEBUG::instance();
    fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
    const QString defDir = fdReadPath("/Open");
    log->printDebug("defDir: %s", qPrintable(defDir));
    QStringList list;
    if (allFormats)
        list << filters[ALL] << filters[DXF] << filters[DWG] << filters[JWW] << filters[PLT] << filters[AI]
             << filters[VXQ];
    else
        list << filters[VXQ];
    const QString title = tr("Open %1").arg(subject);
    setWindowTitle(title);
    fileDialog->setWindowTitle(title);
    fileDialog->setNameFilters(list);
    fileDialog->setDirectory(defDir);
    fileDialog->setFileMode(QFileDialog::ExistingFile);
    fileDialog->selectNameFilter(list.first());
    // Set before the run because picking the all-drawings filter leaves formatType untouched, so
    // type then receives DXF rather than a value left by an earlier call.
    formatType = DV2::FormatDXFRW;
    log->printDebug("defFilter: %s", qPrintable(filters[DXF]));

    QString fileName;
    // Once addPreviewPane has run the inner dialog is embedded, so the outer dialog is run and its
    // result comes through onAccept or onReject; otherwise the inner dialog runs alone.
    const bool accepted =
        runDialog(previewPicture ? static_cast<QDialog*>(this) : fileDialog) == QDialog::Accepted;
    const QStringList chosen = fileDialog->selectedFiles();
    // The selection is read even after a cancel but used only when accepted, so type and the
    // stored folder and filter stay untouched on cancel.
    if (accepted && !chosen.isEmpty()) {
        fileName = fdNative(chosen.first());
        const QString filter = fileDialog->selectedNameFilter();
        if (type) {
            formatTypeOfFilter(filter);
            *type = formatType;
        }
        // Stores the folder of the file rather than the file, so the next open starts there,
        // together with the filter text.
        fdWritePaths("/Open", QFileInfo(fileName).absolutePath(), "/OpenFilter", filter);
    }
    log->printDebug("PW_FileDialog::getOpenFileName: fileName: %s", qPrintable(fileName));
    log->printDebug("PW_FileDialog::getOpenFileName: OK");
    return fileName;
}

// Offers VXQ, preselected, and the five DXF versions, and proposes a name that no file in the
// start folder has.
QString PW_FileDialog::getSaveFileName(DV2::FormatType* type) {
    DV_DEBUG* log = DV_DEBUG::instance();
    fileDialog->setAcceptMode(QFileDialog::AcceptSave);
    QString defDir = fdReadPath("/Save");
    // The proposal below is tested by plain concatenation, so the folder must end in a separator:
    // "/home/u" becomes "/home/u/".
    if (!defDir.endsWith(QLatin1Char('/')) && !defDir.endsWith(QLatin1Char('\\')))
        defDir += QDir::separator();
    log->printDebug("defDir: %s", qPrintable(defDir));
    const QStringList list = {filters[VXQ],     filters[DXF2007], filters[DXF2004],
                              filters[DXF2000], filters[DXF14],   filters[DXF12]};
    // Saving starts from VXQ, so the proposal check and the default suffix both use ".vxq".
    formatType = DV2::FormatVXQ;
    log->printDebug("defFilter: %s", qPrintable(filters[DXF2007]));

    const QString untitled = tr("Untitled");
    const QString suffix = suffixOfFormat(formatType);
    QString proposal = untitled;
    // Takes the first free name: with Untitled.vxq and Untitled1.vxq present the loop stops at n =
    // 2 and proposes Untitled2.
    if (QFileInfo::exists(defDir + untitled + suffix)) {
        int n = 1;
        while (QFileInfo::exists(defDir + untitled + QString::number(n) + suffix))
            ++n;
        proposal = untitled + QString::number(n);
    }

    const QString title = tr("Save %1 As").arg(subject);
    setWindowTitle(title);
    fileDialog->setWindowTitle(title);
    fileDialog->setFileMode(QFileDialog::AnyFile);
    fileDialog->setDirectory(defDir);
    fileDialog->setNameFilters(list);
    fileDialog->selectNameFilter(filters[VXQ]);
    // The proposal carries no suffix; the default suffix set next, and changed later by the
    // filterSelected handler, is added by the dialog when the typed name has none.
    fileDialog->selectFile(proposal);
    fileDialog->setDefaultSuffix(suffix.mid(1));

    QString fileName;
    // The inner dialog is run directly here, even when addPreviewPane has embedded it.
    const bool accepted = runDialog(fileDialog) == QDialog::Accepted;
    const QStringList chosen = fileDialog->selectedFiles();
    if (accepted && !chosen.isEmpty()) {
        fileName = fdNative(chosen.first());
        // Every offered filter carries a format, so formatType follows the filter picked; only the
        // folder is stored, not the filter.
        formatTypeOfFilter(fileDialog->selectedNameFilter());
        if (type)
            *type = formatType;
        fdWritePaths("/Save", QFileInfo(fileName).absolutePath());
    }
    return fileName;
}

// Stand-alone open dialog with its own filter list; types[i] is the format of list[i], so the two
// arrays must stay in step.
QString PW_FileDialog::getOpenFileName(QWidget* parent, DV2::FormatType* type) {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("PW_FileDialog::getOpenFileName");
    const QString defDir = fdReadPath("/Open");
    const QStringList list = {tr("Drawing Exchange %1").arg("(*.dxf)"), tr("dwg Drawing %1").arg("(*.dwg)"),
                              tr("Jww %1").arg("(*.jww)"), tr("Vxq %1").arg("(*.vxq)"),
                              tr("Plt %1").arg("(*.plt)")};
    const DV2::FormatType types[] = {DV2::FormatDXFRW, DV2::FormatDWG, DV2::FormatJWW, DV2::FormatVXQ,
                                     DV2::FormatPLT};
    QFileDialog dialog(parent, tr("File Dialog"));
    dialog.setWindowTitle(tr("Open Drawing"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(defDir);
    dialog.setNameFilters(list);
    dialog.selectNameFilter(list.first());
    QString fileName;
    if (runDialog(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        fileName = fdNative(dialog.selectedFiles().first());
        const QString filter = dialog.selectedNameFilter();
        const int i = list.indexOf(filter);
        // A filter text not found in list gives i = -1 and leaves type untouched rather than
        // indexing types.
        if (type && i >= 0)
            *type = types[i];
        fdWritePaths("/Open", QFileInfo(fileName).absolutePath(), "/OpenFilter", filter);
    }
    log->printDebug("PW_FileDialog::getOpenFileName: fileName: %s", qPrintable(fileName));
    log->printDebug("PW_FileDialog::getOpenFileName: OK");
    return fileName;
}

// Stand-alone save dialog over fixed, untranslated filter texts; the preselected filter is the one
// stored under "/SaveFilter", by default the DXF 2007 text.
QString PW_FileDialog::getSaveFileName(QWidget* parent, DV2::FormatType* type) {
    const QString defDir = fdReadPath("/Save");
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    const QString defFilter = s->readEntry("/SaveFilter", "Drawing Exchange DXF 2007 (*.dxf)");
    s->endGroup();
    // One row per offered filter: its text, the suffix to add and the format written to type.
    struct Row {
        const char* filter;
        const char* suffix;
        DV2::FormatType type;
    };
    const Row rows[] = {{"Drawing Exchange DXF 2007 (*.dxf)", ".dxf", DV2::FormatDXFRW},
                        {"Drawing Exchange DXF 2004 (*.dxf)", ".dxf", DV2::FormatDXFRW2004},
                        {"Drawing Exchange DXF 2000 (*.dxf)", ".dxf", DV2::FormatDXFRW2000},
                        {"Drawing Exchange DXF R14 (*.dxf)", ".dxf", DV2::FormatDXFRW14},
                        {"Drawing Exchange DXF R12 (*.dxf)", ".dxf", DV2::FormatDXFRW12},
                        {"JWW (*.jww)", ".jww", DV2::FormatJWW},
                        {"VXQ (*.vxq)", ".vxq", DV2::FormatVXQ}};
    QStringList list;
    for (const Row& r : rows)
        list << QLatin1String(r.filter);
    QFileDialog dialog(parent, tr("Save as"));
    dialog.setWindowTitle(tr("Save Drawing As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(defDir);
    dialog.setNameFilters(list);
    dialog.selectNameFilter(defFilter);
    // A cancel or an empty selection returns an empty name and leaves type untouched.
    if (runDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString fileName = fdNative(dialog.selectedFiles().first());
    const int i = list.indexOf(dialog.selectedNameFilter());
    // A filter text not in the list falls back to the first row, DXF 2007, for the suffix, and
    // type then gets FormatDXFRW.
    const Row& picked = rows[i >= 0 ? i : 0];
    // The suffix is added only when the file name holds no dot at all: "plan" becomes "plan.dxf"
    // under a DXF filter, but "plan.v2" is kept as typed.
    if (!QFileInfo(fileName).fileName().contains(QLatin1Char('.')))
        fileName += QLatin1String(picked.suffix);
    if (type)
        *type = i >= 0 ? picked.type : DV2::FormatDXFRW;
    fdWritePaths("/Save", QFileInfo(fileName).absolutePath());
    return fileName;
}

// Builds the pane once; a second call returns at once because previewPicture is already set, and a
// set previewPicture is also what makes getOpenFileName run the outer dialog.
void PW_FileDialog::addPreviewPane() {
    if (previewPicture)
        return;
    auto* options = new QVBoxLayout;
    options->setObjectName(QStringLiteral("verticalLayout"));
    options->setContentsMargins(0, 20, 0, 0);
    previewBox = new QCheckBox(tr("Preview Display"), this);
    previewBox->setObjectName(QStringLiteral("preview"));
    options->addWidget(previewBox);
    modes = new QButtonGroup(this);
    modes->setObjectName(QStringLiteral("combine"));
    const char* names[] = {QT_TR_NOOP("import combine"), QT_TR_NOOP("import group"),
                           QT_TR_NOOP("import origin")};
    // Button ids 0 to 2 follow the order of names, and importMode reports the checked id; id 0
    // starts checked.
    for (int id = 0; id < 3; ++id) {
        auto* b = new QRadioButton(tr(names[id]), this);
        modes->addButton(b, id);
        options->addWidget(b);
    }
    modes->button(0)->setChecked(true);
    autoZoomBox = new QCheckBox(tr("Auto Scale"), this);
    autoZoomBox->setObjectName(QStringLiteral("autozoom"));
    autoZoomBox->setChecked(true);
    duplicatesBox = new QCheckBox(tr("Filter Duplicates"), this);
    duplicatesBox->setChecked(true);
    options->addWidget(autoZoomBox);
    options->addWidget(duplicatesBox);
    options->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("QHBoxLayout"));
    row->setContentsMargins(10, 0, 0, 0);
    previewPicture = new QLabel(this);
    previewPicture->setObjectName(QStringLiteral("wd_pre"));
    previewPicture->setMinimumSize(150, 150);
    previewPicture->setMaximumSize(150, 150);
    previewPicture->setFrameShape(QFrame::Panel);
    previewPicture->setFrameShadow(QFrame::Sunken);
    row->addWidget(previewPicture);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addLayout(options);

    // An embedded dialog must be Qt's own: a platform dialog cannot sit inside another window.
    fileDialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // Frameless sub-window flags let the inner dialog be laid out as a child of mainLayout instead
    // of opening as a window of its own.
    fileDialog->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    fileDialog->setSizeGripEnabled(false);
    fileDialog->setViewMode(QFileDialog::List);
    mainLayout->addWidget(fileDialog);
    mainLayout->addLayout(row);
    // The fixed height shrinks from 560 to 468 once the pane is added.
    setFixedSize(650, 468);
    connect(previewBox, &QCheckBox::stateChanged, this, &PW_FileDialog::prevCheckChange);
    // Moving through files renders the thumbnail of the current one, and toggling the preview box
    // renders it again for the selected file.
    connect(fileDialog, &QFileDialog::currentChanged, this, &PW_FileDialog::updatePreview);
}

// Without the pane there is no choice, so mode 0 is reported.
int PW_FileDialog::importMode() const {
    return modes ? modes->checkedId() : 0;
}

// False when the pane was never added.
bool PW_FileDialog::autoScale() const {
    return autoZoomBox && autoZoomBox->isChecked();
}

// Ownership of the drawing passes to the caller; graphic is null afterwards until a preview fills
// it again.
DV_Graphic* PW_FileDialog::takeGraphic() {
    return graphic.release();
}

// Does nothing until the pane exists; previewBox is created together with previewPicture, so it is
// set whenever this check passes, and the owned drawing is handed to the renderer with the path.
void PW_FileDialog::updatePreview(const QString& path) {
    if (previewPicture)
        GraphicPreview::renderThumbnail(previewPicture, previewBox->isChecked(), path, graphic);
}

void PW_FileDialog::prevCheckChange() {
    // Uses the first selected file, or an empty path when nothing is selected.
    const QStringList chosen = fileDialog->selectedFiles();
    updatePreview(chosen.isEmpty() ? QString() : fdNative(chosen.first()));
}

// Reached through the inner dialog's accepted signal, closing the outer dialog with Accepted;
// onReject does the same for a cancel.
void PW_FileDialog::onAccept() {
    accept();
}

void PW_FileDialog::onReject() {
    reject();
}
