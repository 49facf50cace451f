// VX-CAD start: the engine base's part of start-up. The application shell grows here.
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <cstdio>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"

#ifndef VX_VERSION
#define VX_VERSION "1.5.8.9"
#endif

namespace {
bool displayAvailable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform == "offscreen" || platform == "minimal") return false;
    if (!platform.isEmpty()) return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
}  // namespace

int main(int argc, char** argv) {
    // Without a display the program still starts (and reports on stderr) instead of aborting.
    const bool gui = displayAvailable();
    if (!gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    const QString name = "VX-CAD";
    const QString version = VX_VERSION;
    QCoreApplication::setOrganizationName(name);
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(version);
    DV_SettingsStore::instance()->init(name, name);

    DV_System* sys = DV_System::instance();
    if (!sys->init(name, version, name, QCoreApplication::applicationDirPath())) {
        const QString msg = "The configuration file does not exist!";
        if (gui) QMessageBox::critical(nullptr, name, msg);
        else std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        return 0;
    }

    // The machine's language wins over the user's choice.
    QString language = sys->getLaserParam("log", "language");
    if (language.isEmpty()) {
        DV_SettingsStore* settings = DV_SettingsStore::instance();
        settings->beginGroup("/Appearance");
        language = settings->readEntry("/Language", "zh_cn");
        settings->endGroup();
    }
    sys->loadTranslation(language);

    const QSettings* store = sys->laserSettings();
    std::printf("%s %s: loaded %s (%d groups, %d pens, language %s, installed: %s)\n",
                name.toLocal8Bit().constData(), version.toLocal8Bit().constData(),
                store->fileName().toLocal8Bit().constData(),
                static_cast<int>(store->childGroups().size()), DV_System::penCount(),
                language.toLocal8Bit().constData(),
                sys->installedLanguages.join(",").toLocal8Bit().constData());
    std::fflush(stdout);

    int rc = 0;
    if (app.arguments().contains("--stay")) rc = app.exec();
    sys->sync();
    return rc;
}
