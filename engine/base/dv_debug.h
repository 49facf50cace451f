#pragma once
// Process-wide diagnostic log: printf-style lines to the day's file in the application
// directory or to standard error, chosen once per run by "log/enable" of the machine ini.

#include <cstdarg>
#include <cstdio>
#include <mutex>

class QString;

class DV_DEBUG {
public:
    enum DebugLevel {
        D_NOTHING = 0,
        D_CRITICAL = 1,
        D_ERROR = 2,
        D_WARNING = 3,
        D_NOTICE = 4,
        D_INFORMATIONAL = 5,
        D_DEBUGGING = 6
    };

    static DV_DEBUG* instance();
    // Never called by the system; kept for tools that want the file closed.
    static void deleteInstance();

    void setLevel(int level);
    int getLevel() const { return m_level; }

    void print(int level, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    void printDebug(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void printUnicode(const QString& text);
    void timestamp();

    static void printLocation(const char* file, const char* function, int line);

private:
    DV_DEBUG();
    void writeLine(bool stamped, const char* format, va_list args);

    int m_level = D_DEBUGGING;
    FILE* m_stream = nullptr;
    bool m_ownsStream = false;
    std::mutex m_mutex;
};
