// .xls (BIFF8 in a compound file). Reading goes through FreeXL, in a child process. New workbooks are written by
// our own small BIFF8 writer: strings in the shared string table, numbers as NUMBER records,
// one default format. Existing .xls files are never rebuilt (a rebuild from what FreeXL
// reports would lose formats, formulas and everything else it does not read): numbers are
// patched into their records in place instead.

#include "platform/spreadsheet_impl.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTime>

#include <QElapsedTimer>

#include <freexl.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// AddressSanitizer reserves terabytes of address space: no address-space limit under it.
#if defined(__SANITIZE_ADDRESS__)
#define VX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_SANITIZED 1
#endif
#endif
#ifndef VX_SANITIZED
#define VX_SANITIZED 0
#endif
#if VX_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// FreeXL hands dates and times back as text; spreadsheets store them as day counts.
bool dateTextToNumber(unsigned char type, const char* text, int dateMode, double& out) {
    // Dates are read from the first ten characters as yyyy-MM-dd and counted in days from the
    // workbook's epoch, and times add a fraction of a day. Example: in 1900 mode, "1900-01-01
    // 12:00:00" gives 2 days from 1899-12-30 plus 0.5, so 2.5. Text that does not parse returns
    // false, and `out` is left unchanged.
    const QString s = QString::fromUtf8(text);
    double days = 0;
    if (type == FREEXL_CELL_DATE || type == FREEXL_CELL_DATETIME) {
        const QDate date = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid()) return false;
        // In 1904 mode day 0 is 1904-01-01; otherwise day 0 is 1899-12-30.
        const QDate epoch = dateMode == FREEXL_BIFF_DATEMODE_1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
        days = epoch.daysTo(date);
    }
    if (type == FREEXL_CELL_DATETIME || type == FREEXL_CELL_TIME) {
        // A TIME cell's text is only the time. In a DATETIME cell the time follows the
        // ten-character date and one separator, so it starts at index 11.
        const QTime t = QTime::fromString(type == FREEXL_CELL_TIME ? s : s.mid(11), QStringLiteral("HH:mm:ss"));
        if (!t.isValid()) return false;
        // A day has 86400000 ms, so 18:00:00 adds 0.75.
        days += t.msecsSinceStartOfDay() / 86400000.0;
    }
    out = days;
    return true;
}

// Turns the FreeXL open code sent by the child into a message; any other code is shown by its
// number.
QString freexlError(int rc) {
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("file not found or not readable");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("out of memory");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("the file is damaged");
    default: return QStringLiteral("not a readable .xls workbook (code %1)").arg(rc);
    }
}

// FreeXL crashes, overreads and asks for gigabytes on some damaged files, so it runs in a
// short-lived child process with a time and memory limit. The child sends the cells back
// through a pipe as plain records; a child that dies or overruns is a damaged file.
constexpr int kReaderSeconds = 20;
// The child gets 2 GiB of address space.
constexpr rlim_t kReaderMemory = rlim_t(2) << 30;
// Once more than 512 MiB of records has arrived, the parent stops reading and treats the child as
// overrunning.
constexpr qint64 kReaderOutput = qint64(512) << 20;

// Tags of the pipe protocol. The child sends E with a code, or O with the date mode. After O comes
// S with a name for each sheet, followed by that sheet's C cell records, and then a final D. F
// ends the output at a sheet that could not be selected.
enum : char { kOpenFailed = 'E', kOpened = 'O', kSheet = 'S', kSheetFailed = 'F', kCell = 'C', kDone = 'D' };

// Little-endian, lowest byte first; RecordReader::u32 reads it back in the same order.
void put32(std::string& out, quint32 v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// The text's length goes first, then the bytes, with no terminator. A null pointer is sent as an
// empty text.
void putText(std::string& out, const char* text) {
    const std::size_t n = text ? std::strlen(text) : 0;
    put32(out, quint32(n));
    out.append(text ? text : "", n);
}

// Retries on EINTR and continues after partial writes. A zero or failed write, such as to a pipe
// the parent has closed, returns false.
bool writeAll(int fd, const std::string& data) {
    std::size_t at = 0;
    while (at < data.size()) {
        const ssize_t n = ::write(fd, data.data() + at, data.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += std::size_t(n);
    }
    return true;
}

// The child's whole work: plain C and the standard library only, then _exit.
[[noreturn]] void readerChild(const char* path, int fd) {
    // Restores the default action for the fault signals, so a crash ends the child by signal, and
    // runReader reports that as a stopped reader.
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) ::signal(sig, SIG_DFL);
#if VX_SANITIZED
    // A fault found in the library must end this process only, not report for the parent.
    __sanitizer_set_death_callback(nullptr);
#else
    // The address-space cap makes an oversized allocation inside the library fail within the
    // child.
    const rlimit memory{kReaderMemory, kReaderMemory};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    // This limits CPU time; runReader separately enforces a wall-clock limit of the same number of
    // seconds.
    const rlimit cpu{kReaderSeconds, kReaderSeconds};
    ::setrlimit(RLIMIT_CPU, &cpu);

    std::string out;
    const void* handle = nullptr;
    // freexl_open's result decides the first record: E on failure, O on success.
    const int rc = freexl_open(path, &handle);
    // On failure the child sends only E and the FreeXL code, then exits with 0. The parent then
    // reads the code and reports it, instead of reporting a crash.
    if (rc != FREEXL_OK) {
        out += kOpenFailed;
        put32(out, quint32(rc));
        writeAll(fd, out);
        ::_exit(0);
    }
    // The defaults stay in place if freexl_get_info does not fill them.
    unsigned int sheetCount = 0, dateMode = FREEXL_BIFF_DATEMODE_1900;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount);
    freexl_get_info(handle, FREEXL_BIFF_DATEMODE, &dateMode);
    out += kOpened;
    put32(out, dateMode);
    // Sheets are sent in order, and readRecords attaches each cell to the most recently sent
    // sheet.
    for (unsigned short i = 0; i < sheetCount; ++i) {
        const char* name = nullptr;
        // A name FreeXL cannot give is sent as an empty text.
        if (freexl_get_worksheet_name(handle, i, &name) != FREEXL_OK) name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle, i) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
            // The index of the failing sheet ends the output, and readRecords turns it into an
            // error for the whole load.
            out += kSheetFailed;
            put32(out, i);
            break;
        }
        out += kSheet;
        putText(out, name);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                // Unreadable and null cells are not sent, so only cells that hold a value reach
                // the parent.
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK || v.type == FREEXL_CELL_NULL) continue;
                out += kCell;
                // Each cell record is its type byte, row, column and then a value whose layout
                // depends on the type.
                out += char(v.type);
                put32(out, r);
                put32(out, c);
                // An integer is sent as its 32-bit two's complement word; readRecords casts it
                // back to qint32 to restore the sign.
                if (v.type == FREEXL_CELL_INT) {
                    put32(out, quint32(v.value.int_value));
                } else if (v.type == FREEXL_CELL_DOUBLE) {
                    // A double is sent bit for bit, low word first, so no precision is lost in
                    // transit.
                    quint64 bits;
                    std::memcpy(&bits, &v.value.double_value, 8);
                    put32(out, quint32(bits));
                    put32(out, quint32(bits >> 32));
                } else {
                    // Every other type, including text, dates and times, is sent as the text
                    // FreeXL gives for it.
                    putText(out, v.value.text_value);
                }
            }
            // Flushed row by row: the parent reads while the child works.
            if (out.size() > (1 << 16)) {
                // A failed write means the pipe is closed, and exit code 1 makes the parent report
                // a stopped reader.
                if (!writeAll(fd, out)) ::_exit(1);
                out.clear();
            }
        }
    }
    // D is written only after the last sheet, and readRecords accepts the load only when D is the
    // final byte.
    out += kDone;
    writeAll(fd, out);
    ::_exit(0);
}

// Runs the child on `path`; its records in `records`. False (with the reason) when it could
// not run, died, ran too long or sent too much.
bool runReader(const QByteArray& path, QByteArray& records, QString& why) {
    // O_CLOEXEC keeps both pipe ends from being inherited across an exec.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why = QStringLiteral("cannot start the .xls reader");
        return false;
    }
    // The forked child runs readerChild and never returns here.
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        why = QStringLiteral("cannot start the .xls reader");
        return false;
    }
    // The child closes the read end, so its only copy of the pipe is the write end it sends on.
    if (pid == 0) {
        ::close(fds[0]);
        readerChild(path.constData(), fds[1]);
    }
    ::close(fds[1]);
    // The wall-clock deadline also catches a child that hangs without using CPU time, which the
    // CPU limit alone would miss.
    QElapsedTimer clock;
    clock.start();
    bool overrun = false;
    char buf[1 << 16];
    for (;;) {
        // This is the time left, so the sum of all poll waits stays within kReaderSeconds.
        const qint64 left = kReaderSeconds * 1000 - clock.elapsed();
        if (left <= 0) {
            overrun = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // Each poll waits for data for no longer than the time left.
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        // A timeout (0) or any other poll failure counts as an overrun.
        if (ready <= 0) {
            overrun = true;
            break;
        }
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // End of pipe: the child has closed its write end, normally by exiting.
        if (n <= 0) break;
        records.append(buf, int(n));
        // Stops reading once the records pass kReaderOutput.
        if (records.size() > kReaderOutput) {
            overrun = true;
            break;
        }
    }
    ::close(fds[0]);
    // Only an overrunning child is killed. Otherwise the loop ended at end of pipe, and waitpid
    // collects the child's exit status.
    if (overrun) ::kill(pid, SIGKILL);
    int status = 0;
    // waitpid is retried on EINTR so the child is always reaped.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (overrun) {
        why = QStringLiteral("the file is damaged (reading it does not end)");
        return false;
    }
    // Death by a signal (a crash or the CPU limit) or exit code 1 means the file is treated as
    // damaged.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = QStringLiteral("the file is damaged (the reader stopped)");
        return false;
    }
    return true;
}

// Reads the child's records; every length is checked, as for any outside bytes.
class RecordReader {
public:
    // Keeps a reference, so `b` must outlive the reader.
    explicit RecordReader(const QByteArray& b) : b(b) {}
    bool atEnd() const { return at >= b.size(); }
    bool byte(char& v) {
        if (at + 1 > b.size()) return false;
        v = b[at++];
        return true;
    }
    bool u32(quint32& v) {
        if (at + 4 > b.size()) return false;
        const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
        // Little-endian, matching put32 in the child.
        v = p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
        at += 4;
        return true;
    }
    bool text(QByteArray& v) {
        quint32 n = 0;
        // The length is checked against the bytes left before slicing, so a bad length fails
        // instead of reading past the end.
        if (!u32(n) || n > quint32(b.size() - at)) return false;
        v = b.mid(at, int(n));
        at += int(n);
        return true;
    }

private:
    const QByteArray& b;
    int at = 0;
};

// Rebuilds d.sheets from the child's records. Any truncated, unknown or out-of-place record, and
// any bytes after D, sets the "damaged" error and returns false. Sheets are appended as their S
// records arrive, so d.sheets may be partly filled when the load fails.
bool readRecords(VX_Workbook::Impl& d, const QString& path, const QByteArray& records) {
    RecordReader in(records);
    const QString broken = QStringLiteral("cannot read %1: the file is damaged").arg(path);
    char kind = 0;
    quint32 value = 0;
    // The first record must be E or O, each with a 32-bit value.
    if (!in.byte(kind) || !in.u32(value)) {
        d.error = broken;
        return false;
    }
    if (kind == kOpenFailed) {
        d.error = QStringLiteral("cannot read %1: %2").arg(path, freexlError(int(value)));
        return false;
    }
    if (kind != kOpened) {
        d.error = broken;
        return false;
    }
    // For O the value is the date mode that dateTextToNumber uses.
    const int dateMode = int(value);
    while (in.byte(kind)) {
        if (kind == kDone) {
            // D must be the very last byte; anything after it counts as damage.
            if (in.atEnd()) return true;
            break;
        }
        if (kind == kSheetFailed) {
            // Reports the sheet index the child sent.
            in.u32(value);
            d.error = QStringLiteral("cannot read sheet %1 of %2").arg(value).arg(path);
            return false;
        }
        if (kind == kSheet) {
            QByteArray name;
            // A sheet record is just its name; cells, rowEnd and columnEnd start empty.
            if (!in.text(name)) break;
            d.sheets.push_back(VX_WorkbookSheet());
            d.sheets.back().name = QString::fromUtf8(name);
            continue;
        }
        char type = 0;
        quint32 row = 0, column = 0;
        // A cell before any sheet, or outside the format's grid (65536 rows by 256 columns for
        // .xls), ends the read as damage.
        if (kind != kCell || d.sheets.isEmpty() || !in.byte(type) || !in.u32(row) || !in.u32(column) ||
            row >= quint32(d.maxRows()) || column >= quint32(d.maxColumns()))
            break;
        VX_WorkbookCell cell;
        const unsigned char t = static_cast<unsigned char>(type);
        if (t == FREEXL_CELL_INT) {
            if (!in.u32(value)) break;
            cell.type = VX_CellType::Number;
            // The cast restores the sign, so 0xFFFFFFFF becomes -1.
            cell.number = static_cast<qint32>(value);
        } else if (t == FREEXL_CELL_DOUBLE) {
            quint32 low = 0, high = 0;
            if (!in.u32(low) || !in.u32(high)) break;
            const quint64 bits = low | (quint64(high) << 32);
            cell.type = VX_CellType::Number;
            std::memcpy(&cell.number, &bits, 8);
        } else {
            QByteArray text;
            if (!in.text(text)) break;
            // A NUL is appended so the bytes can be used as a C string; an embedded NUL cuts the
            // text at that point.
            text.append('\0');
            if (t == FREEXL_CELL_TEXT || t == FREEXL_CELL_SST_TEXT) {
                cell.type = VX_CellType::String;
                cell.text = QString::fromUtf8(text.constData());
            } else if (t == FREEXL_CELL_DATE || t == FREEXL_CELL_DATETIME || t == FREEXL_CELL_TIME) {
                // A date or time that parses becomes a day number; one that does not parse is kept
                // as its text.
                if (dateTextToNumber(t, text.constData(), dateMode, cell.number)) {
                    cell.type = VX_CellType::Number;
                } else {
                    cell.type = VX_CellType::String;
                    cell.text = QString::fromUtf8(text.constData());
                }
            } else {
                // An unknown cell type ends the read as damage.
                break;
            }
        }
        VX_WorkbookSheet& sheet = d.sheets.back();
        // Cells are keyed by vxCellKey; a repeated row and column replaces the earlier cell.
        sheet.cells.insert(vxCellKey(int(row), int(column)), cell);
        // rowEnd and columnEnd are one past the highest used row and column: a cell at row 4,
        // column 2 makes them at least 5 and 3.
        sheet.rowEnd = std::max(sheet.rowEnd, int(row) + 1);
        sheet.columnEnd = std::max(sheet.columnEnd, int(column) + 1);
    }
    d.error = broken;
    return false;
}

}  // namespace

// A missing file gets its own message before the open is tried.
bool vxLoadXls(VX_Workbook::Impl& d, const QString& path) {
    if (!QFile::exists(path)) {
        d.error = QStringLiteral("cannot open %1: no such file").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        d.error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    // The raw bytes are kept because saving a loaded workbook patches these bytes instead of
    // rebuilding the file.
    d.xlsFile = file.readAll();
    file.close();
    QByteArray records;
    QString why;
    // The path goes to the child in the local file-name encoding, since freexl_open takes a C
    // string.
    if (!runReader(QFile::encodeName(path), records, why)) {
        d.error = QStringLiteral("cannot read %1: %2").arg(path, why);
        return false;
    }
    return readRecords(d, path, records);
}

namespace {

// ---- BIFF8 records ----

class Biff {
public:
    // The workbook stream built so far; its size is also the offset of the next record.
    QByteArray data;

    // Writes the record type and the body length, both 16-bit little-endian, followed by the body.
    void record(quint16 type, const QByteArray& body) {
        put16(type);
        put16(static_cast<quint16>(body.size()));
        data += body;
    }
    void put16(quint16 v) { appendLE(data, v, 2); }

    // Writes the lowest `bytes` bytes of v, lowest first; higher bits are dropped.
    static void appendLE(QByteArray& b, quint64 v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
};

QByteArray le(quint64 v, int bytes) {
    QByteArray b;
    Biff::appendLE(b, v, bytes);
    return b;
}

// Each QChar becomes its UTF-16 code unit, little-endian, with no terminator, so a 3-character
// name yields 6 bytes.
QByteArray utf16(const QString& s) {
    QByteArray b;
    for (QChar c : s) Biff::appendLE(b, c.unicode(), 2);
    return b;
}

// Body of the record that opens the globals and each sheet; only the second field, `kind`,
// differs.
QByteArray bof(quint16 kind) {
    return le(0x0600, 2) + le(kind, 2) + le(0x0DBB, 2) + le(0x07CC, 2) + le(0x00000041, 4) + le(0x00000006, 4);
}

// The shared string table, split into CONTINUE records at the record size limit. A string
// cut in two repeats its option byte at the start of the continuation.
void writeSst(Biff& out, const QStringList& strings, quint32 total) {
    // The largest body per record. A string that crosses this size is cut and continues in the
    // next record.
    const int limit = 8224;
    QVector<QByteArray> records;
    // The body starts with the count of string cells (duplicates included) and the count of
    // distinct strings.
    QByteArray cur = le(total, 4) + le(static_cast<quint32>(strings.size()), 4);
    for (const QString& s : strings) {
        const QByteArray chars = utf16(s);
        // Starts a new record when not even the 2-byte length, the option byte and one 2-byte
        // character fit.
        if (cur.size() + 3 + 2 > limit) {  // not even the header and one character fit
            records.push_back(cur);
            cur.clear();
        }
        cur += le(static_cast<quint16>(s.size()), 2);
        // The option byte; every string here is written with two bytes per character.
        cur += char(0x01);
        int pos = 0;
        while (pos < chars.size()) {
            // The room is rounded down to an even size so a character is never split. Example:
            // with 8219 bytes used, 5 bytes are free, rounded down to 4, which is two characters.
            const int room = (limit - cur.size()) & ~1;
            const int n = std::min(room, chars.size() - pos);
            cur += chars.mid(pos, n);
            pos += n;
            if (pos < chars.size()) {
                records.push_back(cur);
                // A continuation record starts with the option byte again.
                cur = QByteArray(1, char(0x01));
            }
        }
    }
    records.push_back(cur);
    // The first body goes out as the string table record, and every later body as a continuation.
    for (int i = 0; i < records.size(); ++i) out.record(i == 0 ? 0x00FC : 0x003C, records[i]);
}

// Builds the whole workbook stream: the globals with the string table and one sheet record per
// sheet, then one substream per sheet holding its cells. Every cell uses format 15.
QByteArray workbookStream(const VX_Workbook::Impl& d) {
    // Strings first, so the sheets can point into the table.
    QStringList strings;
    // `index` maps each text to its position in the table, and `total` counts every string cell.
    // Example: the texts "a", "b", "a" give total 3 and two table entries.
    QHash<QString, int> index;
    quint32 total = 0;
    for (const VX_WorkbookSheet& s : d.sheets) {
        for (const VX_WorkbookCell& c : s.cells) {
            // Empty texts stay out of the table; they are written as blank cells further down.
            if (c.type != VX_CellType::String || c.text.isEmpty()) continue;
            ++total;
            if (!index.contains(c.text)) {
                index.insert(c.text, strings.size());
                strings << c.text;
            }
        }
    }

    Biff g;
    g.record(0x0809, bof(0x0005));
    g.record(0x0042, le(0x04B0, 2));  // code page: UTF-16
    g.record(0x003D, le(0, 2) + le(0, 2) + le(0x3000, 2) + le(0x2000, 2) + le(0x0038, 2) + le(0, 2) +
                         le(0, 2) + le(1, 2) + le(0x0258, 2));
    // Readers expect fonts 0-3 and 5 (index 4 does not exist) and 16 formats: 15 style
    // formats and the default cell format 15 that every cell uses.
    const QByteArray font = le(200, 2) + le(0, 2) + le(0x7FFF, 2) + le(400, 2) + le(0, 2) + le(0, 4) +
                            le(5, 1) + le(0, 1) + QByteArray("Arial");
    // Five identical font records are written.
    for (int i = 0; i < 5; ++i) g.record(0x0031, font);
    const QByteArray styleXf = le(0, 2) + le(0, 2) + le(0xFFF5, 2) + le(0x20, 1) + le(0, 1) + le(0, 1) +
                               le(0xF4, 1) + le(0, 4) + le(0, 4) + le(0x20C0, 2);
    const QByteArray cellXf = le(0, 2) + le(0, 2) + le(0x0001, 2) + le(0x20, 1) + le(0, 1) + le(0, 1) +
                              le(0, 1) + le(0, 4) + le(0, 4) + le(0x20C0, 2);
    // Fifteen style formats come first, so the single cell format is index 15, the value every
    // cell record below names.
    for (int i = 0; i < 15; ++i) g.record(0x00E0, styleXf);
    g.record(0x00E0, cellXf);
    g.record(0x0293, le(0x8000, 2) + le(0, 1) + le(0xFF, 1));  // built-in style "Normal"

    // Sheet offsets are known only once the globals are complete: patch them afterwards.
    QVector<int> offsetAt;
    for (const VX_WorkbookSheet& s : d.sheets) {
        // The position of the 4-byte offset field in this record's body, just after its 4-byte
        // header. It is filled once the sheet's own start is known.
        offsetAt.push_back(g.data.size() + 4);
        g.record(0x0085, le(0, 4) + le(0, 1) + le(0, 1) + le(static_cast<quint8>(s.name.size()), 1) +
                             le(1, 1) + utf16(s.name));
    }
    // The string table follows the sheet records in the globals.
    writeSst(g, strings, total);
    // Ends the globals.
    g.record(0x000A, QByteArray());

    for (int i = 0; i < d.sheets.size(); ++i) {
        const VX_WorkbookSheet& s = d.sheets[i];
        // Each sheet substream begins at the current stream size, and that value is copied into
        // the sheet's placeholder.
        const QByteArray pos = le(static_cast<quint32>(g.data.size()), 4);
        std::memcpy(g.data.data() + offsetAt[i], pos.constData(), 4);
        g.record(0x0809, bof(0x0010));
        // The used range runs from row 0 and column 0 up to rowEnd and columnEnd, both one past
        // the last used.
        g.record(0x0200, le(0, 4) + le(static_cast<quint32>(s.rowEnd), 4) + le(0, 2) +
                             le(static_cast<quint16>(s.columnEnd), 2) + le(0, 2));
        // The first sheet's record differs from the others only in its first field.
        g.record(0x023E, le(i == 0 ? 0x06B6 : 0x00B6, 2) + le(0, 2) + le(0, 2) + le(0x40, 2) + le(0, 2) +
                             le(0, 2) + le(0, 2) + le(0, 4));
        // Because the row sits above bit 20 of the key, the QMap yields cells row by row and left
        // to right, which the run detection below relies on.
        for (auto it = s.cells.constBegin(); it != s.cells.constEnd(); ++it) {
            // Numbers with a compact form go into RK records, runs of them in a row into one
            // MULRK, as the spreadsheet programs write them.
            quint32 rk = 0;
            if (it->type == VX_CellType::Number && vxRkFor(it->number, rk)) {
                const int row = vxKeyRow(it.key()), first = vxKeyColumn(it.key());
                // Each entry is the format index 15 followed by the 4-byte RK value.
                QByteArray runs = le(15, 2) + le(rk, 4);
                auto next = it + 1;
                int last = first;
                // A run continues while the next cell is in the same row and the next column and
                // is also a number with an RK form. Example: 1, 2 and 3 in columns 0 to 2 give one
                // MULRK naming columns 0 and 2, while a lone number gives an RK record.
                while (next != s.cells.constEnd() && vxKeyRow(next.key()) == row &&
                       vxKeyColumn(next.key()) == last + 1 && next->type == VX_CellType::Number &&
                       vxRkFor(next->number, rk)) {
                    runs += le(15, 2) + le(rk, 4);
                    ++last;
                    // `it` moves to the cell just added, so the loop's ++it resumes after the run.
                    it = next++;
                }
                if (last == first)
                    g.record(0x027E, le(row, 2) + le(first, 2) + runs);
                else
                    g.record(0x00BD, le(row, 2) + le(first, 2) + runs + le(last, 2));
                continue;
            }
            // The shared start of a cell record: row, column and format 15.
            const QByteArray head = le(static_cast<quint16>(vxKeyRow(it.key())), 2) +
                                    le(static_cast<quint16>(vxKeyColumn(it.key())), 2) + le(15, 2);
            if (it->type == VX_CellType::String && it->text.isEmpty()) {
                // Spreadsheet programs never store an empty text (and FreeXL rejects one):
                // the cell stays, as a blank one.
                g.record(0x0201, head);
            } else if (it->type == VX_CellType::String) {
                // The position comes from the table built above, which contains every non-empty
                // text.
                g.record(0x00FD, head + le(static_cast<quint32>(index.value(it->text)), 4));
            } else if (it->type == VX_CellType::Number) {
                quint64 bits;
                std::memcpy(&bits, &it->number, 8);
                // A number without an RK form is written as its full 8-byte double.
                g.record(0x0203, head + le(bits, 8));
            }
        }
        // Ends this sheet's substream.
        g.record(0x000A, QByteArray());
    }
    return g.data;
}

// ---- Compound file (version 3, 512-byte sectors) holding the one "Workbook" stream ----

constexpr quint32 kFree = 0xFFFFFFFF;
// The FAT value for the last sector of a chain.
constexpr quint32 kEnd = 0xFFFFFFFE;
// The FAT value for a sector that holds the FAT itself.
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr int kSector = 512;
// Size of a mini sector; small streams are stored in blocks of this size inside the mini stream.
constexpr int kMini = 64;
// A stream smaller than this goes into the mini stream; Compound::open reads the same cutoff from
// the header.
constexpr int kCutoff = 4096;

// Builds one 128-byte directory entry: the name in 64 bytes plus its byte length (terminator
// included), type, colour, no siblings, the child, 36 zero bytes, then the start sector at byte
// 116 and the size at byte 120.
QByteArray dirEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
    QByteArray e;
    if (!name.isEmpty()) {
        QByteArray n = utf16(name);
        n.append(2, '\0');
        e += n;
        // Pads the name field to 64 bytes; the names used here fit well within that.
        e.append(64 - n.size(), '\0');
        e += le(static_cast<quint16>(n.size()), 2);
    } else {
        e.append(66, '\0');
    }
    e += le(type, 1);
    e += le(1, 1);  // black
    e += le(kFree, 4) + le(kFree, 4) + le(child, 4);
    e.append(16 + 4 + 8 + 8, '\0');  // class id, state bits, times
    e += le(start, 4) + le(size, 4) + le(0, 4);
    return e;
}

// Rounds up to a multiple of `unit` with zero bytes: 100 bytes with a unit of 64 become 128.
QByteArray padTo(QByteArray b, int unit) {
    if (b.size() % unit) b.append(unit - b.size() % unit, '\0');
    return b;
}

// Wraps the stream in a compound file laid out in this order: header, FAT sectors, one directory
// sector, the mini FAT, then the data sectors. Sector numbers therefore follow directly from the
// counts.
bool compoundFile(const QByteArray& stream, QByteArray& out, QString& error) {
    const bool small = stream.size() < kCutoff;
    // Sector contents in order: directory, mini FAT, data (the stream itself, or the mini
    // stream that holds it); FAT sectors go in front once their count is known.
    QByteArray miniFat, miniStream, data;
    if (small) {
        miniStream = padTo(stream, kMini);
        const int blocks = miniStream.size() / kMini;
        // Links mini blocks 0, 1, 2 and so on into one chain; the last block holds the end marker.
        for (int i = 0; i < blocks; ++i) miniFat += le(i + 1 < blocks ? quint32(i + 1) : kEnd, 4);
        // The rest of the mini FAT sector is filled with 0xFF bytes, which are free entries.
        if (miniFat.size() % kSector) miniFat.append(kSector - miniFat.size() % kSector, '\xFF');
        // The mini stream is stored as ordinary sectors, as the root entry's data.
        data = padTo(miniStream, kSector);
    } else {
        data = padTo(stream, kSector);
    }
    const int dirSectors = 1, miniFatSectors = miniFat.size() / kSector, dataSectors = data.size() / kSector;
    const int others = dirSectors + miniFatSectors + dataSectors;
    // Finds the fewest FAT sectors whose 128 entries each cover both themselves and every other
    // sector. Example: 300 other sectors need 3, since 2 × 128 = 256 is below 302 while 3 × 128 =
    // 384 covers 303.
    int fatSectors = 1;
    while (fatSectors * (kSector / 4) < fatSectors + others) ++fatSectors;
    // The header has 109 slots for FAT sectors, and no extra DIFAT sectors are written.
    if (fatSectors > 109) {
        error = QStringLiteral("workbook too large for a new .xls file");
        return false;
    }

    // The directory comes right after the FAT sectors.
    const quint32 dirStart = fatSectors;
    // With no mini FAT, its start is recorded as the end marker.
    const quint32 miniFatStart = miniFatSectors ? dirStart + dirSectors : kEnd;
    const quint32 dataStart = dirStart + dirSectors + miniFatSectors;

    QVector<quint32> fat(fatSectors * (kSector / 4), kFree);
    for (int i = 0; i < fatSectors; ++i) fat[i] = kFatSect;
    // Links `count` consecutive sectors starting at `first` into one chain.
    auto chain = [&](quint32 first, int count) {
        for (int i = 0; i < count; ++i) fat[first + i] = i + 1 < count ? first + i + 1 : kEnd;
    };
    chain(dirStart, dirSectors);
    if (miniFatSectors) chain(miniFatStart, miniFatSectors);
    chain(dataStart, dataSectors);

    QByteArray header;
    header += QByteArray::fromHex("D0CF11E0A1B11AE1");
    header.append(16, '\0');
    // This part of the header includes sector shift 9 (512 bytes) and mini shift 6 (64 bytes), the
    // values Compound::open requires.
    header += le(0x003E, 2) + le(0x0003, 2) + le(0xFFFE, 2) + le(9, 2) + le(6, 2);
    header.append(6, '\0');
    // Holds the FAT sector count, the directory start and the mini stream cutoff.
    header += le(0, 4) + le(fatSectors, 4) + le(dirStart, 4) + le(0, 4) + le(kCutoff, 4);
    // Holds the mini FAT's start and sector count; the DIFAT start is the end marker with a count
    // of zero.
    header += le(miniFatStart, 4) + le(miniFatSectors, 4) + le(kEnd, 4) + le(0, 4);
    // The first fatSectors slots name sectors 0 onward, and the remaining slots are free.
    for (int i = 0; i < 109; ++i) header += le(i < fatSectors ? i : kFree, 4);

    QByteArray dir;
    if (small) {
        // The root entry owns the mini stream. Its child, entry 1, is the Workbook stream, which
        // starts at mini block 0.
        dir += dirEntry(QStringLiteral("Root Entry"), 5, 1, dataStart, miniStream.size());
        dir += dirEntry(QStringLiteral("Workbook"), 2, kFree, 0, stream.size());
    } else {
        // A large stream leaves the root entry with no mini stream.
        dir += dirEntry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
        dir += dirEntry(QStringLiteral("Workbook"), 2, kFree, dataStart, stream.size());
    }
    // Two empty entries fill out the directory sector, since 4 × 128 = 512.
    dir += dirEntry(QString(), 0, kFree, 0, 0) + dirEntry(QString(), 0, kFree, 0, 0);

    QByteArray fatBytes;
    for (quint32 v : fat) fatBytes += le(v, 4);

    // The header takes the first 512 bytes, so sector 0 is the first FAT sector, matching the
    // numbers used above.
    out = header + fatBytes + dir + miniFat + data;
    return true;
}

}  // namespace

// A loaded file is patched and written back whole; a new workbook is built from d.sheets.
bool vxSaveXls(VX_Workbook::Impl& d, const QString& path) {
    if (d.loaded) {
        // Patches a copy, so a failure leaves d.xlsFile as it was.
        QByteArray patched = d.xlsFile;
        for (const VX_WorkbookSheet& sheet : d.sheets) {
            // Only dirty cells are written, and each must already have a number record in the
            // file.
            for (qint64 key : sheet.dirty) {
                QString why;
                if (!vxPatchXlsNumber(patched, sheet.name, vxKeyRow(key), vxKeyColumn(key),
                                      sheet.cells.value(key).number, why)) {
                    d.error = QStringLiteral("cannot write cell (%1, %2) of sheet \"%3\": %4")
                                  .arg(vxKeyRow(key)).arg(vxKeyColumn(key)).arg(sheet.name, why);
                    return false;
                }
            }
        }
        // QSaveFile replaces `path` only on a successful commit, so a failed save leaves the
        // existing file in place.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(patched) != patched.size() || !out.commit()) {
            d.error = QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
            return false;
        }
        // The saved bytes become the base for the next save, and no cell is dirty any more.
        d.xlsFile = patched;
        for (VX_WorkbookSheet& sheet : d.sheets) sheet.dirty.clear();
        return true;
    }
    if (d.sheets.isEmpty()) {
        d.error = QStringLiteral("a workbook needs at least one sheet");
        return false;
    }
    QByteArray file;
    // The stream is built first and then wrapped; compoundFile fills d.error when the stream is
    // too large.
    if (!compoundFile(workbookStream(d), file, d.error)) return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit()) {
        d.error = QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}
