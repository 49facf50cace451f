/*
 * Reads DXF group by group, in text and in binary form. kindOf() maps each group code to the value
 * type that decides how its value is read. readGroup() reads the code through the form's
 * readGroupCode(), then the value through the form's matching read*Value(), which leaves it in
 * strData, intData, int64Data or doubleData. The first failure sets a status that stops every
 * later call. failure() and where() turn that status into words, together with the group count and
 * the place of the last group, which is a line in text and a byte offset in binary.
 */
#include "exchange/dxfreader.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <streambuf>

namespace {

struct Range {
    int from;
    int to;
};

// Linear scan over inclusive bounds: code 10085 falls in {10082, 10094} of kOwnInt.
template <std::size_t N> bool inRanges(const Range (&ranges)[N], int code) {
    for (const Range& r : ranges)
        if (code >= r.from && code <= r.to)
            return true;
    return false;
}

// The system's own codes 10000..22225.
const Range kOwnText[] = {{10002, 10002}, {10006, 10011}, {10022, 10022}, {10024, 10029}, {10032, 10033},
                          {10051, 10051}, {10058, 10058}, {10095, 10097}, {10108, 10108}, {10501, 10501},
                          {10531, 10531}, {10563, 10564}, {10600, 10614}, {10711, 10711}, {10720, 10720},
                          {10803, 10803}, {10820, 10820}, {11001, 11001}, {22225, 22225}};
const Range kOwnInt[] = {{10001, 10001}, {10003, 10003}, {10012, 10012}, {10020, 10021}, {10023, 10023},
                         {10030, 10031}, {10045, 10046}, {10049, 10049}, {10064, 10065}, {10076, 10076},
                         {10082, 10094}, {10098, 10098}, {10100, 10107}, {10114, 10118}, {10500, 10500},
                         {10548, 10562}, {10615, 10615}, {10700, 10704}, {10713, 10713}, {10804, 10807},
                         {10819, 10819}, {10821, 10822}, {10848, 10853}, {10857, 10857}, {10863, 10863},
                         {10871, 10873}, {10906, 10906}, {10912, 10912}, {10914, 10914}, {20000, 20001}};
const Range kOwnReal[] = {{10041, 10042}, {10044, 10044}, {10052, 10056}, {10060, 10063}, {10066, 10066},
                          {10070, 10075}, {10109, 10113}, {10200, 10200}, {10502, 10530}, {10705, 10710},
                          {10714, 10719}, {10800, 10802}, {10810, 10818}, {10823, 10838}, {10854, 10856},
                          {10860, 10862}, {10864, 10867}, {10870, 10870}, {10874, 10874}, {10901, 10904},
                          {10907, 10911}, {10913, 10913}, {22223, 22223}};
const Range kOwnBool[] = {{10000, 10000}, {10040, 10040}, {10043, 10043}, {10047, 10048}, {10050, 10050},
                          {10057, 10057}, {10059, 10059}, {10067, 10069}, {10077, 10081}, {10712, 10712},
                          {10839, 10847}, {10858, 10859}, {10900, 10900}, {10905, 10905}, {10915, 10916},
                          {10950, 10950}, {22224, 22224}};

// Integer codes the published format stores in 16 bits.
bool isPublished16(int c) {
    return (c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289) ||
           (c >= 370 && c <= 389) || (c >= 400 && c <= 409) || (c >= 1060 && c <= 1070);
}

// Groups the binary form stores as a length byte and raw bytes; the text form as hexadecimal.
bool isBinaryChunk(int c) {
    return (c >= 310 && c <= 319) || c == 1004;
}

// Leading blanks, optional sign, decimal digits; stops at anything else; 0 without digits.
long long parseDecimal(const std::string& s, bool& inRange) {
    // Example: "  -42x" skips the blanks, takes the sign and the digits 4 and 2, stops at x and
    // returns -42. "abc" returns 0 with inRange still true.
    std::size_t i = 0;
    while (i < s.size() &&
           (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n' || s[i] == '\v' || s[i] == '\f'))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        neg = s[i++] == '-';
    // Accumulated as a negative number: its range holds the most negative value too.
    const long long lowest = std::numeric_limits<long long>::min();
    long long v = 0;
    inRange = true;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        const int d = s[i] - '0';
        // v*10 - d stays at or above lowest exactly when v >= (lowest + d) / 10, since the
        // division truncates toward zero. With v = -922337203685477580, d = 8 gives lowest itself,
        // while d = 9 is out of range and leaves v unchanged.
        if (v < (lowest + d) / 10)
            inRange = false;
        else
            v = v * 10 - d;
        ++i;
    }
    if (!inRange)
        return neg ? lowest : std::numeric_limits<long long>::max();
    // "9223372036854775808" reaches lowest as a negative sum, but its positive value does not fit,
    // so it is out of range.
    if (!neg && v == lowest) {
        inRange = false;
        return std::numeric_limits<long long>::max();
    }
    return neg ? v : -v;
}

double parseReal(const std::string& s) {
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f'))
        ++p;
    // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over first. A
    // text it cannot parse, or one whose value is out of range, gives 0.0.
    if (p < end && *p == '+')
        ++p;
    double v = 0.0;
    const auto res = std::from_chars(p, end, v, std::chars_format::general);
    if (res.ec != std::errc())
        return 0.0;
    return v;
}

int clampInt(long long v) {
    if (v > 2147483647LL)
        return 2147483647;
    if (v < -2147483648LL)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

} // namespace

dxfReader::ValueKind dxfReader::kindOf(int code) {
    // This branch takes negative codes as well as 0..9.
    if (code < 10)
        return KindString;
    if (code < 10000) {
        if (code <= 59)
            return KindDouble;
        // Example: 62 lies in 60..79 and is read as Int16, while 90 is read as Int32.
        if (code <= 99)
            return isPublished16(code) ? KindInt16 : KindInt32;
        if (code == 100 || code == 102 || code == 105)
            return KindString;
        if (code <= 109)
            return KindInt32;
        if (code <= 149)
            return KindDouble;
        if (code <= 159)
            return KindInt32;
        if (code <= 169)
            return KindInt64;
        if (code <= 179)
            return KindInt16;
        if (code <= 209)
            return KindBool;
        if (code <= 239)
            return KindDouble;
        if (code <= 269)
            return KindBool;
        if (code <= 289)
            return KindInt16;
        if (code <= 299)
            return KindBool;
        if (code <= 369)
            return KindString;
        if (code <= 389)
            return KindInt16;
        if (code <= 399)
            return KindString;
        if (code <= 409)
            return KindInt16;
        if (code <= 419)
            return KindString;
        if (code <= 429)
            return KindInt32;
        if (code <= 439)
            return KindString;
        if (code <= 459)
            return KindInt32;
        if (code <= 469)
            return KindDouble;
        if (code <= 481)
            return KindString; // 480 and 481 are handles, text like every handle
        if (code <= 998)
            return KindDouble;
        if (code == 999)
            return KindString;
        if (code <= 1008)
            return KindString;
        if (code <= 1059)
            return KindDouble;
        if (code <= 1070)
            return KindInt16;
        if (code == 1071)
            return KindInt32;
        // Codes 1072..9999 have no type. readGroup then stops, unless unknown codes are skipped as
        // strings.
        return KindUnknown;
    }
    // 10000..22225 are the system's own codes, looked up in the four tables above. A code in none
    // of them, such as 10004, is unknown.
    if (code > 22225)
        return KindUnknown;
    if (inRanges(kOwnText, code))
        return KindString;
    if (inRanges(kOwnInt, code))
        return KindInt32;
    if (inRanges(kOwnReal, code))
        return KindDouble;
    if (inRanges(kOwnBool, code))
        return KindBool;
    return KindUnknown;
}

bool dxfReader::readGroup(int& code) {
    // A reader that stopped stays stopped: after a code without a type the binary reader has lost
    // its place, and a caller that reads on would take whatever follows for groups.
    if (status_ != Status::Ok)
        return false;
    // begun_ lets where() tell "before the first group" apart from a failure at the very first
    // code.
    begun_ = true;
    for (;;) {
        int c = 0;
        // Cleared before the code is read, so where() and failure() can tell a broken code from a
        // broken value.
        codeRead_ = false;
        if (!readGroupCode(c))
            return false; // readGroupCode left the reason
        codeRead_ = true;
        code = c;
        groupCode_ = c;
        bool ok = false;
        // A 999 comment line is read and dropped, and the loop reads the next group. If the
        // comment cannot be read, control falls through to the status setting below.
        if (c == 999 && skipComments_) {
            if (readStringValue() && filestr.good())
                continue; // comments after the first record never reach the caller
        } else {
            switch (kindOf(c)) {
            case KindString:
                ok = readStringValue();
                break;
            case KindInt16:
                ok = readInt16Value();
                break;
            case KindInt32:
                ok = readInt32Value();
                break;
            case KindInt64:
                ok = readInt64Value();
                break;
            case KindDouble:
                ok = readDoubleValue();
                break;
            case KindBool:
                ok = readBoolValue();
                break;
            case KindUnknown:
                if (!skipUnknown_) {
                    status_ = Status::UnknownCode; // the width of the value is unknown
                    return false;
                }
                // An unknown code's value is read as a string. In the binary form that means up to
                // the next zero byte.
                ok = readStringValue();
                break;
            }
            // filestr.good() is part of the test: a text value that ends at the end of the file
            // without a line break sets eof and counts as truncated.
            if (ok && filestr.good()) {
                ++groups_;
                return true;
            }
        }
        // A status already set by a value reader (OutOfRange) is kept. Otherwise the stream state
        // decides between a read error and a group cut short.
        if (status_ == Status::Ok)
            status_ = filestr.bad() ? Status::StreamError : Status::Truncated;
        return false;
    }
}

std::string dxfReader::failure() const {
    switch (status_) {
    case Status::Ok:
        break;
    case Status::End:
        return "the file ends";
    case Status::Truncated:
        return "the file ends inside a group";
    case Status::UnknownCode:
        return "group code " + std::to_string(groupCode_) + " has no known value type";
    case Status::StreamError:
        return "the file cannot be read";
    case Status::OutOfRange:
        // codeRead_ tells whether the number that did not fit an int was the code or its integer
        // value.
        return codeRead_ ? "the integer of group code " + std::to_string(groupCode_) + " is out of range"
                         : std::string("the group code is out of range");
    }
    return std::string();
}

std::string dxfReader::where(const std::string& section, const std::string& record) const {
    std::string w;
    if (!begun_)
        w = "before the first group";
    else if (status_ == Status::End)
        w = "at " + place(groupStart_) + " (end of file)";
    else if (!codeRead_)
        w = "at " + place(groupStart_) + " (inside a group code)";
    else
        w = "at " + place(groupStart_) + " (group code " + std::to_string(groupCode_) + ")";
    // groups_ counts only groups handed to the caller, so comments skipped under 999 are left out.
    w += ", after " + std::to_string(groups_) + (groups_ == 1 ? " group" : " groups");
    if (!section.empty())
        w += " in section " + section;
    if (!record.empty())
        w += ", record " + record;
    return w;
}

int dxfReader::heldHandle() const {
    // Reads the leading hexadecimal digits after blanks and stops at the first other character:
    // "1A" gives 26 and "zz" gives 0. Digits beyond the width of unsigned int shift out at the
    // top.
    std::size_t i = 0;
    while (i < strData.size() && (strData[i] == ' ' || strData[i] == '\t'))
        ++i;
    unsigned int v = 0;
    bool any = false;
    for (; i < strData.size(); ++i) {
        const char c = strData[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        v = (v << 4) | static_cast<unsigned int>(d);
        any = true;
    }
    return any ? static_cast<int>(v) : 0;
}

// ---------------------------------------------------------------- text form

namespace {

// The number of a number line: blanks (space, tab, CR) around it and one leading plus left out.
void numberSpan(const std::string& s, const char*& from, const char*& to) {
    // Blanks are trimmed from both ends and one leading plus is dropped, so " +12\r" leaves the
    // span "12".
    from = s.data();
    to = from + s.size();
    while (from < to && (*from == ' ' || *from == '\t' || *from == '\r'))
        ++from;
    while (to > from && (to[-1] == ' ' || to[-1] == '\t' || to[-1] == '\r'))
        --to;
    if (from < to && *from == '+')
        ++from;
}

bool holdsInteger(const std::string& s) {
    const char* from;
    const char* to;
    numberSpan(s, from, to);
    long long v = 0;
    const auto res = std::from_chars(from, to, v);
    // The whole span must parse. An empty span, "12a" or a value beyond long long all fail.
    return from < to && res.ec == std::errc() && res.ptr == to;
}

bool holdsReal(const std::string& s) {
    const char* from;
    const char* to;
    numberSpan(s, from, to);
    double v = 0.0;
    const auto res = std::from_chars(from, to, v, std::chars_format::general);
    return from < to && res.ec == std::errc() && res.ptr == to;
}

} // namespace

bool dxfReaderAscii::readLine(std::string& line) {
    std::getline(filestr, line, '\n');
    // A CRLF file ends each line with CR before the LF, so it is taken off here. This covers a
    // line with a leading or embedded CR only at its end.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return filestr.good();
}

std::string dxfReaderAscii::place(std::int64_t at) const {
    return "line " + std::to_string(at);
}

bool dxfReaderAscii::readGroupCode(int& code) {
    // Every group takes two lines, so the group count gives the line of its code.
    groupStart_ = 2 * codes_ + 1;
    ++codes_;
    if (!readLine(codeLine_)) {
        if (filestr.bad())
            status_ = Status::StreamError;
        else
            status_ = filestr.fail() ? Status::End : Status::Truncated; // fail: not a byte taken
        return false;
    }
    bool inRange = false;
    const long long v = parseDecimal(codeLine_, inRange);
    // The code must fit an int. Anything outside gives OutOfRange with codeRead_ still false.
    if (!inRange || v != clampInt(v)) {
        status_ = Status::OutOfRange;
        return false;
    }
    code = static_cast<int>(v);
    return true;
}

void dxfReaderAscii::noteBad() {
    // A file full of broken numbers must not grow the list without bound.
    if (noteBad_ && bad_.size() < 1000)
        bad_.push_back({groupCode_, static_cast<long>(groupStart_ + 1), strData});
}

bool dxfReaderAscii::readStringValue() {
    return readLine(strData);
}

bool dxfReaderAscii::readInt16Value() {
    return readInt32Value();
}

bool dxfReaderAscii::readInt32Value() {
    return readIntegerLine(false);
}

bool dxfReaderAscii::readIntegerLine(bool wide) {
    // A failed read still parses whatever line was taken. Only a read that succeeded can end in
    // OutOfRange, so a cut-off value reports as truncated instead.
    const bool ok = readLine(strData);
    bool inRange = false;
    const long long v = parseDecimal(strData, inRange);
    // wide (Int64 codes) accepts the whole long long range, but intData is still clamped to int.
    if (ok && (!inRange || (!wide && v != clampInt(v)))) {
        status_ = Status::OutOfRange;
        return false;
    }
    intData = clampInt(v);
    // parseDecimal stops at the first stray character, so "12a" yields 12. holdsInteger tells such
    // a line apart and it is recorded when checking is on.
    if (checkNumbers_ && ok && !holdsInteger(strData))
        noteBad();
    return ok;
}

bool dxfReaderAscii::readInt64Value() {
    return readIntegerLine(true);
}

bool dxfReaderAscii::readDoubleValue() {
    const bool ok = readLine(strData);
    doubleData = parseReal(strData);
    if (checkNumbers_ && ok && !holdsReal(strData)) {
        noteBad();
        // With markBad_ the value is NaN instead of the leading number parseReal took, so the
        // caller can tell a broken real from a real 0.
        if (markBad_)
            doubleData = std::numeric_limits<double>::quiet_NaN();
    }
    return ok;
}

bool dxfReaderAscii::readBoolValue() {
    // Text booleans are integer lines, so "1" or "0" land in intData.
    return readInt32Value();
}

// ---------------------------------------------------------------- binary form

dxfReaderBinary::dxfReaderBinary(std::istream& stream, DRW_BinaryLayout layout)
    : dxfReader(stream, false), layout_(layout) {
    const std::streampos at = stream.tellg();
    // offset_ counts from where the stream stood at construction; when tellg fails it counts from
    // 0.
    offset_ = at == std::streampos(-1) ? 0 : static_cast<std::int64_t>(at);
}

std::string dxfReaderBinary::place(std::int64_t at) const {
    return "byte offset " + std::to_string(at);
}

// Straight from the stream buffer: a stream sentry for every few bytes costs more than the copy.
bool dxfReaderBinary::readBytes(void* dst, std::size_t n) {
    const std::streamsize want = static_cast<std::streamsize>(n);
    // A stream that is no longer good takes no bytes. offset_ grows by the bytes actually taken,
    // so a partial read leaves offset_ past groupStart_ and reports as truncated, not as the end.
    const std::streamsize got = filestr.good() ? filestr.rdbuf()->sgetn(static_cast<char*>(dst), want) : 0;
    offset_ += got;
    if (got == want)
        return true;
    filestr.setstate(std::ios::eofbit | std::ios::failbit);
    return false;
}

bool dxfReaderBinary::detectCodeWidth() {
    // R12 files use 1-byte codes, later files 2-byte codes. Read as a 2-byte code, the first
    // record of a 1-byte stream is no code at all: its second byte is the start of the value
    // (0 "SECTION" starts 00 'S' in R12, 00 00 later).
    unsigned char probe[2] = {1, 1};
    // The probe is read through the stream and then undone: clear() and seekg() put the position
    // back, so the first code is read again at its chosen width.
    const std::streampos start = filestr.tellg();
    filestr.read(reinterpret_cast<char*>(probe), 2);
    const bool got = filestr.gcount() == 2;
    filestr.clear();
    filestr.seekg(start);
    const int wide = probe[0] | (probe[1] << 8);
    // A second byte of 0, a file shorter than two bytes, or a typed 2-byte value keeps width 2.
    // R12's 00 'S' reads as 0x5300, which no range types, so its width is 1.
    codeWidth_ = (got && probe[1] != 0 && kindOf(wide) == KindUnknown) ? 1 : 2;
    return filestr.good();
}

bool dxfReaderBinary::readGroupCode(int& code) {
    groupStart_ = offset_;
    bool ok = true;
    unsigned char b[2];
    // Width detection runs once, lazily, on the first code and only for the published layout. The
    // native layouts always use 2-byte codes.
    if (layout_ == DRW_BinaryLayout::Published && codeWidth_ == 0 && !detectCodeWidth()) {
        ok = false;
    } else if (layout_ == DRW_BinaryLayout::Published && codeWidth_ == 1) {
        ok = readBytes(b, 1);
        // In 1-byte mode the byte 255 escapes to a 2-byte signed little-endian code that follows
        // it.
        if (ok && b[0] != 255) {
            code = b[0];
        } else if (ok) {
            ok = readBytes(b, 2);
            code = static_cast<std::int16_t>(b[0] | (b[1] << 8));
        }
    } else {
        ok = readBytes(b, 2);
        code = b[0] | (b[1] << 8);
    }
    if (!ok) {
        if (filestr.bad())
            status_ = Status::StreamError;
        else
            status_ = offset_ == groupStart_ ? Status::End : Status::Truncated;
    }
    return ok;
}

bool dxfReaderBinary::readChunkValue() {
    unsigned char len = 0;
    if (!readBytes(&len, 1))
        return false;
    // The length byte allows 0 to 255 raw bytes. Each becomes two uppercase hex digits, so 0x1F
    // 0xA0 becomes "1FA0", the same text the text form holds.
    std::string raw(len, '\0');
    if (len > 0 && !readBytes(&raw[0], len))
        return false;
    static const char digits[] = "0123456789ABCDEF";
    strData.clear();
    strData.reserve(2u * len);
    for (unsigned char c : raw) {
        strData += digits[c >> 4];
        strData += digits[c & 15];
    }
    return true;
}

bool dxfReaderBinary::readStringValue() {
    if (layout_ == DRW_BinaryLayout::Published && isBinaryChunk(groupCode_))
        return readChunkValue();
    std::getline(filestr, strData, '\0');
    // The zero byte was taken unless the stream ended first.
    offset_ += static_cast<std::int64_t>(strData.size()) + (filestr.eof() ? 0 : 1);
    return filestr.good();
}

bool dxfReaderBinary::readInt16Value() {
    // The Native4 layout stores 16-bit codes in 4 bytes, so they go through the 32-bit reader.
    if (layout_ == DRW_BinaryLayout::Native4)
        return readInt32Value();
    unsigned char b[2];
    if (!readBytes(b, 2))
        return false;
    intData = static_cast<std::int16_t>(b[0] | (b[1] << 8));
    return true;
}

bool dxfReaderBinary::readInt32Value() {
    unsigned char b[4];
    if (!readBytes(b, 4))
        return false;
    const std::uint32_t u = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                            (static_cast<std::uint32_t>(b[2]) << 16) |
                            (static_cast<std::uint32_t>(b[3]) << 24);
    intData = static_cast<std::int32_t>(u);
    // Only the Native4 layout can hold a 2-byte group 90, and only group 90 is checked.
    if (layout_ == DRW_BinaryLayout::Native4 && groupCode_ == 90)
        takeShortNinety(b);
    return true;
}

// Old native files wrote the value of group 90 in 2 bytes. Read in 4, such a value swallows the
// code after it, and the 2 bytes that follow read as a code without a type. Only that pair, a
// typed code in the value's upper half and an untyped one after it, makes the value 2 bytes long:
// a sound file never holds a code without a type, so it is always read as it stands. The
// published layout never gets here: its group 90 is 4 bytes in every file.
void dxfReaderBinary::takeShortNinety(const unsigned char* value) {
    // value[2..3] as a code: if it has no type, the 4-byte reading stands.
    if (kindOf(value[2] | (value[3] << 8)) == KindUnknown)
        return;
    using Traits = std::char_traits<char>;
    std::streambuf* buf = filestr.rdbuf();
    // The next two bytes are peeked without consuming them. sbumpc takes one and sgetc looks at
    // the next; sungetc, or failing that seekg, puts the first back.
    const Traits::int_type first = buf->sbumpc();
    if (Traits::eq_int_type(first, Traits::eof()))
        return;
    const Traits::int_type second = buf->sgetc();
    if (Traits::eq_int_type(buf->sungetc(), Traits::eof()))
        filestr.seekg(-1, std::ios::cur);
    if (Traits::eq_int_type(second, Traits::eof()))
        return;
    if (kindOf((first & 0xFF) | ((second & 0xFF) << 8)) != KindUnknown)
        return;
    intData = static_cast<std::int16_t>(value[0] | (value[1] << 8));
    // Both conditions hold: the value is the low 2 bytes, and the stream and offset_ step back 2,
    // so value[2..3] is read next as the code.
    filestr.seekg(-2, std::ios::cur);
    offset_ -= 2;
}

bool dxfReaderBinary::readInt64Value() {
    unsigned char b[8];
    if (!readBytes(b, 8))
        return false;
    std::uint64_t v = 0;
    // Bytes run from least to most significant, so b[7] is shifted in first and b[0] ends up
    // lowest.
    for (int k = 7; k >= 0; --k)
        v = (v << 8) | b[k];
    int64Data = v;
    return true;
}

bool dxfReaderBinary::readDoubleValue() {
    unsigned char b[8];
    if (!readBytes(b, 8))
        return false;
    std::uint64_t v = 0;
    for (int k = 7; k >= 0; --k)
        v = (v << 8) | b[k];
    // The 8 little-endian bytes are the bit pattern of the double. memcpy copies them without
    // violating type aliasing.
    std::memcpy(&doubleData, &v, sizeof doubleData);
    return true;
}

bool dxfReaderBinary::readBoolValue() {
    signed char b = 0;
    if (!readBytes(&b, 1))
        return false;
    // A single byte, sign-extended, so 0xFF gives -1 in intData.
    intData = b;
    return true;
}
