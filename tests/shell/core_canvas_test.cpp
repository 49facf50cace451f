// The canvas manager on a real main window offscreen: action map, drawing windows, opening,
// saving, remote paths, closing by name, close-all with the save question, user levels.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "support/shell_canvasenv.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/canvas/pw_graphicview.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_textsources.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/control/dw_controlcardmanager.h"
#include "interaction/handler/pw_actionhandler.h"
#include "fileio/filter/dv_filtervxq.h"
#include "ui/settings/pw_userlevels.h"

namespace {

// The static pointer makes the environment a one-time setup per process. The first call also
// points remote/datafolder at the environment's data folder, which the remote save and path checks
// below use as their root.
ShellCanvasEnv& env() {
    static ShellCanvasEnv* e = nullptr;
    if (e)
        return *e;
    e = &shellCanvasEnv("core_canvas_test");
    DV_System::instance()->setLaserParam("remote", "datafolder", e->data.path());
    return *e;
}

// Going through env() first guarantees the data folder is configured before any manager call.
DW_CanvasManager* cm() {
    env();
    return DW_CanvasManager::instance();
}

// showDocumentWindow makes the new window the active one, which getMDIWindow, getDocument and the
// enabled state of FileSave depend on.
DW_MDIWindow* newDrawing() {
    DW_MDIWindow* w = cm()->fileNew(nullptr);
    cm()->showDocumentWindow(w);
    return w;
}

// The modified flag is set by hand because addEntity alone does not set it (see
// EditingANeverSavedDrawingMarksItModified); the save question, closeFileByName and auto-save all
// act on that flag.
void addLine(DW_MDIWindow* w) {
    w->getDocument()->addEntity(new DV_Line(w->getDocument(), DV_Vector(0, 0), DV_Vector(10, 5)));
    w->getDocument()->setModified(true);
}

// Deferred deletes are flushed so windows scheduled for deletion are really gone before the next
// test counts drawingWindows or reads the active window.
void closeAll() {
    cm()->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString dataPath(const QString& name) { return env().data.path() + "/" + name; }

}  // namespace

// An unknown name is not an error: getAction yields null and the map keeps the name as a key,
// while a registered name such as FileNew yields an action.
TEST(CoreCanvas, UnknownActionIsRememberedAsNull) {
    EXPECT_EQ(cm()->getAction("NoSuchAction"), nullptr);
    EXPECT_TRUE(cm()->getActionMap().contains("NoSuchAction"));
    EXPECT_NE(cm()->getAction("FileNew"), nullptr);
}

// The counter names the drawing: with a counter of 4 before, the title is "unnamed document 5[*]",
// the [*] being the place Qt's modified marker goes. FileSave follows whether any drawing is
// active.
TEST(CoreCanvas, NewDrawingIsActiveAndNamedByCounter) {
    closeAll();
    const unsigned before = cm()->getDocumentCounter();
    DW_MDIWindow* w = newDrawing();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QString("unnamed document %1[*]").arg(before + 1));
    EXPECT_EQ(cm()->getMDIWindow(), w);
    EXPECT_EQ(cm()->getDocument(), w->getDocument());
    EXPECT_NE(cm()->getGraphicView(), nullptr);
    EXPECT_TRUE(cm()->getAction("FileSave")->isEnabled());
    closeAll();
    EXPECT_EQ(cm()->getMDIWindow(), nullptr);
    EXPECT_FALSE(cm()->getAction("FileSave")->isEnabled());
}

// A missing file and a file with no filter for its format both return false and leave the window
// list empty.
TEST(CoreCanvas, OpenFailureCreatesNoWindow) {
    closeAll();
    EXPECT_FALSE(cm()->openFile(dataPath("missing.vxq"), DV2::FormatUnknown, false));
    EXPECT_TRUE(cm()->drawingWindows().isEmpty());
    // No DXF filter is registered: a clear failure, not a crash or an empty drawing.
    QFile dxf(dataPath("plain.dxf"));
    ASSERT_TRUE(dxf.open(QIODevice::WriteOnly));
    dxf.write("0\nEOF\n");
    dxf.close();
    EXPECT_FALSE(cm()->openFile(dxf.fileName(), DV2::FormatUnknown, false));
    EXPECT_TRUE(cm()->drawingWindows().isEmpty());
}

// A save inside the data folder retitles the window with the bare file name, clears the modified
// flag and adds the path to the recent files. Reopening while open keeps one window; after
// closing, the reopened document holds the single saved line.
TEST(CoreCanvas, RemoteSaveAsWritesAndReopensTheSameWindow) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    addLine(w);
    const QString path = dataPath("part.vxq");
    ASSERT_TRUE(cm()->saveActiveAs(path));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(w->windowTitle(), QString("part.vxq[*]"));
    EXPECT_FALSE(w->getDocument()->isModified());
    EXPECT_TRUE(cm()->getRecentFiles().contains(path));
    // Already open: the window is activated, the file is not read again.
    ASSERT_TRUE(cm()->openFile(path, DV2::FormatUnknown, false));
    EXPECT_EQ(cm()->drawingWindows().size(), 1);
    closeAll();
    ASSERT_TRUE(cm()->openFile(path, DV2::FormatUnknown, false));
    ASSERT_NE(cm()->getDocument(), nullptr);
    EXPECT_EQ(cm()->getDocument()->count(), 1u);
    closeAll();
}

TEST(CoreCanvas, RemotePathsStayInsideTheDataFolder) {
    const QString root = env().data.path();
    struct Case {
        QString path;
        bool allowed;
    } cases[] = {
        {root + "/a.vxq", true},
        {root + "/sub/b.dxf", true},
        {"a.vxq", false},
        {root + "/../a.vxq", false},
        {root + "/a.txt", false},
        {root + "/a", false},
        {"/etc/passwd.vxq", false},
        {root + "x/a.vxq", false},
        {QString(), false},
    };
    // Only files with a .vxq or .dxf suffix under the data folder pass. Relative paths, a path
    // climbing out with "..", a wrong or missing suffix, an absolute path elsewhere and the empty
    // string fail; root+"x/a.vxq" failing shows a sibling folder sharing the root's name as a
    // prefix is not accepted.
    for (const Case& c : cases) EXPECT_EQ(DW_CanvasManager::isAllowedRemotePath(c.path), c.allowed) << qPrintable(c.path);
}

// A path in another folder is refused and no file appears. An existing file in the data folder is
// refused by default, keeps its bytes and leaves the drawing modified; with remote/allowoverwrite
// set to "1" the same save succeeds, and the flag goes back to "0" for the tests that follow.
TEST(CoreCanvas, RemoteSaveAsRefusesOutsidePathsAndNeverOverwrites) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    addLine(w);
    QTemporaryDir outside;
    EXPECT_FALSE(cm()->saveActiveAs(outside.path() + "/x.vxq"));
    EXPECT_FALSE(QFile::exists(outside.path() + "/x.vxq"));
    const QString existing = dataPath("keep.vxq");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("original");
    f.close();
    EXPECT_FALSE(cm()->saveActiveAs(existing));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("original"));
    f.close();
    EXPECT_TRUE(w->getDocument()->isModified());
    DV_System::instance()->setLaserParam("remote", "allowoverwrite", "1");
    EXPECT_TRUE(cm()->saveActiveAs(existing));
    DV_System::instance()->setLaserParam("remote", "allowoverwrite", "0");
    closeAll();
}

// The name must be the full saved path: the bare file name and the same name in a subfolder both
// fail. The exact path with unsaved edits fails too but sets refused and keeps the window; once
// the drawing is unmodified it closes.
TEST(CoreCanvas, CloseByNameNeedsTheExactPathAndAnUnmodifiedDrawing) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    addLine(w);
    const QString path = dataPath("close.vxq");
    ASSERT_TRUE(cm()->saveActiveAs(path));
    bool refused = false;
    QString bare = "close.vxq";
    EXPECT_FALSE(cm()->closeFileByName(bare, refused));
    QString other = dataPath("sub/close.vxq");
    EXPECT_FALSE(cm()->closeFileByName(other, refused));
    addLine(w);
    QString exact = path;
    EXPECT_FALSE(cm()->closeFileByName(exact, refused));
    EXPECT_TRUE(refused);
    EXPECT_EQ(cm()->drawingWindows().size(), 1);
    w->getDocument()->setModified(false);
    EXPECT_TRUE(cm()->closeFileByName(exact, refused));
    EXPECT_TRUE(cm()->drawingWindows().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// With two modified drawings the question is asked with several set to true. Answer 0 stops at the
// first question, fileCloseAll returns false and both drawings stay; answer 1 is asked once and
// then closes everything without asking about the second drawing.
TEST(CoreCanvas, CloseAllStopsAtCancelAndKeepsUnsavedDrawings) {
    closeAll();
    DW_MDIWindow* a = newDrawing();
    addLine(a);
    DW_MDIWindow* b = newDrawing();
    addLine(b);
    int asked = 0;
    DW_CanvasManager::saveQuestionHook() = [&](DW_MDIWindow*, const QString& text, bool several) {
        ++asked;
        EXPECT_TRUE(several);
        EXPECT_TRUE(text.startsWith("Save changes to the following item?"));
        return 0;
    };
    EXPECT_FALSE(cm()->fileCloseAll());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cm()->drawingWindows().size(), 2);
    // "Close All": no further question, everything goes.
    DW_CanvasManager::saveQuestionHook() = [&](DW_MDIWindow*, const QString&, bool) {
        ++asked;
        return 1;
    };
    EXPECT_TRUE(cm()->fileCloseAll());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(cm()->drawingWindows().isEmpty());
    DW_CanvasManager::saveQuestionHook() = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(CoreCanvas, SaveAllThatFailsKeepsTheWindowOpen) {
    closeAll();
    DW_MDIWindow* a = newDrawing();
    addLine(a);
    // A file name in a folder that cannot be written: the save fails.
    a->getDocument()->setFilename("/proc/no-such-dir/a.vxq");
    DW_CanvasManager::saveQuestionHook() = [](DW_MDIWindow*, const QString&, bool) { return 3; };
    EXPECT_FALSE(cm()->fileCloseAll());
    EXPECT_EQ(cm()->drawingWindows().size(), 1);
    DW_CanvasManager::saveQuestionHook() = [](DW_MDIWindow*, const QString&, bool) { return 2; };
    EXPECT_FALSE(cm()->fileCloseAll());
    EXPECT_EQ(cm()->drawingWindows().size(), 1);
    DW_CanvasManager::saveQuestionHook() = nullptr;
    closeAll();
}

// At level 0 fileSave, fileSaveAs and saveActiveAs all return false and nothing reaches the disk;
// level 1 is enough for fileSave to write the file. Level 2 is restored afterwards for the later
// tests.
TEST(CoreCanvas, SavingNeedsALoggedOnUser) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    addLine(w);
    w->getDocument()->setFilename(dataPath("level.vxq"));
    DV_System::instance()->userLevel = 0;
    EXPECT_FALSE(cm()->fileSave());
    EXPECT_FALSE(cm()->fileSaveAs());
    EXPECT_FALSE(cm()->saveActiveAs(dataPath("level2.vxq")));
    EXPECT_FALSE(QFile::exists(dataPath("level.vxq")));
    DV_System::instance()->userLevel = 1;
    EXPECT_TRUE(cm()->fileSave());
    EXPECT_TRUE(QFile::exists(dataPath("level.vxq")));
    DV_System::instance()->userLevel = 2;
    closeAll();
}

// Adding an entity alone leaves the drawing unmodified; slotNotifyDocModify marks both the
// document and the window title as modified.
TEST(CoreCanvas, EditingANeverSavedDrawingMarksItModified) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    w->getDocument()->addEntity(new DV_Line(w->getDocument(), DV_Vector(0, 0), DV_Vector(1, 1)));
    ASSERT_FALSE(w->getDocument()->isModified());
    cm()->slotNotifyDocModify();
    EXPECT_TRUE(w->getDocument()->isModified());
    EXPECT_TRUE(w->isWindowModified());
    closeAll();
}

// Turning draft mode on twice leaves one "[Draft Mode]" suffix in the title, and turning it off
// removes it.
TEST(CoreCanvas, DraftModeSuffixIsAddedOnce) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    cm()->viewDraft(true);
    cm()->viewDraft(true);
    EXPECT_EQ(w->windowTitle().count("[Draft Mode]"), 1);
    cm()->viewDraft(false);
    EXPECT_FALSE(w->windowTitle().contains("Draft Mode"));
    closeAll();
}

// storeSettings records the checked state of the dock toggles; after flipping both, initSettings
// brings back the stored states rather than keeping the current ones.
TEST(CoreCanvas, StoredDockTogglesComeBack) {
    QAction* left = cm()->getAction("LeftDockAreaToggle");
    QAction* top = cm()->getAction("TopDockAreaToggle");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(top, nullptr);
    left->setChecked(false);
    top->setChecked(true);
    cm()->storeSettings();
    left->setChecked(true);
    top->setChecked(false);
    cm()->initSettings();
    EXPECT_FALSE(left->isChecked());
    EXPECT_TRUE(top->isChecked());
}

// With the usermgr group absent the level is 0. With enable "0" the level is 2 whatever the other
// keys say; with enable and auto_logon "1", mode "2" gives 2 while modes "3", "0" and "9" give 0,
// and auto_logon "0" with mode "3" gives 0. The group is removed again at the end.
TEST(CoreUserLevels, MissingGroupGivesTheLowestLevel) {
    env();
    QSettings* ini = DV_System::instance()->laserSettings();
    ASSERT_NE(ini, nullptr);
    ini->remove("usermgr");
    EXPECT_EQ(PW_UserLevels::storedLogonLevel(), 0);
    struct Case {
        const char* enable;
        const char* autoLogon;
        const char* mode;
        int level;
    } cases[] = {{"0", "0", "0", 2}, {"1", "1", "2", 2}, {"1", "1", "3", 0}, {"1", "0", "3", 0}, {"1", "1", "0", 0}, {"1", "1", "9", 0}};
    for (const Case& c : cases) {
        DV_System::instance()->setLaserParam("usermgr", "enable", c.enable);
        DV_System::instance()->setLaserParam("usermgr", "auto_logon", c.autoLogon);
        DV_System::instance()->setLaserParam("usermgr", "user_mode", c.mode);
        EXPECT_EQ(PW_UserLevels::storedLogonLevel(), c.level) << c.enable << c.autoLogon << c.mode;
    }
    ini->remove("usermgr");
}

// A single window is asked about with several set to false. Answer 0 makes close() return false
// and keeps the window; answer 1 closes it, and after the deferred delete no window is left and
// the action handler has no view.
TEST(CoreCanvas, ClosingAWindowAsksAndCancelKeepsIt) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    addLine(w);
    int asked = 0;
    DW_CanvasManager::saveQuestionHook() = [&](DW_MDIWindow*, const QString&, bool several) {
        ++asked;
        EXPECT_FALSE(several);
        return 0;
    };
    EXPECT_FALSE(w->close());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cm()->drawingWindows().size(), 1);
    DW_CanvasManager::saveQuestionHook() = [&](DW_MDIWindow*, const QString&, bool) { return 1; };
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cm()->drawingWindows().isEmpty());
    EXPECT_EQ(cm()->getActionHandler()->getView(), nullptr);
    DW_CanvasManager::saveQuestionHook() = nullptr;
}

// Each of the two blocks gets one insert and one label, so the call reports 2 and the entity count
// grows by 4.
TEST(CoreCanvas, GlyphBlocksAreLaidOutInARow) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    DV_Document* doc = w->getDocument();
    for (const char* name : {"[0041]", "[0042]"}) {
        auto* glyph = new DV_Block(doc, DV_BlockData(name, DV_Vector(0, 0), false));
        glyph->addEntity(new DV_Line(glyph, DV_Vector(0, 0), DV_Vector(1, 2)));
        ASSERT_TRUE(doc->getBlockList()->add(glyph));
    }
    const unsigned before = doc->count();
    EXPECT_EQ(w->layOutBlocksInRow(), 2);
    // One insert and one label per glyph.
    EXPECT_EQ(doc->count(), before + 4);
    closeAll();
}

TEST(CoreCanvas, TheViewPaintsTheDrawing) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    PW_GraphicView* view = w->getGraphicView();
    ASSERT_NE(view, nullptr);
    // The view is grabbed before the line exists so the later grab can be compared pixel by pixel
    // against an empty drawing of the same size.
    const QImage empty = view->grab().toImage();
    auto* line = new DV_Line(w->getDocument(), DV_Vector(-30, -30), DV_Vector(30, 30));
    // As a drawing tool makes it: on the active layer with the active pen.
    line->setLayerToActive();
    line->setPenToActive();
    line->setPenIndex(1);  // pen 0 is black, like the background
    w->getDocument()->addEntity(line);
    view->redraw();
    const QImage drawn = view->grab().toImage();
    ASSERT_EQ(empty.size(), drawn.size());
    // A width above 100 shows the offscreen view has a real size, so the pixel count that follows
    // means something.
    ASSERT_GT(drawn.width(), 100);
    int changed = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (empty.pixel(x, y) != drawn.pixel(x, y)) ++changed;
    // A diagonal across the middle of the marking field (drawn in its pen's line type).
    EXPECT_GT(changed, 40);
    closeAll();
}

TEST(CoreCanvas, AutoSaveWritesOneCopyPerDrawingAndLeavesTheFileAlone) {
    closeAll();
    DW_MDIWindow* a = newDrawing();
    addLine(a);
    const QString path = dataPath("auto.vxq");
    ASSERT_TRUE(cm()->saveActiveAs(path));
    // The saved bytes are taken before the second edit so the auto-save can be shown not to touch
    // the drawing's own file.
    const QByteArray saved = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    addLine(a);
    // Auto-save writes a copy to the document's auto-save file name, leaves the saved file's bytes
    // as they were and keeps the drawing marked modified, so the edits still need a real save.
    cm()->slotFileAutoSave();
    const QString copy = a->getDocument()->getAutoSaveFilename();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(QFile::exists(copy));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), saved);
    EXPECT_TRUE(a->getDocument()->isModified());
    DW_MDIWindow* b = newDrawing();
    // A second drawing gets its own auto-save name, and because it was never saved no copy of it
    // is written even though it is modified.
    EXPECT_NE(b->getDocument()->getAutoSaveFilename(), copy);
    // A drawing that was never saved is not auto-saved.
    addLine(b);
    cm()->slotFileAutoSave();
    EXPECT_FALSE(QFile::exists(b->getDocument()->getAutoSaveFilename()));
    closeAll();
}

TEST(CoreCanvas, AutoSaveTimerFollowsTheSettings) {
    QTimer* timer = cm()->getAutoSaveTimer();
    ASSERT_NE(timer, nullptr);
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Appearance");
    s->writeEntry("/AutoBackupDocument", 1);
    // AutoSaveTime is in minutes: 2 gives an interval of 2 × 60000 = 120000 ms once
    // autoSaveTimerUpdate is called. Setting AutoBackupDocument to 0 and updating stops the timer.
    s->writeEntry("/AutoSaveTime", 2);
    s->endGroup();
    cm()->autoSaveTimerUpdate();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 120000);
    s->beginGroup("/Appearance");
    s->writeEntry("/AutoBackupDocument", 0);
    s->endGroup();
    cm()->autoSaveTimerUpdate();
    EXPECT_FALSE(timer->isActive());
}

// A fresh drawing has nothing to undo. One closed undo cycle holding an added line enables undo in
// the manager and the EditUndo action, while redo stays disabled.
TEST(CoreCanvas, UndoCommandsFollowTheActiveHistory) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    DV_Document* doc = w->getDocument();
    EXPECT_FALSE(cm()->getAction("EditUndo")->isEnabled());
    doc->startUndoCycle();
    auto* line = new DV_Line(doc, DV_Vector(0, 0), DV_Vector(3, 4));
    doc->addEntity(line);
    doc->addUndoable(line);
    doc->endUndoCycle();
    EXPECT_TRUE(cm()->isUndoEnabled());
    EXPECT_TRUE(cm()->getAction("EditUndo")->isEnabled());
    EXPECT_FALSE(cm()->getAction("EditRedo")->isEnabled());
    closeAll();
}

namespace {

// Builds a text whose one variable part is a serial counter running from 1 to 99 by 1, starting at
// current. byInput set to "1" makes the part reset on the reset input; update() makes getText show
// the current value.
DV_MText* serialText(DV_Document* doc, const QString& current, const QString& byInput) {
    auto* t = new DV_MText(doc, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
    DV_VariableTextItem it;
    it.sourceType = DV_VariableTextItem::KindSerial;
    it.currentValue = current;
    it.startValue = "1";
    it.endValue = "99";
    it.stepValue = "1";
    it.resetByInput = byInput;
    DV_VariableTextItemList l;
    l.append(it);
    t->setVariableTextItems(l);
    t->setVariableTextEnabled(true);
    doc->addEntity(t);
    t->update();
    return t;
}

// Only the active drawing's parts with resetByInput "1" return to the start value "1"; the part
// with "0" and the drawing in the background stay at "8". processEvents is needed because the
// signal reaches the manager through the event queue, and the reset marks the drawing modified.
TEST(CoreCanvas, SerialResetInputRestartsTheActiveDrawingsParts) {
    closeAll();
    DW_MDIWindow* back = newDrawing();
    DV_MText* other = serialText(back->getDocument(), "8", "1");
    DW_MDIWindow* w = newDrawing();
    DV_MText* reset = serialText(w->getDocument(), "8", "1");
    DV_MText* kept = serialText(w->getDocument(), "8", "0");
    w->getDocument()->setModified(false);
    ASSERT_EQ(cm()->getMDIWindow(), w);

    // The input poller's signal is queued to the GUI thread.
    emit DW_ControlcardManager::Instance()->messResetSnnumber();
    QCoreApplication::processEvents();
    EXPECT_EQ(reset->getText(), "1");
    EXPECT_EQ(kept->getText(), "8");
    EXPECT_EQ(other->getText(), "8");
    EXPECT_TRUE(w->getDocument()->isModified());
    closeAll();
}

// Reports a mark as running until cancelMarkThread is called or the test clears marking.
struct BusyControl : NQ_MarkingControlInterface {
    bool marking = true;
    bool isMarking() const override { return marking; }
    void cancelMarkThread() override { marking = false; }
};

TEST(CoreCanvas, CalendarResetFiresWhenItsTimeIsCrossedAndWaitsForARunningMark) {
    closeAll();
    // The shared pointer lets the test move the clock the text sources read; it starts two seconds
    // before noon.
    auto now = std::make_shared<QDateTime>(QDateTime(QDate(2026, 3, 4), QTime(11, 59, 58)));
    DV_TextSources::setClock([now] { return *now; });
    DW_MDIWindow* w = newDrawing();
    DV_MText* t = serialText(w->getDocument(), "8", "0");
    DV_VariableTextItemList parts = t->variableTextItems();
    // resetDate "0" with resetTimes "12:00:00#18:30:00" gives two daily reset times separated by
    // '#'.
    parts.item(0).resetDate = "0";
    parts.item(0).resetTimes = "12:00:00#18:30:00";
    t->setVariableTextItems(parts);
    t->update();

    // The first tick only records the time; the counter stays at "8".
    cm()->resetSNByTimer(); // the first tick only notes the time
    EXPECT_EQ(t->getText(), "8");

    // The tick that would see noon comes while a mark runs: the reset waits for its end.
    NQ_MarkingControlInterface* before = NQ_ShellHooks::markingControl();
    BusyControl busy;
    NQ_ShellHooks::setMarkingControl(&busy);
    *now = now->addSecs(3);
    // At 12:00:01 noon has been crossed but a mark is running, so the counter is left as it is.
    cm()->resetSNByTimer();
    EXPECT_EQ(t->getText(), "8");
    busy.marking = false;
    *now = now->addSecs(1);
    // At 12:00:02, with the mark over, the crossing seen on the earlier tick is applied and the
    // counter returns to its start value "1".
    cm()->resetSNByTimer();
    EXPECT_EQ(t->getText(), "1");
    NQ_ShellHooks::setMarkingControl(before);

    // No listed time crossed: nothing happens.
    parts = t->variableTextItems();
    parts.item(0).currentValue = "5";
    t->setVariableTextItems(parts);
    t->update();
    *now = now->addSecs(60);
    // From 12:00:02 to 12:01:02 no listed time is crossed, so the counter stays at "5". The clock
    // is then handed back to the real time.
    cm()->resetSNByTimer();
    EXPECT_EQ(t->getText(), "5");
    DV_TextSources::setClock(nullptr);
    closeAll();
}

} // namespace
