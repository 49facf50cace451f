// Shortcut editor: capturing, conflicts, Apply, Remove and Restore, what they store in the
// machine ini and what they change on the live actions.

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

#include "settings_testenv.h"
#include "ui/settings/pw_dlgshortcut.h"
#include "ui/settings/pw_shortcutactions.h"

using namespace settingstest;

namespace {

// The action map and snap tool bar the shell would provide.
class FakeActions : public PW_ShortcutActions {
public:
    // Names missing from the map come back as nullptr through QMap::value, so a command with no
    // entry here has no live action for the dialog to change.
    QMap<QString, QAction*> map;
    // Snap tool bar actions are kept apart from map, so a test can see whether the dialog copies a
    // snap action into map through setMapAction.
    QMap<QString, QAction*> snap;
    QAction* mapAction(const QString& name) override { return map.value(name); }
    QAction* snapAction(const QString& name) override { return snap.value(name); }
    // Records the action under the given name, letting SnapActionEntersTheActionMap compare the
    // pointer in map with the snap entry.
    void setMapAction(const QString& name, QAction* action) override { map[name] = action; }
};

// Builds a fresh dialog for each test over four plain actions and one snap action bound to F9.
// Both shortcut groups are first removed from the machine ini, so keys stored by earlier tests do
// not carry over.
struct Fixture {
    // This is the parent of every fake action. It is declared first, so it is destroyed last,
    // after dlg and window, because members are destroyed in reverse order.
    QObject owner;
    FakeActions actions;
    std::unique_ptr<QWidget> window{new QWidget};
    std::unique_ptr<PW_DlgShortcut> dlg;

    Fixture() {
        // env() must run first: it initialises the system singleton and the ini path that
        // removeLaserParam writes to.
        env();
        sys()->removeLaserParam("shortcut");
        sys()->removeLaserParam("defaultshortcut");
        for (const char* name : {"FileNew", "FileSave", "ZoomIn", "EditUndo"})
            actions.map[name] = new QAction(name, &owner);
        actions.snap["SnapSwith"] = new QAction("SnapSwith", &owner);
        // F9 is the snap action's built-in key. The conflict test checks that it takes no part in
        // conflicts. The validate test checks that an empty stored value clears it.
        actions.snap["SnapSwith"]->setShortcut(QKeySequence("F9"));
        // Registers the fake as the action source that the dialog queries by name.
        PW_ShortcutActions::install(&actions);
        dlg.reset(new PW_DlgShortcut(window.get(), true));
        dlg->show();
        // The dialog is shown and made active so that setFocus on the capture field takes effect;
        // the key tests rely on the field really holding focus.
        QApplication::setActiveWindow(dlg.get());
    }
    ~Fixture() {
        // The dialog goes before the action source is reset to nullptr, so it never outlives the
        // fake actions it was given.
        dlg.reset();
        PW_ShortcutActions::install(nullptr);
    }
    // Finds the top-level group by its raw item text and selects the child at row, or the group
    // row itself when row is negative. If two groups share a text, the last match wins.
    void select(const QString& groupText, int row) {
        QTreeWidgetItem* group = nullptr;
        for (int i = 0; i < dlg->treeWidget->topLevelItemCount(); ++i)
            if (dlg->treeWidget->topLevelItem(i)->text(0) == groupText)
                group = dlg->treeWidget->topLevelItem(i);
        // ASSERT only returns from this void helper, so the calling test carries on after a failed
        // lookup.
        ASSERT_NE(group, nullptr) << groupText.toStdString();
        QTreeWidgetItem* item = row < 0 ? group : group->child(row);
        dlg->treeWidget->setCurrentItem(item);
        // The activation slot is called directly with the current index, so the dialog loads the
        // command name and its stored key at once.
        dlg->slotTreeWidgetItemActived(dlg->treeWidget->currentIndex());
    }
    // The key is sent to the dialog, not to the capture field. With focusCapture false, focus
    // stays wherever the caller put it; this is how a test checks that keys are ignored without
    // focus.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool focusCapture = true) {
        if (focusCapture)
            dlg->lineEdit_scan->setFocus(Qt::MouseFocusReason);
        // sendEvent delivers synchronously, so the scan field can be read right after this
        // returns.
        QKeyEvent ev(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(dlg.get(), &ev);
    }
    // Reads through the same system object the dialog writes to, under the shortcut group.
    QString stored(const QString& name) { return sys()->getLaserParam("shortcut", name); }
};

} // namespace

TEST(ShortcutEditor, CommandTable) {
    const QStringList names = PW_DlgShortcut::allCommandNames();
    // The name list is fixed at 73 entries. RestoreCopiesDefaultsExceptMasking expects the same
    // number of keys after a restore, so the two counts move together.
    EXPECT_EQ(names.size(), 73);
    EXPECT_EQ(PW_DlgShortcut::commandTable().size(), 10);
    int rows = 0;
    for (const auto& g : PW_DlgShortcut::commandTable())
        rows += g.rows.size();
    EXPECT_EQ(rows, 71); // "ScrewAlien" and "Masking" have no row
    EXPECT_EQ(names.first(), "FileNew");
    EXPECT_EQ(names.last(), "RestrictOrthogonal");
    QStringList unique = names;
    // removeDuplicates returns how many entries it dropped, so 0 shows that each command name
    // appears once.
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

// Selecting a group row must clear the current command and the old key and keep Apply disabled. A
// chord pressed then is not captured.
TEST(ShortcutEditor, GroupRowLeavesNoCommand) {
    Fixture f;
    sys()->setLaserParam("shortcut", "FileSave", "Ctrl+S");
    f.select("file", 2);
    EXPECT_EQ(f.dlg->currentName(), "FileSave");
    EXPECT_EQ(f.dlg->lineEdit_old->text(), "Ctrl+S");
    f.select("file", -1);
    EXPECT_TRUE(f.dlg->currentName().isEmpty());
    EXPECT_TRUE(f.dlg->lineEdit_old->text().isEmpty());
    EXPECT_FALSE(f.dlg->toolButton_apply->isEnabled());
    // Ctrl+K is pressed while the group row is current, and the empty scan field shows it was
    // ignored.
    f.press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(f.dlg->lineEdit_scan->text().isEmpty());
}

TEST(ShortcutEditor, ApplyStoresAndUpdatesTheLiveAction) {
    Fixture f;
    int notified = 0;
    // Counts the change signal; one Apply must emit it exactly once.
    QObject::connect(f.dlg.get(), &PW_DlgShortcut::notifyJiagongShortcutChanged, [&] { ++notified; });
    f.select("file", 0);
    // Keys are ignored while the capture field has no focus.
    f.dlg->treeWidget->setFocus();
    f.press(Qt::Key_N, Qt::ControlModifier | Qt::AltModifier, false);
    EXPECT_TRUE(f.dlg->lineEdit_scan->text().isEmpty());
    f.press(Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    // The capture shows the chord as portable key text, with the modifiers before the key.
    EXPECT_EQ(f.dlg->lineEdit_scan->text(), "Ctrl+Alt+N");
    EXPECT_TRUE(f.dlg->toolButton_apply->isEnabled());
    f.dlg->toolButton_apply->click();
    EXPECT_EQ(f.stored("FileNew"), "Ctrl+Alt+N");
    EXPECT_EQ(f.dlg->lineEdit_old->text(), "Ctrl+Alt+N");
    EXPECT_TRUE(f.dlg->lineEdit_scan->text().isEmpty());
    EXPECT_FALSE(f.dlg->toolButton_apply->isEnabled());
    EXPECT_EQ(f.actions.map["FileNew"]->shortcut(), QKeySequence("Ctrl+Alt+N"));
    // Apply also gives the live action application-wide context, so the key works outside the
    // action's own window.
    EXPECT_EQ(f.actions.map["FileNew"]->shortcutContext(), Qt::ApplicationShortcut);
    EXPECT_EQ(notified, 1);
    // Stored in the ini file itself, so the next start reads it.
    sys()->sync();
    EXPECT_EQ(QSettings(env().iniPath(), QSettings::IniFormat).value("shortcut/FileNew").toString(),
              "Ctrl+Alt+N");
}

TEST(ShortcutEditor, ConflictsBlockApplyAndRemove) {
    Fixture f;
    // The seeded keys are another command's key, a name from another panel, a name not in the
    // table, and FileNew's own key. The cases show that every key in the group counts for
    // conflicts, not just the table's.
    sys()->setLaserParam("shortcut", "FileSave", "Ctrl+S");
    sys()->setLaserParam("shortcut", "marking", "F2");
    sys()->setLaserParam("shortcut", "NotInTheTable", "Ctrl+Q");
    sys()->setLaserParam("shortcut", "FileNew", "Ctrl+N");
    f.select("file", 0);
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        bool conflict;
    } cases[] = {
        {"another command's key", Qt::Key_S, Qt::ControlModifier, true},
        {"a marking-panel key", Qt::Key_F2, Qt::NoModifier, true},
        {"a key outside the table", Qt::Key_Q, Qt::ControlModifier, true},
        {"its own key is no conflict", Qt::Key_N, Qt::ControlModifier, false},
        {"built-in snap F9 takes no part", Qt::Key_F9, Qt::NoModifier, false},
        {"another chord is no conflict", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, false},
    };
    // Each case reselects FileNew first to clear the previous capture. A conflict replaces the
    // scan text with conflictText and disables Apply.
    for (const Case& c : cases) {
        f.select("file", 0);
        f.press(c.key, c.mods);
        EXPECT_EQ(f.dlg->lineEdit_scan->text() == PW_DlgShortcut::conflictText(), c.conflict) << c.name;
        EXPECT_EQ(f.dlg->toolButton_apply->isEnabled(), !c.conflict) << c.name;
    }
    f.select("file", 0);
    f.press(Qt::Key_S, Qt::ControlModifier);
    // Both slots are called directly, bypassing the disabled buttons, to show that they refuse on
    // their own while a conflict is shown.
    f.dlg->on_toolButton_apply_clicked();
    f.dlg->on_toolButton_delete_clicked();
    EXPECT_EQ(f.stored("FileNew"), "Ctrl+N"); // neither applied nor removed
    EXPECT_EQ(f.stored("FileSave"), "Ctrl+S");
}

TEST(ShortcutEditor, RemoveKeepsAnEmptyKey) {
    Fixture f;
    sys()->setLaserParam("shortcut", "ZoomIn", "Ctrl++");
    f.actions.map["ZoomIn"]->setShortcut(QKeySequence("Ctrl++"));
    // The ampersand is part of the match because select compares the raw item text.
    f.select("&Scale", 0);
    f.dlg->toolButton_delete->click();
    // Remove leaves ZoomIn in the group with an empty value rather than deleting it, and it clears
    // both the live action and the old-key field.
    EXPECT_TRUE(sys()->getLaserParamKeys("shortcut").contains("ZoomIn"));
    EXPECT_TRUE(f.stored("ZoomIn").isEmpty());
    EXPECT_TRUE(f.actions.map["ZoomIn"]->shortcut().isEmpty());
    EXPECT_TRUE(f.dlg->lineEdit_old->text().isEmpty());
}

// Applying a snap command puts the snap tool bar's own action object into the action map under the
// same name and sets F8 on it.
TEST(ShortcutEditor, SnapActionEntersTheActionMap) {
    Fixture f;
    f.select("Snap", 0);
    EXPECT_EQ(f.dlg->currentName(), "SnapSwith");
    f.press(Qt::Key_F8);
    f.dlg->toolButton_apply->click();
    ASSERT_TRUE(f.actions.map.contains("SnapSwith"));
    EXPECT_EQ(f.actions.map["SnapSwith"], f.actions.snap["SnapSwith"]);
    EXPECT_EQ(f.actions.snap["SnapSwith"]->shortcut(), QKeySequence("F8"));
}

TEST(ShortcutEditor, PathTrackIsStoredOnly) {
    Fixture f;
    // PathTrack has a table row but no action in the fake map. The whole map is compared
    // afterwards to show that Apply stored the key and added no entry.
    const auto before = f.actions.map;
    f.select("Modify", 5);
    EXPECT_EQ(f.dlg->currentName(), "PathTrack");
    f.press(Qt::Key_P, Qt::ControlModifier);
    f.dlg->toolButton_apply->click();
    EXPECT_EQ(f.stored("PathTrack"), "Ctrl+P");
    EXPECT_EQ(f.actions.map, before);
}

TEST(ShortcutEditor, RestoreCopiesDefaultsExceptMasking) {
    Fixture f;
    sys()->setLaserParam("defaultshortcut", "FileNew", "Ctrl+N");
    sys()->setLaserParam("defaultshortcut", "Masking", "Ctrl+M");
    sys()->setLaserParam("defaultshortcut", "ScrewAlien", "Ctrl+W");
    sys()->setLaserParam("shortcut", "Masking", "Alt+M");
    sys()->setLaserParam("shortcut", "FileSave", "Ctrl+S");
    f.select("file", 0);
    // Cancelled: nothing changes.
    env().answer = nullptr;
    f.dlg->toolButton_reset->click();
    EXPECT_EQ(f.stored("FileSave"), "Ctrl+S");
    // Returning QMessageBox::Ok as the box's result confirms the restore.
    env().answer = [](QDialog*) { return int(QMessageBox::Ok); };
    int updated = 0;
    QObject::connect(f.dlg.get(), &PW_DlgShortcut::updateCurrentShortcut, [&] { ++updated; });
    f.dlg->toolButton_reset->click();
    env().answer = nullptr;
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(f.stored("FileNew"), "Ctrl+N");
    EXPECT_EQ(f.stored("ScrewAlien"), "Ctrl+W");
    EXPECT_EQ(f.stored("Masking"), "Alt+M");
    EXPECT_TRUE(f.stored("FileSave").isEmpty()); // no default: stored empty
    // After a restore, every name from allCommandNames is a key, 73 as in CommandTable. Each takes
    // its default, or is stored empty, except Masking, which keeps its own value.
    EXPECT_EQ(sys()->getLaserParamKeys("shortcut").size(), 73);
    EXPECT_EQ(f.actions.map["FileNew"]->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(f.dlg->lineEdit_old->text(), "Ctrl+N");
}

// Escape is captured as a key and does not act as the dialog's reject shortcut. Even on a group
// row, where nothing is captured, the dialog stays shown.
TEST(ShortcutEditor, EscapeIsCapturedAndNeverCloses) {
    Fixture f;
    f.select("file", 1);
    f.press(Qt::Key_Escape);
    EXPECT_TRUE(f.dlg->isVisible());
    EXPECT_EQ(f.dlg->lineEdit_scan->text(), "Esc");
    f.select("file", -1);
    f.press(Qt::Key_Escape);
    EXPECT_TRUE(f.dlg->isVisible());
}

// validate pushes every stored key onto its live action, snap actions included, and then accepts
// the dialog.
TEST(ShortcutEditor, ValidateAppliesEveryStoredKey) {
    Fixture f;
    sys()->setLaserParam("shortcut", "EditUndo", "Ctrl+Z");
    // The value is stored explicitly empty, so the snap action must lose F9 rather than treat the
    // key as unset.
    sys()->setLaserParam("shortcut", "SnapSwith", "");
    f.dlg->validate();
    EXPECT_EQ(f.actions.map["EditUndo"]->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_TRUE(f.actions.snap["SnapSwith"]->shortcut().isEmpty()); // an empty value clears F9
    EXPECT_EQ(f.dlg->result(), QDialog::Accepted);
}
