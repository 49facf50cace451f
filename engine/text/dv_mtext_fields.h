#pragma once
// Building blocks of the variable parts of a multi-line text: number systems, date and
// time parts with their code tables, the cut of received text and the formatting of
// data-file cells. DV_MText::evaluateItems puts them together; each is usable alone.

#include <QDateTime>
#include <QString>

class DV_VariableTextItem;

// value in radix, padded with "0" on the left to digits characters (-1: no padding).
// With a digit table ("#"-joined position=letter entries, radix 2 to 64) the value is
// read as unsigned 64 bits and the letters come from the table or the default digits;
// without one, radix 10 returns value unchanged and radix 2 to 32 writes 0-9a-z
// (upper-cased when asked); another radix prints "Wrong radix!" and gives "".
QString formatSerialNumber(const QString& value, int radix, bool upperCase, int digits,
                           const QString& digitTable);

// The plain conversion into a caller's buffer of size bytes, 0-terminated. False (buffer
// emptied when it has room) for a radix outside 2 to 32 or a buffer too small.
bool toRadix(int value, char* out, int size, int radix);

// Decimal digits of value, 0 for 0; the sign does not count.
int digitCount(int value);

// Same rules and generator as DV_System::randomText.
QString randomFromTemplate(const QString& tmpl, const QString& excluded);

namespace DV_MTextFields {

// The default letter of a digit: 0-9, A-Z, "?" from 36 on.
QChar defaultDigit(int position);

// The code of key in a "#"-joined table of key=code entries, the first keyPrefix
// characters of each entry's key being ignored; entries that are not exactly one key and
// one code are skipped, the last entry of a key wins. Null when the key is not there.
QString codeFromTable(const QString& table, const QString& key, int keyPrefix);

// Two-digit weekday number "01" (Monday) to "07" (Sunday), whatever the locale.
QString weekdayNumber(const QDate& date);

// moment moved by offset units (0 day, 1 week, 2 month, 3 year, 4 hour, 5 minute);
// months and years go by the calendar, so 31 January plus one month is the end of
// February.
QDateTime applyDateOffset(const QDateTime& moment, int unit, int offset);

// The date part of item c (kind 2) at now, offset applied; prefix: the text's gs1Prefix.
QString datePart(const DV_VariableTextItem& c, const QDateTime& now, bool prefix);
// The time part of item c (kind 3) at now (no offset).
QString timePart(const DV_VariableTextItem& c, const QDateTime& now, bool prefix);
// The text of the time slot holding time, the item's slots before the parameter file's;
// "AM" before noon and "PM" from noon when no slot holds it.
QString timeSlotText(const QString& slotTable, const QTime& time);

// The extraction cut of c applied to s (nothing when off or length 0).
QString extractPart(const DV_VariableTextItem& c, const QString& s);
// Received lines without empty ones, joined by nothing or by "\n".
QString joinReceivedLines(const QString& data, bool ignoreLineEnds);
// A numeric cell written with decimals digits after the point when it has fewer; other
// cells unchanged.
QString formatCell(const QString& cell, int decimals);

// Whether a calendar reset of resetDate ("0" daily, "1".."31" that day of the month,
// negative never) at one of resetTimes ("#"-joined "HH:mm:ss") falls after `after` and
// not after `upTo` (seconds since 1970, local calendar). after < 0: only upTo itself.
bool resetScheduled(const QString& resetDate, const QString& resetTimes, qint64 after,
                    qint64 upTo);

} // namespace DV_MTextFields
