/*
 * Serialises DXF group records, one group code plus one value per call, to a shared output stream
 * in either text or binary form. The abstract base holds the stream and text encoding and adds
 * UTF-8 helpers and back-patching of string values. The text writer formats every value as a
 * padded line. The binary writer decides the stored width and kind from dxfReader::kindOf(code)
 * rather than from the method called, so mismatched calls reroute among writeInteger,
 * writeDoubleGroup and writeStringGroup.
 */
#include "exchange/dxfwriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exchange/dxfreader.h"

namespace {

// Real values: 16 significant digits in general notation, independent of the process locale.
int formatReal(char* buf, std::size_t size, double v) {
    if (!std::isfinite(v))
        v = 0.0; // no reader accepts "nan" or "inf"
    // With precision 16 in general notation, trailing zeros are dropped, so 0.1 becomes "0.1" and
    // 1e20 becomes "1e+20".
    const auto res = std::to_chars(buf, buf + size, v, std::chars_format::general, 16);
    // Returns the number of characters written; no terminator is added, so callers copy exactly
    // this many bytes.
    return static_cast<int>(res.ptr - buf);
}

bool isBinaryChunkCode(int c) {
    return (c >= 310 && c <= 319) || c == 1004;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Writes the low `bytes` bytes of v, least significant first, so narrower widths simply drop the
// high bytes: -1 at width 2 gives FF FF.
void putLE(std::ostream& os, std::uint64_t v, int bytes) {
    char b[8];
    for (int k = 0; k < bytes; ++k)
        b[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    os.write(b, bytes);
}

} // namespace

bool dxfWriter::writeUtf8Group(int code, const std::string& text) {
    return writeStringGroup(code, encoding_.encode(text));
}

// Only ASCII a-z are changed, so multi-byte UTF-8 sequences pass through untouched before
// encoding.
bool dxfWriter::writeUtf8UpperGroup(int code, const std::string& text) {
    std::string up = text;
    for (char& c : up)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return writeUtf8Group(code, up);
}

bool dxfWriter::flush() {
    filestr.flush();
    return filestr.good();
}

bool dxfWriter::writeStringGroupAt(int code, const std::string& text, std::streamoff* valueOffset) {
    const bool ok = writeStringGroup(code, text);
    const std::streamoff end = filestr.tellp();
    if (valueOffset)
        *valueOffset = (ok && end >= 0) ? end - 1 - static_cast<std::streamoff>(text.size()) : -1;
    return ok;
}

bool dxfWriter::overwriteAt(std::streamoff offset, const std::string& bytes) {
    if (offset < 0 || !filestr.good())
        return false;
    // The put position is saved and restored, so later groups still append at the end. This needs
    // a seekable stream.
    const std::streampos here = filestr.tellp();
    filestr.seekp(offset);
    filestr.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    filestr.seekp(here);
    return filestr.good();
}

// ---------------------------------------------------------------- text form

dxfWriterAscii::dxfWriterAscii(std::ostream& stream) : dxfWriter(stream) {
    // The writer's own methods format numbers through snprintf and to_chars, so this precision
    // affects only other insertions on the same stream.
    filestr.precision(16);
}

bool dxfWriterAscii::writeCode(int code, bool padded) {
    char buf[24];
    const int n =
        padded ? std::snprintf(buf, sizeof buf, "%3d\n", code) : std::snprintf(buf, sizeof buf, "%d\n", code);
    filestr.write(buf, n);
    return filestr.good();
}

bool dxfWriterAscii::writeStringGroup(int code, const std::string& text) {
    writeCode(code, true);
    filestr.write(text.data(), static_cast<std::streamsize>(text.size()));
    filestr.put('\n');
    return filestr.good();
}

bool dxfWriterAscii::writeInt16Group(int code, int value) {
    return writeInt32Group(code, value);
}

bool dxfWriterAscii::writeInt32Group(int code, int value) {
    char buf[48];
    // Both the code and the value are right-aligned, so code 70 with value 1 becomes " 70\n
    // 1\n".
    const int n = std::snprintf(buf, sizeof buf, "%3d\n%5d\n", code, value);
    filestr.write(buf, n);
    return filestr.good();
}

bool dxfWriterAscii::writeInt64Group(int code, std::uint64_t value) {
    char buf[64];
    const int n =
        std::snprintf(buf, sizeof buf, "%3d\n%5llu\n", code, static_cast<unsigned long long>(value));
    filestr.write(buf, n);
    return filestr.good();
}

bool dxfWriterAscii::writeDoubleGroup(int code, double value) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%3d\n", code);
    // One byte is held back so the newline still fits after the number. For example, code 10 with
    // value 1.5 gives " 10\n1.5\n", eight bytes.
    n += formatReal(buf + n, sizeof buf - static_cast<std::size_t>(n) - 1, value);
    buf[n++] = '\n';
    filestr.write(buf, n);
    return filestr.good();
}

bool dxfWriterAscii::writeBoolGroup(int code, bool value) {
    // Bool groups use an unpadded code, so code 70 with true becomes "70\n1\n".
    writeCode(code, false);
    filestr.put(value ? '1' : '0');
    filestr.put('\n');
    return filestr.good();
}

// ---------------------------------------------------------------- binary form

bool dxfWriterBinary::writeCode(int code) {
    // With short codes in the published layout, codes 0-254 take one byte. Any other code is the
    // marker byte 255 followed by two bytes, so 1001 becomes FF E9 03.
    if (layout_ == DRW_BinaryLayout::Published && shortCodes_) {
        if (code >= 0 && code < 255) {
            filestr.put(static_cast<char>(code));
        } else {
            filestr.put(static_cast<char>(255));
            putLE(filestr, static_cast<std::uint16_t>(code), 2);
        }
    } else {
        putLE(filestr, static_cast<std::uint16_t>(code & 0xFFFF), 2);
    }
    return filestr.good();
}

// Every value is stored in the width and kind that the reader's type table assigns to the
// code, whichever write operation the caller chose, so that readers never lose their place.
bool dxfWriterBinary::writeInteger(int code, long long value) {
    const dxfReader::ValueKind kind = dxfReader::kindOf(code);
    switch (kind) {
    case dxfReader::KindDouble:
        return writeDoubleGroup(code, static_cast<double>(value));
    case dxfReader::KindString:
    case dxfReader::KindUnknown:
        return writeStringGroup(code, std::to_string(value));
    default:
        break;
    }
    writeCode(code);
    // Int16 is stored in 2 bytes only in the published layout. Native4 keeps it at 4 bytes, like
    // Int32.
    int width = 4;
    if (kind == dxfReader::KindBool)
        width = 1;
    else if (kind == dxfReader::KindInt64)
        width = 8;
    else if (kind == dxfReader::KindInt16 && layout_ == DRW_BinaryLayout::Published)
        width = 2;
    putLE(filestr, static_cast<std::uint64_t>(value), width);
    return filestr.good();
}

bool dxfWriterBinary::writeStringGroup(int code, const std::string& text) {
    if (layout_ == DRW_BinaryLayout::Published && isBinaryChunkCode(code)) {
        // Hexadecimal text to raw bytes, in pieces of at most 127 bytes.
        std::string raw;
        raw.reserve(text.size() / 2);
        // Hex pairs are decoded until the first non-hex character. An odd trailing character is
        // dropped, so "4A1" yields one byte, 0x4A.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            const int hi = hexValue(text[i]);
            const int lo = hexValue(text[i + 1]);
            if (hi < 0 || lo < 0)
                break;
            raw += static_cast<char>(hi * 16 + lo);
        }
        std::size_t pos = 0;
        // Each piece repeats the group code and carries its own length byte. For example, 300
        // bytes are written as groups of 127, 127 and 46. Empty input still writes one group of
        // length 0.
        do {
            const std::size_t n = std::min<std::size_t>(127, raw.size() - pos);
            writeCode(code);
            filestr.put(static_cast<char>(n));
            filestr.write(raw.data() + pos, static_cast<std::streamsize>(n));
            pos += n;
        } while (pos < raw.size());
        return filestr.good();
    }
    const dxfReader::ValueKind kind = dxfReader::kindOf(code);
    // Text given for a numeric code is parsed and stored in binary. Text that does not parse
    // becomes 0.
    if (kind == dxfReader::KindDouble)
        return writeDoubleGroup(code, std::strtod(text.c_str(), nullptr));
    if (kind == dxfReader::KindInt16 || kind == dxfReader::KindInt32 || kind == dxfReader::KindInt64 ||
        kind == dxfReader::KindBool)
        return writeInteger(code, std::strtoll(text.c_str(), nullptr, 10));
    writeCode(code);
    // A NUL inside the text would end the value early for every reader.
    const std::size_t nul = text.find('\0');
    const std::size_t n = nul == std::string::npos ? text.size() : nul;
    filestr.write(text.data(), static_cast<std::streamsize>(n));
    filestr.put('\0');
    return filestr.good();
}

bool dxfWriterBinary::writeInt16Group(int code, int value) {
    return writeInteger(code, value);
}

bool dxfWriterBinary::writeInt32Group(int code, int value) {
    return writeInteger(code, value);
}

bool dxfWriterBinary::writeInt64Group(int code, std::uint64_t value) {
    return writeInteger(code, static_cast<long long>(value));
}

bool dxfWriterBinary::writeDoubleGroup(int code, double value) {
    const dxfReader::ValueKind kind = dxfReader::kindOf(code);
    // A double sent to a non-double code is written as text for string codes and rounded to the
    // nearest integer for integer codes, so 2.5 becomes 3.
    if (kind != dxfReader::KindDouble) {
        if (kind == dxfReader::KindString || kind == dxfReader::KindUnknown) {
            char buf[40];
            const int n = formatReal(buf, sizeof buf, value);
            return writeStringGroup(code, std::string(buf, static_cast<std::size_t>(n)));
        }
        return writeInteger(code, std::llround(value));
    }
    writeCode(code);
    std::uint64_t bits;
    // The IEEE bit pattern is copied out and written least significant byte first, whatever the
    // host byte order.
    std::memcpy(&bits, &value, sizeof bits);
    putLE(filestr, bits, 8);
    return filestr.good();
}

bool dxfWriterBinary::writeBoolGroup(int code, bool value) {
    return writeInteger(code, value ? 1 : 0);
}
