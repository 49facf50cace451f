// The whole start-up step offscreen without a board: the window stays hidden when asked, the
// ribbon and the document area are built, a first drawing is open and the card's messages
// wait for the status bar.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "platform/ribbon/qtitanribbon.h"

namespace {

// Runs the window's full start-up offscreen with no board attached and checks what it built.
// Settings are first set up under test names, and an ini file setting backgroundrun and console to
// 0 is written into a temporary program folder, which is then handed to DV_System::init. The test
// expects startUp, called with false, an empty list and true, to return false and leave the window
// hidden. It also expects six ribbon pages, a ribbon status bar, an MDI area holding a first
// drawing, and start-up marked finished. The window is then shown and grabbed to check for drawn
// content, and keys are sent to see which ones it accepts.
TEST(WindowStartUp, HiddenStartWithoutBoardBuildsEverything) {
    // Lives for the whole test and removes the folder and its ini file when it goes out of scope.
    QTemporaryDir programDir;
    QCoreApplication::setOrganizationName(QStringLiteral("VX-CAD-test"));
    QCoreApplication::setApplicationName(QStringLiteral("shellwin-startup"));
    DV_SettingsStore::instance()->init(QStringLiteral("VX-CAD-test"), QStringLiteral("shellwin-startup"));
    QApplication::setStyle(new Qtitan::RibbonStyle);
    QFile ini(programDir.path() + QStringLiteral("/dazivezurparam.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[log]\nbackgroundrun=0\nconsole=0\n");
    ini.close();
    ASSERT_TRUE(DV_System::instance()->init(QStringLiteral("VX-CAD"), QStringLiteral("1.5.8.9"),
                                            QStringLiteral("VX-CAD"), programDir.path()));

    DW_ApplicationWindow window;
    const bool board = window.startUp(false, QStringList(), true);
    EXPECT_FALSE(board);
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(DW_CanvasManager::instance()->isStartupFinished());
    ASSERT_NE(window.homePage(), nullptr);
    EXPECT_EQ(window.ribbonBar()->getPageCount(), 6);
    EXPECT_NE(qobject_cast<Qtitan::RibbonStatusBar*>(window.statusBar()), nullptr);
    ASSERT_NE(DW_CanvasManager::instance()->getMdiArea(), nullptr);
    EXPECT_FALSE(DW_CanvasManager::instance()->getMdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(window.titleBackground(), QStringLiteral(":/res/calligraphy.png"));
    // The card's messages, when any, go out one every 1.5 s.
    if (!window.statusQueue().isEmpty()) {
        EXPECT_TRUE(window.statusTimer()->isActive());
        EXPECT_EQ(window.statusTimer()->interval(), 1500);
    }

    // Shown, the window draws its ribbon and the first drawing.
    window.resize(1280, 800);
    window.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    // The subwindow list was checked to be non-empty above, so first() is the drawing that
    // start-up opened.
    QMdiSubWindow* drawing = DW_CanvasManager::instance()->getMdiArea()->subWindowList().first();
    ASSERT_TRUE(drawing->isVisible());
    const QRect drawingRect(drawing->mapTo(&window, QPoint(0, 0)), drawing->size());
    EXPECT_GT(drawingRect.width(), 100);
    EXPECT_GT(drawingRect.height(), 100);
    const QRect ribbonRect(window.ribbonBar()->mapTo(&window, QPoint(0, 0)), window.ribbonBar()->size());
    // Counts distinct colours on every second pixel of a region clipped to the shot.
    auto colours = [&shot](const QRect& r) {
        QSet<QRgb> set;
        const QRect area = r.intersected(shot.rect());
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2)
                set.insert(shot.pixel(x, y));
        return set.size();
    };
    EXPECT_GT(colours(ribbonRect), 8);
    // More than 2 colours means the drawing painted more than a single fill.
    EXPECT_GT(colours(drawingRect), 2);
    EXPECT_TRUE(drawing->windowTitle().contains(QStringLiteral("unnamed document 1")))
        << drawing->windowTitle().toStdString();

    // Window-level keys: the zoom and command keys are taken, others passed on.
    struct Key {
        int key;
        bool accepted;
    };
    // Plus, Minus, Escape and Return must be accepted by the window, and F7 must be left
    // unaccepted; sendEvent delivers each press straight to the window, so no focus is needed.
    for (const Key& k : {Key{Qt::Key_Plus, true}, Key{Qt::Key_Minus, true}, Key{Qt::Key_Escape, true},
                         Key{Qt::Key_Return, true}, Key{Qt::Key_F7, false}}) {
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        EXPECT_EQ(press.isAccepted(), k.accepted) << k.key;
    }
}

} // namespace
