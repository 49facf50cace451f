// The variable text item record and the item list a text holds: defaults, field-by-field
// copies, and lists that share their items until one of them is written.

#include <gtest/gtest.h>

#include <functional>

#include "engine/text/dv_variabletextitem.h"

namespace {

// Each case holds a field name, a getter that returns that field as text, and its expected default
// text.
struct DefaultCase {
    const char* field;
    std::function<QString(const DV_VariableTextItem&)> get;
    const char* value;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a failing case by
// field and value.
void PrintTo(const DefaultCase& c, std::ostream* os) {
    *os << c.field << " = \"" << c.value << '"';
}

class Defaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(Defaults, TextOption) {
    const DefaultCase& c = GetParam();
    EXPECT_EQ(c.get(DV_VariableTextItem()), QString::fromLatin1(c.value)) << c.field;
}

// The last argument names each instance after its field. The options are stored as text, so
// numeric and flag defaults appear as strings such as "-1", "1" and "0".
INSTANTIATE_TEST_SUITE_P(
    Item, Defaults,
    ::testing::Values(DefaultCase{"dateFormat", [](const auto& i) { return i.dateFormat; }, "yyyyMMdd"},
                      DefaultCase{"randomFormat", [](const auto& i) { return i.randomFormat; }, "@@**##"},
                      DefaultCase{"customTimeFormat", [](const auto& i) { return i.customTimeFormat; }, "0"},
                      DefaultCase{"resetDate", [](const auto& i) { return i.resetDate; }, "-1"},
                      DefaultCase{"timeoutMs", [](const auto& i) { return i.timeoutMs; }, "-1"},
                      DefaultCase{"timeoutMode", [](const auto& i) { return i.timeoutMode; }, "1"},
                      DefaultCase{"fixedLength", [](const auto& i) { return i.fixedLength; }, "-1"},
                      DefaultCase{"resetOnStartup", [](const auto& i) { return i.resetOnStartup; }, "0"},
                      DefaultCase{"resetByInput", [](const auto& i) { return i.resetByInput; }, "0"},
                      DefaultCase{"resetByKeyboard", [](const auto& i) { return i.resetByKeyboard; }, "0"},
                      DefaultCase{"ignoreLineEnds", [](const auto& i) { return i.ignoreLineEnds; }, "0"},
                      DefaultCase{"text", [](const auto& i) { return i.text; }, ""}),
    [](const auto& info) { return std::string(info.param.field); });

TEST(Item, DefaultIsEmptyFixedText) {
    const DV_VariableTextItem i;
    EXPECT_EQ(i.sourceType, DV_VariableTextItem::KindText);
    EXPECT_EQ(i.textMode, 0);
    EXPECT_EQ(i.zeroFillDigits, 0);
    EXPECT_EQ(i.decimals, 0);
    EXPECT_TRUE(i.text.isEmpty());
    // Never-assigned options stay null, so the files can tell them from empty ones.
    EXPECT_TRUE(i.currentValue.isNull());
    EXPECT_TRUE(i.randomFilter.isNull());
    // text defaults to empty but not null, unlike currentValue and randomFilter.
    EXPECT_FALSE(i.text.isNull());
}

TEST(Item, CopyEqualsSourceFieldByField) {
    DV_VariableTextItem a;
    a.sourceType = DV_VariableTextItem::KindSerial;
    a.text = QStringLiteral("0007");
    a.currentValue = QStringLiteral("7");
    // By the Radix cases, 10016 carries custom base 16, which is checked after the copy.
    a.radix = 10016;
    a.reservedDateValue = 3; // unused by the kind, copied all the same
    a.timeSlots = QStringLiteral("0&08:00:00-11:59:59=A");
    a.extractPosition = 4;
    a.hookName = QStringLiteral("h");
    const DV_VariableTextItem b(a);
    // The change to decimals below shows that equality compares fields beyond those set here.
    EXPECT_EQ(a, b);
    DV_VariableTextItem c;
    c = a;
    EXPECT_EQ(a, c);
    EXPECT_EQ(c.customRadix(), 16);
    c.decimals = 1;
    EXPECT_NE(a, c);
}

TEST(Item, NullAndEmptyTextsDiffer) {
    DV_VariableTextItem a, b;
    // Assigning an empty string makes the field non-null, so equality tells null apart from empty.
    b.currentValue = QStringLiteral("");
    EXPECT_NE(a, b);
}

struct RadixCase {
    int radix;
    int custom;
};

void PrintTo(const RadixCase& c, std::ostream* os) {
    *os << "radix " << c.radix << " -> custom base " << c.custom;
}

class Radix : public ::testing::TestWithParam<RadixCase> {};

TEST_P(Radix, CustomBaseOnlyFromTenThousand) {
    DV_VariableTextItem i;
    i.radix = GetParam().radix;
    EXPECT_EQ(i.customRadix(), GetParam().custom);
}

INSTANTIATE_TEST_SUITE_P(Item, Radix,
                         ::testing::Values(RadixCase{0, 0}, RadixCase{1, 0}, RadixCase{2, 0}, RadixCase{10016, 16},
                                           RadixCase{10064, 64}));

TEST(Item, FlagAndNumberTexts) {
    // Among these texts only "1" is a true flag. number() parses an integer and gives 0 for text
    // that is not a number or is null.
    EXPECT_TRUE(DV_VariableTextItem::flag(QStringLiteral("1")));
    EXPECT_FALSE(DV_VariableTextItem::flag(QStringLiteral("true")));
    EXPECT_FALSE(DV_VariableTextItem::flag(QString()));
    EXPECT_EQ(DV_VariableTextItem::number(QStringLiteral("12")), 12);
    EXPECT_EQ(DV_VariableTextItem::number(QStringLiteral("x")), 0);
    EXPECT_EQ(DV_VariableTextItem::number(QString()), 0);
}

// ---- the list ----

DV_VariableTextItemList listOf(std::initializer_list<const char*> texts) {
    // Each text becomes one item, with every other field left at its default.
    DV_VariableTextItemList l;
    for (const char* t : texts) {
        DV_VariableTextItem i;
        i.text = QString::fromLatin1(t);
        l.append(i);
    }
    return l;
}

QStringList textsOf(const DV_VariableTextItemList& l) {
    QStringList out;
    for (int i = 0; i < l.size(); ++i)
        out << l.at(i).text;
    return out;
}

// Each case holds a label, a write applied to the copy, and the texts the copy must hold
// afterwards.
struct WriteCase {
    const char* label;
    std::function<void(DV_VariableTextItemList&)> write;
    QStringList after;
};

class ListWrite : public ::testing::TestWithParam<WriteCase> {};

// Every write on a copy leaves the list it was copied from as it was.
TEST_P(ListWrite, CopyDetachesOnWrite) {
    const WriteCase& c = GetParam();
    const DV_VariableTextItemList original = listOf({"a", "b", "c"});
    DV_VariableTextItemList copy = original;
    // A plain copy shares the original's items until the copy is written.
    EXPECT_TRUE(copy.sharesItemsWith(original));
    c.write(copy);
    EXPECT_EQ(textsOf(copy), c.after);
    EXPECT_EQ(textsOf(original), QStringList({"a", "b", "c"}));
    EXPECT_FALSE(copy.sharesItemsWith(original));
}

INSTANTIATE_TEST_SUITE_P(
    List, ListWrite,
    ::testing::Values(
        WriteCase{"ItemField", [](auto& l) { l.item(1).text = QStringLiteral("B"); }, {"a", "B", "c"}},
        WriteCase{"Append", [](auto& l) { l.append(DV_VariableTextItem()); }, {"a", "b", "c", ""}},
        WriteCase{"Insert", [](auto& l) { l.insert(0, DV_VariableTextItem()); }, {"", "a", "b", "c"}},
        WriteCase{"Replace",
                  [](auto& l) {
                      DV_VariableTextItem i;
                      i.text = QStringLiteral("x");
                      l.replace(2, i);
                  },
                  {"a", "b", "x"}},
        WriteCase{"ReplaceWithOwnItem", [](auto& l) { l.replace(0, l.at(2)); }, {"c", "b", "c"}},
        WriteCase{"Remove", [](auto& l) { l.removeAt(1); }, {"a", "c"}},
        WriteCase{"Move", [](auto& l) { l.move(0, 2); }, {"b", "c", "a"}},
        WriteCase{"Clear", [](auto& l) { l.clear(); }, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(List, OutOfRangeEditsAreIgnored) {
    DV_VariableTextItemList l = listOf({"a"});
    // Indexes 5 and -1, the move target 3 and the replace index 4 are all out of range for a
    // one-item list. Each edit leaves it unchanged.
    l.removeAt(5);
    l.removeAt(-1);
    l.move(0, 3);
    l.replace(4, DV_VariableTextItem());
    EXPECT_EQ(textsOf(l), QStringList({"a"}));
}

TEST(List, ReadingDoesNotDetach) {
    const DV_VariableTextItemList a = listOf({"a"});
    // at() and size() only read, so the copy keeps sharing the items.
    DV_VariableTextItemList b = a;
    (void)b.at(0);
    (void)b.size();
    EXPECT_TRUE(b.sharesItemsWith(a));
    EXPECT_EQ(a, b);
}

TEST(List, AssignmentReleasesOldItems) {
    DV_VariableTextItemList a = listOf({"a", "b"});
    DV_VariableTextItemList kept = a;
    // Assigning to a drops its share of the old items, while kept still holds them.
    a = listOf({"z"});
    EXPECT_EQ(textsOf(a), QStringList({"z"}));
    EXPECT_EQ(textsOf(kept), QStringList({"a", "b"})) << "the other holder keeps them";
}

TEST(List, EqualityComparesItems) {
    // Lists built separately compare equal when their items match in order and count.
    EXPECT_EQ(listOf({"a", "b"}), listOf({"a", "b"}));
    EXPECT_NE(listOf({"a", "b"}), listOf({"a"}));
    EXPECT_NE(listOf({"a"}), listOf({"b"}));
}

} // namespace
