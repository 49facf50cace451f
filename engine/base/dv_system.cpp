#include "engine/base/dv_system.h"

#include "engine/base/dv_inifile.h"

#include <QRandomGenerator>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QSettings>
#include <QThread>
#include <QtDebug>
#include <algorithm>
#include <cstdint>
#include <random>

#include "engine/base/app_moduleinfo.h"
#include "engine/base/dv_debug.h"

namespace {
constexpr int kPenCount = 100;
constexpr int kCalibrationCount = 11;
constexpr int kGreyLevels = 256;

// One lock for the store and every cache built from it: marking threads read while the GUI
// thread writes. Recursive because writes read back through the same public operations.
std::recursive_mutex& storeMutex() {
    static std::recursive_mutex m;
    return m;
}

struct SystemState {
    QSettings* store = nullptr;
    bool held = false; // a restored ini waits for the restart: nothing may write over it
    double powerCalibration[kCalibrationCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    QMap<int, double> imageColorPower;
    QMap<int, QString> penLabels;
    QMap<int, QIcon*> penIcons;  // never freed: lives as long as the process
};

SystemState& state() {
    static SystemState* s = new SystemState();
    return *s;
}

QString keyPath(const QString& group, const QString& key) {
    return group + "/" + key;
}

// Two fixed decimals read back in single precision: the table's values are stored this way.
double round2(double v) {
    return static_cast<double>(QString::number(v, 'f', 2).toFloat());
}

// Whether every value written now reads back from the file. QSettings keeps an error
// status once set, so a clean status is trusted and an error is checked against the file.
bool reachedFile(QSettings* settings, const QList<QPair<QString, QString>>& written) {
    settings->sync();
    if (settings->status() == QSettings::NoError) return true;
    if (settings->format() != QSettings::IniFormat && settings->format() != DV_IniFile::format())
        return false;
    QSettings check(settings->fileName(), QSettings::IniFormat);
    check.setIniCodec("UTF-8");
    if (check.status() != QSettings::NoError) return false;
    for (const auto& kv : written)
        if (!check.contains(kv.first) || check.value(kv.first).toString() != kv.second) return false;
    return true;
}

// Pixmaps may only be made on the GUI thread of a running GUI application.
bool onGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<QGuiApplication*>(app) != nullptr && QThread::currentThread() == app->thread();
}

void buildPenIcons() {
    SystemState& st = state();
    if (!st.penIcons.isEmpty() || !onGuiThread()) return;
    for (int i = 0; i < kPenCount; ++i) {
        QPixmap pm(QString(":/res/vxqico/%1.svg").arg(i));
        st.penIcons.insert(i, new QIcon(pm));
    }
}

const QStringList& exclusiveGroups() {
    static const QStringList groups = [] {
        QStringList g{"docmentsmark", "axisstitchmark", "axisentitysmark", "bigarea"};
        for (int id = 4; id <= 15; ++id) g << AppModuleInfo::fromId(id).appName;
        return g;
    }();
    return groups;
}
}  // namespace

DV_System::DV_System() = default;

DV_System* DV_System::instance() {
    // Never freed: lives for the whole process.
    static DV_System* sys = new DV_System();
    return sys;
}

QString DV_System::getAppDir() const {
    if (!appDir.isEmpty()) return appDir;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString(".");
}

bool DV_System::init(const QString& name, const QString& version, const QString& dirName,
                     const QString& dir) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    appName = name;
    appVersion = version;
    appDirName = dirName;
    appDir = QDir::fromNativeSeparators(dir.isEmpty() ? QDir::currentPath() : dir);

    DV_DEBUG::instance()->printDebug("DV_System::init: System %s initialized.",
                                     appName.toLatin1().constData());
    DV_DEBUG::instance()->printDebug("DV_System::init: App dir: %s",
                                     appDir.toLatin1().constData());

    SystemState& st = state();
    // A second init (tools, tests) moves the store to the new folder; nothing of the old
    // folder may outlive it, not even when the new one has no ini.
    delete st.store;
    st.store = nullptr;
    initialised = false;
    std::fill(std::begin(st.powerCalibration), std::end(st.powerCalibration), -1.0);
    st.imageColorPower.clear();

    const QString iniPath = appDir + "/dazivezurparam.ini";
    if (!QFileInfo(iniPath).isFile()) return false;

    // Read and write for the owner, added to what the file allows already: the file keeps the
    // rest of its mode.
    const QFileDevice::Permissions needed =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    const QFileDevice::Permissions now = QFile::permissions(iniPath);
    if ((now & needed) != needed && !QFile::setPermissions(iniPath, now | needed))
        qDebug() << "dazivezurparamfile setPermissions fail";

    // Qt's INI format, but a write touches only the lines of changed keys.
    st.store = new QSettings(iniPath, DV_IniFile::format());
    st.store->setIniCodec("UTF_8");
    initialised = true;

    initAllLanguagesList();
    initLanguageList();

    if (st.penLabels.isEmpty()) {
        for (int i = 0; i <= 64; ++i) {
            QString label;
            if (i < 10) label = QString::number(i);
            else if (i < 36) label = QChar('A' + (i - 10));
            else label = "?";
            st.penLabels.insert(i, label);
        }
    }
    buildPenIcons();
    return true;
}

QString DV_System::getLaserParam(const QString& group, const QString& key, const QVariant& def) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    QSettings* s = state().store;
    if (!s) return def.toString();
    return s->value(keyPath(group, key), def).toString();
}

void DV_System::setLaserParam(const QString& group, const QString& key, const QString& value) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    QSettings* s = state().store;
    if (state().held) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_System::setLaserParam: restored ini awaits the restart, %s/%s not written",
                                    group.toLatin1().constData(), key.toLatin1().constData());
        return;
    }
    if (!s) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_System::setLaserParam: store not open, %s/%s not written",
                                    group.toLatin1().constData(), key.toLatin1().constData());
        return;
    }
    // An unchanged value is not written: the file is rewritten only when something changed.
    const QString path = keyPath(group, key);
    if (!s->contains(path) || s->value(path) != QVariant(value))
        s->setValue(path, QVariant(value));

    // Only one production mode or process module may be enabled at a time.
    if (key != "enable" || value != "1") return;
    const QStringList& groups = exclusiveGroups();
    if (!groups.contains(group)) return;
    for (const QString& other : groups) {
        if (other == group) continue;
        if (getLaserParam(other, "enable", QVariant()).toInt() == 1)
            s->setValue(keyPath(other, "enable"), QVariant(QString("0")));
    }
}

QStringList DV_System::getLaserParamKeys(const QString& group) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    QSettings* s = state().store;
    if (!s) return QStringList();
    s->beginGroup(group);
    const QStringList keys = s->childKeys();
    s->endGroup();
    return keys;
}

QStringList DV_System::getLaserParamGroups(const QString& group) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    QSettings* s = state().store;
    if (!s) return QStringList();
    s->beginGroup(group);
    const QStringList groups = s->childGroups();
    s->endGroup();
    return groups;
}

void DV_System::removeLaserParam(const QString& group, const QString& key) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    QSettings* s = state().store;
    if (!s || state().held) return;
    if (group.isEmpty() && key.isEmpty()) {
        // QSettings would take an empty name as "everything": never wipe the machine set-up.
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_System::removeLaserParam: empty group ignored");
        return;
    }
    if (!key.isEmpty() && !s->contains(keyPath(group, key)))
        return;
    s->remove(key.isEmpty() ? group : keyPath(group, key));
}

void DV_System::holdLaserParams() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    if (QSettings* s = state().store)
        s->sync();
    state().held = true;
}

bool DV_System::laserParamsHeld() const {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    return state().held;
}

QSettings* DV_System::laserSettings() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    return state().store;
}

bool DV_System::sync() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    QSettings* s = state().store;
    if (!s || state().held) return true;
    s->sync();
    return s->status() == QSettings::NoError;
}

int DV_System::penCount() {
    return kPenCount;
}

QString DV_System::penLabel(int n) const {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    return state().penLabels.value(n);
}

QIcon DV_System::penIcon(int n) {
    if (n < 0 || n >= penCount()) return QIcon();
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    // Built late when init ran before the GUI application existed.
    if (initialised) buildPenIcons();
    QIcon* icon = state().penIcons.value(n, nullptr);
    return icon ? *icon : QIcon();
}

double DV_System::getPowerCalibration(int i) {
    if (i < 0 || i >= kCalibrationCount) return 0.0;
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    double& entry = state().powerCalibration[i];
    if (entry >= 0) return entry;
    // A missing or non-numeric value converts to 0.
    entry = getLaserParam("laserconfig", QString("power%1").arg(10 * i), QVariant()).toDouble();
    if (entry < 0) {
        // A negative stored value would otherwise be re-read on every call; keep what was read.
        const double v = entry;
        entry = -1;
        return v;
    }
    return entry;
}

bool DV_System::setPowerCalibration(int i, double value) {
    if (i < 0 || i >= kCalibrationCount) return false;
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    state().powerCalibration[i] = value;
    const QString key = QString("power%1").arg(10 * i);
    const QString text = QString::number(value, 'g', 6);
    setLaserParam("laserconfig", key, text);
    QSettings* s = state().store;
    if (!s) return false;
    return reachedFile(s, {{keyPath("laserconfig", key), text}});
}

void DV_System::refreshImageColorPowerTable() {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    const QString group = "imageColorPower";
    QStringList keys = getLaserParamKeys(group);
    if (keys.size() != 10) {
        DV_DEBUG::instance()->print(
            DV_DEBUG::D_WARNING,
            "DV_System::refreshImageColorPowerTable: group %s has %d points instead of 10; "
            "replaced by the default points",
            group.toLatin1().constData(), static_cast<int>(keys.size()));
        removeLaserParam(group);
        static const int greys[10] = {0, 28, 56, 84, 112, 140, 168, 195, 224, 255};
        static const int powers[10] = {0, 11, 22, 33, 44, 56, 67, 78, 89, 100};
        for (int i = 0; i < 10; ++i)
            setLaserParam(group, QString::number(greys[i]), QString::number(powers[i]));
        keys = getLaserParamKeys(group);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });

    // Built aside and swapped in whole: no level of an older table survives, and a reader
    // never sees a table half rebuilt.
    QMap<int, double> table;
    for (int s = 0; s + 1 < keys.size(); ++s) {
        const double a = getLaserParam(group, keys[s], QVariant()).toDouble();
        const double b = getLaserParam(group, keys[s + 1], QVariant()).toDouble();
        const int ga = keys[s].toInt();
        const int gb = keys[s + 1].toInt();
        if (gb == ga) {
            // Two points on one level (or keys that are not numbers): no slope to draw.
            DV_DEBUG::instance()->print(
                DV_DEBUG::D_WARNING,
                "DV_System::refreshImageColorPowerTable: points %s and %s share level %d",
                keys[s].toLatin1().constData(), keys[s + 1].toLatin1().constData(), ga);
            continue;
        }
        const double slope = round2((b - a) / (static_cast<double>(gb) - ga));
        // Levels outside 0..255 do not exist; a stray huge key must not make this loop long.
        const int from = std::max(s == 0 ? ga : ga + 1, 0);
        const int to = std::min(gb, kGreyLevels - 1);
        for (int g = from; g <= to; ++g) table.insert(g, round2((g - static_cast<double>(ga)) * slope + a));
    }
    state().imageColorPower.swap(table);
}

double DV_System::imageColorPowerTable(int level) {
    std::lock_guard<std::recursive_mutex> lock(storeMutex());
    QMap<int, double>& table = state().imageColorPower;
    if (table.isEmpty()) refreshImageColorPowerTable();
    auto it = table.find(level);
    if (it == table.end()) it = table.insert(level, 0.0);
    return it.value();
}

QString DV_System::randomText(const QString& tmpl, const QString& exclusions) {
    // The system's generator: never seeded from the clock, so two texts made in the same
    // millisecond, or by two programs started together, do not repeat each other.
    QRandomGenerator* gen = QRandomGenerator::system();
    const QStringList pieces = exclusions.split(',');
    QString result;
    result.reserve(tmpl.size());
    QString pool;  // empty until the first marker
    for (const QChar c : tmpl) {
        if (c == '*') pool = "1234567890";
        else if (c == '@') pool = "abcdefghijklmnopqrstuvwxyz";
        else if (c == '#') pool = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        if (pool.isEmpty()) {
            result += c;
            continue;
        }
        QString left = pool;
        for (const QString& piece : pieces)
            if (!piece.isEmpty() && pool.contains(piece)) left.remove(piece);
        if (left.isEmpty()) {
            result += c;
            continue;
        }
        result += left.at(int(gen->bounded(quint32(left.size()))));
    }
    return result;
}

QStringList DV_System::getDirectoryFiles(const QString& directory, const QString& extension) {
    QDir dir(directory);
    const QStringList names = dir.entryList(QStringList() << ("*." + extension),
                                            QDir::Files | QDir::Readable, QDir::Name);
    QStringList result;
    for (const QString& n : names) result << directory + "/" + n;
    return result;
}

QString DV_System::leadingWord(const QString& text) {
    const int blank = text.indexOf(' ');
    return blank >= 2 ? text.left(blank) : text;
}

DV_LaserParams DV_System::loadLaserParams(const QString& group, QSettings* settings) {
    auto read = [&](const QString& key, const QString& def) {
        if (settings) return settings->value(keyPath(group, key), QVariant(def)).toString();
        return getLaserParam(group, key, QVariant(def));
    };
    DV_LaserParams p;
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, read(DV_LaserParams::key(i), DV_LaserParams::defaultValue(i)));
    p.param_name = read("param_name", group);
    // 1234 marks an unset point time in old files.
    if (p.markpoint_time == "1234") p.markpoint_time = "0.01";
    return p;
}

bool DV_System::saveLaserParams(const QString& group, const DV_LaserParams& params,
                                QSettings* settings) {
    QList<QPair<QString, QString>> written;
    std::unique_lock<std::recursive_mutex> lock(storeMutex(), std::defer_lock);
    QSettings* target = settings;
    if (!target) {
        lock.lock();
        target = state().store;
        if (!target) return false;
    }
    auto write = [&](int i) {
        const QString key = DV_LaserParams::key(i);
        if (settings) settings->setValue(keyPath(group, key), QVariant(params.value(i)));
        else setLaserParam(group, key, params.value(i));
        written << qMakePair(keyPath(group, key), params.value(i));
    };
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i) write(i);
    write(0);
    if (!reachedFile(target, written)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_System::saveLaserParams: set %s not written to %s",
                                    group.toLocal8Bit().constData(),
                                    target->fileName().toLocal8Bit().constData());
        return false;
    }
    return true;
}

DV_PenParamsList DV_System::defaultPenParams() {
    const DV_LaserParams def = loadLaserParams("default", nullptr);
    DV_PenParamsList list;
    list.reserve(penCount());
    for (int i = 0; i < penCount(); ++i) list.append(def);
    return list;
}

void DV_System::appendPenParams(DV_PenParamsList& list, const DV_LaserParams& params) {
    list.append(params);
}
