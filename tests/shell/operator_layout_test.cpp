// The window at a small screen's size: the drawing keeps most of the room, the panels shrink
// with it, and the pen panel still shows its values.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "platform/ribbon/qtitanribbon.h"
#include "ui/widgets/pw_dazivezurwidget.h"
#include "ui/widgets/pw_jiagongwidget.h"

namespace {

TEST(OperatorLayout, SmallScreenLeavesTheDrawingMostOfTheRoom) {
    QTemporaryDir programDir;
    QCoreApplication::setOrganizationName(QStringLiteral("VX-CAD-test"));
    QCoreApplication::setApplicationName(QStringLiteral("operator-layout"));
    DV_SettingsStore::instance()->init(QStringLiteral("VX-CAD-test"), QStringLiteral("operator-layout"));
    QApplication::setStyle(new Qtitan::RibbonStyle);
    QFile ini(programDir.path() + QStringLiteral("/dazivezurparam.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[log]\nbackgroundrun=0\nconsole=0\n");
    ini.close();
    ASSERT_TRUE(DV_System::instance()->init(QStringLiteral("VX-CAD"), QStringLiteral("1.5.8.9"),
                                            QStringLiteral("VX-CAD"), programDir.path()));
    DV_System::instance()->userLevel = 2;

    DW_ApplicationWindow window;
    window.startUp(false, QStringList(), true);
    for (const QSize size : {QSize(1280, 720), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        window.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // A window wider than the screen is cut off at the right, pen values and all.
        EXPECT_EQ(window.size(), size) << "the window's minimum exceeds the screen";

        QMdiArea* area = DW_CanvasManager::instance()->getMdiArea();
        ASSERT_NE(area, nullptr);
        EXPECT_GE(area->width(), size.width() / 2);
        EXPECT_GE(area->height(), size.height() * 45 / 100);

        // The pen panel's value column is on screen, wide enough for a number.
        auto* pens = window.findChild<PW_DazivEzurWidget*>(QStringLiteral("DazivEzur"));
        ASSERT_NE(pens, nullptr);
        QTableWidget* table = pens->paramTable();
        const int valueLeft = table->columnViewportPosition(1);
        EXPECT_GE(table->viewport()->width() - valueLeft, 50)
            << "label column " << table->columnWidth(0) << ", view " << table->viewport()->width();

        // The marking strip's Mark button is on screen.
        auto* strip = window.findChild<PW_JiagongWidget*>();
        ASSERT_NE(strip, nullptr);
        QWidget* mark = strip->findChild<QWidget*>(QStringLiteral("marking_toolButton"));
        ASSERT_NE(mark, nullptr);
        const QRect markRect(mark->mapTo(&window, QPoint(0, 0)), mark->size());
        EXPECT_TRUE(window.rect().contains(markRect)) << markRect.x() << "," << markRect.y();
    }
}

} // namespace
