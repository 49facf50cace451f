// The keyboard entry window: a required length refused with a red notice for three seconds;
// Cancel empties the input.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/dialogs/pw_keyboardtextdialog.h"

namespace {

// One row of the parameterized length test: required is the length the dialog demands, input is
// the text typed, and accepted says whether OK is expected to close the dialog.
struct LengthCase {
    const char* name;
    int required;
    const char* input;
    bool accepted;
};

class KeyboardEntryLength : public ::testing::TestWithParam<LengthCase> {};

// The length rule is set before the text, and then OK is clicked. An accepted case must emit
// accepted once and hide the dialog. A refused case must keep the dialog visible with the notice
// shown. Either way the typed text stays as it was.
TEST_P(KeyboardEntryLength, DecidesWhetherOkCloses) {
    const LengthCase& c = GetParam();
    PW_KeyboardTextDialog dlg(nullptr, true);
    dlg.requiredLength = c.required;
    dlg.show();
    dlg.setText(c.input);
    int accepted = 0;
    // The counter is connected after setText, so only the OK click can raise it.
    QObject::connect(&dlg, &QDialog::accepted, [&] { ++accepted; });
    dlg.okButton()->click();
    EXPECT_EQ(accepted, c.accepted ? 1 : 0);
    EXPECT_EQ(dlg.isVisible(), !c.accepted);
    EXPECT_EQ(dlg.isNoticeShown(), !c.accepted);
    EXPECT_EQ(dlg.text(), QString(c.input));
}

// The rows show that -1 takes any text, even empty, while 0 takes only empty text. The last lambda
// names each generated test after its row.
INSTANTIATE_TEST_SUITE_P(Cases, KeyboardEntryLength,
                         ::testing::Values(LengthCase{"Exact", 5, "AB123", true},
                                           LengthCase{"OneShort", 5, "AB12", false},
                                           LengthCase{"AnyLength", -1, "whatever", true},
                                           LengthCase{"AnyLengthEmpty", -1, "", true},
                                           LengthCase{"ZeroWantsEmpty", 0, "", true},
                                           LengthCase{"ZeroRefusesText", 0, "x", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardEntry, NoticeIsRedAndGoesAfterThreeSeconds) {
    PW_KeyboardTextDialog dlg(nullptr, true);
    EXPECT_EQ(dlg.windowTitle(), "Block Settings");
    EXPECT_EQ(dlg.okButton()->text(), "Confirm");
    EXPECT_EQ(dlg.label->styleSheet(), "color:red;");
    EXPECT_FALSE(dlg.isNoticeShown());
    dlg.requiredLength = 3;
    dlg.show();
    dlg.setText("ab");
    QElapsedTimer clock;
    clock.start();
    dlg.okButton()->click();
    EXPECT_TRUE(dlg.isNoticeShown());
    EXPECT_EQ(dlg.label->text(), "The length invalid, please check!");
    while (dlg.isNoticeShown() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(dlg.isNoticeShown());
    // The clock started before the click, so this allows the notice to go at most 50 ms before
    // noticeMs.
    EXPECT_GE(clock.elapsed(), PW_KeyboardTextDialog::noticeMs - 50);
    EXPECT_TRUE(dlg.isVisible());
}

TEST(KeyboardEntry, CancelEmptiesTheInputAndLanguageChangeResets) {
    PW_KeyboardTextDialog dlg(nullptr, true);
    dlg.show();
    dlg.setText("half a scan");
    int rejected = 0;
    QObject::connect(&dlg, &QDialog::rejected, [&] { ++rejected; });
    // Cancel must emit rejected exactly once and leave the input empty.
    dlg.buttonBox->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(rejected, 1);
    EXPECT_TRUE(dlg.text().isEmpty());

    dlg.setWindowTitle("Please enter character information");
    dlg.setText("x");
    // languageChange restores the title even after it was replaced, and clears the text.
    dlg.languageChange();
    EXPECT_EQ(dlg.windowTitle(), "Block Settings");
    EXPECT_TRUE(dlg.text().isEmpty());
}

} // namespace
