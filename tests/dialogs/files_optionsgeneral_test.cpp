// Application preferences: what a fresh store shows, the round trip of every page through
// OK, the load rules for odd stored values, the remembered page and the write ban.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "engine/base/dv_settingsstore.h"
#include "ui/dialogs/pw_dlgoptionsgeneral.h"
#include "ui/dialogs/pw_filedialog.h"

namespace {

// Initialises the shared settings store only on the first call in the process. The static flag
// turns every later call into a no-op, so each test can call this in any run order. The
// organisation and application names given here are the same ones the clear-all check later opens
// with its own QSettings.
void optApp() {
    static bool done = false;
    if (done)
        return;
    done = true;
    DV_SettingsStore::instance()->init("VX-CAD-test", "options");
}

// Reads one key through the store's cache inside the given group. The endGroup call keeps the
// group from prefixing the next read or write. An empty group leaves the key's own path, as with
// the keyboard key below.
QVariant optRead(const char* group, const char* key) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(group);
    const QVariant v = s->cachedValue(key);
    s->endGroup();
    return v;
}

// Uses the same group bracket as optRead, so values planted before a dialog opens are what that
// dialog loads.
void optWrite(const char* group, const char* key, const QVariant& value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(group);
    s->writeEntry(key, value);
    s->endGroup();
}

// The first test of the process sees nothing stored.
TEST(FilesOptionsGeneral, FreshStoreShowsTheDefaults) {
    optApp();
    PW_DlgOptionsGeneral d;
    EXPECT_EQ(d.windowTitle(), "Application Preferences");
    EXPECT_EQ(d.tabWidget->currentIndex(), 0);
    // The background list holds a named entry at index 0 and the same colour as a hex code after
    // it; the fresh dialog selects the named one.
    EXPECT_EQ(d.cbBackgroundColor->itemText(0), "Black");
    EXPECT_EQ(d.cbBackgroundColor->currentIndex(), 0);
    EXPECT_EQ(d.cbBackgroundColor->itemText(1), "#000000");
    EXPECT_EQ(d.cbHighlightedColor->itemText(0), "#FFC200");
    EXPECT_EQ(d.cbHighlightedColor->itemText(1), "#739373");
    // The snap colour list offers exactly two entries, and the first one is current.
    EXPECT_EQ(d.cb_snap_color->currentText(), "#FFC200");
    EXPECT_EQ(d.cb_snap_color->count(), 2);
    EXPECT_EQ(d.cbMinGridSpacing->currentText(), "10");
    EXPECT_EQ(d.cbMaxPreview->currentText(), "100");
    EXPECT_EQ(d.indicator_lines_combobox->currentText(), "Crosshair");
    EXPECT_TRUE(d.indicator_lines_checkbox->isChecked());
    EXPECT_TRUE(d.cbScaleGrid->isChecked());
    EXPECT_FALSE(d.cb_antialiasing->isChecked());
    EXPECT_EQ(d.cbLanguage->itemData(0).toString(), "en");
    EXPECT_EQ(d.cbLanguage->currentIndex(), 0);
    // The unit list has 21 entries and starts on millimetres when nothing is stored.
    EXPECT_EQ(d.cbUnit->count(), 21);
    EXPECT_EQ(d.cbUnit->currentText(), "Millimeter");
    EXPECT_TRUE(d.cbAutoBackup->isChecked());
    EXPECT_EQ(d.cbAutoSaveTime->value(), 5);
    EXPECT_TRUE(d.cbUseQtFileOpenDialog->isChecked());
    EXPECT_TRUE(d.cbSplash->isChecked());
    EXPECT_TRUE(d.left_sidebar_checkbox->isChecked());
    EXPECT_TRUE(d.cad_toolbars_checkbox->isChecked());
    // Each of these boxes must start unchecked; the object name in the failure output tells which
    // one did not.
    for (QCheckBox* off : {d.cbWheelScrollInvertH, d.cbWheelScrollInvertV, d.cbInvertZoomDirection,
                           d.tab_mode_check_box, d.maximize_checkbox, d.cbEvaluateOnSpace,
                           d.cbToggleFreeSnapOnSpace, d.cbToActiveLayer, d.cbAutoZoomDrawing})
        EXPECT_FALSE(off->isChecked()) << qPrintable(off->objectName());
    // No path field has a default text.
    for (QLineEdit* path : {d.lePathTranslations, d.lePathHatch, d.lePathFonts, d.lePathLibrary, d.leTemplate,
                            d.variablefile_field})
        EXPECT_TRUE(path->text().isEmpty());
    // Nothing asks for a restart until a language is picked.
    EXPECT_FALSE(d.isRestartNeeded());
}

TEST(FilesOptionsGeneral, OkStoresEveryPageAndTheNextDialogShowsIt) {
    optApp();
    {
        PW_DlgOptionsGeneral d;
        // The changes touch several pages at once, so one OK shows that every page is written and
        // not only the visible one.
        d.cb_antialiasing->setChecked(true);
        d.cbScaleGrid->setChecked(false);
        d.indicator_shape_combobox->setCurrentText("Square");
        d.cbMinGridSpacing->setEditText("12");
        d.cbBackgroundColor->setEditText("#ffffff");
        d.cbGridColor->setEditText("#123456");
        d.lePathFonts->setText("/a;/b");
        d.leTemplate->setText("/tmp/t.vxq");
        d.cbUnit->setCurrentText("Inch");
        d.cbAutoSaveTime->setValue(17);
        d.cbAutoBackup->setChecked(false);
        d.tab_mode_check_box->setChecked(true);
        d.cbSplash->setChecked(false);
        d.cbEvaluateOnSpace->setChecked(true);
        d.cbToActiveLayer->setChecked(true);
        d.cbAutoZoomDrawing->setChecked(true);
        // ok() both stores the values and accepts, so result() then reports Accepted.
        d.ok();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // Expected store contents, compared as strings so that an int 1 and a string "1" both match
    // whatever type the store kept. Untouched fields such as the highlight colour and the language
    // must also be written with their shown values. The keyboard key has an empty group, so its
    // full path is in the key.
    const struct {
        const char* group;
        const char* key;
        QVariant value;
    } stored[] = {{"/Appearance", "/Antialiasing", 1},
                  {"/Appearance", "/ScaleGrid", "0"},
                  {"/Appearance", "/indicator_shape_type", "Square"},
                  {"/Appearance", "/MinGridSpacing", "12"},
                  {"/Appearance", "/Language", "en"},
                  {"Colors", "/background", "#ffffff"},
                  {"Colors", "/grid", "#123456"},
                  {"Colors", "/highlight", "#FFC200"},
                  {"/Paths", "/Fonts", "/a;/b"},
                  {"/Paths", "/Template", "/tmp/t.vxq"},
                  {"/Defaults", "/Unit", "Inch"},
                  {"/Appearance", "/AutoSaveTime", 17},
                  {"/Appearance", "/AutoBackupDocument", 0},
                  {"Startup", "/TabMode", 1},
                  {"Startup", "/ShowSplash", 0},
                  {"/Modify", "/ModifyEntitiesToActiveLayer", 1},
                  {"/CADPreferences", "/AutoZoomDrawing", 1},
                  {"", "/Keyboard/EvaluateCommandOnSpace", 1}};
    for (const auto& s : stored)
        EXPECT_EQ(optRead(s.group, s.key).toString(), s.value.toString()) << s.group << s.key;

    // The first dialog has been destroyed, so this second one can only read everything back from
    // the store.
    PW_DlgOptionsGeneral again;
    EXPECT_TRUE(again.cb_antialiasing->isChecked());
    EXPECT_FALSE(again.cbScaleGrid->isChecked());
    // A typed grid spacing that was stored is shown as the first list item and selected.
    EXPECT_EQ(again.cbMinGridSpacing->itemText(0), "12");
    EXPECT_EQ(again.cbMinGridSpacing->currentIndex(), 0);
    EXPECT_EQ(again.cbBackgroundColor->currentText(), "#ffffff");
    EXPECT_EQ(again.lePathFonts->text(), "/a;/b");
    EXPECT_EQ(again.cbUnit->currentText(), "Inch");
    EXPECT_EQ(again.cbAutoSaveTime->value(), 17);
    EXPECT_TRUE(again.tab_mode_check_box->isChecked());
    EXPECT_FALSE(again.cbSplash->isChecked());
    EXPECT_TRUE(again.cbEvaluateOnSpace->isChecked());
    EXPECT_TRUE(again.cbToActiveLayer->isChecked());
}

TEST(FilesOptionsGeneral, OddStoredValuesLoadByTheirRules) {
    optApp();
    // Each value lies outside what its widget can show, and the checks below record how each one
    // loads. An auto-save time of 90 shows as 60, and further down 0 shows as 1.
    optWrite("/Appearance", "/AutoSaveTime", 90);
    // A stored 2 reads differently per key: the splash box is unchecked, the tab mode box is
    // checked and the active-layer box is unchecked.
    optWrite("Startup", "/ShowSplash", 2);
    optWrite("Startup", "/TabMode", 2);
    optWrite("/Modify", "/ModifyEntitiesToActiveLayer", 2);
    optWrite("/Paths", "/Library", "  /parts  ");
    optWrite("/Appearance", "/indicator_lines_type", "Star");
    optWrite("/Appearance", "/Language", "xx_unknown");
    {
        PW_DlgOptionsGeneral d;
        EXPECT_EQ(d.cbAutoSaveTime->value(), 60);
        EXPECT_FALSE(d.cbSplash->isChecked());
        EXPECT_TRUE(d.tab_mode_check_box->isChecked());
        EXPECT_FALSE(d.cbToActiveLayer->isChecked());
        // Loading alone turns the odd value into 0.
        EXPECT_EQ(optRead("/Modify", "/ModifyEntitiesToActiveLayer").toInt(), 0);
        // The stored library path is shown with its surrounding spaces trimmed.
        EXPECT_EQ(d.lePathLibrary->text(), "/parts");
        // Values missing from their lists leave the combo boxes with no selection, index -1.
        EXPECT_EQ(d.indicator_lines_combobox->currentIndex(), -1);
        EXPECT_EQ(d.cbLanguage->currentIndex(), -1);
        // Accepting writes back what the dialog shows, so the clamped time and the trimmed path
        // replace the odd stored values.
        d.ok();
    }
    EXPECT_EQ(optRead("/Appearance", "/AutoSaveTime").toInt(), 60);
    EXPECT_EQ(optRead("/Paths", "/Library").toString(), "/parts");
    // With no selection, the indicator type is stored as an empty string.
    EXPECT_EQ(optRead("/Appearance", "/indicator_lines_type").toString(), "");
    // A language that is not installed stays as stored.
    EXPECT_EQ(optRead("/Appearance", "/Language").toString(), "xx_unknown");
    optWrite("/Appearance", "/AutoSaveTime", 0);
    PW_DlgOptionsGeneral low;
    // A time below the range rises to 1, the other end from the 60 above.
    EXPECT_EQ(low.cbAutoSaveTime->value(), 1);
}

TEST(FilesOptionsGeneral, NextDialogOpensOnThePageShownLast) {
    optApp();
    {
        PW_DlgOptionsGeneral d;
        // The page is recorded even though the dialog closes through reject().
        d.tabWidget->setCurrentIndex(2);
        d.reject();
    }
    PW_DlgOptionsGeneral d;
    EXPECT_EQ(d.tabWidget->currentIndex(), 2);
    // Set back to the first page so dialogs opened later in the process start there again.
    d.tabWidget->setCurrentIndex(0);
}

TEST(FilesOptionsGeneral, PickingALanguageAsksForARestart) {
    optApp();
    PW_DlgOptionsGeneral d;
    // Emitting activated directly counts as a pick, even though the index does not change.
    emit d.cbLanguage->activated(d.cbLanguage->currentIndex());
    EXPECT_TRUE(d.isRestartNeeded());
    bool warned = false;
    // ok() opens a modal box and blocks, so the answer must be queued before the call. The zero
    // timer fires inside that box's event loop, records whether its title is "Preferences" and
    // closes it, which lets ok() return.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            warned = box->windowTitle() == "Preferences";
            box->close();
        }
    });
    d.ok();
    EXPECT_TRUE(warned);
    // The restart warning does not stop the dialog from being accepted.
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(FilesOptionsGeneral, AfterAClearOkWritesNothing) {
    optApp();
    optWrite("/Appearance", "/ScrollBars", 0);
    // saveAllowed is a static switch shared by every user of the store. It is turned back on
    // before any check or later test needs to write.
    DV_SettingsStore::saveAllowed = false;
    {
        PW_DlgOptionsGeneral d;
        d.scrollbars_check_box->setChecked(true);
        d.ok();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    DV_SettingsStore::saveAllowed = true;
    // The box was checked and the dialog accepted, yet the stored 0 remains.
    EXPECT_EQ(optRead("/Appearance", "/ScrollBars").toInt(), 0);
}

TEST(FilesOptionsGeneral, CancelWritesNothing) {
    optApp();
    optWrite("/Appearance", "/cursor_hiding", 0);
    PW_DlgOptionsGeneral d;
    d.cursor_hiding_checkbox->setChecked(true);
    // Clicking the box's Cancel button rejects the dialog without writing the changed cursor
    // setting.
    d.buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(optRead("/Appearance", "/cursor_hiding").toInt(), 0);
}

// Answers the next modal window with f once it is up.
void optAnswer(std::function<void(QWidget*)> f) {
    // Polls every 10 ms until a modal widget exists. The timer has no parent, so it is stopped and
    // handed to deleteLater before f runs. That way f may itself call optAnswer, as the clear-all
    // check does, without this timer firing again on the same window.
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, f] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            f(w);
        }
    });
    t->start(10);
}

TEST(FilesOptionsGeneral, TemplateChooserTakesTheAnswerAndCancelEmptiesTheField) {
    optApp();
    QTemporaryDir dir;
    const QString file = dir.filePath("template.vxq");
    QFile(file).open(QIODevice::WriteOnly);
    PW_DlgOptionsGeneral d;
    QStringList offered;
    // The hook takes the place of running the file dialog. It records the offered name filters,
    // selects the prepared file and reports Accepted without showing anything.
    PW_FileDialog::execHook() = [&](QDialog* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        offered = fd->nameFilters();
        fd->selectFile(file);
        return int(QDialog::Accepted);
    };
    d.btTemplate->click();
    // The field shows the chosen path with the platform's separators.
    EXPECT_EQ(d.leTemplate->text(), QDir::toNativeSeparators(file));
    EXPECT_EQ(offered.size(), 7);
    // A rejected chooser empties the template field rather than keeping the previous path.
    PW_FileDialog::execHook() = [](QDialog*) { return int(QDialog::Rejected); };
    d.btTemplate->click();
    EXPECT_TRUE(d.leTemplate->text().isEmpty());
    // The hook is cleared so later file dialogs in the process run normally.
    PW_FileDialog::execHook() = nullptr;
}

TEST(FilesOptionsGeneral, FontsFolderReplacesTheWholeListAndCancelKeepsIt) {
    optApp();
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("fonts");
    PW_DlgOptionsGeneral d;
    d.lePathFonts->setText("/one;/two");
    // Here the real folder dialog runs, answered through optAnswer; a rejection must leave the
    // two-entry list as it was.
    optAnswer([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    d.fonts_button->click();
    EXPECT_EQ(d.lePathFonts->text(), "/one;/two");
    optAnswer([&](QWidget* w) {
        auto* fd = static_cast<QFileDialog*>(w);
        fd->setDirectory(dir.path());
        // Typed like a user: selectFile() leaves the name field alone once the shown dialog has
        // given it the focus, and whether that happened yet depends on the machine's speed.
        auto* name = fd->findChild<QLineEdit*>("fileNameEdit");
        EXPECT_NE(name, nullptr);
        if (name)
            name->setText("fonts");
        static_cast<QDialog*>(fd)->accept();
    });
    d.fonts_button->click();
    // Accepting replaces the whole semicolon-separated list with the one chosen folder, written
    // with native separators.
    EXPECT_EQ(d.lePathFonts->text(), QDir::toNativeSeparators(dir.filePath("fonts")));
}

TEST(FilesOptionsGeneral, ColourChooserStartsFromTheListAndOffersTheDefault) {
    optApp();
    PW_DlgOptionsGeneral d;
    d.cbGridColor->setEditText("#102030");
    // Filled in by the answer callback, to check which colour the chooser opened with.
    QColor start;
    optAnswer([&](QWidget* w) {
        auto* c = static_cast<QColorDialog*>(w);
        start = c->currentColor();
        c->setCurrentColor(QColor("#A0B0C0"));
        c->accept();
    });
    d.pb_grid->click();
    EXPECT_EQ(start, QColor("#102030"));
    // The chooser offers gray as its first custom colour.
    EXPECT_EQ(QColorDialog::customColor(0), QColor("Gray"));
    // The accepted colour comes back as a lower-case hex name, so "#A0B0C0" becomes "#a0b0c0".
    EXPECT_EQ(d.cbGridColor->currentText(), "#a0b0c0");
    // Counted before the rejected run, which must neither change the text nor add list items.
    const int items = d.cbGridColor->count();
    optAnswer([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    d.pb_grid->click();
    EXPECT_EQ(d.cbGridColor->currentText(), "#a0b0c0");
    EXPECT_EQ(d.cbGridColor->count(), items);
}

TEST(FilesOptionsGeneral, ClearAllErasesOnlyOnYesAndForbidsLaterWrites) {
    optApp();
    optWrite("/Appearance", "/ScrollBars", 1);
    PW_DlgOptionsGeneral d;
    // Answering No must leave writing allowed.
    optAnswer([](QWidget* w) { static_cast<QMessageBox*>(w)->button(QMessageBox::No)->click(); });
    d.pb_clear_all->click();
    EXPECT_TRUE(DV_SettingsStore::saveAllowed);
    QString info;
    // Yes erases the store and then shows an information box. A nested answer is therefore queued
    // from inside the first one, to read that box's text and close it.
    optAnswer([&](QWidget* w) {
        static_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click();
        optAnswer([&](QWidget* box) {
            info = static_cast<QMessageBox*>(box)->text();
            box->close();
        });
    });
    d.pb_clear_all->click();
    EXPECT_FALSE(DV_SettingsStore::saveAllowed);
    EXPECT_EQ(info, "You must restart VX-CAD to see the changes.");
    // Opens the persisted settings directly under the names given in optApp, to see that the key
    // is gone from storage and not only from a cache.
    QSettings persistent("VX-CAD-test", "options");
    EXPECT_FALSE(persistent.contains("Appearance/ScrollBars"));
    d.scrollbars_check_box->setChecked(false);
    // After the clear, OK must still not bring the key back.
    d.ok();
    EXPECT_FALSE(persistent.contains("Appearance/ScrollBars"));
    // Restored so later tests can write again.
    DV_SettingsStore::saveAllowed = true;
}

} // namespace
