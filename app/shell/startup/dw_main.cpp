// Start and end of a run: main routine, set-up, command line, file type, end steps.
#include "app/shell/startup/dw_main.h"

#include "app/shell/canvas/dw_textsourcehooks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QMessageBox>
#include <QSaveFile>
#include <QSettings>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <memory>

#include <cerrno>
#include <sched.h>
#include <unistd.h>

#include "app/shell/startup/dw_crashlog.h"
#include "app/shell/startup/dw_messages.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/text/dv_hatchpattern.h"
#include "engine/entities/dv_fileio.h"
#include "fileio/filters/dv_filters.h"
#include "marking/control/dw_controlcardmanager.h"
#include "resources/vx_icons.h"
#include "ui/settings/pw_userlevels.h"

#if __has_include("platform/ribbon/ribbonstyle.h")
#include "platform/ribbon/ribbonstyle.h"
#define DW_HAVE_RIBBONSTYLE 1
#endif

#if __has_include("app/shell/window/dw_applicationwindow.h")
#include "app/shell/window/dw_applicationwindow.h"
#define DW_HAVE_APPWINDOW 1
#endif

#ifndef VX_VERSION
#define VX_VERSION "1.5.8.9"
#endif

namespace {
const char* const appName = "VX-CAD";
const char* const progId = "VX-CAD.Drawing.1";

// The single-instance lock: held from the set-up until the end steps release it.
std::unique_ptr<QLockFile>& instanceLock() {
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QString lockFilePath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + "/" + appName + ".lock";
}

bool writeTextFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    f.write(text.toUtf8());
    return f.commit();
}

// The drawing type for the current user: a desktop entry that opens .vxq files with this
// program, and the MIME type that names the extension.
void registerFileType() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return;
    const QString exe = QCoreApplication::applicationFilePath();
    QString quoted = exe;
    quoted.replace("\\", "\\\\").replace("\"", "\\\"");
    const QString desktop = QString(
        "[Desktop Entry]\nType=Application\nName=%1\nComment=%1 file\nExec=\"%2\" %f\n"
        "Icon=%3\nMimeType=application/x-vxq;\nTerminal=false\nCategories=Graphics;\n")
        .arg(appName, quoted, QCoreApplication::applicationDirPath() + "/app.ico");
    writeTextFile(data + "/applications/" + appName + ".desktop", desktop);
    const QString mime = QString(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-vxq\">\n    <comment>%1 file</comment>\n"
        "    <glob pattern=\"*.vxq\"/>\n  </mime-type>\n</mime-info>\n").arg(appName);
    writeTextFile(data + "/mime/packages/" + progId + ".xml", mime);
}

QString readableLanguage() {
    DV_System* sys = DV_System::instance();
    QString language = sys->getLaserParam("log", "language");
    if (language.isEmpty()) {
        QSettings settings;
        language = settings.value("Appearance/Language", "zh_cn").toString();
        sys->setLaserParam("log", "language", language);
    }
    return language;
}
}  // namespace

bool appSetup(const QString& appDirIn) {
    // Native separators only: the folder keeps its "/" on this system.
    const QString appDir = QDir::toNativeSeparators(appDirIn);
    QCoreApplication::setOrganizationName(appName);
    QCoreApplication::setApplicationName(appName);
    QCoreApplication::setApplicationVersion(VX_VERSION);
    QGuiApplication::setDesktopFileName(QString(appName) + ".desktop");
    DV_SettingsStore::instance()->init(appName, appName);
    // Before anything loads an image: the system's pen icons are made in its init.
    vxInitIcons();

    DV_System* sys = DV_System::instance();
    if (!sys->init(appName, VX_VERSION, appName, appDir)) {
        dwMessage(QMessageBox::Critical, QObject::tr("error"),
                  QObject::tr("The configuration file does not exist!"));
        return false;
    }
    DV_DEBUG::instance()->printDebug("main: loading translation..");
    const QString language = readableLanguage();
    sys->loadTranslation(language);
    DV_DEBUG::instance()->printDebug("main: loading translation: OK");
    if (language == "ru") QApplication::setFont(QFont("Arial", 9));
#ifdef DW_HAVE_RIBBONSTYLE
    QApplication::setStyle(new Qtitan::RibbonStyle());
#endif
    // Engine start-up: hatch patterns, the pens of new drawings, the native file format,
    // and the user level the stored logon gives.
    DV_PatternList::instance()->initPatterns();
    DV_Document::refreshDefaultPenParams();
    DV_Filters::registerAll();
    DV_FileIO::instance()->setConfirmHook([](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                        QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::NoButton);
        return box.exec() == QMessageBox::Ok;
    });
    DW_TextSourceHooks::install();
    PW_UserLevels::applyStoredLogon();
    // Keeping the system awake has no counterpart here: nothing to do.

    auto& lock = instanceLock();
    lock = std::make_unique<QLockFile>(lockFilePath());
    lock->setStaleLockTime(0);  // a lock is stale only when its process is gone
    if (!lock->tryLock(0)) {
        lock.reset();
        dwMessage(QMessageBox::Warning, QObject::tr("Notice"),
                  QObject::tr("You already have an application instance running!"));
        return false;
    }
    registerFileType();
    return true;
}

QStringList parseCommandLine(int argc, char** argv) {
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith('-')) {
            if (arg == "-platform" && i + 1 < argc) { ++i; continue; }  // Qt's own option
            QByteArray digits = arg;
            digits.replace("-", "");
            bool ok = false;
            const quint64 mask = digits.toULongLong(&ok);
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int cpu = 0; cpu < 64 && cpu < CPU_SETSIZE; ++cpu)
                if (ok && (mask >> cpu) & 1u) CPU_SET(cpu, &set);
            if (!ok || mask == 0 || sched_setaffinity(0, sizeof(set), &set) != 0) {
                const QString text = QString("bind CPU coreNo:%1 fail").arg(ok ? mask : 0);
                dwMessage(QMessageBox::Warning, QString::fromUtf8("提示"), text);
            }
            continue;
        }
        const QString name = QFile::decodeName(arg);
        files << QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
    }
    return files;
}

bool appShutdown() {
    DW_ControlcardManager* card = DW_ControlcardManager::Instance();
    card->releaseServos();
    card->stopIOStatThread();
    card->cancelMarkThread();
    card->closeCard();
    DV_System::instance()->syncLaserParams();
    if (auto& lock = instanceLock()) {
        lock->unlock();
        lock.reset();
    }
    return true;
}

void setAutoScreenScale() {
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
}

void raiseProcessPriority() {
    // A negative nice value needs privileges; refused like the system refuses it.
    errno = 0;
    if (nice(-5) == -1 && errno != 0)
        dwMessage(QMessageBox::Warning, QString::fromUtf8("提示"), "SetPriorityClass fail");
}

int vxcadMain(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::C));
    // Without a display the program still starts, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The run-time Qt must not be older than the one the program needs.
    auto number = [](const QString& v) {
        const QStringList p = v.split('.');
        return p.value(0).toInt() * 65536 + p.value(1).toInt() * 256 + p.value(2).toInt();
    };
    const char* const neededQt = "5.2.1";
    if (number(qVersion()) < number(neededQt)) {
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        const QString text = QObject::tr("Executable '%1' requires Qt %2, found Qt %3.")
                                 .arg(appName, neededQt, qVersion());
        if (dwCanShowDialogs())
            QMessageBox::critical(nullptr, QObject::tr("Incompatible Qt Library Error"), text, QMessageBox::Abort);
        qFatal("%s", qPrintable(text));
    }
    // The project coding page's browser shares the window system's GL contexts; it must be
    // said before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // A crash leaves its log; the folder and paths are prepared now, not in the handler.
    DW_CrashLog::install();
    // The process's own arguments after Qt took its options out.
    const QStringList qtArgs = app.arguments();
    std::vector<QByteArray> encoded;
    for (const QString& a : qtArgs) encoded.push_back(QFile::encodeName(a));
    std::vector<char*> args;
    for (QByteArray& a : encoded) args.push_back(a.data());

    const QString exeDir = QFileInfo(QFile::decodeName(argv[0])).absolutePath();
    if (!appSetup(QCoreApplication::applicationDirPath().isEmpty() ? exeDir
                                                                    : QCoreApplication::applicationDirPath()))
        return 0;
    const QStringList files = parseCommandLine(static_cast<int>(args.size()), args.data());

#ifdef DW_HAVE_APPWINDOW
    QSplashScreen* splash = nullptr;
    if (DV_System::instance()->getLaserParam("log", "backgroundrun", "0").toInt() == 0) {
        splash = new QSplashScreen(QPixmap());
        splash->setPixmap(QPixmap(QCoreApplication::applicationDirPath() + "/start.png"));
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->show();
        splash->showMessage(QObject::tr("Loading.."), Qt::AlignRight | Qt::AlignBottom, Qt::black);
        app.processEvents();
    }
    int rc = 0;
    {
        DW_ApplicationWindow window;
        if (splash) {
            splash->raise();
            app.processEvents();
        }
        // Without a display nobody can close the no-card box: it goes to stderr instead.
        const bool quiet = !dwCanShowDialogs();
        const bool card = window.startUp(true, files, quiet);
        if (quiet && !card)
            dwMessage(QMessageBox::Information, QString(), DW_ControlcardManager::noCardMessage());
        if (splash) splash->finish(&window);
        // Measuring or smoke-testing the start: leave as soon as the event loop runs.
        if (qEnvironmentVariableIsSet("VXCAD_EXIT_AFTER_START"))
            QTimer::singleShot(0, &app, [&app] {
                appShutdown();
                app.quit();
            });
        rc = app.exec();
    }
    return rc;
#else
    std::printf("%s %s: started with %d file(s)\n", appName, VX_VERSION, static_cast<int>(files.size()));
    appShutdown();
    return 0;
#endif
}
