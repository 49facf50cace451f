/*
 * Exercises DV_VariableDict, a case-sensitive name-to-value table whose entries carry a type tag
 * and a numeric code alongside the value. Each test builds a fresh dictionary with addVariable and
 * then reads it back through the typed getters, the raw table from getVariableDict, count,
 * removal, copying or the stream dump. The getters return the caller's default whenever the key is
 * missing or holds another type, so no conversion between int, double, vector and string is
 * expected.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/base/dv_variabledict.h"

namespace {

// Stores one entry of each type and checks both the typed read and the stored tag and code; the
// code passed to addVariable is kept exactly as given, e.g. 70 for $INSUNITS.
TEST(VariableDictTest, EachTypeRoundTripsWithItsCode) {
    DV_VariableDict d;
    d.addVariable("$INSUNITS", 4, 70);
    d.addVariable("$DIMLFAC", 1.5, 40);
    d.addVariable("$PLIMMIN", DV_Vector(1, 2), 10);
    d.addVariable("$ACADVER", QString("AC1015"), 1);
    d.addVariable("$LITERAL", "text", 1);  // a literal must not turn into a vector through bool

    EXPECT_EQ(d.count(), 5);
    EXPECT_EQ(d.getInt("$INSUNITS", -1), 4);
    EXPECT_DOUBLE_EQ(d.getDouble("$DIMLFAC", 0), 1.5);
    // The default is an invalid vector, so a valid result proves the stored vector was found
    // rather than the fallback returned.
    const DV_Vector v = d.getVector("$PLIMMIN", DV_Vector(false));
    EXPECT_TRUE(v.valid);
    EXPECT_DOUBLE_EQ(v.x, 1);
    EXPECT_DOUBLE_EQ(v.y, 2);
    EXPECT_EQ(d.getString("$ACADVER", ""), "AC1015");
    EXPECT_EQ(d.getString("$LITERAL", ""), "text");

    // Reads the stored records directly to check the type tag and code, which the typed getters do
    // not expose.
    const auto& table = d.getVariableDict();
    EXPECT_EQ(table.value("$INSUNITS").code, 70);
    EXPECT_EQ(table.value("$INSUNITS").type, DV_DictValue::Int);
    EXPECT_EQ(table.value("$PLIMMIN").code, 10);
    EXPECT_EQ(table.value("$LITERAL").type, DV_DictValue::String);
}

// Each getter matches on the stored type tag alone: an Int entry read as string, double or vector
// yields the default, just as a missing key does.
TEST(VariableDictTest, GetterOfAnotherTypeGivesDefault) {
    DV_VariableDict d;
    d.addVariable("$INSUNITS", 4, 70);
    d.addVariable("$S", QString("x"), 1);
    EXPECT_EQ(d.getString("$INSUNITS", "def"), "def");
    EXPECT_DOUBLE_EQ(d.getDouble("$INSUNITS", 2.5), 2.5);  // no int-to-double reading
    EXPECT_FALSE(d.getVector("$INSUNITS", DV_Vector(false)).valid);
    EXPECT_EQ(d.getInt("$S", 9), 9);
    EXPECT_EQ(d.getInt("$MISSING", 9), 9);
}

// A second addVariable with the same key overwrites the whole record, so count stays 1, the string
// reading is gone, and the new Double type and code 40 take over.
TEST(VariableDictTest, ReplacingChangesTypeAndCode) {
    DV_VariableDict d;
    d.addVariable("$X", QString("text"), 1);
    d.addVariable("$X", 2.0, 40);
    EXPECT_EQ(d.count(), 1);
    EXPECT_EQ(d.getString("$X", "def"), "def");
    EXPECT_DOUBLE_EQ(d.getDouble("$X", 0), 2.0);
    EXPECT_EQ(d.getVariableDict().value("$X").code, 40);
}

// Both empty-key forms, a "" literal and a null QString, are rejected, and the warning must be
// printed once per call; the one valid entry remains.
TEST(VariableDictTest, EmptyKeyIsRefusedWithWarningEachTime) {
    DV_VariableDict d;
    d.addVariable("$A", 1, 70);
    ::testing::internal::CaptureStderr();
    d.addVariable("", 5, 70);
    d.addVariable(QString(), QString("x"), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(d.count(), 1);
    const std::string msg = "DV_VariableDict::addVariable(): No empty keys allowed.";
    const size_t first = err.find(msg);
    ASSERT_NE(first, std::string::npos);
    // Searching again from just past the first hit must find a second, separate copy of the
    // message.
    EXPECT_NE(err.find(msg, first + 1), std::string::npos);
}

TEST(VariableDictTest, KeysAreCaseSensitive) {
    DV_VariableDict d;
    d.addVariable("$INSUNITS", 4, 70);
    d.addVariable("$insunits", 1, 70);
    EXPECT_EQ(d.count(), 2);
    EXPECT_EQ(d.getInt("$INSUNITS", 0), 4);
    EXPECT_EQ(d.getInt("$insunits", 0), 1);
}

// Removing an absent key does nothing on both an empty and a filled dictionary; a removed key
// reads back as the default, and clear empties the rest.
TEST(VariableDictTest, RemoveAndClear) {
    DV_VariableDict d;
    d.removeVariable("$NONE");
    EXPECT_EQ(d.count(), 0);
    d.addVariable("$A", 1, 70);
    d.addVariable("$B", 2, 70);
    d.removeVariable("$NONE");
    EXPECT_EQ(d.count(), 2);
    d.removeVariable("$A");
    EXPECT_EQ(d.count(), 1);
    EXPECT_EQ(d.getInt("$A", -1), -1);
    d.clear();
    EXPECT_EQ(d.count(), 0);
}

// The copy's overwrite of $A and its new $B leave the original untouched, so a copy does not share
// storage with its source.
TEST(VariableDictTest, CopiesAreIndependent) {
    DV_VariableDict original;
    original.addVariable("$A", 1, 70);
    DV_VariableDict copy = original;
    copy.addVariable("$A", 2, 70);
    copy.addVariable("$B", 3, 70);
    EXPECT_EQ(original.getInt("$A", 0), 1);
    EXPECT_EQ(original.count(), 1);
    EXPECT_EQ(copy.getInt("$A", 0), 2);
}

// The dump must start with the header line, checked by rfind at position 0, and then hold one line
// per entry as name, type word and value; only the presence of each line is checked, not their
// order.
TEST(VariableDictTest, DumpListsEveryTypedEntry) {
    DV_VariableDict d;
    d.addVariable("$I", 4, 70);
    d.addVariable("$S", QString("abc"), 1);
    std::ostringstream out;
    out << d;
    const std::string s = out.str();
    EXPECT_EQ(s.rfind("Variables: \n", 0), 0u);
    EXPECT_NE(s.find("$I: int 4\n"), std::string::npos);
    EXPECT_NE(s.find("$S: string abc\n"), std::string::npos);
}

TEST(VariableDictTest, ValueWithoutTypeIsNone) {
    // A default-constructed value carries the None tag.
    const DV_DictValue v;
    EXPECT_EQ(v.type, DV_DictValue::None);
}

}  // namespace
