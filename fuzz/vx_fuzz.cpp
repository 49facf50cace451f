/*
 * A registry of fuzz targets plus the setup they share. In the build without the engine,
 * VX_FUZZ_TARGET calls registerTarget from a static initializer, and the replay program looks
 * targets up by name with findTarget. prepare sets up the process once, and inputFile and
 * outputFile name files in one scratch folder that lasts as long as the process.
 */
#include "fuzz/vx_fuzz.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/base/dv_debug.h"

namespace vx_fuzz {

namespace {

// A function-local static, so the map exists before another file's static initializer registers
// into it.
std::map<std::string, Target>& targets() {
    static std::map<std::string, Target> all;
    return all;
}

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

} // namespace

bool registerTarget(const char* name, Target target) {
    // A second target with the same name replaces the first.
    targets()[name] = target;
    return true;
}

Target findTarget(const char* name) {
    const auto it = targets().find(name);
    return it == targets().end() ? nullptr : it->second;
}

void prepare() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // Settings and fonts of the user go to a folder of this process only.
    static QTemporaryDir home;
    // These are set before the QCoreApplication below is made, so settings and fonts resolve under
    // the temporary home.
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!QCoreApplication::instance()) {
        // Kept static because QCoreApplication keeps referring to argc and argv for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "vx_fuzz";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_NOTHING);
}

QString outputFile(const QString& suffix) {
    return scratch().filePath(QStringLiteral("output") + suffix);
}

QString inputFile(const std::uint8_t* data, std::size_t size, const QString& suffix) {
    const QString path = scratch().filePath(QStringLiteral("input") + suffix);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

} // namespace vx_fuzz
