/*
 * Creates the process-wide log on first request and writes each line under one mutex. instance()
 * builds it once with double-checked locking: it reads the ini to choose between the day's file
 * and standard error and to set the level, then publishes the pointer. print and printDebug filter
 * by level and pass the formatted text to writeLine, which stamps, writes and flushes it.
 * deleteInstance takes the same creation lock and closes the file only when the log opened it.
 */
#include "engine/base/dv_debug.h"

#include <QDateTime>
#include <QSettings>
#include <QString>
#include <QFile>
#include <atomic>
#include <cstdarg>

#include "engine/base/dv_system.h"

namespace {
// Every log line asks for the instance: once made, it is handed out without taking a lock.
std::atomic<DV_DEBUG*> g_debug{nullptr};
std::mutex g_createMutex;
}  // namespace

DV_DEBUG* DV_DEBUG::instance() {
    // Fast path: this acquire load pairs with the release store below, so a caller that sees the
    // pointer also sees its stream and level.
    if (DV_DEBUG* log = g_debug.load(std::memory_order_acquire)) return log;
    std::lock_guard<std::mutex> lock(g_createMutex);
    // Checked again under the lock because another thread may have finished creating the log
    // meanwhile; the mutex already orders this load.
    if (DV_DEBUG* log = g_debug.load(std::memory_order_relaxed)) return log;

    const QString appDir = DV_System::instance()->getAppDir();
    const QString date = QDate::currentDate().toString("yyyyMMdd");
    QSettings ini(appDir + "/dazivezurparam.ini", QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    // toBool reads any non-empty string other than "0" or "false" as true, so "1" and "2" both
    // send output to the file.
    const bool toFile = ini.value("log/enable").toBool();
    const QString text = ini.value("log/enable").toString();

    auto* log = new DV_DEBUG();
    if (toFile) {
        const QString path = QString("%1/debug_%2.log").arg(appDir, date);
        // The file system's own encoding: a legacy code page would misname non-ASCII folders.
        const QByteArray bytes = QFile::encodeName(path);
        // Append: a second start on the same day must not wipe the morning's diagnostics.
        log->m_stream = std::fopen(bytes.constData(), "a");
        // Only a file opened here is closed later; standard error never is.
        log->m_ownsStream = log->m_stream != nullptr;
    }
    if (!log->m_stream) log->m_stream = stderr;
    // Any other text leaves the default D_DEBUGGING level; setLevel returns early on an unchanged
    // level, so its probe lines appear only for "0" or "1".
    if (text == "0" || text == "1") log->setLevel(D_INFORMATIONAL);
    else if (text == "2") log->setLevel(D_DEBUGGING);
    g_debug.store(log, std::memory_order_release);
    return log;
}

void DV_DEBUG::deleteInstance() {
    std::lock_guard<std::mutex> lock(g_createMutex);
    DV_DEBUG* log = g_debug.exchange(nullptr);
    if (!log) return;
    if (log->m_ownsStream) std::fclose(log->m_stream);
    delete log;
}

DV_DEBUG::DV_DEBUG() = default;

void DV_DEBUG::setLevel(int level) {
    if (level == m_level) return;
    m_level = level;
    // Each probe line below passes print's filter only at or under the new level, so the log shows
    // which levels are now active; the D_NOTHING line appears at any non-negative level.
    print(D_NOTHING, "DV_DEBUG::setLevel(%d)", level);
    print(D_CRITICAL, "DV_DEBUG: Critical");
    print(D_ERROR, "DV_DEBUG: Errors");
    print(D_WARNING, "DV_DEBUG: Warnings");
    print(D_NOTICE, "DV_DEBUG: Notice");
    print(D_INFORMATIONAL, "DV_DEBUG: Informational");
    print(D_DEBUGGING, "DV_DEBUG: Debugging");
}

void DV_DEBUG::writeLine(bool stamped, const char* format, va_list args) {
    // The lock keeps the stamp, text and line break of one call together when threads log at once;
    // the flush after each line means a crash loses nothing already logged.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (stamped) {
        const QByteArray ts =
            QDateTime::currentDateTime().toString("MM-dd hh:mm:ss.zzz ").toLatin1();
        std::fputs(ts.constData(), m_stream);
    }
    std::vfprintf(m_stream, format, args);
    std::fputc('\n', m_stream);
    std::fflush(m_stream);
}

void DV_DEBUG::print(int level, const char* format, ...) {
    if (m_level < level) return;
    va_list args;
    va_start(args, format);
    writeLine(true, format, args);
    va_end(args);
}

void DV_DEBUG::printDebug(const char* format, ...) {
    // Exact match: only the debugging level shows these lines, and they carry no timestamp.
    if (m_level != D_DEBUGGING) return;
    va_list args;
    va_start(args, format);
    writeLine(false, format, args);
    va_end(args);
}

void DV_DEBUG::printUnicode(const QString& text) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Each UTF-16 unit as hex plus, below 256, the byte itself; larger units pass 0 in the
        // character's place. Output goes through printDebug, so it appears only at the debugging
        // level.
        printDebug("[%X] %c", u, u < 256 ? static_cast<char>(u) : 0);
    }
}

void DV_DEBUG::timestamp() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const QByteArray ts = QDateTime::currentDateTime().toString("yyyyMMdd_hh:mm:ss:zzz ").toLatin1();
    std::fputs(ts.constData(), m_stream);
    std::fputc('\n', m_stream);
    std::fflush(m_stream);
}

// Goes to standard output, not the log stream, and ignores the level.
void DV_DEBUG::printLocation(const char* file, const char* function, int line) {
    std::fprintf(stdout, "%s : %s : line %d\n", file, function, line);
    std::fflush(stdout);
}
