/*
 * Scans SVG attribute text into numbers, lengths, colours and transforms by walking QChar pointers
 * bounded by an exclusive end. scanNumber is the base: the list readers call it repeatedly,
 * skipping spaces, commas and, for percentages, '%' between values. The colour and transform
 * readers build on those lists. Readers stop at the first character they cannot use, and those
 * taking a cursor leave it there.
 */
#include "fileio/svg/dv_svgvalues.h"

#include <QByteArray>

#include <cmath>

namespace DV_SvgValues {

namespace {

bool svgIsDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}
bool svgStartsNumber(QChar c) {
    return svgIsDigit(c) || c == '-' || c == '+' || c == '.';
}

void svgSkipSpaces(const QChar*& p, const QChar* end) {
    while (p < end && p->isSpace())
        ++p;
}

} // namespace

// Takes an optional sign ('+' is dropped), digits, an optional fraction and an optional exponent.
// Leading spaces are not skipped, so text with nothing readable gives 0. Up to nine characters
// without an exponent are summed as an int, which cannot overflow. For example, '-12.5' gives 125
// with one decimal, so -12.5.
double scanNumber(const QChar*& cursor, const QChar* end) {
    // At most 255 characters are collected; short plain numbers skip the library conversion.
    char buf[256];
    int n = 0;
    const QChar* p = cursor;
    bool exponent = false;
    if (p < end && *p == '-') {
        buf[n++] = '-';
        ++p;
    } else if (p < end && *p == '+') {
        ++p;
    }
    while (p < end && svgIsDigit(*p) && n < 255)
        buf[n++] = char(p++->unicode());
    if (p < end && *p == '.' && n < 255) {
        buf[n++] = '.';
        ++p;
        while (p < end && svgIsDigit(*p) && n < 255)
            buf[n++] = char(p++->unicode());
    }
    if (p < end && (*p == 'e' || *p == 'E') && n < 255) {
        exponent = true;
        buf[n++] = 'e';
        ++p;
        if (p < end && (*p == '-' || *p == '+') && n < 255)
            buf[n++] = char(p++->unicode());
        while (p < end && svgIsDigit(*p) && n < 255)
            buf[n++] = char(p++->unicode());
    }
    cursor = p;
    buf[n] = 0;
    if (!exponent && n < 10) {
        int value = 0;
        int decimals = 0;
        bool afterPoint = false;
        for (int i = 0; i < n; ++i) {
            if (buf[i] == '-')
                continue;
            if (buf[i] == '.') {
                afterPoint = true;
                continue;
            }
            value = value * 10 + (buf[i] - '0');
            if (afterPoint)
                ++decimals;
        }
        double v = value;
        if (decimals)
            v /= std::pow(10.0, decimals);
        return (n > 0 && buf[0] == '-') ? -v : v;
    }
    return QByteArray(buf, n).toDouble();
}

// Trims the text, then strips the first matching suffix in table order, falling back to
// defaultUnit. complete reports whether the number used all remaining text. '12mm' gives 12, Mm
// and true; '12 mm' leaves '12 ' after chopping, so complete is false.
double readLength(const QString& textIn, LengthUnit& unit, LengthUnit defaultUnit, bool* complete) {
    QString text = textIn.trimmed();
    static const struct {
        const char* suffix;
        LengthUnit unit;
    } suffixes[] = {{"%", Percent}, {"px", Px}, {"pc", Pc}, {"pt", Pt}, {"mm", Mm}, {"cm", Cm}, {"in", In}};
    unit = defaultUnit;
    for (const auto& s : suffixes) {
        if (text.endsWith(QLatin1String(s.suffix))) {
            text.chop(int(qstrlen(s.suffix)));
            unit = s.unit;
            break;
        }
    }
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    const double v = scanNumber(p, end);
    if (complete)
        *complete = (p == end);
    return v;
}

// Uses 90 pixels per inch: 1.25 = 90/72 per point, 3.543307 ≈ 90/25.4 per millimetre, and ten
// times that per centimetre. Percent, Px and Pc come back unchanged.
double toPixels(double value, LengthUnit unit) {
    switch (unit) {
    case Pt:
        return value * 1.25;
    case Mm:
        return value * 3.543307;
    case Cm:
        return value * 35.43307;
    case In:
        return value * 90;
    default:
        return value;
    }
}

// A null cursor yields an empty list. Numbers may be separated by whitespace and at most one
// comma, and the loop stops on the first character that cannot start a number, such as '%' or ')'.
std::vector<double> readNumberList(const QChar*& p, const QChar* end) {
    std::vector<double> out;
    out.reserve(32);
    if (!p)
        return out;
    svgSkipSpaces(p, end);
    while (p < end && svgStartsNumber(*p)) {
        const QChar* before = p;
        out.push_back(scanNumber(p, end));
        if (p == before) // a lone sign or point: avoid spinning on it
            ++p;
        svgSkipSpaces(p, end);
        if (p < end && *p == ',')
            ++p;
        svgSkipSpaces(p, end);
    }
    return out;
}

// Also swallows one '%' after each number; the values stay in percent.
std::vector<double> readPercentList(const QChar*& p, const QChar* end) {
    std::vector<double> out;
    svgSkipSpaces(p, end);
    while (p < end && svgStartsNumber(*p)) {
        const QChar* before = p;
        out.push_back(scanNumber(p, end));
        if (p == before)
            ++p;
        svgSkipSpaces(p, end);
        if (p < end && *p == '%')
            ++p;
        svgSkipSpaces(p, end);
        if (p < end && *p == ',')
            ++p;
        svgSkipSpaces(p, end);
    }
    return out;
}

// Appends every number read and pads with zeros to at least three: '5' appends 5, 0, 0.
void readNumberTriplet(std::vector<double>& values, const QChar*& cursor, const QChar* end) {
    const std::vector<double> list = readNumberList(cursor, end);
    values.insert(values.end(), list.begin(), list.end());
    for (size_t i = list.size(); i < 3; ++i)
        values.push_back(0.0);
}

// Accepts '#' followed by 3, 6, 9 or 12 hex digits; anything else fails with rgb 0. Each channel
// takes the first two digits of its group, so '#abc' gives aa bb cc and '#123456789' gives 12 45
// 78, always with alpha ff.
bool readHexColor(const QString& text, unsigned int& rgb) {
    rgb = 0;
    if (text.size() >= 14 || !text.startsWith('#'))
        return false;
    const QByteArray d = text.mid(1).toLatin1();
    auto hex = [&](int i, int& v) {
        const char c = d.at(i);
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return false;
        return true;
    };
    int pos[3];
    bool single = false;
    switch (d.size()) {
    case 12:
        pos[0] = 0, pos[1] = 4, pos[2] = 8;
        break;
    case 9:
        pos[0] = 0, pos[1] = 3, pos[2] = 6;
        break;
    case 6:
        pos[0] = 0, pos[1] = 2, pos[2] = 4;
        break;
    case 3:
        pos[0] = 0, pos[1] = 1, pos[2] = 2;
        single = true;
        break;
    default:
        return false;
    }
    int c[3];
    for (int k = 0; k < 3; ++k) {
        int hi = 0, lo = 0;
        if (!hex(pos[k], hi))
            return false;
        if (single)
            lo = hi;
        else if (!hex(pos[k] + 1, lo))
            return false;
        c[k] = hi * 16 + lo;
    }
    rgb = 0xff000000u | (unsigned(c[0]) << 16) | (unsigned(c[1]) << 8) | unsigned(c[2]);
    return true;
}

bool readColor(const QString& textIn, QColor& color, const QColor& current) {
    const QString text = textIn.trimmed();
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (first == '#') {
        unsigned int rgb = 0;
        if (!readHexColor(text, rgb))
            return false;
        color.setRgb(QRgb(rgb));
        return true;
    }
    // readNumberList stops at the first '%', leaving one value, so the text is reread as
    // percentages. For example, rgb(50%,0%,100%) gives 127, 0, 255 after truncation.
    if (first == 'r' && text.size() >= 7 && text.endsWith(')') && text.startsWith(QLatin1String("rgb("))) {
        const QChar* begin = text.constData() + 4;
        const QChar* end = text.constData() + text.size();
        const QChar* p = begin;
        std::vector<double> comps = readNumberList(p, end);
        if (comps.size() == 1) {
            p = begin;
            comps = readPercentList(p, end);
            for (double& v : comps)
                v = v * 255 / 100; // 2.55 per percent, without 100 x 2.55 falling short of 255
        }
        if (comps.size() != 3)
            return false;
        color.setRgb(int(comps[0]), int(comps[1]), int(comps[2]), 255);
        return true;
    }
    if (first == 'c' && text == QLatin1String("currentColor")) {
        color = current;
        return true;
    }
    // 'inherit' returns false and leaves color untouched.
    if (first == 'i' && text == QLatin1String("inherit"))
        return false;
    color.setNamedColor(text);
    return color.isValid();
}

// Fails only when the colour fails. An empty opacity keeps the alpha set by readColor. Otherwise
// the opacity is clamped to 0..1, and trailing text makes it opaque: '0.5' sets 0.5, but '50%'
// sets 1.0.
bool readColorWithOpacity(const QString& colorText, const QString& opacityText, QColor& color,
                          const QColor& current) {
    if (!readColor(colorText, color, current))
        return false;
    if (!opacityText.isEmpty()) {
        const QChar* p = opacityText.constData();
        const QChar* end = p + opacityText.size();
        double v = qBound(0.0, scanNumber(p, end), 1.0);
        if (p != end)
            v = 1.0;
        color.setAlphaF(v);
    }
    return true;
}

// Stops at the first unknown keyword, missing parenthesis or wrong argument count, returning what
// was combined so far. For example, 'translate(10) scale(2)' maps (1, 0) to (2, 0) and then to
// (12, 0).
QTransform readTransform(const QString& text) {
    QTransform m;
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    static const char* const keywords[] = {"matrix", "translate", "rotate", "scale", "skewX", "skewY"};
    while (p < end) {
        while (p < end && (p->isSpace() || *p == ','))
            ++p;
        if (p >= end)
            break;
        int which = -1;
        for (int k = 0; k < 6 && which < 0; ++k) {
            const int len = int(qstrlen(keywords[k]));
            if (end - p >= len && QString(p, len) == QLatin1String(keywords[k])) {
                which = k;
                p += len;
            }
        }
        if (which < 0)
            break;
        svgSkipSpaces(p, end);
        if (p >= end || *p != '(')
            break;
        ++p;
        std::vector<double> a = readNumberList(p, end);
        if (p >= end || *p != ')')
            break;
        ++p;
        QTransform t;
        const size_t n = a.size();
        if (which == 0) {
            if (n != 6)
                break;
            // a through f fill m11, m12, m21, m22, dx, dy, matching SVG's matrix order.
            t = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
        } else if (which == 1) {
            if (n == 1)
                t.translate(a[0], 0);
            else if (n == 2)
                t.translate(a[0], a[1]);
            else
                break;
        } else if (which == 2) {
            if (n == 1) {
                t.rotate(a[0]);
            } else if (n == 3) {
                // Rotation about (cx, cy): the point is moved to the origin, rotated, then moved
                // back.
                t.translate(a[1], a[2]);
                t.rotate(a[0]);
                t.translate(-a[1], -a[2]);
            } else {
                break;
            }
        } else if (which == 3) {
            if (n == 1)
                t.scale(a[0], a[0]);
            else if (n == 2)
                t.scale(a[0], a[1]);
            else
                break;
        } else {
            if (n != 1)
                break;
            // Degrees to radians; a skew of 45 gives a shear factor of 1.
            const double sh = std::tan(a[0] * 0.017453292519943295);
            if (which == 4)
                t.shear(sh, 0);
            else
                t.shear(0, sh);
        }
        // The first transform of the list acts last on coordinates (row vectors: t * m).
        m = t * m;
    }
    return m;
}

QString trimmedRef(const QString& text) {
    return text.trimmed();
}

// Leading spaces are not skipped and trailing text is ignored, so ' 5' gives 0 while '5px' gives
// 5.
double numberOf(const QString& text) {
    const QChar* p = text.constData();
    return scanNumber(p, p + text.size());
}

std::vector<double> numberListOf(const QString& text) {
    const QChar* p = text.constData();
    return readNumberList(p, p + text.size());
}

} // namespace DV_SvgValues
