// Writing a number back into an existing .xls: the cell's NUMBER, RK or MULRK record is
// rewritten in place inside the compound file, so nothing else of the file moves. A value
// that does not fit the record it replaces (an RK holds only some numbers) is refused.

#include "platform/spreadsheet_impl.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A read outside `b` returns 0xFFFFFFFF, which lies in the marker range of 0xFFFFFFFA and above
// that the callers stop on.
quint32 u32(const QByteArray& b, qint64 at) {
    if (at < 0 || at + 4 > b.size()) return 0xFFFFFFFF;
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}

// A read outside `b` returns 0xFFFF.
quint16 u16(const QByteArray& b, qint64 at) {
    if (at < 0 || at + 2 > b.size()) return 0xFFFF;
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return static_cast<quint16>(p[0] | (p[1] << 8));
}

// A stream of the compound file as the list of file offsets of its bytes, block by block.
struct StreamMap {
    // The file offset where each block starts, in stream order.
    QVector<qint64> blockOffsets;
    int blockSize = 0;
    qint64 size = 0;
    // Example: with blockSize 512, position 1000 is block 1, byte 488 of it.
    qint64 fileOffset(qint64 pos) const {
        // A stream the file never named (no root entry before the workbook) holds nothing.
        if (blockSize <= 0 || pos < 0) return -1;
        const qint64 block = pos / blockSize;
        return block < blockOffsets.size() ? blockOffsets[block] + pos % blockSize : -1;
    }
    // Copies byte by byte. Any byte that maps outside the file makes the whole result empty.
    QByteArray read(const QByteArray& file) const {
        QByteArray out(static_cast<int>(size), '\0');
        for (qint64 p = 0; p < size; ++p) {
            const qint64 off = fileOffset(p);
            if (off < 0 || off >= file.size()) return QByteArray();
            out[static_cast<int>(p)] = file[static_cast<int>(off)];
        }
        return out;
    }
};

class Compound {
public:
    QString error;

    // Takes the sector sizes from the header, builds the FAT from the 109 header slots and the
    // DIFAT chain, reads the directory and the mini FAT, then maps the root stream and the first
    // Workbook or Book entry.
    bool open(const QByteArray& file) {
        f = file;
        if (!f.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")) || f.size() < 512)
            return fail("not a compound file");
        // Shift 9 or 12 gives sectors of 512 or 4096 bytes.
        const int shift = u16(f, 0x1E);
        if (shift != 9 && shift != 12) return fail("unknown sector size");
        // The format knows one mini sector size.
        if (u16(f, 0x20) != 6) return fail("unknown mini sector size");
        ss = 1 << shift;
        miniSize = 64;
        cutoff = u32(f, 0x38);
        // Sectors that lie in the file: no chain or table can be longer.
        sectors = static_cast<quint32>(f.size() / ss);

        QVector<quint32> fatSectors;
        for (int i = 0; i < 109; ++i) {
            const quint32 s = u32(f, 0x4C + 4 * i);
            // Values of 0xFFFFFFFA and above are markers, not sector numbers.
            if (s < 0xFFFFFFFA) fatSectors << s;
        }
        quint32 difat = u32(f, 0x44);
        // Each DIFAT sector holds ss / 4 - 1 FAT sector numbers, with the next DIFAT sector in its
        // last slot. The guard stops a looping chain after as many steps as there are sectors.
        for (quint32 guard = 0; difat < 0xFFFFFFFA && guard < sectors; ++guard) {
            for (int i = 0; i < ss / 4 - 1; ++i) {
                const quint32 s = u32(f, offset(difat) + 4 * i);
                if (s < 0xFFFFFFFA) fatSectors << s;
            }
            difat = u32(f, offset(difat) + ss - 4);
        }
        for (quint32 s : fatSectors) {
            // Skips FAT sectors outside the file, and stops adding sectors once the table has as
            // many entries as the file has sectors.
            if (s >= sectors || fat.size() >= int(sectors)) continue;
            for (int i = 0; i < ss / 4; ++i) fat << u32(f, offset(s) + 4 * i);
        }

        // With a size of 0x7FFFFFFF, the directory and the mini FAT each take their length from
        // their chains.
        const StreamMap dir = chain(u32(f, 0x30), 0x7FFFFFFF, fat, nullptr);
        const QByteArray entries = dir.read(f);
        QVector<quint32> miniFat;
        const StreamMap miniFatMap = chain(u32(f, 0x3C), 0x7FFFFFFF, fat, nullptr);
        const QByteArray miniFatBytes = miniFatMap.read(f);
        for (int i = 0; i + 4 <= miniFatBytes.size(); i += 4) miniFat << u32(miniFatBytes, i);

        StreamMap root;
        for (int i = 0; i + 128 <= entries.size(); i += 128) {
            const int nameLen = u16(entries, i + 64);
            QString name;
            // The name length includes the 2-byte terminator, which the loop leaves out.
            for (int c = 0; c + 2 < nameLen && c < 64; c += 2) name += QChar(u16(entries, i + c));
            const int type = static_cast<uchar>(entries[i + 66]);
            const quint32 start = u32(entries, i + 116);
            const quint32 size = u32(entries, i + 120);
            // Type 5 is the root entry; its sectors hold the mini stream.
            if (type == 5) {
                root = chain(start, size, fat, nullptr);
            } else if (type == 2 && (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0 ||
                                     name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0)) {
                // A stream below the cutoff lives in mini blocks inside the root's stream.
                workbook = size < cutoff ? chain(start, size, miniFat, &root) : chain(start, size, fat, nullptr);
                if (workbook.size == 0 || workbook.blockOffsets.isEmpty()) return fail("empty workbook stream");
                return true;
            }
        }
        return fail("no workbook stream");
    }

    StreamMap workbook;
    QByteArray f;

private:
    int ss = 512;
    int miniSize = 64;
    quint32 sectors = 0;
    quint32 cutoff = 4096;
    QVector<quint32> fat;

    bool fail(const char* why) {
        error = QString::fromLatin1(why);
        return false;
    }
    // Sector 0 follows the one-sector header: with 512-byte sectors, sector 3 starts at byte 2048.
    qint64 offset(quint32 sector) const { return (qint64(sector) + 1) * ss; }

    // Follows a sector chain; with `container` the chain is of mini sectors inside it.
    StreamMap chain(quint32 start, quint32 size, const QVector<quint32>& table, const StreamMap* container) const {
        StreamMap m;
        m.blockSize = container ? miniSize : ss;
        quint32 s = start;
        // A chain longer than the table or than its container has a loop.
        const qint64 blocks = container ? container->size / miniSize : qint64(sectors);
        // The guard stops after as many steps as the table has entries, or as the container or the
        // file has blocks, whichever is fewer.
        for (qint64 guard = 0; s < 0xFFFFFFFA && s < quint32(table.size()) && guard <= std::min<qint64>(table.size(), blocks);
             ++guard) {
            // A mini block is mapped through its container: mini block 2 is container byte 128.
            m.blockOffsets << (container ? container->fileOffset(qint64(s) * miniSize) : offset(s));
            s = table[s];
        }
        if (size == 0x7FFFFFFF) size = static_cast<quint32>(m.blockOffsets.size() * m.blockSize);
        // The size is capped at what the chain covers.
        m.size = std::min<qint64>(size, qint64(m.blockOffsets.size()) * m.blockSize);
        return m;
    }
};

}  // namespace

bool vxRkFor(double v, quint32& rk) {
    if (v == std::floor(v) && v >= -536870912.0 && v < 536870912.0) {
        rk = (static_cast<quint32>(static_cast<qint32>(v)) << 2) | 0x2;
        return true;
    }
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    // The mask covers the 32 dropped bits plus the two lowest bits of the high word, where the RK
    // flags sit.
    if ((bits & 0x3FFFFFFFFull) == 0) {
        rk = static_cast<quint32>(bits >> 32);
        return true;
    }
    const double h = std::round(v * 100);
    // Checks that dividing back by 100 gives exactly v, so the hundredths form does not round.
    if (h / 100 == v && h >= -536870912.0 && h < 536870912.0) {
        rk = (static_cast<quint32>(static_cast<qint32>(h)) << 2) | 0x3;
        return true;
    }
    return false;
}

namespace {

// Reads a sheet record body starting at `data`: the length byte is at +6, the option byte at +7
// (bit 0 means two-byte characters), and the characters start at +8. Reading stops at the record
// length.
QString boundSheetName(const QByteArray& s, qint64 data, int len) {
    const int cch = static_cast<uchar>(s[static_cast<int>(data + 6)]);
    const bool wide = s[static_cast<int>(data + 7)] & 1;
    QString name;
    for (int i = 0; i < cch && 8 + (wide ? 2 * i + 1 : i) < len; ++i)
        name += wide ? QChar(u16(s, data + 8 + 2 * i)) : QChar(static_cast<uchar>(s[static_cast<int>(data + 8 + i)]));
    return name;
}

}  // namespace

// Maps the workbook stream, finds the sheet's start by name among the globals, then scans that
// sheet for the first record at `row` and `column`. The new value's bytes are written into `file`
// through the stream map, so no record changes size.
bool vxPatchXlsNumber(QByteArray& file, const QString& sheetName, int row, int column, double value,
                      QString& error) {
    Compound cf;
    if (!cf.open(file)) {
        error = cf.error;
        return false;
    }
    const QByteArray s = cf.workbook.read(file);
    if (s.isEmpty()) {
        error = QStringLiteral("broken workbook stream");
        return false;
    }
    // The sheet's substream, found by name among the globals' sheet records.
    qint64 sheetAt = -1;
    // Walks the globals record by record until their end record.
    for (qint64 p = 0; p + 4 <= s.size();) {
        const quint16 type = u16(s, p), len = u16(s, p + 2);
        if (p + 4 + len > s.size()) {
            error = QStringLiteral("broken workbook stream: a record runs past its end");
            return false;
        }
        // The first 4 bytes of the body are the sheet's stream offset; a later sheet record with
        // the same name replaces an earlier match.
        if (type == 0x0085 && len >= 8 && boundSheetName(s, p + 4, len) == sheetName) sheetAt = u32(s, p + 4);
        if (type == 0x000A) break;
        p += 4 + len;
    }
    // The offset must point at a start record inside the stream.
    if (sheetAt < 0 || sheetAt >= s.size() || u16(s, sheetAt) != 0x0809) {
        error = QStringLiteral("sheet \"%1\" not found").arg(sheetName);
        return false;
    }
    // Nested start and end records are counted, so only records at depth 1, the sheet's own, are
    // matched.
    int depth = 0;
    for (qint64 p = sheetAt; p + 4 <= s.size();) {
        const quint16 type = u16(s, p), len = u16(s, p + 2);
        const qint64 data = p + 4;
        if (data + len > s.size()) break;
        if (type == 0x0809) ++depth;
        if (type == 0x000A && --depth == 0) break;
        QByteArray patch;
        qint64 at = -1;
        // Each cell record body begins with the row, then the column.
        if (depth == 1 && len >= 4 && u16(s, data) == row) {
            const int col = u16(s, data + 2);
            quint32 rk = 0;
            // In a NUMBER record the double follows row, column and format, at body offset 6.
            if (type == 0x0203 && col == column && len >= 14) {
                quint64 bits;
                std::memcpy(&bits, &value, 8);
                for (int i = 0; i < 8; ++i) patch.append(char((bits >> (8 * i)) & 0xFF));
                at = data + 6;
            } else if ((type == 0x027E && col == column && len >= 10) ||
                       (type == 0x00BD && column >= col && len >= 6 && column <= u16(s, data + len - 2))) {
                if (!vxRkFor(value, rk)) {
                    error = QStringLiteral("%1 does not fit the cell's compact number record").arg(value);
                    return false;
                }
                for (int i = 0; i < 4; ++i) patch.append(char((rk >> (8 * i)) & 0xFF));
                // The RK value follows row, column and format. In a MULRK each entry takes 6 bytes
                // (format, then RK), so column col + 2 is at body offset 4 + 12 + 2 = 18.
                at = type == 0x027E ? data + 6 : data + 4 + 6 * (column - col) + 2;
                // The last column a MULRK names must match the values it holds.
                if (at + 4 > data + len - (type == 0x00BD ? 2 : 0)) {
                    error = QStringLiteral("broken workbook stream: a number record is too short");
                    return false;
                }
            } else if (type == 0x0006 && col == column) {
                error = QStringLiteral("the cell holds a formula");
                return false;
            }
        }
        if (at >= 0) {
            for (int i = 0; i < patch.size(); ++i) {
                // Each byte is mapped on its own because the value may span two sectors.
                const qint64 off = cf.workbook.fileOffset(at + i);
                if (off < 0 || off >= file.size()) {
                    error = QStringLiteral("broken workbook stream");
                    return false;
                }
                file[static_cast<int>(off)] = patch[i];
            }
            // The first matching record is the only one patched.
            return true;
        }
        p = data + len;
    }
    error = QStringLiteral("no number record for cell (%1, %2)").arg(row).arg(column);
    return false;
}
