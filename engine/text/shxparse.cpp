/*
 * Reads SHX shape, big font and unicode font files into one byte buffer plus an index of where
 * each character's definition lies, then replays a definition's bytes as pen commands that yield
 * line and arc objects. loadData finds the header end, picks the font kind from the header text,
 * checks every index entry against the file size, and only then keeps the buffer, the index and a
 * map from character code to its first index entry. getLetter and drawLetter reset the shared Pen
 * and go through drawShape to runShape, which reads the bytes, moves the pen and adds objects
 * through addObject up to a fixed cap. getLetter then turns arcs into straight pieces and writes
 * every piece as "x1,y1,x2,y2;" text, widening the caller's lowest and highest y. Before a
 * successful load, getLetter returns empty text and drawLetter returns -1.
 */
#include "engine/text/shxparse.h"

#include <QFile>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"

namespace shx_detail {


double deg2rad(double d) {
    return d * DV_Math::Pi / 180.0;
}

// Little-endian 16-bit read; the caller must have checked that both bytes lie inside the buffer.
// Example: bytes 34 12 give 0x1234 = 4660.
int u16le(const QByteArray& b, qint64 at) {
    return int(uchar(b.at(int(at)))) | (int(uchar(b.at(int(at + 1)))) << 8);
}

// The result is qint64, so a value with the top bit set stays positive. Example: FF FF FF FF gives
// 4294967295, which fits() then rejects as an offset in any file that size check allows.
qint64 u32le(const QByteArray& b, qint64 at) {
    return qint64(uchar(b.at(int(at)))) | (qint64(uchar(b.at(int(at + 1)))) << 8) |
           (qint64(uchar(b.at(int(at + 2)))) << 16) | (qint64(uchar(b.at(int(at + 3)))) << 24);
}

// Diagnostics of the font converters go to the standard error stream.
void warn(const char* text) {
    std::fprintf(stderr, "Shxparse: %s\n", text);
}

// Numbers of the letter text: six significant digits, rounding noise shown as 0.
QString number(double v) {
    if (std::fabs(v) < DV_Tolerance::Fine)
        v = 0.0;
    // Example: 12.3456789 prints as "12.3457" and 0.5 as "0.5".
    return QString::number(v, 'g', 6);
}

} // namespace shx_detail

Shxparse::Shxparse() = default;
Shxparse::~Shxparse() = default;

// Both loaders call this first, so a failed load leaves no earlier font behind.
void Shxparse::clearFile() {
    m_buffer.clear();
    m_index.clear();
    m_firstEntry.clear();
    m_loaded = false;
    m_kind = KindNone;
}

int Shxparse::loadFile(const QString& path) {
    clearFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Shxparse: cannot open %s\n", qUtf8Printable(path));
        return KindNone;
    }
    // The size is checked before readAll, so a file that is too large is never read into memory.
    if (file.size() > maxFileSize) {
        std::fprintf(stderr, "Shxparse: file too large: %s\n", qUtf8Printable(path));
        return KindNone;
    }
    const int kind = loadData(file.readAll());
    if (kind == KindNone)
        std::fprintf(stderr, "Shxparse: not a usable shape file: %s\n", qUtf8Printable(path));
    return kind;
}

int Shxparse::loadData(const QByteArray& data) {
    clearFile();
    // Repeated here because callers may hand data in directly without going through loadFile.
    if (data.size() > maxFileSize)
        return KindNone;
    const qint64 size = data.size();

    // The header text ends with CR LF SUB.
    qint64 p = -1;
    // Starts at 2 so that i - 2 is a valid index; p ends as the position of the SUB byte, and the
    // header is every byte before it, lowercased so the match ignores case.
    for (qint64 i = 2; i < size; ++i) {
        if (data.at(int(i)) == 26 && data.at(int(i - 1)) == 10 && data.at(int(i - 2)) == 13) {
            p = i;
            break;
        }
    }
    if (p < 0) {
        shx_detail::warn("no header end");
        return KindNone;
    }
    const QByteArray header = data.left(int(p)).toLower();
    int kind = KindNone;
    // The first match wins, in the order shape, bigfont, unifont.
    if (header.contains("shape"))
        kind = KindShape;
    else if (header.contains("bigfont"))
        kind = KindBigFont;
    else if (header.contains("unifont"))
        kind = KindUnicode;
    else {
        shx_detail::warn("header names no shape, big or unicode font");
        return KindNone;
    }

    std::vector<ShxIndexEntry> index;
    // True when [at, at + length) lies inside the data; a zero length is accepted even at the very
    // end.
    auto fits = [size](qint64 at, qint64 length) { return at >= 0 && length >= 0 && at + length <= size; };

    if (kind == KindShape) {
        // Shape fonts: the code reads a 16-bit count at p + 5 and a table of 4-byte entries (code,
        // length) from p + 7. Definitions follow the table back to back in table order, so each
        // offset is a running sum. Example: count 2 at table T puts the first definition at T + 8
        // and the second at T + 8 + its length.
        if (!fits(p + 1, 6)) {
            shx_detail::warn("truncated shape font header");
            return KindNone;
        }
        const int count = shx_detail::u16le(data, p + 5);
        const qint64 table = p + 7;
        if (!fits(table, qint64(count) * 4)) {
            shx_detail::warn("shape index beyond the end of the file");
            return KindNone;
        }
        qint64 offset = table + qint64(count) * 4;
        index.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            ShxIndexEntry e;
            e.code = shx_detail::u16le(data, table + 4 * i);
            e.length = shx_detail::u16le(data, table + 4 * i + 2);
            if (!fits(offset, e.length)) {
                shx_detail::warn("shape definition beyond the end of the file");
                return KindNone;
            }
            e.offset = int(offset);
            offset += e.length;
            index.push_back(e);
        }
    } else if (kind == KindBigFont) {
        if (!fits(p + 1, 10)) {
            shx_detail::warn("truncated big font header");
            return KindNone;
        }
        // Big fonts: a 16-bit count at p + 3 and 8-byte entries from p + 11, each holding a code
        // with its lead byte first, a little-endian length and an absolute 32-bit offset. Example:
        // entry bytes A1 A2 give code 0xA1A2.
        const int count = shx_detail::u16le(data, p + 3);
        const qint64 table = p + 11;
        if (!fits(table, qint64(count) * 8)) {
            shx_detail::warn("big font index beyond the end of the file");
            return KindNone;
        }
        index.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            const qint64 at = table + 8 * qint64(i);
            ShxIndexEntry e;
            e.code = (int(uchar(data.at(int(at)))) << 8) | int(uchar(data.at(int(at + 1))));
            e.length = shx_detail::u16le(data, at + 2);
            const qint64 offset = shx_detail::u32le(data, at + 4);
            // Offsets point anywhere in the file, so each one is checked on its own; entries may
            // share or overlap bytes.
            if (!fits(offset, e.length)) {
                shx_detail::warn("big font definition beyond the end of the file");
                return KindNone;
            }
            e.offset = int(offset);
            index.push_back(e);
        }
    } else {
        if (!fits(p + 1, 6)) {
            shx_detail::warn("truncated unicode font header");
            return KindNone;
        }
        // Unicode fonts: a 32-bit count at p + 1 and an information block whose length is at p +
        // 5. Entries then follow inline, each a code, a length and that many definition bytes.
        const qint64 count = shx_detail::u32le(data, p + 1);
        const int infoLength = shx_detail::u16le(data, p + 5);
        // at is the first entry, just past the information block. Example for the count check
        // below: 40 bytes left after the block accept a count of at most 11.
        qint64 at = p + 7 + infoLength;
        if (!fits(p + 7, infoLength)) {
            shx_detail::warn("unicode font information beyond the end of the file");
            return KindNone;
        }
        // Every entry takes at least four bytes: a larger count cannot be true.
        if (count > (size - at) / 4 + 1) {
            shx_detail::warn("unicode font entry count larger than the file");
            return KindNone;
        }
        for (qint64 i = 0; i < count; ++i) {
            // The count may include the information block: a file that ends cleanly after
            // an entry is complete.
            if (at == size)
                break;
            if (!fits(at, 4)) {
                shx_detail::warn("unicode font entry beyond the end of the file");
                return KindNone;
            }
            ShxIndexEntry e;
            e.code = shx_detail::u16le(data, at);
            e.length = shx_detail::u16le(data, at + 2);
            if (!fits(at + 4, e.length)) {
                shx_detail::warn("unicode font definition beyond the end of the file");
                return KindNone;
            }
            // The definition begins right after the 4-byte entry head.
            e.offset = int(at + 4);
            at += 4 + e.length;
            index.push_back(e);
        }
    }

    // Nothing is kept until every entry has passed, so each earlier return leaves the object as
    // clearFile left it. Offsets in m_index refer into m_buffer.
    m_buffer = data;
    m_index = std::move(index);
    // When a code appears more than once, the first entry wins and later ones are never found.
    for (int i = 0; i < int(m_index.size()); ++i) {
        if (!m_firstEntry.contains(m_index[std::size_t(i)].code))
            m_firstEntry.insert(m_index[std::size_t(i)].code, i);
    }
    m_kind = kind;
    m_loaded = true;
    return kind;
}

// The pointer points into m_index and is valid until the next load or clearFile.
const ShxIndexEntry* Shxparse::findEntry(int code) const {
    const auto it = m_firstEntry.constFind(code);
    if (it == m_firstEntry.constEnd())
        return nullptr;
    return &m_index[std::size_t(it.value())];
}

// Empty input gives 0, which runShape treats as no shape. Unicode fonts and ASCII take the first
// UTF-16 unit as it stands, so in a unicode font a surrogate pair yields only its high half.
int Shxparse::letterCode(const QString& letter) const {
    if (letter.isEmpty())
        return 0;
    const QChar first = letter.at(0);
    if (m_kind == KindUnicode || first.unicode() < 0x80)
        return first.unicode();
    // Shape and big fonts index double-byte characters by their code-page bytes, lead byte
    // high, as the big font index stores them.
    const int length = (first.isHighSurrogate() && letter.size() > 1) ? 2 : 1;
    // The codec is looked up once per process; without it only characters below 256 map to a code.
    static QTextCodec* gb = QTextCodec::codecForName("GB2312");
    if (!gb)
        return first.unicode() < 256 ? first.unicode() : 0;
    const QByteArray bytes = gb->fromUnicode(letter.left(length));
    if (bytes.isEmpty())
        return 0;
    // Example: a character that encodes as B0 A1 gives 0xB0A1 = 45217, while a single byte below
    // 0x80 is returned as it is.
    const int b0 = uchar(bytes.at(0));
    if (bytes.size() < 2 || b0 < 0x80)
        return b0;
    return (b0 << 8) | int(uchar(bytes.at(1)));
}

void Shxparse::resetPen() {
    m_pen = Pen();
}

// m_objects is cleared even when no font is loaded. lowest and highest are only widened, never
// reset, so the caller must seed them and may carry them across several letters.
QString Shxparse::getLetter(const QString& letter, double& lowest, double& highest) {
    m_objects.clear();
    resetPen();
    if (!m_loaded)
        return QString();
    drawShape(m_objects, letterCode(letter));

    QString text;
    auto segment = [&](double x1, double y1, double x2, double y2) {
        text += shx_detail::number(x1) + QLatin1Char(',') + shx_detail::number(y1) + QLatin1Char(',') +
                shx_detail::number(x2) + QLatin1Char(',') + shx_detail::number(y2) + QLatin1Char(';');
        lowest = std::min({lowest, y1, y2});
        highest = std::max({highest, y1, y2});
    };
    for (const auto& object : m_objects) {
        if (object->type == dxfObject::TypeLine) {
            const auto* l = static_cast<const dxfLine*>(object.get());
            // Lines with a non-finite coordinate are dropped without notice.
            if (std::isfinite(l->x1) && std::isfinite(l->y1) && std::isfinite(l->x2) && std::isfinite(l->y2))
                segment(l->x1, l->y1, l->x2, l->y2);
            continue;
        }
        // Arcs go out as chains of straight pieces, so they reach the letter's strokes.
        const auto* a = static_cast<const dxfArc*>(object.get());
        // Written as a negated comparison so that a NaN radius is also skipped.
        if (!(a->radius > DV_Tolerance::Length) || !std::isfinite(a->radius) || !std::isfinite(a->sweep) ||
            !std::isfinite(a->cx) || !std::isfinite(a->cy))
            continue;
        // The piece count follows the sweep: a 90 degree arc gets a quarter of arcSegmentsPerTurn,
        // rounded up, and never fewer than one. A negative sweep steps the angle downward, which
        // traces a clockwise arc.
        const int n = std::max(1, int(std::ceil(std::fabs(a->sweep) / 360.0 * arcSegmentsPerTurn)));
        double px = a->cx + a->radius * std::cos(shx_detail::deg2rad(a->startAngle));
        double py = a->cy + a->radius * std::sin(shx_detail::deg2rad(a->startAngle));
        for (int i = 1; i <= n; ++i) {
            const double ang = shx_detail::deg2rad(a->startAngle + a->sweep * i / n);
            const double qx = a->cx + a->radius * std::cos(ang);
            const double qy = a->cy + a->radius * std::sin(ang);
            segment(px, py, qx, qy);
            px = qx;
            py = qy;
        }
    }
    return text;
}

// The caller's list is left untouched when no font is loaded, and is cleared otherwise.
int Shxparse::drawLetter(ObjectList& objects, int code) {
    resetPen();
    if (!m_loaded)
        return -1;
    objects.clear();
    return drawShape(objects, code);
}

int Shxparse::drawShape(ObjectList& objects, int code) {
    return runShape(objects, code, 0);
}

// Ownership is taken at once, so an object refused by the cap is freed here. The warning prints
// once per letter, because resetPen clears the exhausted flag.
void Shxparse::addObject(ObjectList& objects, dxfObject* object) {
    std::unique_ptr<dxfObject> owned(object);
    if (int(objects.size()) >= maxObjectsPerLetter) {
        if (!m_pen.exhausted)
            shx_detail::warn("letter draws too many pieces; the rest is left out");
        m_pen.exhausted = true;
        return;
    }
    objects.push_back(std::move(owned));
}

// A line is added only with the pen down; the position moves either way.
void Shxparse::moveDraw(ObjectList& objects, double x, double y) {
    if (m_pen.down)
        addObject(objects, new dxfLine(m_pen.x, m_pen.y, x, y));
    m_pen.x = x;
    m_pen.y = y;
}

// The pen already lies on the arc at startDeg, so the centre is one radius back along that angle.
// Example: pen (0,0), radius 1, start 0 gives centre (-1,0).
void Shxparse::drawArc(ObjectList& objects, double radius, double startDeg, double endDeg, bool clockwise) {
    const double cx = m_pen.x - radius * std::cos(shx_detail::deg2rad(startDeg));
    const double cy = m_pen.y - radius * std::sin(shx_detail::deg2rad(startDeg));
    // An arc that ends where it starts is a full circle in the shape format.
    double sweep = endDeg - startDeg;
    // Example: counterclockwise from 0 to 0 gives 360, a full circle; clockwise from 0 to 90 gives
    // -270. endDeg is stored as given, and the sign of sweep carries the direction.
    if (!clockwise && sweep <= 0.0)
        sweep += 360.0;
    else if (clockwise && sweep >= 0.0)
        sweep -= 360.0;
    if (m_pen.down)
        addObject(objects, new dxfArc(cx, cy, radius, startDeg, endDeg, sweep));
    // The pen ends on the arc at endDeg, even with the pen up.
    m_pen.x = cx + radius * std::cos(shx_detail::deg2rad(endDeg));
    m_pen.y = cy + radius * std::sin(shx_detail::deg2rad(endDeg));
}

void Shxparse::drawBulge(ObjectList& objects, int dx, int dy, signed char bulge) {
    const double x1 = m_pen.x;
    const double y1 = m_pen.y;
    // dx and dy count in the same half units as drawBy in runShape.
    const double x2 = x1 + 2.0 * dx * m_pen.scale;
    const double y2 = y1 + 2.0 * dy * m_pen.scale;
    if (bulge == 0) {
        // No bulge is a straight piece.
        moveDraw(objects, x2, y2);
        return;
    }
    double cx = 0.0, cy = 0.0, r = 0.0;
    bulgeArc(x1, y1, x2, y2, bulge, cx, cy, r);
    if (m_pen.down && r > DV_Tolerance::Length) {
        auto angleOf = [&](double px, double py) {
            // Angle of a point about the centre in degrees, from -180 to 180. The clamp keeps
            // rounding just past ±1 from making acos return NaN.
            const double a = std::acos(std::clamp((px - cx) / r, -1.0, 1.0)) * 180.0 / DV_Math::Pi;
            return py < cy ? -a : a;
        };
        // Example: bulge 127 gives h = 0.5 and a sweep of 4·atan(1) = 180 degrees, a half circle.
        // A positive bulge sweeps counterclockwise.
        const double h = std::fabs(double(bulge)) / 127.0 * 0.5;
        const double sweep = 4.0 * std::atan(2.0 * h) * 180.0 / DV_Math::Pi * (bulge > 0 ? 1.0 : -1.0);
        addObject(objects, new dxfArc(cx, cy, r, angleOf(x1, y1), angleOf(x2, y2), sweep));
    }
    m_pen.x = x2;
    m_pen.y = y2;
}

// h is the arc's height over the chord as a fraction of the chord length. A zero chord gives
// radius 0 with the centre at the start, and an almost flat bulge gives HUGE_VAL, which drawBulge
// still draws as an arc.
void Shxparse::bulgeArc(double x1, double y1, double x2, double y2, signed char bulge, double& cx, double& cy,
                        double& radius) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double d = std::hypot(dx, dy);
    const double h = std::fabs(double(bulge)) / 127.0 * 0.5;
    if (d < DV_Tolerance::Length || h < 1e-12) {
        cx = x1;
        cy = y1;
        radius = d < DV_Tolerance::Length ? 0.0 : HUGE_VAL;
        return;
    }
    // From the chord d and the height h·d. Example: d = 2 with bulge 127 gives r = 2·2/4 = 1 and
    // off = 0, so the centre is the midpoint.
    radius = d * (1.0 + 4.0 * h * h) / (8.0 * h);
    const double off = std::sqrt(std::max(0.0, radius * radius - d * d / 4.0));
    // Unit normal to the left of P1 -> P2; a negative bulge bends the other way.
    double nx = -dy / d;
    double ny = dx / d;
    if (bulge < 0) {
        nx = -nx;
        ny = -ny;
    }
    // A minor arc (h < 1/2) has its centre on the side it bends away from.
    const double side = h <= 0.5 ? 1.0 : -1.0;
    cx = (x1 + x2) / 2.0 + side * off * nx;
    cy = (y1 + y2) / 2.0 + side * off * ny;
}

// Returns -1 for code 0 or a code with no entry, and 0 otherwise. depth counts subshape nesting.
// m_pen is shared with nested calls, so a subshape starts from the caller's pen and leaves its
// position, scale and stack changes behind.
int Shxparse::runShape(ObjectList& objects, int code, int depth) {
    if (code == 0)
        return -1;
    const ShxIndexEntry* entry = findEntry(code);
    if (!entry)
        return -1;
    const uchar* def = reinterpret_cast<const uchar*>(m_buffer.constData()) + entry->offset;
    const int len = entry->length;

    // Shape bytes start after the zero-terminated name; a name without its zero leaves none.
    int j = 0;
    // Example: a definition starting "A\0" leaves j at 2, on the first command byte.
    while (j < len && def[j] != 0)
        ++j;
    ++j;

    Pen& pen = m_pen;
    // Operands past the definition's end end the definition.
    auto have = [&](int n) { return j + n <= len; };
    auto s8 = [&]() { return int(static_cast<signed char>(def[j++])); };
    auto u8 = [&]() { return int(def[j++]); };
    // Offsets count in half units of the pen's scale.
    auto drawBy = [&](int dx, int dy) {
        moveDraw(objects, pen.x + 2.0 * dx * pen.scale, pen.y + 2.0 * dy * pen.scale);
    };
    // Octant arcs: first octant in bits 4-6, octant count in bits 0-2, clockwise in bit 7.
    struct Octants {
        int first;
        int count;
        bool cw;
    };
    auto octants = [](int c) { return Octants{(c >> 4) & 7, c & 7, (c & 0x80) != 0}; };

    while (j < len) {
        // Steps count over the whole letter, subshapes included, since the pen is shared. Once the
        // pen is exhausted, any later command at any depth returns at once.
        if (++pen.steps > maxStepsPerLetter || pen.exhausted) {
            if (!pen.exhausted)
                shx_detail::warn("letter takes too many steps; the rest is left out");
            pen.exhausted = true;
            return 0;
        }
        const int b = def[j++];

        // Pen up, pen down and 15 run as normal and keep the flag for the next command. Any other
        // command is skipped with its operands: 9 reads pairs until 0,0 and 13 reads triples until
        // 0,0.
        if (pen.verticalOnly && b != 1 && b != 2 && b != 15) {
            // The command belongs to vertical text: read past it, do nothing.
            pen.verticalOnly = false;
            switch (b) {
            case 3:
            case 4:
                j += 1;
                break;
            case 7:
                j += m_kind == KindShape ? 1 : 2;
                break;
            case 8:
            case 10:
                j += 2;
                break;
            case 11:
                j += 5;
                break;
            case 12:
                j += 3;
                break;
            case 9:
                while (have(2)) {
                    const bool end = def[j] == 0 && def[j + 1] == 0;
                    j += 2;
                    if (end)
                        break;
                }
                break;
            case 13:
                while (have(2)) {
                    const bool end = def[j] == 0 && def[j + 1] == 0;
                    j += end ? 2 : 3;
                    if (end)
                        break;
                }
                break;
            default:
                break;
            }
            continue;
        }

        switch (b) {
        // Ends this definition only; a subshape returns to its caller, which carries on.
        case 0:
            return 0;
        case 1:
            pen.down = true;
            break;
        case 2:
            pen.down = false;
            break;
        case 3: {
            if (!have(1))
                return 0;
            const int n = u8();
            if (n == 0)
                shx_detail::warn("scale divisor 0 ignored");
            else
                pen.scale /= n;
            break;
        }
        case 4:
            if (!have(1))
                return 0;
            pen.scale *= u8();
            break;
        case 5:
            // The stack holds up to 9 positions; pushes beyond that and pops from an empty stack
            // are ignored.
            if (pen.depth < 9) {
                pen.stackX[pen.depth] = pen.x;
                pen.stackY[pen.depth] = pen.y;
                ++pen.depth;
            }
            break;
        case 6:
            if (pen.depth > 0) {
                --pen.depth;
                pen.x = pen.stackX[pen.depth];
                pen.y = pen.stackY[pen.depth];
            }
            break;
        case 7: {
            int sub = 0;
            if (m_kind == KindShape) {
                if (!have(1))
                    return 0;
                sub = u8();
            } else {
                if (!have(2))
                    return 0;
                sub = u8() << 8;
                sub |= u8();
            }
            // Shape fonts name a subshape in one byte and other kinds in two, high byte first. A
            // missing subshape draws nothing, because the return value is not read.
            if (depth + 1 > maxSubshapeDepth) {
                shx_detail::warn("subshapes nested too deep; the reference is left out");
                break;
            }
            runShape(objects, sub, depth + 1);
            break;
        }
        case 8: {
            if (!have(2))
                return 0;
            const int dx = s8();
            const int dy = s8();
            drawBy(dx, dy);
            break;
        }
        case 9:
            for (;;) {
                if (!have(2))
                    return 0;
                const int dx = s8();
                const int dy = s8();
                if (dx == 0 && dy == 0)
                    break;
                drawBy(dx, dy);
            }
            break;
        case 10: {
            if (!have(2))
                return 0;
            const int r = u8();
            const Octants o = octants(u8());
            // Example: r = 3 and byte 0x12 give first octant 1 and count 2 counterclockwise, an
            // arc from 45 to 135 degrees with radius 6·scale. A count of 0 makes the end equal the
            // start, which drawArc draws as a full circle.
            const int e = o.cw ? o.first - o.count : o.first + o.count;
            drawArc(objects, 2.0 * r * pen.scale, 45.0 * o.first, 45.0 * e, o.cw);
            break;
        }
        case 11: {
            if (!have(5))
                return 0;
            const int startOffset = u8();
            const int endOffset = u8();
            const int radiusHigh = u8();
            const int radiusLow = u8();
            const Octants o = octants(u8());
            // The radius is 16 bits, high byte first. Offsets count in 1/256 of an octant: start
            // offset 128 in octant 0 starts at 22.5 degrees.
            const double radius = 2.0 * (256.0 * radiusHigh + radiusLow) * pen.scale;
            const double start = 45.0 * o.first + 45.0 * startOffset / 256.0;
            int endOctant;
            double end;
            if (!o.cw) {
                // A nonzero end offset means the last octant is partial, so the end octant is one
                // less in the direction of travel. Example: counterclockwise, first 0, count 2,
                // end offset 64 give 45 + 11.25 = 56.25 degrees.
                endOctant = endOffset != 0 ? o.first + o.count - 1 : o.first + o.count;
                end = 45.0 * endOctant + 45.0 * endOffset / 256.0;
            } else {
                endOctant = endOffset != 0 ? o.first - o.count + 1 : o.first - o.count;
                end = 45.0 * endOctant - 45.0 * endOffset / 256.0;
            }
            drawArc(objects, radius, start, end, o.cw);
            break;
        }
        case 12: {
            if (!have(3))
                return 0;
            const int dx = s8();
            const int dy = s8();
            const signed char bulge = static_cast<signed char>(def[j++]);
            drawBulge(objects, dx, dy, bulge);
            break;
        }
        case 13:
            for (;;) {
                if (!have(2))
                    return 0;
                const int dx = s8();
                const int dy = s8();
                if (dx == 0 && dy == 0)
                    break;
                if (!have(1))
                    return 0;
                const signed char bulge = static_cast<signed char>(def[j++]);
                drawBulge(objects, dx, dy, bulge);
            }
            break;
        case 14:
            pen.verticalOnly = true;
            break;
        case 15:
            break;
        // Every command byte from 0 to 15 has its own case, so only bytes 16 and up reach here,
        // with a length of at least 1.
        default: {
            // Vector byte: length in the high nibble, one of 16 directions in the low one.
            static const int dirs[16][2] = {{2, 0},  {2, 1},   {2, 2},   {1, 2},   {0, 2},  {-1, 2},
                                            {-2, 2}, {-2, 1},  {-2, 0},  {-2, -1}, {-2, -2}, {-1, -2},
                                            {0, -2}, {1, -2},  {2, -2},  {2, -1}};
            // The direction points lie on a square, not a circle, so the length counts along the
            // larger axis. Example: 0x4C has length 4 and direction 12, which moves (0, -8·scale).
            const int length = b / 16;
            const int d = b % 16;
            moveDraw(objects, pen.x + length * pen.scale * dirs[d][0], pen.y + length * pen.scale * dirs[d][1]);
            break;
        }
        }
    }
    // Running off the end of the definition gives the same result as an explicit end command.
    return 0;
}
