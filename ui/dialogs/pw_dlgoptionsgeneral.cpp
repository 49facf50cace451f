/*
 * A preferences dialog that copies values from the DV_SettingsStore singleton into its widgets
 * when it is built and writes them back when OK is pressed. The constructor wires the buttons,
 * restores the last shown page and calls init(), which fills the language lists and then reads
 * each settings group into its widgets. ok() runs storeSettings() only while
 * DV_SettingsStore::saveAllowed is set, then warns about a restart if a language list was picked
 * by the user. The colour buttons open a colour picker on their editable list, and the clear
 * buttons wipe stored settings and show a restart notice.
 */
#include "ui/dialogs/pw_dlgoptionsgeneral.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_units.h"
#include "ui/dialogs/pw_filedialog.h"

// Shared by every instance, so a dialog opened later starts on the page the previous one last
// showed.
int PW_DlgOptionsGeneral::currentTab = 0;

namespace {

// Colours shown when nothing is stored; the views and the snapper use the same ones.
const char* const kOptBackground = "Black";
const char* const kOptGrid = "Gray";
const char* const kOptMetaGrid = "#404040";
const char* const kOptSelected = "#A54747";
const char* const kOptHighlighted = "#FFC200";
const char* const kOptStartHandle = "Cyan";
const char* const kOptHandle = "Blue";
const char* const kOptEndHandle = "Blue";
const char* const kOptSnapIndicator = "#FFC200";

// Returns -1 when no item matches the text exactly, with case counted.
int optExactIndex(const QComboBox* list, const QString& text) {
    return list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// A fixed list shows the stored text when it is one of its items, otherwise nothing.
void optSelectFixed(QComboBox* list, const QString& text) {
    // An index of -1 clears the selection, so an unknown stored value shows an empty list.
    list->setCurrentIndex(optExactIndex(list, text));
}

// An editable list shows any stored text: an unknown one becomes its new first item.
void optSelectEditable(QComboBox* list, const QString& text) {
    // For example, a stored "#123456" that is not listed is inserted at index 0 and selected, so
    // saving unchanged writes it back as it was.
    int i = optExactIndex(list, text);
    if (i < 0) {
        list->insertItem(0, text);
        i = 0;
    }
    list->setCurrentIndex(i);
}

// Any non-zero stored number counts as checked, so a stored 2 turns the box on.
bool optChecked(DV_SettingsStore* s, const char* key, int def) {
    return s->readNumEntry(key, def) != 0;
}

// Informational notice shared by both clear buttons; the Drawer flag is added to the box's own
// window flags.
void optInfoRestart(QWidget* parent) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("info"),
                    QStringLiteral("You must restart VX-CAD to see the changes."), QMessageBox::Ok, parent);
    box.setWindowFlags(box.windowFlags() | Qt::Drawer);
    box.exec();
}

} // namespace

PW_DlgOptionsGeneral::PW_DlgOptionsGeneral(QWidget* parent, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
    // Only the close button is left in the title bar; the minimize, maximize and help hints are
    // removed.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PW_DlgOptionsGeneral::ok);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // activated is only emitted when the user picks an item, so filling or preselecting the list
    // in init() does not mark a restart.
    connect(cbLanguage, QOverload<int>::of(&QComboBox::activated), this,
            &PW_DlgOptionsGeneral::setRestartNeeded);
    connect(cbLanguageCmd, QOverload<int>::of(&QComboBox::activated), this,
            &PW_DlgOptionsGeneral::setRestartNeeded);
    connect(btTemplate, &QToolButton::clicked, this, &PW_DlgOptionsGeneral::setTemplateFile);
    connect(variablefile_button, &QToolButton::clicked, this, &PW_DlgOptionsGeneral::setVariableFile);
    connect(fonts_button, &QToolButton::clicked, this, &PW_DlgOptionsGeneral::setFontsFolder);
    // The page is chosen before the name-based connections exist: building the dialog does
    // not count as the user showing a page.
    tabWidget->setCurrentIndex(std::clamp(currentTab, 0, tabWidget->count() - 1));
    // Connects the on_<object>_<signal> slots below, which include the colour, clear and
    // page-change handlers.
    QMetaObject::connectSlotsByName(this);
    init();
}

PW_DlgOptionsGeneral::~PW_DlgOptionsGeneral() = default;

// Both language lists get the same items, each holding the display name as text and the language
// code as data.
void PW_DlgOptionsGeneral::initLanguages() {
    DV_DEBUG* log = DV_DEBUG::instance();
    QStringList codes = DV_System::instance()->installedLanguages;
    std::sort(codes.begin(), codes.end());
    // "en" is put first after the sort, so it heads the list even when it is also installed. For
    // example, installed {"fr","de","en"} sorts to de,en,fr, becomes en,de,en,fr, and the second
    // "en" is skipped by the findData check.
    codes.prepend(QStringLiteral("en"));
    for (const QString& code : codes) {
        log->printDebug("PW_DlgOptionsGeneral::init: adding %s to combobox", qPrintable(code));
        const QString name = DV_System::languageDisplayName(code);
        // Codes with no display name are left out, and checking cbLanguage is enough to find
        // duplicates because both lists always receive the same items.
        if (name.isEmpty() || cbLanguage->findData(code) >= 0)
            continue;
        log->printDebug("PW_DlgOptionsGeneral::init: %s", qPrintable(name));
        cbLanguage->addItem(name, code);
        cbLanguageCmd->addItem(name, code);
    }
}

void PW_DlgOptionsGeneral::init() {
    initLanguages();
    DV_SettingsStore* s = DV_SettingsStore::instance();

    s->beginGroup("/Appearance");
    // Selection is made by display name, so a stored code whose name is not in the list leaves the
    // list without a selection.
    cbLanguage->setCurrentIndex(
        optExactIndex(cbLanguage, DV_System::languageDisplayName(s->readEntry("/Language", "en"))));
    cbLanguageCmd->setCurrentIndex(
        optExactIndex(cbLanguageCmd, DV_System::languageDisplayName(s->readEntry("/LanguageCmd", "en"))));
    indicator_lines_checkbox->setChecked(optChecked(s, "/indicator_lines_state", 1));
    optSelectFixed(indicator_lines_combobox, s->readEntry("/indicator_lines_type", "Crosshair"));
    indicator_shape_checkbox->setChecked(optChecked(s, "/indicator_shape_state", 1));
    optSelectFixed(indicator_shape_combobox, s->readEntry("/indicator_shape_type", "Circle"));
    cursor_hiding_checkbox->setChecked(optChecked(s, "/cursor_hiding", 0));
    cb_antialiasing->setChecked(optChecked(s, "/Antialiasing", 0));
    scrollbars_check_box->setChecked(optChecked(s, "/ScrollBars", 0));
    // This value is kept as the string "1" or "0", and any other stored text reads as unchecked.
    cbScaleGrid->setChecked(s->readEntry("/ScaleGrid", "1") == QLatin1String("1"));
    optSelectEditable(cbMinGridSpacing, s->readEntry("/MinGridSpacing", "10"));
    optSelectEditable(cbMaxPreview, s->readEntry("/MaxPreview", "100"));
    s->endGroup();

    s->beginGroup("Colors");
    optSelectEditable(cb_snap_color, s->readEntry("/snap_indicator", kOptSnapIndicator));
    optSelectEditable(cbBackgroundColor, s->readEntry("/background", kOptBackground));
    optSelectEditable(cbGridColor, s->readEntry("/grid", kOptGrid));
    optSelectEditable(cbMetaGridColor, s->readEntry("/meta_grid", kOptMetaGrid));
    optSelectEditable(cbSelectedColor, s->readEntry("/select", kOptSelected));
    optSelectEditable(cbHighlightedColor, s->readEntry("/highlight", kOptHighlighted));
    optSelectEditable(cbStartHandleColor, s->readEntry("/start_handle", kOptStartHandle));
    optSelectEditable(cbHandleColor, s->readEntry("/handle", kOptHandle));
    optSelectEditable(cbEndHandleColor, s->readEntry("/end_handle", kOptEndHandle));
    s->endGroup();

    s->beginGroup("/Paths");
    lePathTranslations->setText(s->readEntry("/Translations", ""));
    lePathHatch->setText(s->readEntry("/Patterns", ""));
    lePathFonts->setText(s->readEntry("/Fonts", ""));
    lePathLibrary->setText(s->readEntry("/Library", "").trimmed());
    leTemplate->setText(s->readEntry("/Template", "").trimmed());
    variablefile_field->setText(s->readEntry("/VariableFile", "").trimmed());
    s->endGroup();

    // The list shows the unitName(u, true) form of units 0 to 20, which gives 21 items.
    for (int u = 0; u <= 20; ++u)
        cbUnit->addItem(DV_Units::unitName(u, true));
    s->beginGroup("/Defaults");
    const QString unit = s->readEntry("/Unit", "Millimeter");
    int unitIndex = -1;
    // The stored value is the unitName(u, false) form; the first unit whose name matches picks the
    // shown item, and no match leaves the index at -1.
    for (int u = 0; u <= 20 && unitIndex < 0; ++u)
        if (DV_Units::unitName(u, false) == unit)
            unitIndex = optExactIndex(cbUnit, DV_Units::unitName(u, true));
    cbUnit->setCurrentIndex(unitIndex);
    // Auto-save lives where its timer reads it.
    s->beginGroup("/Appearance");
    cbAutoBackup->setChecked(optChecked(s, "/AutoBackupDocument", 1));
    cbAutoSaveTime->setValue(s->readNumEntry("/AutoSaveTime", 5));
    s->beginGroup("/Defaults");
    cbUseQtFileOpenDialog->setChecked(optChecked(s, "/UseQtFileOpenDialog", 1));
    cbWheelScrollInvertH->setChecked(optChecked(s, "/WheelScrollInvertH", 0));
    cbWheelScrollInvertV->setChecked(optChecked(s, "/WheelScrollInvertV", 0));
    cbInvertZoomDirection->setChecked(optChecked(s, "/InvertZoomDirection", 0));
    s->endGroup();

    s->beginGroup("/Modify");
    // Only an exact 1 counts as on here, unlike optChecked.
    cbToActiveLayer->setChecked(s->readNumEntry("/ModifyEntitiesToActiveLayer", 0) == 1);
    // Anything but 1 means off: store it as such at once (never over a cleared store).
    if (DV_SettingsStore::saveAllowed)
        s->writeEntry("/ModifyEntitiesToActiveLayer", cbToActiveLayer->isChecked() ? 1 : 0);
    s->endGroup();

    s->beginGroup("/CADPreferences");
    cbAutoZoomDrawing->setChecked(optChecked(s, "/AutoZoomDrawing", 0));
    s->endGroup();

    s->beginGroup("Startup");
    // Only a stored 1 shows the splash box as checked; any other value, 2 included, leaves it off.
    cbSplash->setChecked(s->readNumEntry("/ShowSplash", 1) == 1);
    tab_mode_check_box->setChecked(optChecked(s, "/TabMode", 0));
    maximize_checkbox->setChecked(optChecked(s, "/Maximize", 0));
    left_sidebar_checkbox->setChecked(optChecked(s, "/EnableLeftSidebar", 1));
    cad_toolbars_checkbox->setChecked(optChecked(s, "/EnableCADToolbars", 1));
    s->endGroup();

    // These keys carry their full path and are read outside any group.
    cbEvaluateOnSpace->setChecked(optChecked(s, "/Keyboard/EvaluateCommandOnSpace", 0));
    cbToggleFreeSnapOnSpace->setChecked(optChecked(s, "/Keyboard/ToggleFreeSnapOnSpace", 0));

    // Cleared last, because the preselections made above do not emit activated and so must not
    // leave a restart pending.
    restartNeeded = false;
}

void PW_DlgOptionsGeneral::storeSettings() {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    // Checkboxes are stored as the numbers 1 and 0, which is what optChecked reads back.
    auto flag = [](const QCheckBox* b) { return b->isChecked() ? 1 : 0; };

    s->beginGroup("/Appearance");
    // A list without a selection (the stored language is not installed) keeps the stored code.
    if (cbLanguage->currentIndex() >= 0)
        s->writeEntry("/Language", cbLanguage->currentData().toString());
    if (cbLanguageCmd->currentIndex() >= 0)
        s->writeEntry("/LanguageCmd", cbLanguageCmd->currentData().toString());
    s->writeEntry("/indicator_lines_state", flag(indicator_lines_checkbox));
    s->writeEntry("/indicator_lines_type", indicator_lines_combobox->currentText());
    s->writeEntry("/indicator_shape_state", flag(indicator_shape_checkbox));
    s->writeEntry("/indicator_shape_type", indicator_shape_combobox->currentText());
    s->writeEntry("/cursor_hiding", flag(cursor_hiding_checkbox));
    s->writeEntry("/Antialiasing", flag(cb_antialiasing));
    s->writeEntry("/ScrollBars", flag(scrollbars_check_box));
    // Written as a string to match the string comparison in init().
    s->writeEntry("/ScaleGrid", cbScaleGrid->isChecked() ? "1" : "0");
    s->writeEntry("/MinGridSpacing", cbMinGridSpacing->currentText());
    s->writeEntry("/MaxPreview", cbMaxPreview->currentText());
    s->endGroup();

    s->beginGroup("Colors");
    s->writeEntry("/snap_indicator", cb_snap_color->currentText());
    s->writeEntry("/background", cbBackgroundColor->currentText());
    s->writeEntry("/grid", cbGridColor->currentText());
    s->writeEntry("/meta_grid", cbMetaGridColor->currentText());
    s->writeEntry("/select", cbSelectedColor->currentText());
    s->writeEntry("/highlight", cbHighlightedColor->currentText());
    s->writeEntry("/start_handle", cbStartHandleColor->currentText());
    s->writeEntry("/handle", cbHandleColor->currentText());
    s->writeEntry("/end_handle", cbEndHandleColor->currentText());
    s->endGroup();

    s->beginGroup("/Paths");
    s->writeEntry("/Translations", lePathTranslations->text());
    s->writeEntry("/Patterns", lePathHatch->text());
    s->writeEntry("/Fonts", lePathFonts->text());
    s->writeEntry("/Library", lePathLibrary->text());
    s->writeEntry("/Template", leTemplate->text());
    s->writeEntry("/VariableFile", variablefile_field->text());
    s->endGroup();

    s->beginGroup("/Defaults");
    // The shown text is turned back into a unit by stringToUnit and stored in its unitName(...,
    // false) form, the same form init() compares against.
    s->writeEntry("/Unit", DV_Units::unitName(DV_Units::stringToUnit(cbUnit->currentText()), false));
    s->beginGroup("/Appearance");
    s->writeEntry("/AutoBackupDocument", flag(cbAutoBackup));
    s->writeEntry("/AutoSaveTime", cbAutoSaveTime->value());
    s->beginGroup("/Defaults");
    s->writeEntry("/UseQtFileOpenDialog", flag(cbUseQtFileOpenDialog));
    s->writeEntry("/WheelScrollInvertH", flag(cbWheelScrollInvertH));
    s->writeEntry("/WheelScrollInvertV", flag(cbWheelScrollInvertV));
    s->writeEntry("/InvertZoomDirection", flag(cbInvertZoomDirection));
    s->endGroup();

    s->beginGroup("/Modify");
    s->writeEntry("/ModifyEntitiesToActiveLayer", flag(cbToActiveLayer));
    s->endGroup();

    s->beginGroup("/CADPreferences");
    s->writeEntry("/AutoZoomDrawing", flag(cbAutoZoomDrawing));
    s->endGroup();

    s->beginGroup("Startup");
    s->writeEntry("/ShowSplash", flag(cbSplash));
    s->writeEntry("/TabMode", flag(tab_mode_check_box));
    s->writeEntry("/Maximize", flag(maximize_checkbox));
    s->writeEntry("/EnableLeftSidebar", flag(left_sidebar_checkbox));
    s->writeEntry("/EnableCADToolbars", flag(cad_toolbars_checkbox));
    s->endGroup();

    s->writeEntry("/Keyboard/EvaluateCommandOnSpace", flag(cbEvaluateOnSpace));
    s->writeEntry("/Keyboard/ToggleFreeSnapOnSpace", flag(cbToggleFreeSnapOnSpace));
}

void PW_DlgOptionsGeneral::setRestartNeeded() {
    restartNeeded = true;
}

void PW_DlgOptionsGeneral::ok() {
    // When saving is not allowed nothing is written, but the restart warning and accept() still
    // follow.
    if (DV_SettingsStore::saveAllowed)
        storeSettings();
    if (restartNeeded) {
        QMessageBox box(QMessageBox::Warning, tr("Preferences"),
                        tr("Please restart the application to apply all changes."), QMessageBox::Ok, this);
        box.setWindowFlags(box.windowFlags() | Qt::Drawer);
        box.setButtonText(QMessageBox::Ok, tr("Confirm"));
        box.exec();
    }
    // Closes the dialog as accepted once the settings are written and any warning has been
    // dismissed.
    accept();
}

void PW_DlgOptionsGeneral::languageChange() {
    // Reapplies the generated UI texts for the current language.
    retranslateUi(this);
}

void PW_DlgOptionsGeneral::setTemplateFile() {
    PW_FileDialog dialog(this);
    // Whatever string the file dialog returns is put into the field as given.
    leTemplate->setText(dialog.getOpenFileName(true, nullptr));
}

void PW_DlgOptionsGeneral::setVariableFile() {
    const QString name = QFileDialog::getOpenFileName(this, QString(), QString(), QString());
    // An empty name means the dialog was cancelled, so the field keeps its old path; a chosen path
    // is shown with the platform's separators.
    if (!name.isEmpty())
        variablefile_field->setText(QDir::toNativeSeparators(name));
}

void PW_DlgOptionsGeneral::setFontsFolder() {
    QFileDialog dialog(this, QString(), QString(), QString());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // Only an accepted dialog with at least one selection changes the field, and the first
    // selected folder is used.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        lePathFonts->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

void PW_DlgOptionsGeneral::on_tabWidget_currentChanged(int index) {
    // Reached through the name-based connection, so every page change made after construction
    // updates the remembered page.
    currentTab = index;
}

void PW_DlgOptionsGeneral::chooseColor(QComboBox* list, const QString& defaultColor) {
    QColor start;
    // The picker starts from the list's current text read as a colour name.
    start.setNamedColor(list->currentText());
    // Custom colour slot 0 holds this entry's default colour, so the user can return to it from
    // the picker.
    QColorDialog::setCustomColor(0, QColor(defaultColor));
    const QColor c =
        QColorDialog::getColor(start, this, tr("Select Color"), QColorDialog::DontUseNativeDialog);
    // A cancelled picker returns an invalid colour and the list is left as it was; otherwise the
    // colour's name, in "#rrggbb" form, replaces the edit text.
    if (c.isValid())
        list->setEditText(c.name());
}

void PW_DlgOptionsGeneral::on_pb_snap_color_clicked() {
    chooseColor(cb_snap_color, kOptSnapIndicator);
}
void PW_DlgOptionsGeneral::on_pb_background_clicked() {
    chooseColor(cbBackgroundColor, kOptBackground);
}
void PW_DlgOptionsGeneral::on_pb_grid_clicked() {
    chooseColor(cbGridColor, kOptGrid);
}
void PW_DlgOptionsGeneral::on_pb_meta_clicked() {
    chooseColor(cbMetaGridColor, kOptMetaGrid);
}
void PW_DlgOptionsGeneral::on_pb_selected_clicked() {
    chooseColor(cbSelectedColor, kOptSelected);
}
void PW_DlgOptionsGeneral::on_pb_highlighted_clicked() {
    chooseColor(cbHighlightedColor, kOptHighlighted);
}
void PW_DlgOptionsGeneral::on_pb_start_clicked() {
    chooseColor(cbStartHandleColor, kOptStartHandle);
}
void PW_DlgOptionsGeneral::on_pb_handle_clicked() {
    chooseColor(cbHandleColor, kOptHandle);
}
void PW_DlgOptionsGeneral::on_pb_end_clicked() {
    chooseColor(cbEndHandleColor, kOptEndHandle);
}

void PW_DlgOptionsGeneral::on_pb_clear_geometry_clicked() {
    // Stored window geometry is cleared at once, before any OK, and the notice says a restart is
    // needed to see it.
    DV_SettingsStore::instance()->clearGeometry();
    showRestartInfo();
}

void PW_DlgOptionsGeneral::on_pb_clear_all_clicked() {
    QMessageBox box(QMessageBox::Question, tr("Clear settings"),
                    tr("This will also include custom menus and toolbars. Continue?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setWindowFlags(box.windowFlags() | Qt::Drawer);
    // No button is made the default.
    box.setDefaultButton(QMessageBox::NoButton);
    // Any answer other than Yes, including closing the box, leaves the settings untouched.
    if (box.exec() != QMessageBox::Yes)
        return;
    // Settings are wiped as soon as the user confirms, whether or not the dialog is later
    // accepted.
    DV_SettingsStore::instance()->clearAll();
    showRestartInfo();
}

void PW_DlgOptionsGeneral::showRestartInfo() {
    optInfoRestart(this);
}
