// Every command shows an icon: each action's image loads from the program's resources, the
// ribbon buttons the window makes itself too, and the pen icons carry the pen's screen colour.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include "support/shell_canvasenv.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "app/shell/window/nq_centralwidget.h"
#include "engine/base/dv_pen.h"
#include "engine/base/dv_system.h"
#include "platform/ribbon/qtitanribbon.h"

namespace {

// Never cleared, so a warning caught in one test is also reported by every later test in the file
// that checks it.
QStringList& loadWarnings() {
    static QStringList warnings;
    return warnings;
}

// Qt says "Cannot open file" (SVG) or "Cannot read" (image reader) for a missing image.
void collectLoadWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg && (text.contains("Cannot open") || text.contains("Cannot read") ||
                                 text.contains("Could not")))
        loadWarnings() << text;
}

// An icon that really draws: a pixmap with at least one visible pixel.
bool drawsSomething(const QIcon& icon) {
    // A null icon has no pixmap to sample.
    if (icon.isNull())
        return false;
    // Rendered at 22x22 and converted to ARGB32 so that qAlpha reads a real alpha value whatever
    // the source format was.
    const QImage image = icon.pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    // Returns at the first pixel with non-zero alpha; an image that is fully transparent counts as
    // blank.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

ShellCanvasEnv& iconEnv() {
    // Load warnings are captured only while the environment is being built.
    const QtMessageHandler previous = qInstallMessageHandler(collectLoadWarnings);
    ShellCanvasEnv& e = shellCanvasEnv("operator_icons_test");
    qInstallMessageHandler(previous);
    return e;
}

TEST(OperatorIcons, EveryActionsIconLoads) {
    iconEnv();
    const QMap<QString, QAction*>& actions = DW_CanvasManager::instance()->getActionMap();
    // A guard that the action map was really populated; an empty map would otherwise pass.
    ASSERT_GT(actions.size(), 200);
    QStringList blank;
    // Actions that are named but null are skipped here; the commands test covers those.
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        if (it.value() && !drawsSomething(it.value()->icon()))
            blank << it.key();
    EXPECT_TRUE(blank.isEmpty()) << blank.join(' ').toStdString();
    EXPECT_TRUE(loadWarnings().isEmpty()) << loadWarnings().join('\n').toStdString();
}

TEST(OperatorIcons, RibbonButtonsAllHaveIcons) {
    iconEnv();
    // The handler stays in place through the ribbon's construction and the first event pass, so
    // missing ribbon images are recorded.
    const QtMessageHandler previous = qInstallMessageHandler(collectLoadWarnings);
    // The ribbon style is set before the window is built.
    QApplication::setStyle(new Qtitan::RibbonStyle);
    DW_ApplicationWindow window;
    window.setCentralWidget(new NQ_CentralWidget(&window));
    window.createRibbon();
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    qInstallMessageHandler(previous);

    Qtitan::RibbonBar* bar = window.ribbonBar();
    ASSERT_NE(bar, nullptr);
    int buttons = 0;
    QStringList blank;
    for (int p = 0; p < bar->getPageCount(); ++p) {
        Qtitan::RibbonPage* page = bar->getPage(p);
        for (int g = 0; g < page->groupCount(); ++g) {
            Qtitan::RibbonGroup* group = page->getGroup(g);
            for (int c = 0; c < group->controlCount(); ++c) {
                // The button and the entries of its pop-up menu.
                QList<QAction*> shown{group->controlByIndex(c)->defaultAction()};
                if (QMenu* menu = group->controlByIndex(c)->button()->menu())
                    shown += menu->actions();
                for (QAction* a : shown) {
                    // Separators and entries that only open a submenu have no icon of their own to
                    // check.
                    if (!a || a->isSeparator() || a->menu())
                        continue;
                    ++buttons;
                    if (!drawsSomething(a->icon()))
                        blank << page->title() + "/" + group->title() + "/" +
                                     (a->text().isEmpty() ? a->objectName() : a->text());
                }
            }
        }
    }
    // A guard that the ribbon was actually filled.
    EXPECT_GT(buttons, 40);
    EXPECT_TRUE(blank.isEmpty()) << blank.join('\n').toStdString();
    EXPECT_TRUE(loadWarnings().isEmpty()) << loadWarnings().join('\n').toStdString();
}

TEST(OperatorIcons, PenIconsShowThePensColour) {
    iconEnv();
    for (int pen : {0, 1, 2, 13, 19, 20, 57, 99}) {
        SCOPED_TRACE(pen);
        const QIcon icon = DV_System::instance()->penIcon(pen);
        ASSERT_TRUE(drawsSomething(icon));
        // Left of the number, inside the square.
        const QImage image = icon.pixmap(QSize(32, 32)).toImage();
        // The sample point scales with the pixmap: at 32x32 it is x = 5, y = 16, even if a
        // high-DPI pixmap comes back larger.
        const QColor seen = image.pixelColor(image.width() * 5 / 32, image.height() / 2);
        const QColor want = DV_Pen::displayColor(pen);
        // The sum of the channel differences must be at most 6; for example, being off by 2 in
        // each of red, green and blue just passes.
        EXPECT_LE(std::abs(seen.red() - want.red()) + std::abs(seen.green() - want.green()) +
                      std::abs(seen.blue() - want.blue()),
                  6)
            << seen.name().toStdString() << " vs " << want.name().toStdString();
    }
}

} // namespace
