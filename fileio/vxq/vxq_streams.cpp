/*
 * Low-level value readers for both forms of a vxq file. The binary reader takes little-endian
 * fixed widths: a 2-byte group code, then a value whose width the caller picks from the code's
 * type. It remembers the last code so it can realign after a group 90 value written in 2 bytes.
 * The text reader wraps dxfReaderAscii, counts lines and the current code, and records up to 1000
 * values that do not parse as numbers, without stopping the read.
 */
#include "fileio/vxq/vxq_streams.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>

#include "fileio/vxq/vxq_grouptypes.h"

// ---------------------------------------------------------------------------------------------
// Binary form

bool vxqReaderBinary::readBytes(void* dst, std::size_t n) {
    filestr.read(static_cast<char*>(dst), static_cast<std::streamsize>(n));
    // A short read at the end of the file sets eof, so the read fails on good() as well as on the
    // count.
    return filestr.good() && static_cast<std::size_t>(filestr.gcount()) == n;
}

bool vxqReaderBinary::readGroupCode(int& code) {
    unsigned char b[2];
    if (!readBytes(b, 2))
        return false;
    // Little-endian: bytes 0x0A 0x00 give code 10, and codes run from 0 to 65535.
    code = b[0] | (b[1] << 8);
    // Old files wrote the value of group 90 in 2 bytes, so that the code after it starts 2 bytes
    // earlier than a 4-byte read assumes. Only a code without a type can be such a misread: a
    // typed code after 90 is what a sound file holds and is taken as it stands.
    if (m_lastCode == 90 && code > 2000 && vxqGroupType(code) == VxqGroupType::None) {
        const std::streampos here = filestr.tellg();
        // Seeks back to the last two bytes that were taken as group 90's value. With value bytes
        // v0 v1 written as 2 bytes, the 4-byte read took v0 v1 c0 c1 and then x0 x1 as the code;
        // seeking back 4 lands on c0, rereading gives the real code, and the stream then stands at
        // x0, where the real value begins.
        filestr.seekg(-4, std::ios::cur);
        unsigned char e[2];
        if (filestr.good() && readBytes(e, 2)) {
            const int earlier = e[0] | (e[1] << 8);
            if (vxqGroupType(earlier) != VxqGroupType::None) {
                code = earlier;
                m_lastCode = code;
                return true;
            }
        }
        // Undoes the probe: clears any failure left by the seek and returns to just after the code
        // first read, which is then kept.
        filestr.clear();
        filestr.seekg(here);
    }
    m_lastCode = code;
    return true;
}

bool vxqReaderBinary::readStringTo(std::string& text) {
    // Reads up to the zero byte and drops it; a file that ends before one sets eof, and the read
    // reports failure.
    std::getline(filestr, text, '\0');
    return filestr.good();
}

bool vxqReaderBinary::readStringValue() {
    return readStringTo(strData);
}

bool vxqReaderBinary::readInt16Value() {
    // The same 4-byte read, matching the Int32 table type that also covers DXF's 2-byte codes.
    return readInt32Value();
}

bool vxqReaderBinary::readInt32Value() {
    unsigned char b[4];
    if (!readBytes(b, 4))
        return false;
    const std::uint32_t u = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                            (static_cast<std::uint32_t>(b[2]) << 16) |
                            (static_cast<std::uint32_t>(b[3]) << 24);
    // Two's complement, so bytes FF FF FF FF give -1.
    intData = static_cast<std::int32_t>(u);
    return true;
}

bool vxqReaderBinary::readInt64Value() {
    unsigned char b[8];
    if (!readBytes(b, 8))
        return false;
    std::uint64_t v = 0;
    // b[7] ends up most significant, so the eight bytes are read as little-endian.
    for (int k = 7; k >= 0; --k)
        v = (v << 8) | b[k];
    int64Data = v;
    return true;
}

bool vxqReaderBinary::readDoubleValue() {
    unsigned char b[8];
    if (!readBytes(b, 8))
        return false;
    std::uint64_t v = 0;
    for (int k = 7; k >= 0; --k)
        v = (v << 8) | b[k];
    // memcpy moves the bit pattern into the double without aliasing it through an integer pointer.
    std::memcpy(&doubleData, &v, sizeof doubleData);
    return true;
}

bool vxqReaderBinary::readBoolValue() {
    // Signed, so a stored 0xFF reads as -1.
    signed char b = 0;
    if (!readBytes(&b, 1))
        return false;
    intData = b;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Text form

namespace {

std::string trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    // Only space, tab and CR are stripped; an all-blank line becomes empty.
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    return s.substr(a, b - a);
}

bool isReal(const std::string& line) {
    std::string t = trimmed(line);
    // from_chars rejects a leading '+', so one is dropped first; "1e3" passes, while "1.5x" fails
    // because parsing stops before 'x'.
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    if (t.empty())
        return false;
    double v = 0.0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

bool isInteger(const std::string& line) {
    std::string t = trimmed(line);
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    if (t.empty())
        return false;
    long long v = 0;
    // "12.0" fails at the '.', and a value beyond long long gives result_out_of_range and fails as
    // well.
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

} // namespace

bool vxqReaderAscii::readGroupCode(int& code) {
    const bool ok = dxfReaderAscii::readGroupCode(code);
    // Each group spans two lines, code and value, so the count moves by two per group; m_code
    // names the group in any later report.
    m_line += 2;
    m_code = code;
    return ok;
}

void vxqReaderAscii::noteBad() {
    // A file full of broken numbers must not grow the list without bound.
    if (m_bad.size() < 1000)
        m_bad.push_back({m_code, m_line, strData});
}

bool vxqReaderAscii::readDoubleValue() {
    // The base reader's result is returned unchanged, so reading goes on. A bad text is only
    // noted, and it is replaced by NaN only when m_markBad is set; otherwise doubleData keeps what
    // the base reader produced.
    const bool ok = dxfReaderAscii::readDoubleValue();
    if (ok && !isReal(strData)) {
        noteBad();
        if (m_markBad)
            doubleData = std::numeric_limits<double>::quiet_NaN();
    }
    return ok;
}

bool vxqReaderAscii::readInt32Value() {
    const bool ok = dxfReaderAscii::readInt32Value();
    // An integer text that fails the check is noted, but its value is left as the base reader
    // produced it.
    if (ok && !isInteger(strData))
        noteBad();
    return ok;
}
