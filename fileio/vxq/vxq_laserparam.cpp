/*
 * Converts a pen, the document's marking settings and its mark-record settings to and from the
 * group lists of the LASERPARAM section. Pen fields map to codes through penCode and penField, and
 * their texts pass through parseNumber on the way out and exactText on the way in. The two
 * settings records map through tables of pointers to members, so one table fixes both the writing
 * order and the matching on read. Reading starts from a default record and lets each listed code
 * overwrite its member: absent codes keep defaults, and a repeated code keeps its last value.
 */
#include "fileio/vxq/vxq_laserparam.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vxqLaser {

// Field 0, the name, sits apart at 10531; fields from 1 up are contiguous from 10502, so field 7
// gives 10508.
int penCode(int field) {
    if (field == 0)
        return 10531;
    if (field >= 1 && field < DV_LaserParams::FieldCount)
        return 10501 + field;
    return -1;
}

// Inverse of penCode, so 10520 gives 19; the accepted range is fixed at 10502 to 10530 rather than
// taken from FieldCount.
int penField(int code) {
    if (code == 10531)
        return 0;
    if (code >= 10502 && code <= 10530)
        return code - 10501;
    return -1;
}

// std::to_chars without a format or precision writes the shortest text that reads back as the same
// double, so 0.1 gives "0.1" and 100.0 gives "100"; 64 bytes hold any double in that form.
QString exactText(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

// std::from_chars accepts no leading '+', hence the skip. The whole trimmed text must be consumed
// and the value finite, so " +2.5 " gives 2.5, "2.5mm" stops before 'm' and fails, and an empty
// text fails the p < end test.
bool parseNumber(const QString& text, double* value) {
    const QByteArray t = text.trimmed().toLatin1();
    const char* p = t.constData();
    const char* end = p + t.size();
    if (p < end && *p == '+')
        ++p;
    double v = 0.0;
    const auto res = std::from_chars(p, end, v);
    const bool ok = p < end && res.ec == std::errc() && res.ptr == end && std::isfinite(v);
    *value = ok ? v : 0.0;
    return ok;
}

// The name goes first as text, then fields 1 upward in order; a field whose text fails parseNumber
// is still written, as NaN, so the group keeps its place and its 8-byte width.
DRW_VariantList penToList(const DV_LaserParams& pen, QStringList* notNumbers) {
    DRW_VariantList list;
    list.emplace_back(10531, pen.param_name.toStdString());
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i) {
        double v = 0.0;
        if (!parseNumber(pen.value(i), &v)) {
            v = std::numeric_limits<double>::quiet_NaN();
            if (notNumbers)
                notNumbers->append(DV_LaserParams::key(i));
        }
        list.emplace_back(penCode(i), v);
    }
    return list;
}

DV_LaserParams penFromList(const DRW_VariantList& list, QStringList* notNumbers) {
    DV_LaserParams pen;
    // Defaults first, so a code missing from the list leaves its field at the default.
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        pen.setValue(i, DV_LaserParams::defaultValue(i));
    for (const DRW_Variant& v : list) {
        const int field = penField(v.code());
        if (field < 0)
            continue;
        if (field == 0) {
            pen.param_name = QString::fromStdString(v.str());
            continue;
        }
        // A text group, or a NaN or infinity under a numeric code, is reported and skipped. The
        // field keeps what it held: the default, unless an earlier group of the same code already
        // set it.
        if (v.type() != DRW_Variant::DOUBLE || !std::isfinite(v.d())) {
            if (notNumbers)
                notNumbers->append(DV_LaserParams::key(field));
            continue;
        }
        pen.setValue(field, exactText(v.d()));
    }
    return pen;
}

namespace {

// Code order of the marking settings and the member each code carries.
struct MarkField {
    int code;
    std::int32_t DV_DocMarkSettings::*member;
};
const MarkField kMarkFields[] = {
    {10548, &DV_DocMarkSettings::redLightContour},    {10549, &DV_DocMarkSettings::selectedMarkOnly},
    {10550, &DV_DocMarkSettings::redLightContinuous}, {10551, &DV_DocMarkSettings::syncRowPointer},
    {10552, &DV_DocMarkSettings::productionTarget},   {10553, &DV_DocMarkSettings::completedTotal},
    {10554, &DV_DocMarkSettings::achievedCount},      {10555, &DV_DocMarkSettings::markMode},
};

struct RecordField {
    int code;
    int DV_MarkRecordSettings::*member;
};
const RecordField kRecordFields[] = {
    {10556, &DV_MarkRecordSettings::enabled},           {10557, &DV_MarkRecordSettings::checkDuplicates},
    {10558, &DV_MarkRecordSettings::askAllowDuplicate}, {10559, &DV_MarkRecordSettings::skipDuplicateCodes},
    {10560, &DV_MarkRecordSettings::coverOldRecords},   {10561, &DV_MarkRecordSettings::maxRecordCount},
    {10562, &DV_MarkRecordSettings::recordMode},
};

// Integer groups pass through as they are. A finite double is truncated toward zero, so 3.9 gives
// 3 and -3.9 gives -3; any other type, NaN or infinity gives 0.
int intOf(const DRW_Variant& v) {
    if (v.type() == DRW_Variant::INTEGER)
        return v.i();
    if (v.type() == DRW_Variant::DOUBLE && std::isfinite(v.d()))
        return static_cast<int>(v.d());
    return 0;
}

} // namespace

DRW_VariantList markSettingsToList(const DV_DocMarkSettings& s) {
    DRW_VariantList list;
    for (const MarkField& f : kMarkFields)
        list.emplace_back(f.code, static_cast<int>(s.*f.member));
    return list;
}

// Each group is compared with every table entry, so the order of the list does not matter, and a
// later group with the same code overwrites an earlier one.
DV_DocMarkSettings markSettingsFromList(const DRW_VariantList& list) {
    DV_DocMarkSettings s;
    for (const DRW_Variant& v : list)
        for (const MarkField& f : kMarkFields)
            if (f.code == v.code())
                s.*f.member = intOf(v);
    return s;
}

// The integers come first in table order 10556 to 10562, then the two texts 10563 and 10564.
DRW_VariantList recordSettingsToList(const DV_MarkRecordSettings& s) {
    DRW_VariantList list;
    for (const RecordField& f : kRecordFields)
        list.emplace_back(f.code, s.*f.member);
    // The database file is kept as written; it is resolved only where it is opened.
    list.emplace_back(10563, s.databaseFile.toStdString());
    list.emplace_back(10564, s.entityNames.toStdString());
    return list;
}

DV_MarkRecordSettings recordSettingsFromList(const DRW_VariantList& list) {
    DV_MarkRecordSettings s;
    for (const DRW_Variant& v : list) {
        for (const RecordField& f : kRecordFields)
            if (f.code == v.code())
                s.*f.member = intOf(v);
        if (v.code() == 10563)
            s.databaseFile = QString::fromStdString(v.str());
        else if (v.code() == 10564)
            s.entityNames = QString::fromStdString(v.str());
    }
    return s;
}

} // namespace vxqLaser
