// Background-run mode: closing the window puts it into the tray, the tray menu shows it again
// or ends the program through the orderly end.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include "app/shell/window/dw_applicationwindow.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_controlcardmanager.h"
#include "platform/ribbon/ribbonstyle.h"

namespace {

QTemporaryDir& programDir() {
    static QTemporaryDir dir;
    return dir;
}

void setUpProgram() {
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    QCoreApplication::setOrganizationName(QStringLiteral("VX-CAD-test"));
    QCoreApplication::setApplicationName(QStringLiteral("shellwin-tray"));
    DV_SettingsStore::instance()->init(QStringLiteral("VX-CAD-test"), QStringLiteral("shellwin-tray"));
    QApplication::setStyle(new Qtitan::RibbonStyle);
    QFile ini(programDir().path() + QStringLiteral("/dazivezurparam.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[log]\nbackgroundrun=1\n");
    ini.close();
    ASSERT_TRUE(DV_System::instance()->init(QStringLiteral("VX-CAD"), QStringLiteral("1.5.8.9"),
                                            QStringLiteral("VX-CAD"), programDir().path()));
}

TEST(WindowTray, CloseHidesToTheTrayAndTheTrayBringsItBack) {
    setUpProgram();
    ASSERT_TRUE(DW_ControlcardManager::isBackgroundRun());
    DW_ApplicationWindow w;
    w.createRibbon();
    w.show();
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    EXPECT_FALSE(close.isAccepted());
    ASSERT_NE(w.trayIcon(), nullptr);
    EXPECT_TRUE(w.trayIcon()->isVisible());
    EXPECT_TRUE(w.isHidden());
    ASSERT_NE(w.trayMenu(), nullptr);
    const QList<QAction*> entries = w.trayMenu()->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(0)->text(), QStringLiteral("显示主界面"));
    EXPECT_TRUE(entries.at(1)->isSeparator());
    EXPECT_EQ(entries.at(2)->text(), QStringLiteral("退出"));

    // While the icon shows, another close leaves the event alone.
    QSystemTrayIcon* icon = w.trayIcon();
    QCloseEvent again;
    again.accept();
    QApplication::sendEvent(&w, &again);
    EXPECT_TRUE(again.isAccepted());
    EXPECT_EQ(w.trayIcon(), icon);

    w.onActivatedSysTrayIcon(QSystemTrayIcon::Context);
    EXPECT_TRUE(w.isHidden());
    w.onActivatedSysTrayIcon(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(w.isHidden());
    EXPECT_FALSE(w.trayIcon()->isVisible());
}

TEST(WindowTray, ExitFromTheTrayRunsTheOrderlyEnd) {
    setUpProgram();
    QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    settings.remove(QStringLiteral("Ribbon"));
    settings.sync();
    DW_ApplicationWindow w;
    w.createRibbon();
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    ASSERT_NE(w.trayMenu(), nullptr);
    // Runs the end steps (documents closed, ribbon state saved) instead of ending the process
    // on the spot; reaching the checks below shows the process was not ended.
    w.trayMenu()->actions().at(2)->trigger();
    settings.sync();
    EXPECT_TRUE(settings.contains(QStringLiteral("Ribbon/theme")));
    EXPECT_FALSE(w.trayIcon()->isVisible());
}

} // namespace
