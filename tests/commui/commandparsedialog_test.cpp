// The command-parse switch: what it shows for the stored value and what each way of closing
// leaves in "serialnetport"/"commandparseenable".

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>

#include "comm/ui/pw_commandparsedialog.h"
#include "engine/base/dv_system.h"
#include "support/commui_env.h"

namespace {

// The ini group and key that the dialog reads when it is built and that Confirm writes.
const char* const kGroup = "serialnetport";
const char* const kKey = "commandparseenable";

// Removes the whole group first, so each case starts from nothing; a null value leaves the key
// absent rather than empty.
void store(const char* value) {
    DV_System::instance()->removeLaserParam(kGroup);
    if (value)
        DV_System::instance()->setLaserParam(kGroup, kKey, value);
}

// The "<absent>" default tells a missing key apart from one stored as an empty string.
QString stored() {
    return DV_System::instance()->getLaserParam(kGroup, kKey, "<absent>");
}

// Only the exact string "1" ticks the box; "01" and " 1" are expected to show it unticked, the
// same as "0" or no key.
TEST(CommandParseDialog, ShowsOnOnlyForExactlyOne) {
    const struct {
        const char* value;
        bool checked;
    } cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"01", false}, {" 1", false}};
    for (const auto& c : cases) {
        store(c.value);
        PW_CommandParseDialog dlg(nullptr, true);
        // The streamed text names the failing case, printing "absent" for the null entry.
        EXPECT_EQ(dlg.cb_enable->isChecked(), c.checked) << (c.value ? c.value : "absent");
    }
}

TEST(CommandParseDialog, ConfirmWritesTheBox) {
    store(nullptr);
    {
        PW_CommandParseDialog dlg;
        dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    // The first dialog is destroyed before this check, and the key was absent before it, so
    // Confirm writes "0" for an unticked box rather than skipping the write.
    EXPECT_EQ(stored(), "0");
    {
        PW_CommandParseDialog dlg;
        dlg.cb_enable->setChecked(true);
        dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
    }
    EXPECT_EQ(stored(), "1");
}

// Starts from "01", which shows unticked, and ticks the box before closing, so any write would
// turn it into "1"; each of the four closes must hide, reject and leave "01" as it was.
TEST(CommandParseDialog, EveryOtherCloseLeavesTheSetting) {
    const std::function<void(PW_CommandParseDialog&)> closers[] = {
        [](PW_CommandParseDialog& d) { d.buttonBox->button(QDialogButtonBox::Cancel)->click(); },
        [](PW_CommandParseDialog& d) { d.cancel(); },
        [](PW_CommandParseDialog& d) { d.close(); },
        [](PW_CommandParseDialog& d) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &esc);
        },
    };
    for (const auto& close : closers) {
        store("01");
        PW_CommandParseDialog dlg;
        // The dialog is shown first so that isVisible() turning false proves the close hid it.
        dlg.show();
        dlg.cb_enable->setChecked(true);
        close(dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(stored(), "01");
    }
}

TEST(CommandParseDialog, FormAndTexts) {
    PW_CommandParseDialog dlg;
    EXPECT_EQ(dlg.objectName(), "PW_CommandParseDialog");
    EXPECT_EQ(dlg.windowTitle(), "commandparse");
    EXPECT_EQ(dlg.cb_enable->text(), "Enable CommandParse");
    EXPECT_EQ(dlg.buttonBox->button(QDialogButtonBox::Ok)->text(), "Confirm");
    EXPECT_EQ(dlg.buttonBox->button(QDialogButtonBox::Cancel)->text(), "Cancel");
    EXPECT_EQ(dlg.verticalLayout->indexOf(dlg.cb_enable), 0);
    EXPECT_EQ(dlg.verticalLayout->indexOf(dlg.groupBox), 1);
    EXPECT_EQ(dlg.verticalLayout->indexOf(dlg.buttonBox), 2);
    // The title bar offers none of the help, minimise or maximise buttons.
    EXPECT_FALSE(dlg.windowFlags() & (Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                                      Qt::WindowMaximizeButtonHint));
    dlg.setWindowTitle("x");
    dlg.label->clear();
    // languageChange() puts back the title and the label text after both were changed or cleared.
    dlg.languageChange();
    EXPECT_EQ(dlg.windowTitle(), "commandparse");
    EXPECT_EQ(dlg.label->text(), "<html><head/><body><p>1_commandparse</p></body></html>");

    // setupUi() on a dialog that already has an object name keeps that name.
    QDialog named;
    named.setObjectName("kept");
    Ui::PW_CommandParseDialog form;
    form.setupUi(&named);
    EXPECT_EQ(named.objectName(), "kept");
}

} // namespace
