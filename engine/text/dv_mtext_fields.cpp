/*
 * Turns the settings of a variable-text item into the string it marks: serial numbers in another
 * radix or in a digit table, date and time parts with offsets and code tables, cut-out pieces,
 * table cells with decimals, joined received lines, and whether a scheduled reset is due. Tables
 * are strings of "key=value" entries separated by '#'. When an item's own table has no entry, the
 * lookup falls back to a group of the laser parameters read through DV_System::instance(). The
 * functions keep no state of their own.
 */
#include "engine/text/dv_mtext_fields.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/text/dv_variabletextitem.h"

namespace {

// The digit-table path sizes its letter array by maxTableRadix; the plain path and toRadix refuse
// any radix above maxPlainRadix.
const int maxTableRadix = 64;
const int maxPlainRadix = 32;

// Only pads, never cuts: "7" with 3 digits gives "007", while "12345" with 3 digits stays whole;
// digits of 0 or below leave s as it is.
QString padLeft(QString s, int digits) {
    if (digits > 0 && s.size() < digits) s.prepend(QString(digits - s.size(), QLatin1Char('0')));
    return s;
}

// The GS1 production and expiry date fields want YYMMDD without separators.
QString gs1DateRule(QString s, const QString& prefixText) {
    // Only the prefix texts "(11)" and "(17)" are changed; any other prefix returns s untouched.
    if (prefixText != QLatin1String("(11)") && prefixText != QLatin1String("(17)")) return s;
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char('/'));
    // When the separators are gone and the text is still not six characters long, the first two
    // are dropped, so "2024-05-31" becomes "20240531" and then "240531".
    if (s.size() != 6) s.remove(0, 2);
    return s;
}

QString withPrefix(bool prefix, const DV_VariableTextItem& c, const QString& s) {
    return prefix ? c.udiPrefix + s : s;
}

// The code of key from the item's table, else the parameter file's group, else def.
QString lookupCode(const QString& itemTable, int keyPrefix, const QString& itemKey,
                   const char* group, const QString& iniKey, const char* def) {
    // codeFromTable returns a null string when the key is missing and an empty one for an empty
    // code, so an empty code in the item's own table wins over the parameter file.
    const QString own = DV_MTextFields::codeFromTable(itemTable, itemKey, keyPrefix);
    if (!own.isNull()) return own;
    return DV_System::instance()->getLaserParam(QLatin1String(group), iniKey,
                                                QVariant(QLatin1String(def)));
}

// "hh:mm:ss" to seconds of the day; -1 when it is not a time.
int secondsOfDay(const QString& s) {
    // For example, "08:30:00" gives 30600; surrounding spaces are trimmed first.
    const QTime t = QTime::fromString(s.trimmed(), QStringLiteral("hh:mm:ss"));
    return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : -1;
}

// Both ends are inclusive, and the range never wraps past midnight: "22:00:00"-"02:00:00" holds at
// no time of day.
bool rangeHolds(const QString& begin, const QString& end, int now) {
    const int b = secondsOfDay(begin);
    const int e = secondsOfDay(end);
    return b >= 0 && e >= 0 && b <= now && now <= e;
}

} // namespace

// With a digit table, positions start as 0-9 and A-Z and are then overwritten by "position=letter"
// entries. For example, radix 2 with "0=A#1=B" turns "5" (binary 101) into "BAB". Without a table,
// QString::number does the conversion.
QString formatSerialNumber(const QString& value, int radix, bool upperCase, int digits,
                           const QString& digitTable) {
    QString out;
    if (!digitTable.isEmpty()) {
        if (radix < 2 || radix > maxTableRadix) return QString();
        QString letters[maxTableRadix];
        for (int i = 0; i < radix; ++i) letters[i] = DV_MTextFields::defaultDigit(i);
        for (const QString& entry : digitTable.split(QLatin1Char('#'))) {
            const QStringList kv = entry.split(QLatin1Char('='));
            if (kv.size() != 2) continue;
            bool ok = false;
            const int pos = kv.at(0).trimmed().toInt(&ok);
            if (!ok || pos < 0 || pos >= radix) continue;
            // One character per digit; an empty letter writes nothing for its digit.
            letters[pos] = kv.at(1).left(1);
        }
        // toULongLong yields 0 for text that is not an unsigned number, so such a value prints as
        // the letter of position 0.
        qulonglong v = value.trimmed().toULongLong();
        if (v == 0) {
            out = letters[0];
        } else {
            QStringList parts;
            while (v > 0) {
                parts.prepend(letters[v % qulonglong(radix)]);
                v /= qulonglong(radix);
            }
            out = parts.join(QString());
        }
        return padLeft(out, digits);
    }

    // Base 10 takes the value text as it is, without parsing it, and ignores upperCase.
    if (radix == 10) return padLeft(value, digits);
    // A radix out of range prints a message and returns a null string.
    if (radix < 2 || radix > maxPlainRadix) {
        std::fputs("Wrong radix!\n", stdout);
        std::fflush(stdout);
        return QString();
    }
    // Serial values are 64 bits; a value beyond 32 bits must not wrap.
    const qlonglong v = value.trimmed().toLongLong();
    // For example, "255" in radix 16 with upperCase and 4 digits gives "ff", then "FF", then
    // "00FF".
    out = QString::number(v, radix);
    if (upperCase) out = out.toUpper();
    return padLeft(out, digits);
}

// The caller's buffer is cleared first, so every failure leaves it empty. size must count the
// terminating zero: value 10 in radix 2 is "1010" and needs a size of 5.
bool toRadix(int value, char* out, int size, int radix) {
    if (!out || size <= 0) return false;
    out[0] = '\0';
    if (radix < 2 || radix > maxPlainRadix) return false;
    const QByteArray digits = QByteArray::number(value, radix);
    if (digits.size() + 1 > size) return false;
    std::memcpy(out, digits.constData(), size_t(digits.size()) + 1);
    return true;
}

// Counts the decimal digits of the magnitude: -120 gives 3, and 0 gives 0. Widening to long long
// before llabs keeps INT_MIN countable.
int digitCount(int value) {
    long long v = std::llabs(static_cast<long long>(value));
    int n = 0;
    while (v > 0) {
        ++n;
        v /= 10;
    }
    return n;
}

QString randomFromTemplate(const QString& tmpl, const QString& excluded) {
    return DV_System::instance()->randomText(tmpl, excluded);
}

namespace DV_MTextFields {

// Positions 0-9 give the digits, 10-35 give 'A'-'Z' (11 gives 'B'), and every other position gives
// '?'.
QChar defaultDigit(int position) {
    if (position >= 0 && position < 10) return QChar('0' + position);
    if (position >= 10 && position < 36) return QChar('A' + (position - 10));
    return QLatin1Char('?');
}

// The first keyPrefix characters of each stored key are skipped before comparing: with 5,
// "Month3=Mar" matches key "3". The loop does not stop at a match, so the last matching entry
// wins; with no match the result is null.
QString codeFromTable(const QString& table, const QString& key, int keyPrefix) {
    QString found;
    if (table.isEmpty()) return found;
    for (const QString& entry : table.split(QLatin1Char('#'))) {
        const QStringList kv = entry.split(QLatin1Char('='));
        if (kv.size() != 2) continue;
        if (kv.at(0).mid(keyPrefix) != key) continue;
        // An empty code is a code: keep it apart from "not in the table".
        found = kv.at(1).isNull() ? QString(QLatin1String("")) : kv.at(1);
    }
    return found;
}

QString weekdayNumber(const QDate& date) {
    if (!date.isValid()) return QString();
    // "0" followed by the ISO weekday, Monday 1 to Sunday 7, so a Sunday gives "07"; an invalid
    // date gives a null string.
    return QStringLiteral("0%1").arg(date.dayOfWeek());
}

// Units are 0 days, 1 weeks, 2 months, 3 years, 4 hours and 5 minutes; any other unit leaves the
// moment unchanged. Products are taken in 64 bits, and addMonths moves the day back to the end of
// a shorter month.
QDateTime applyDateOffset(const QDateTime& moment, int unit, int offset) {
    if (offset == 0) return moment;
    switch (unit) {
    case 0: return moment.addDays(offset);
    case 1: return moment.addDays(qint64(offset) * 7);
    case 2: return moment.addMonths(offset);
    case 3: return moment.addYears(offset);
    case 4: return moment.addSecs(qint64(offset) * 3600);
    case 5: return moment.addSecs(qint64(offset) * 60);
    default: return moment;
    }
}

// subKind picks the field. Month and day numbers are not padded ("3"), so their table keys and
// parameter keys such as "Month3" or "Day3" use the bare number. Day of year (case 4) is padded to
// three digits and never takes the prefix.
QString datePart(const DV_VariableTextItem& c, const QDateTime& now, bool prefix) {
    const QDateTime moment = applyDateOffset(now, c.dateOffsetUnit, c.dateOffset);
    const QDate d = moment.date();
    const QString year = QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
    switch (c.subKind) {
    case 0: {
        if (!c.useYearCodes) return withPrefix(prefix, c, year);
        return withPrefix(prefix, c,
                          lookupCode(c.yearCodes, 0, year, "textDateOfYear", year, "2022"));
    }
    case 1:
        return withPrefix(prefix, c, year.right(2));
    case 2: {
        const QString m = QString::number(d.month());
        return withPrefix(prefix, c,
                          lookupCode(c.monthCodes, 5, m, "textDateOfMonth",
                                     QStringLiteral("Month") + m, "01"));
    }
    case 3: {
        const QString day = QString::number(d.day());
        return withPrefix(prefix, c,
                          lookupCode(c.dayCodes, 3, day, "textDateOfDay",
                                     QStringLiteral("Day") + day, "01"));
    }
    case 4:
        return QString::number(dayOfYear(d.year(), d.month(), d.day()))
            .rightJustified(3, QLatin1Char('0'));
    case 5: {
        const QString w = weekdayNumber(d);
        return withPrefix(prefix, c,
                          lookupCode(c.weekdayCodes, 3, w, "textDateOfWeek",
                                     QStringLiteral("Day") + w, "01"));
    }
    case 6: {
        const int k = weekOfYear(d.year(), d.month(), d.day(), d.dayOfWeek());
        const QString kk = QString::number(k).rightJustified(2, QLatin1Char('0'));
        return withPrefix(prefix, c,
                          lookupCode(c.weekOfYearCodes, 4, kk, "textDateOfWeekOfYear",
                                     QStringLiteral("Week") + kk, "01"));
    }
    case 7: {
        QString s = moment.toString(c.dateFormat);
        if (prefix) s = gs1DateRule(s, c.udiPrefix);
        return withPrefix(prefix, c, s);
    }
    default:
        return QString();
    }
}

// Each entry reads "row&begin-end=text", and the part before '&' is not used. For example,
// "1&08:00:00-11:59:59=Morning" gives "Morning" at 09:15. The first range that holds wins, then
// the parameter group keyed "begin-end"; with neither, the result is AM before noon and PM after.
QString timeSlotText(const QString& slotTable, const QTime& time) {
    const int now = time.msecsSinceStartOfDay() / 1000;
    if (!slotTable.isEmpty()) {
        for (const QString& entry : slotTable.split(QLatin1Char('#'))) {
            const QStringList rowRest = entry.split(QLatin1Char('&'));
            if (rowRest.size() != 2) continue;
            const QStringList rangeText = rowRest.at(1).split(QLatin1Char('='));
            if (rangeText.size() != 2) continue;
            const QStringList range = rangeText.at(0).split(QLatin1Char('-'));
            if (range.size() != 2) continue;
            if (rangeHolds(range.at(0), range.at(1), now)) return rangeText.at(1);
        }
    }
    const QString group = QStringLiteral("textDateOfTimeSection");
    DV_System* sys = DV_System::instance();
    for (const QString& key : sys->getLaserParamKeys(group)) {
        const QStringList range = key.split(QLatin1Char('-'));
        if (range.size() != 2) continue;
        if (rangeHolds(range.at(0), range.at(1), now))
            return sys->getLaserParam(group, key, QVariant(QLatin1String("")));
    }
    return time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

// Hours, minutes and seconds in cases 0, 2 and 3 are neither padded nor prefixed.
QString timePart(const DV_VariableTextItem& c, const QDateTime& now, bool prefix) {
    const QTime t = now.time();
    switch (c.subKind) {
    case 0: return QString::number(t.hour());
    case 1: {
        // The 12-hour clock shows midnight and noon as 12, and 13:00 as "01".
        const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        return QString::number(h).rightJustified(2, QLatin1Char('0'));
    }
    case 2: return QString::number(t.minute());
    case 3: return QString::number(t.second());
    case 4: return timeSlotText(c.timeSlots, t);
    // Seconds since 1970; a moment before that gives 0.
    case 5: return QString::number(qulonglong(qMax<qint64>(0, now.toSecsSinceEpoch())));
    case 6: {
        QString s = t.toString(c.customTimeFormat == QLatin1String("1") ? QStringLiteral("HH:mm")
                                                                         : QStringLiteral("HH:mm:ss"));
        if (prefix) s = gs1DateRule(s, c.udiPrefix);
        return withPrefix(prefix, c, s);
    }
    default: return QString();
    }
}

// extractSide 0 works from the left, 1 from the right and 2 from extractPosition; extractMode 0
// keeps the piece and any other mode drops it. For example, "ABCDEF" with length 3 and side 0
// keeps "ABC" or leaves "DEF".
QString extractPart(const DV_VariableTextItem& c, const QString& s) {
    const int n = c.extractLength;
    if (c.extractEnabled <= 0 || n <= 0) return s;
    const bool keep = c.extractMode == 0;
    switch (c.extractSide) {
    case 0:
        return keep ? s.left(n) : s.mid(n);
    case 1:
        if (keep) return s.right(n);
        // When s is shorter than n, nothing is dropped.
        return s.size() >= n ? s.left(s.size() - n) : s;
    case 2: {
        // Position 0 (or below) counts as before the first character.
        int start = c.extractPosition - 1;
        int len = n;
        if (start < 0) {
            len += start;
            start = 0;
        }
        const QString piece = len > 0 ? s.mid(start, len) : QString();
        if (keep) return piece;
        if (piece.isEmpty()) return s;
        QString out = s;
        out.remove(piece, Qt::CaseSensitive);
        return out;
    }
    default:
        return s;
    }
}

QString joinReceivedLines(const QString& data, bool ignoreLineEnds) {
    // Empty pieces are skipped, so "A\r\nB\n\n" becomes "A\nB", or "AB" when line ends are
    // ignored.
    const QStringList pieces = data.split(QRegularExpression(QStringLiteral("[\r\n]")),
                                          Qt::SkipEmptyParts);
    return pieces.join(ignoreLineEnds ? QString() : QStringLiteral("\n"));
}

// Only adds decimals, never rounds: with 2 decimals "12" gives "12.00" and "1.5" gives "1.50",
// while "1.234" is kept. Text that is not a number comes back untrimmed.
QString formatCell(const QString& cell, int decimals) {
    if (decimals <= 0) return cell;
    // Whole numbers and numbers with a decimal point; "12,5" or "1e3" stay text.
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    const QString t = cell.trimmed();
    if (!number.match(t).hasMatch()) return cell;
    const int point = t.indexOf(QLatin1Char('.'));
    if (point >= 0 && t.size() - point - 1 >= decimals) return cell;
    return QString::number(t.toDouble(), 'f', decimals);
}

// Reports whether any reset time ("HH:mm:ss" separated by '#') falls after the second after and up
// to upTo, on the day of the month resetDate names (0 for every day). For example, after 10:00:00
// and upTo 10:00:05 catch a reset at 10:00:03 but not one at 10:00:00. A negative after checks
// upTo alone.
bool resetScheduled(const QString& resetDate, const QString& resetTimes, qint64 after,
                    qint64 upTo) {
    const int day = DV_VariableTextItem::number(resetDate);
    if (day < 0 || resetTimes.isEmpty()) return false;
    if (after >= upTo) after = -1; // clock turned back: look at this second only
    // A late tick still sees the times it stepped over; a long gap (sleep) is capped.
    const qint64 maxGap = 62LL * 86400;
    // The look-back is capped at 62 days, so the loop over days stays short.
    if (after >= 0 && upTo - after > maxGap) after = upTo - maxGap;
    const qint64 from = after < 0 ? upTo : after + 1;

    QList<int> times;
    for (const QString& s : resetTimes.split(QLatin1Char('#'))) {
        const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        if (t.isValid()) times << t.msecsSinceStartOfDay() / 1000;
    }
    if (times.isEmpty()) return false;

    const QDateTime first = QDateTime::fromSecsSinceEpoch(from);
    const QDateTime last = QDateTime::fromSecsSinceEpoch(upTo);
    // Days are walked in local time, and each time is joined to the day before it is compared with
    // the window.
    for (QDate d = first.date(); d.isValid() && d <= last.date(); d = d.addDays(1)) {
        if (day != 0 && d.day() != day) continue;
        for (int sec : times) {
            const qint64 at = QDateTime(d, QTime(0, 0).addSecs(sec)).toSecsSinceEpoch();
            if (at >= from && at <= upTo) return true;
        }
    }
    return false;
}

} // namespace DV_MTextFields
