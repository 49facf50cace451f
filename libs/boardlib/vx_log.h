// The library's two log channels: info and error lines go to spdlog's default logger (never configured here,
// the host decides where it shows), everything else to a plain debug stream on standard error.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

namespace vxlib {

// Time of day as "mm:ss.zzz", for the debug lines that carry it.
std::string timeOfDay();

// Monotonic milliseconds for every interval the library measures; 0 is kept for "never".
int64_t monoMs();

// One debug line: items separated by blanks, written whole when the line ends.
class DebugLine {
public:
    DebugLine() = default;
    DebugLine(DebugLine&&) = default;
    ~DebugLine();
    template <class T> DebugLine& operator<<(const T& v) {
        if (!m_first)
            m_s << ' ';
        m_first = false;
        m_s << v;
        return *this;
    }

private:
    std::ostringstream m_s;
    bool m_first = true;
};

inline DebugLine vxDebug() {
    return DebugLine();
}

// Replaces the debug stream's output (standard error); an empty function restores it.
void setDebugSink(std::function<void(const std::string&)> sink);

// Bytes as two hex digits and a blank each.
std::string hexBytes(const uint8_t* p, size_t n);

} // namespace vxlib
