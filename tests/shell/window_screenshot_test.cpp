// The window rendered offscreen: the ribbon's tabs and groups are on screen and the grabbed
// image has content in the ribbon and in the document area.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "app/shell/window/nq_centralwidget.h"
#include "platform/ribbon/qtitanribbon.h"

namespace {

// Builds the program's main window offscreen, with a white label in an MDI subwindow as its
// drawing, grabs it into an image and checks that the ribbon tabs, the current page's groups and
// the drawing are visible and not blank. Before the window is built, the canvas manager's action
// map gets a plain action for each listed name that has none yet, so createRibbon finds an action
// for each of those commands. app() sets the organisation and application names once, so settings
// go under test names, and it installs the ribbon style. colourCount judges blankness by counting
// distinct colours on every second pixel.
QApplication* app() {
    static QApplication* instance = nullptr;
    if (!instance) {
        instance = qApp;
        QCoreApplication::setOrganizationName(QStringLiteral("VX-CAD-test"));
        QCoreApplication::setApplicationName(QStringLiteral("shellwin-shot"));
        QApplication::setStyle(new Qtitan::RibbonStyle);
    }
    return instance;
}

// Distinct colours in a region: a blank area has one.
int colourCount(const QImage& image, const QRect& region) {
    // Clips the region to the image and then samples every second pixel each way; for example, a
    // 100 by 50 region gives 50 by 25 samples.
    QSet<QRgb> colours;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST(WindowScreenshot, RibbonTabsAndDrawingAreaAreOnScreen) {
    app();
    // Static, so the added actions stay alive after the test ends, while the singleton canvas
    // manager still holds them in its map.
    static QObject owner;
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    for (const char* n : {"FileNew", "FileOpen", "FileSave", "EditUndo", "EditRedo", "ZoomAuto", "ZoomIn",
                          "SelectAll", "DrawLine", "DrawCircle", "ViewGrid", "ShowAboutDlg"}) {
        const QString name = QString::fromLatin1(n);
        // Only names without an action get a new one, so actions registered earlier are kept.
        if (!cm->getActionMap().value(name))
            cm->setAction(name, new QAction(name, &owner));
    }

    DW_ApplicationWindow window;
    auto* central = new NQ_CentralWidget(&window);
    window.setCentralWidget(central);
    auto* drawing = new QLabel(QStringLiteral("unnamed document 1"));
    drawing->setAlignment(Qt::AlignCenter);
    drawing->setAutoFillBackground(true);
    QPalette pal = drawing->palette();
    pal.setColor(QPalette::Window, Qt::white);
    drawing->setPalette(pal);
    QMdiSubWindow* sub = central->getMdiArea()->addSubWindow(drawing);
    sub->setWindowTitle(QStringLiteral("unnamed document 1"));
    // The drawing is added before the ribbon is created, and five processEvents rounds after show
    // let layout and painting settle before the grab.
    window.createRibbon();
    window.restoreRibbonState();
    window.resize(1280, 800);
    window.show();
    sub->showMaximized();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The grab is in device pixels, so at a ratio of 2 a 1280 by 800 window gives 2560 by 1600.
    EXPECT_EQ(shot.size(), window.size() * window.devicePixelRatioF());

    // The page tabs are the ribbon's, visible and in order.
    Qtitan::RibbonBar* bar = window.ribbonBar();
    // Found by its object name; the six page titles must appear in this order, each with a valid
    // tab rectangle.
    auto* tabs = bar->findChild<QTabBar*>(QStringLiteral("ribbonTabBar"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->isVisible());
    const QStringList expected = {"Home", "Drawings", "View", "Setting", "Project", "Help"};
    ASSERT_EQ(tabs->count(), expected.size());
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->tabText(i), expected[i]);
        EXPECT_TRUE(tabs->tabRect(i).isValid());
    }
    // The current page shows its groups.
    Qtitan::RibbonPage* home = bar->getPage(bar->currentPageIndex());
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->isVisible());
    EXPECT_TRUE(home->getGroup(0)->isVisible());

    // Not blank: the ribbon and the drawing both drew something.
    const QRect ribbonRect(bar->mapTo(&window, QPoint(0, 0)), bar->size());
    // More than 8 colours means the ribbon drew more than a flat fill; the whole shot must have
    // more than 16.
    EXPECT_GT(colourCount(shot, ribbonRect), 8);
    EXPECT_TRUE(drawing->isVisible());
    const QRect drawingRect(drawing->mapTo(&window, QPoint(0, 0)), drawing->size());
    EXPECT_GT(drawingRect.height(), 100);
    EXPECT_GT(colourCount(shot, drawingRect), 1); // the label's text on white
    EXPECT_GT(colourCount(shot, shot.rect()), 16);
}

} // namespace
