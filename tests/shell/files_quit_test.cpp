// Quitting the real program with an unsaved drawing: the save question comes up, Cancel
// keeps the program and the drawing, "Close" lets the end steps run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_line.h"
#include "platform/ribbon/qtitanribbon.h"
#include "ui/dialogs/pw_exitdialog.h"

namespace {

// Builds a real application window in a temporary program folder and opens one drawing that holds
// a single line and is marked modified. It then replaces the exit dialog's exec with a hook that
// counts calls, records the title and returns a chosen answer. With Cancel, endSession must return
// false and leave the same drawing current. With Close, it must return true, and once deferred
// deletes are flushed the closed drawing window must be gone.
TEST(FilesQuit, EndOfSessionAsksAboutTheUnsavedDrawing) {
    QTemporaryDir programDir;
    QCoreApplication::setOrganizationName(QStringLiteral("VX-CAD-test"));
    QCoreApplication::setApplicationName(QStringLiteral("shellfiles-quit"));
    DV_SettingsStore::instance()->init(QStringLiteral("VX-CAD-test"), QStringLiteral("shellfiles-quit"));
    QApplication::setStyle(new Qtitan::RibbonStyle);
    // The ini goes into programDir before DV_System::init, because init is given that folder as
    // its last argument; the file turns the log's background run and console off.
    QFile ini(programDir.path() + QStringLiteral("/dazivezurparam.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[log]\nbackgroundrun=0\nconsole=0\n");
    ini.close();
    ASSERT_TRUE(DV_System::instance()->init(QStringLiteral("VX-CAD"), QStringLiteral("1.5.8.9"),
                                            QStringLiteral("VX-CAD"), programDir.path()));

    DW_ApplicationWindow window;
    window.startUp(false, QStringList(), true);
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    DW_MDIWindow* drawing = cm->getMDIWindow();
    ASSERT_NE(drawing, nullptr);
    DV_Document* doc = drawing->getDocument();
    // The added line together with setModified(true) gives the document unsaved changes, which is
    // what makes endSession ask the question.
    doc->addEntity(new DV_Line(doc, DV_Vector(0, 0), DV_Vector(3, 4)));
    doc->setModified(true);

    int asked = 0;
    int answer = PW_ExitDialog::Cancel;
    QString title;
    // The hook captures asked, title and answer by reference, so changing answer later changes the
    // second reply without installing the hook again.
    PW_ExitDialog::execHook() = [&](PW_ExitDialog* d) {
        ++asked;
        title = d->windowTitle();
        return answer;
    };
    EXPECT_FALSE(window.endSession());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(title, "Closing Drawing");
    EXPECT_EQ(cm->getMDIWindow(), drawing);

    answer = PW_ExitDialog::Close;
    EXPECT_TRUE(window.endSession());
    EXPECT_EQ(asked, 2);
    // The hook holds references to locals of this test, so clearing it keeps it from being called
    // after they go out of scope.
    PW_ExitDialog::execHook() = nullptr;
    // drawingWindows reports the closed window as gone only after the pending DeferredDelete
    // events are processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cm->drawingWindows().isEmpty());
}

} // namespace
