// The shell's file questions on a real canvas manager: open and save-as through the drawing
// file dialog, the save question at close, close-all and quit, and the view settings that
// follow the application preferences.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include "support/shell_canvasenv.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/modify/dv_actionlibraryinsert.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/canvas/pw_graphicview.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filters/dv_filters.h"
#include "ui/dialogs/graphicpreview.h"
#include "ui/dialogs/pw_exitdialog.h"
#include "ui/dialogs/pw_exitdialog_ui.h"
#include "ui/dialogs/pw_filedialog.h"

namespace {

// Runs the shell's file handling against one shared canvas environment. Helper functions fetch
// that environment and its canvas manager, build a modified drawing, and close everything without
// asking. Two scoped structs replace the exec of the exit dialog and of the file dialog with hooks
// for their lifetime, record what was shown, return a scripted answer, and reset the hook to
// nullptr when destroyed. Each test starts from filesCloseAll, drives open, save-as, close,
// close-all, preferences or block import, and checks windows, files on disk, stored settings and
// status text.
ShellCanvasEnv& filesEnv() {
    return shellCanvasEnv("files_shell_test");
}

DW_CanvasManager* filesCm() {
    // filesEnv is called first so the shared environment exists before the canvas manager
    // singleton is read.
    filesEnv();
    return DW_CanvasManager::instance();
}

DW_MDIWindow* filesModifiedDrawing() {
    // fileNew followed by showDocumentWindow makes the new drawing the active one; the added line
    // and setModified(true) make closing it raise the save question.
    DW_MDIWindow* w = filesCm()->fileNew(nullptr);
    filesCm()->showDocumentWindow(w);
    w->getDocument()->addEntity(new DV_Line(w->getDocument(), DV_Vector(0, 0), DV_Vector(10, 5)));
    w->getDocument()->setModified(true);
    return w;
}

void filesCloseAll() {
    // Closes without asking, then flushes deferred deletes so that drawingWindows is already empty
    // when the next test starts.
    filesCm()->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The question as asked, and the answer given.
struct FilesQuestion {
    // answer is returned from every exec call; asked counts how many times the question came up.
    int answer = 0;
    int asked = 0;
    QString title, text, closeText;
    bool saveAllShown = false;
    explicit FilesQuestion(int a) : answer(a) {
        // The hook captures this, so a FilesQuestion must stay where it was built while the hook
        // is installed; a copy would leave the hook writing into the original.
        PW_ExitDialog::execHook() = [this](PW_ExitDialog* d) {
            ++asked;
            title = d->windowTitle();
            text = d->form()->lQuestion->text();
            closeText = d->form()->buttonBox->button(QDialogButtonBox::Close)->text();
            // The Save All button is expected hidden when one drawing closes and shown when
            // several close together.
            saveAllShown = !d->form()->buttonBox->button(QDialogButtonBox::SaveAll)->isHidden();
            return answer;
        };
    }
    // Resetting the hook stops later exit dialogs from calling into a destroyed object.
    ~FilesQuestion() { PW_ExitDialog::execHook() = nullptr; }
};

struct FilesFileAnswer {
    explicit FilesFileAnswer(std::function<int(QFileDialog*)> f) {
        // The hook gets a plain QDialog, and qobject_cast turns it into a QFileDialog so the test
        // callbacks can read the filters and select a file.
        PW_FileDialog::execHook() = [f](QDialog* d) { return f(qobject_cast<QFileDialog*>(d)); };
    }
    ~FilesFileAnswer() { PW_FileDialog::execHook() = nullptr; }
};

TEST(FilesShell, OpenAsksForAVxqDrawingAndOpensIt) {
    filesCloseAll();
    const QString path = filesEnv().data.path() + "/opened.vxq";
    {
        // The drawing is built and saved in its own scope, so the DV_Graphic is destroyed before
        // the shell opens the file.
        DV_Graphic g;
        g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(0, 0), DV_Vector(5, 5))));
        ASSERT_TRUE(g.saveAs(path, DV2::FormatVXQ, true));
    }
    QStringList offered;
    FilesFileAnswer answer([&](QFileDialog* fd) {
        offered = fd->nameFilters();
        fd->selectFile(path);
        return QDialog::Accepted;
    });
    filesCm()->fileOpenByDlg();
    // The open dialog must offer the vxq filter and nothing else.
    EXPECT_EQ(offered, QStringList{"Vxq Drawing (*.vxq)"});
    ASSERT_EQ(filesCm()->drawingWindows().size(), 1);
    EXPECT_EQ(QFileInfo(filesCm()->getDocument()->getFilename()).fileName(), "opened.vxq");
    filesCloseAll();
}

TEST(FilesShell, CancelledOpenOpensNothing) {
    filesCloseAll();
    FilesFileAnswer answer([](QFileDialog*) { return QDialog::Rejected; });
    filesCm()->fileOpenByDlg();
    EXPECT_TRUE(filesCm()->drawingWindows().isEmpty());
    // A rejected open dialog leaves no window and puts this text in the status bar.
    EXPECT_EQ(filesEnv().window->statusBar()->currentMessage(), "Select Template aborted");
}

TEST(FilesShell, SaveAsWritesTheChosenFileAndCancelIsNoFailure) {
    filesCloseAll();
    DW_MDIWindow* w = filesModifiedDrawing();
    // The path has no suffix; the check at 199 expects save-as to add ".vxq".
    const QString path = filesEnv().data.path() + "/saved";
    {
        FilesFileAnswer answer([&](QFileDialog* fd) {
            fd->selectFile(path);
            return QDialog::Accepted;
        });
        // cancelled starts true so the check below proves slotFileSaveAs cleared it; the second
        // block starts it false to prove it is set. A true return on cancel means that cancelling
        // does not count as a failure.
        bool cancelled = true;
        EXPECT_TRUE(w->slotFileSaveAs(cancelled));
        EXPECT_FALSE(cancelled);
    }
    EXPECT_TRUE(QFile::exists(path + ".vxq"));
    // The stored filename uses native separators, not the forward slashes of the chosen path.
    EXPECT_EQ(w->getDocument()->getFilename(), QDir::toNativeSeparators(path + ".vxq"));
    {
        FilesFileAnswer answer([](QFileDialog*) { return QDialog::Rejected; });
        bool cancelled = false;
        EXPECT_TRUE(w->slotFileSaveAs(cancelled));
        EXPECT_TRUE(cancelled);
    }
    filesCloseAll();
}

TEST(FilesShell, ClosingAModifiedDrawingAsksWithTheExitDialog) {
    filesCloseAll();
    DW_MDIWindow* w = filesModifiedDrawing();
    {
        // This inner scope ends before the second FilesQuestion is built; otherwise the first
        // one's destructor would later clear the hook that the second one installed.
        FilesQuestion q(PW_ExitDialog::Cancel);
        EXPECT_FALSE(w->close());
        EXPECT_EQ(q.asked, 1);
        EXPECT_EQ(q.title, "Closing Drawing");
        // A drawing that has never been saved is named "unnamed document" in the question.
        EXPECT_TRUE(q.text.startsWith("Save changes to the following item?\n unnamed document"));
        EXPECT_FALSE(q.saveAllShown);
        EXPECT_EQ(q.closeText, "Close");
        EXPECT_EQ(filesCm()->drawingWindows().size(), 1);
    }
    FilesQuestion q(PW_ExitDialog::Close);
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(filesCm()->drawingWindows().isEmpty());
}

// Quitting closes every drawing first: the question comes up and Cancel stops the quit.
TEST(FilesShell, QuitStillAsksAndCancelKeepsEverything) {
    filesCloseAll();
    filesModifiedDrawing();
    filesModifiedDrawing();
    {
        FilesQuestion q(PW_ExitDialog::Cancel);
        // Both drawings are modified, yet only one question comes up, and Cancel leaves both
        // windows open.
        EXPECT_FALSE(filesCm()->slotFileCloseAll());
        EXPECT_EQ(q.asked, 1);
        EXPECT_TRUE(q.saveAllShown);
        EXPECT_EQ(q.closeText, "Close All");
        EXPECT_EQ(filesCm()->drawingWindows().size(), 2);
    }
    FilesQuestion q(PW_ExitDialog::Close);
    EXPECT_TRUE(filesCm()->slotFileCloseAll());
    // A single Close answer closes both drawings, so asked stays at 1.
    EXPECT_EQ(q.asked, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(filesCm()->drawingWindows().isEmpty());
}

TEST(FilesShell, SaveAnswerSavesBeforeClosing) {
    filesCloseAll();
    DW_MDIWindow* w = filesModifiedDrawing();
    const QString path = filesEnv().data.path() + "/answered.vxq";
    w->getDocument()->setFilename(path);
    FilesQuestion q(PW_ExitDialog::Save);
    EXPECT_TRUE(filesCm()->slotFileCloseAll());
    EXPECT_TRUE(QFile::exists(path));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(FilesShell, ViewsFollowThePreferencesAfterTheDialogCloses) {
    filesCloseAll();
    DW_MDIWindow* w = filesModifiedDrawing();
    ASSERT_NE(w->getGraphicView(), nullptr);
    DV_SettingsStore* s = DV_SettingsStore::instance();
    // The antialiasing and background values are stored before the preferences request, and the
    // view must pick them up once the dialog closes.
    s->beginGroup("/Appearance");
    s->writeEntry("/Antialiasing", 1);
    s->endGroup();
    s->beginGroup("Colors");
    s->writeEntry("/background", "#ffffff");
    s->endGroup();
    // Whatever dialog the request shows is closed as Cancel would close it.
    QTimer closer;
    // optionsGeneral runs a modal dialog with its own event loop; this timer fires every 20 ms,
    // closes whatever modal widget is active, and is stopped right after the call so it cannot
    // close later dialogs.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* d = QApplication::activeModalWidget())
            d->close();
    });
    closer.start(20);
    filesCm()->optionsGeneral();
    closer.stop();
    EXPECT_TRUE(w->getGraphicView()->isAntialiasing());
    EXPECT_EQ(w->getGraphicView()->getBackground().name(), "#ffffff");

    // The tab-mode switch follows the stored value both ways.
    QMdiArea* area = filesCm()->getMdiArea();
    ASSERT_NE(area, nullptr);
    // Stores 1 and then 0, so that both the switch into tabbed view and the switch back to
    // sub-windows are checked.
    for (int tabMode : {1, 0}) {
        s->beginGroup("Startup");
        s->writeEntry("/TabMode", tabMode);
        s->endGroup();
        closer.start(20);
        filesCm()->optionsGeneral();
        closer.stop();
        EXPECT_EQ(area->viewMode(), tabMode ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    }
    w->getDocument()->setModified(false);
    filesCloseAll();
}

TEST(FilesShell, BlockImportHandsThePaneOptionsToTheInsertToolAndStoresThem) {
    filesCloseAll();
    DW_MDIWindow* w = filesModifiedDrawing();
    const QString path = filesEnv().data.path() + "/part.vxq";
    {
        DV_Graphic g;
        g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(0, 0), DV_Vector(5, 5))));
        g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(5, 5), DV_Vector(9, 0))));
        ASSERT_TRUE(g.saveAs(path, DV2::FormatVXQ, true));
    }
    DV_System* sys = DV_System::instance();
    // The starting values are prev 1, mode 0 and autoscale 1, so each change the import makes
    // shows up in the stored values.
    sys->setLaserParam("importvector", "prev", "1");
    sys->setLaserParam("importvector", "mode", "0");
    sys->setLaserParam("importvector", "autoscale", "1");

    // Cancelled: nothing stored, no tool.
    DW_CanvasManager::blockImportDialogHook() = [](QFileDialog* d) {
        for (QRadioButton* b : d->findChild<GraphicPreview*>()->findChildren<QRadioButton*>())
            b->setChecked(b->text() == "import origin");
        return false;
    };
    filesCm()->importBlock();
    EXPECT_EQ(sys->getLaserParam("importvector", "mode", "x"), "0");
    EXPECT_EQ(dynamic_cast<DV_ActionLibraryInsert*>(w->getView()->getCurrentAction()), nullptr);

    // Selects "import group", clears Auto Scale and picks the file, then returns true to accept.
    // The expected stored values are mode "1", autoscale "0" and prev still "1".
    DW_CanvasManager::blockImportDialogHook() = [&](QFileDialog* d) {
        auto* pane = d->findChild<GraphicPreview*>();
        EXPECT_TRUE(pane->previewEnabled());
        for (QRadioButton* b : pane->findChildren<QRadioButton*>())
            b->setChecked(b->text() == "import group");
        for (QCheckBox* b : pane->findChildren<QCheckBox*>())
            if (b->text() == "Auto Scale")
                b->setChecked(false);
        pane->setCurrentFile(path);
        d->selectFile(path);
        return true;
    };
    filesCm()->importBlock();
    // The hook is reset right after its only use, before any ASSERT could leave the test with it
    // still installed.
    DW_CanvasManager::blockImportDialogHook() = nullptr;
    EXPECT_EQ(sys->getLaserParam("importvector", "mode", "x"), "1");
    EXPECT_EQ(sys->getLaserParam("importvector", "autoscale", "x"), "0");
    EXPECT_EQ(sys->getLaserParam("importvector", "prev", "x"), "1");
    auto* tool = dynamic_cast<DV_ActionLibraryInsert*>(w->getView()->getCurrentAction());
    ASSERT_NE(tool, nullptr);
    // Group mode: one insert of a block holding both lines.
    EXPECT_EQ(tool->getMode(), DV_ActionLibraryInsert::Group);
    EXPECT_FALSE(tool->getAutoScale());
    // Counts the entities first; one coordinate event at the origin must then place the block as
    // exactly one insert entity.
    const unsigned before = w->getDocument()->count();
    DV_CoordinateEvent at(DV_Vector(0, 0));
    tool->coordinateEvent(&at);
    ASSERT_EQ(w->getDocument()->count(), before + 1);
    EXPECT_EQ(w->getDocument()->lastEntity()->entityType(), DV2::EntityInsert);
    // Ends the insert tool and clears the modified flag before the drawing is closed.
    w->getView()->killAllActions();
    w->getDocument()->setModified(false);
    filesCloseAll();
}

} // namespace

namespace {

// Holds one save-as case: a label for failure output, the path given, the expected target path and
// the expected format.
struct SaveAsSuffixCase {
    const char* name;
    const char* path;
    const char* target;
    DV2::FormatType format;
};

} // namespace

// Save-as reads suffixes in any letter case and never writes DXF text under another name.
TEST(FilesShell, SaveAsTargetFollowsTheSuffix) {
    // For example, "/d/a.svg" becomes "/d/a.svg.dxf" with DXF, "/d/a" becomes "/d/a.dxf", and a
    // known suffix keeps its letter case in the target.
    const SaveAsSuffixCase cases[] = {
        {"native lower", "/d/a.vxq", "/d/a.vxq", DV2::FormatVXQ},
        {"native mixed case", "/d/a.Vxq", "/d/a.Vxq", DV2::FormatVXQ},
        {"plot", "/d/a.PlT", "/d/a.PlT", DV2::FormatPLT},
        {"dxf upper", "/d/a.DXF", "/d/a.DXF", DV2::FormatDXFRW},
        {"svg gets dxf", "/d/a.svg", "/d/a.svg.dxf", DV2::FormatDXFRW},
        {"no suffix", "/d/a", "/d/a.dxf", DV2::FormatDXFRW},
    };
    for (const SaveAsSuffixCase& c : cases) {
        // Starts as FormatUnknown so each case proves that saveAsTarget wrote the format.
        DV2::FormatType format = DV2::FormatUnknown;
        EXPECT_EQ(DW_MDIWindow::saveAsTarget(c.path, &format), QString(c.target)) << c.name;
        EXPECT_EQ(format, c.format) << c.name;
    }
}

namespace {

// Type and bounds of every entity of the open drawing, in drawing order.
struct FilesShape {
    // The entity type is stored as an int so two runs can be compared with EXPECT_EQ.
    int type;
    DV_Vector min, max;
};

// Walks the document in drawing order and records each entity's type together with its getMin and
// getMax corners.
QList<FilesShape> filesShapes(DV_Document* doc) {
    QList<FilesShape> out;
    for (DV_Entity* e : *doc)
        out.append({int(e->entityType()), e->getMin(), e->getMax()});
    return out;
}

// A script for python3 -c that writes an R2010 DXF to the path in its first argument. It holds a
// HOLE block with a radius 2 circle placed at x 10, 20 and 30 on layer CUT, a closed 40 by 10
// outline, an arc, one text and one multi-line text: seven model-space entities.
const char* const kFilesDxfFixture = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2010')
doc.layers.add('CUT', color=1)
msp = doc.modelspace()
blk = doc.blocks.new(name='HOLE')
blk.add_circle((0, 0), 2)
for x in (10, 20, 30):
    msp.add_blockref('HOLE', (x, 5), dxfattribs={'layer': 'CUT'})
msp.add_lwpolyline([(0, 0), (40, 0), (40, 10), (0, 10)], close=True, dxfattribs={'layer': 'CUT'})
msp.add_arc((20, 20), 5, 0, 180)
msp.add_text('PART 7', dxfattribs={'insert': (2, 12), 'height': 3})
msp.add_mtext('two\\Plines', dxfattribs={'insert': (2, 30), 'char_height': 2})
doc.saveas(sys.argv[1])
)PY";

} // namespace

// As a user does it in the program: a customer's DXF opens, is saved as DXF (a capitalised
// suffix) and as vxq, and both copies open with the same entities.
TEST(FilesShell, CustomerDxfOpensAndSavesAsDxfAndVxq) {
    // The test is skipped rather than failed when python3 cannot import ezdxf.
    if (QProcess::execute("/usr/bin/python3", {"-c", "import ezdxf"}) != 0)
        GTEST_SKIP() << "python3-ezdxf is missing";
    // Registers the file filters so that openFile and the save-as calls can handle DXF.
    DV_Filters::registerAll();
    filesCloseAll();
    const QString folder = filesEnv().data.path();
    const QString source = folder + "/customer.dxf";
    ASSERT_EQ(QProcess::execute("/usr/bin/python3", {"-c", kFilesDxfFixture, source}), 0);

    ASSERT_TRUE(filesCm()->openFile(source, DV2::FormatUnknown, false));
    const QList<FilesShape> opened = filesShapes(filesCm()->getDocument());
    ASSERT_EQ(opened.size(), 7); // three holes, outline, arc, text, multi-line text
    DW_MDIWindow* w = filesCm()->getMDIWindow();
    // Both copies are saved from the same window, one under a capitalised ".DXF" suffix and one as
    // vxq.
    for (const char* name : {"/copy.DXF", "/copy.vxq"}) {
        bool cancelled = true;
        EXPECT_TRUE(w->slotFileSaveAsWithPath(cancelled, folder + name)) << name;
        EXPECT_FALSE(cancelled) << name;
    }
    filesCloseAll();

    // Each copy is reopened and compared entity by entity, by type and by bounds within 1e-6,
    // which depends on both copies keeping the original order.
    for (const char* name : {"/copy.DXF", "/copy.vxq"}) {
        ASSERT_TRUE(filesCm()->openFile(folder + name, DV2::FormatUnknown, false)) << name;
        const QList<FilesShape> back = filesShapes(filesCm()->getDocument());
        ASSERT_EQ(back.size(), opened.size()) << name;
        for (int i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].type, opened[i].type) << name << " " << i;
            EXPECT_NEAR(back[i].min.x, opened[i].min.x, 1e-6) << name << " " << i;
            EXPECT_NEAR(back[i].min.y, opened[i].min.y, 1e-6) << name << " " << i;
            EXPECT_NEAR(back[i].max.x, opened[i].max.x, 1e-6) << name << " " << i;
            EXPECT_NEAR(back[i].max.y, opened[i].max.y, 1e-6) << name << " " << i;
        }
        filesCloseAll();
    }
}
