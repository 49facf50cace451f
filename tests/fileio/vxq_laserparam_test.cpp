/*
 * Tests the laser-parameter helpers in vxqLaser: the mapping between pen fields and group codes,
 * and the number-to-text conversion that must keep every digit both ways. It also covers a whole
 * pen turned into its list of groups and back, and the mark and record settings written by code
 * with defaults for codes that are absent. A value that cannot be read as a number is reported by
 * field name and stored as NaN in the list. Reading that NaN back gives the field its default.
 */
#include "fileio/vxq/vxq_laserparam.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(VxqLaserParam, PenCodesFollowTheFieldOrder) {
    // Field 0 is the pen's name at 10531, after the numeric block; fields 1..29 take 10502..10530
    // in order, so penCode(f) is 10501 + f, and field 30 is past the end and gives -1.
    EXPECT_EQ(vxqLaser::penCode(0), 10531);
    EXPECT_EQ(vxqLaser::penCode(1), 10502);
    EXPECT_EQ(vxqLaser::penCode(29), 10530);
    EXPECT_EQ(vxqLaser::penCode(30), -1);
    // penField must invert penCode for every field; 10500 lies below the block and gives -1.
    for (int f = 0; f < DV_LaserParams::FieldCount; ++f)
        EXPECT_EQ(vxqLaser::penField(vxqLaser::penCode(f)), f);
    EXPECT_EQ(vxqLaser::penField(10500), -1);
}

TEST(VxqLaserParam, ValuesKeepEveryDigitBothWays) {
    struct Case {
        const char* text;
        double value;
    };
    // 0.1 has no exact binary form and 1e-07 is written with an exponent, so the text from
    // exactText must parse back to the identical double in both cases.
    const Case cases[] = {{"2.5", 2.5}, {"100", 100.0}, {"0.1", 0.1}, {"1234.56789", 1234.56789},
                          {"-3", -3.0}, {"1e-07", 1e-7}};
    for (const Case& c : cases) {
        double v = 0;
        ASSERT_TRUE(vxqLaser::parseNumber(QString::fromLatin1(c.text), &v)) << c.text;
        EXPECT_EQ(v, c.value);
        double back = 0;
        ASSERT_TRUE(vxqLaser::parseNumber(vxqLaser::exactText(v), &back));
        EXPECT_EQ(back, v) << c.text;
    }
    // Six significant digits would lose this one.
    const double fine = 20000.123456789;
    double back = 0;
    ASSERT_TRUE(vxqLaser::parseNumber(vxqLaser::exactText(fine), &back));
    EXPECT_EQ(back, fine);
    // Empty text, a word, trailing units, nan, inf and a doubled sign are all refused, and the
    // output is set to 0 rather than left at 7.
    for (const char* bad : {"", "fast", "1.5mm", "nan", "inf", "--1"}) {
        double v = 7;
        EXPECT_FALSE(vxqLaser::parseNumber(QString::fromLatin1(bad), &v)) << bad;
        EXPECT_EQ(v, 0.0);
    }
    double spaced = 0;
    // Spaces around the number are accepted.
    EXPECT_TRUE(vxqLaser::parseNumber(QStringLiteral(" 12.5 "), &spaced));
    EXPECT_EQ(spaced, 12.5);
}

TEST(VxqLaserParam, PenThroughItsListAndBack) {
    DV_LaserParams pen;
    // A name with a two-byte UTF-8 letter checks that the name survives the trip unchanged.
    pen.param_name = QString::fromUtf8("St\xC3\xA4hl");
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        pen.setValue(i, vxqLaser::exactText(i * 1000.0 + 1.0 / 7.0));
    // Field 7 is mark_speed; a word there must be reported by that field name.
    pen.mark_speed = QStringLiteral("fast");

    QStringList bad;
    const DRW_VariantList list = vxqLaser::penToList(pen, &bad);
    // 30 groups: the name first at 10531, then the 29 numeric fields; the unreadable value stays
    // in its place as NaN at index 7 (code 10508) rather than being dropped.
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list[0].code(), 10531);
    EXPECT_EQ(list[29].code(), 10530);
    EXPECT_EQ(bad, QStringList{QStringLiteral("mark_speed")});
    EXPECT_TRUE(std::isnan(list[7].d()));

    QStringList badBack;
    // Reading the NaN back reports the same field again and puts the field's default value in its
    // place.
    const DV_LaserParams back = vxqLaser::penFromList(list, &badBack);
    EXPECT_EQ(badBack, QStringList{QStringLiteral("mark_speed")});
    EXPECT_EQ(back.param_name, pen.param_name);
    EXPECT_EQ(back.mark_speed, DV_LaserParams::defaultValue(7));
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        if (i != 7)
            EXPECT_EQ(back.value(i), pen.value(i)) << i;
}

TEST(VxqLaserParam, SettingsByCodeWithDefaultsForAbsentCodes) {
    DV_DocMarkSettings s;
    s.redLightContour = 1;
    s.productionTarget = 500;
    s.markMode = 3;
    // Eight groups starting at 10548 with redLightContour; productionTarget sits at index 4 with
    // code 10552.
    const DRW_VariantList list = vxqLaser::markSettingsToList(s);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0].code(), 10548);
    EXPECT_EQ(list[0].i(), 1);
    EXPECT_EQ(list[4].code(), 10552);
    EXPECT_EQ(list[4].i(), 500);
    EXPECT_TRUE(vxqLaser::markSettingsFromList(list) == s);

    // Only code 10555 is present, so markMode is the one field taken from the list; every other
    // field shows its default.
    const DV_DocMarkSettings none = vxqLaser::markSettingsFromList({DRW_Variant(10555, 2)});
    EXPECT_EQ(none.syncRowPointer, 0);
    EXPECT_EQ(none.productionTarget, -1);
    EXPECT_EQ(none.redLightContinuous, 1);
    EXPECT_EQ(none.markMode, 2);

    DV_MarkRecordSettings r;
    r.enabled = 1;
    r.maxRecordCount = 5000;
    r.databaseFile = QStringLiteral("C:/data/records.db");
    r.entityNames = QStringLiteral("SN@Date");
    const DRW_VariantList rl = vxqLaser::recordSettingsToList(r);
    // Nine groups, the last at 10564, a code the group table reads as text.
    ASSERT_EQ(rl.size(), 9u);
    EXPECT_EQ(rl[8].code(), 10564);
    const DV_MarkRecordSettings rb = vxqLaser::recordSettingsFromList(rl);
    EXPECT_EQ(rb.enabled, 1);
    EXPECT_EQ(rb.maxRecordCount, 5000);
    EXPECT_EQ(rb.databaseFile, r.databaseFile); // kept as written, resolved only when opened
    EXPECT_EQ(rb.entityNames, r.entityNames);
    // An empty list gives the defaults throughout, with no database file.
    const DV_MarkRecordSettings fresh = vxqLaser::recordSettingsFromList({});
    EXPECT_EQ(fresh.coverOldRecords, 1);
    EXPECT_EQ(fresh.maxRecordCount, 100000);
    EXPECT_TRUE(fresh.databaseFile.isEmpty());
}

} // namespace
