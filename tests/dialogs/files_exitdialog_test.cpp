// The save-before-closing question: button texts, which buttons show, and the result codes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "ui/dialogs/pw_exitdialog.h"
#include "ui/dialogs/pw_exitdialog_ui.h"

namespace {


// Reaches a standard button through the form's button box.
QPushButton* exitButton(PW_ExitDialog& d, QDialogButtonBox::StandardButton b) {
    return d.form()->buttonBox->button(b);
}

// "Save All" starts hidden. setShowSaveAll shows or hides it and switches the close button between
// "Close" and "Close All". The icon label must carry a pixmap.
TEST(FilesExitDialog, CloseButtonAndSaveAllFollowTheNumberOfDrawings) {
    PW_ExitDialog d;
    EXPECT_EQ(exitButton(d, QDialogButtonBox::Save)->text(), "&Save");
    EXPECT_EQ(exitButton(d, QDialogButtonBox::SaveAll)->text(), "&Save All");
    EXPECT_EQ(exitButton(d, QDialogButtonBox::Cancel)->text(), "&Cancel");
    // A new question offers no "Save All".
    EXPECT_TRUE(exitButton(d, QDialogButtonBox::SaveAll)->isHidden());
    EXPECT_EQ(exitButton(d, QDialogButtonBox::Close)->text(), "Close");
    d.setShowSaveAll(true);
    EXPECT_FALSE(exitButton(d, QDialogButtonBox::SaveAll)->isHidden());
    EXPECT_EQ(exitButton(d, QDialogButtonBox::Close)->text(), "Close All");
    d.setShowSaveAll(false);
    EXPECT_TRUE(exitButton(d, QDialogButtonBox::SaveAll)->isHidden());
    EXPECT_EQ(exitButton(d, QDialogButtonBox::Close)->text(), "Close");
    EXPECT_FALSE(d.form()->l_icon->pixmap(Qt::ReturnByValue).isNull());
}

// Each button ends the dialog with its own code: Save 2, Save All 3, Close 1, Cancel 0. The result
// is preset to -1 so a click that set nothing would show. A new dialog is made per case so an
// earlier close cannot carry over.
TEST(FilesExitDialog, EachButtonEndsTheQuestionWithItsCode) {
    const struct {
        QDialogButtonBox::StandardButton button;
        int result;
    } cases[] = {{QDialogButtonBox::Save, 2},
                 {QDialogButtonBox::SaveAll, 3},
                 {QDialogButtonBox::Close, 1},
                 {QDialogButtonBox::Cancel, 0}};
    for (const auto& c : cases) {
        PW_ExitDialog d;
        d.setShowSaveAll(true);
        d.setResult(-1);
        exitButton(d, c.button)->click();
        EXPECT_EQ(d.result(), c.result) << c.button;
    }
}

TEST(FilesExitDialog, ExecReturnsTheAnswer) {
    PW_ExitDialog d;
    d.setShowSaveAll(true);
    // The click is queued so it runs inside exec's event loop, after the dialog is up.
    QMetaObject::invokeMethod(exitButton(d, QDialogButtonBox::SaveAll), "click", Qt::QueuedConnection);
    EXPECT_EQ(d.exec(), PW_ExitDialog::SaveAll);
}

// While forced, Cancel is disabled and reject leaves the result untouched at -1. Once unforced,
// reject gives 0, the same code as Cancel.
TEST(FilesExitDialog, ForcedQuestionCannotBeCancelled) {
    PW_ExitDialog d;
    d.setForce(true);
    EXPECT_FALSE(exitButton(d, QDialogButtonBox::Cancel)->isEnabled());
    d.setResult(-1);
    d.reject(); // Escape or the window's close button
    EXPECT_EQ(d.result(), -1);
    d.setForce(false);
    EXPECT_TRUE(exitButton(d, QDialogButtonBox::Cancel)->isEnabled());
    d.reject();
    EXPECT_EQ(d.result(), 0);
}

// languageChange resets the title and the question to the form's own texts, dropping whatever
// setTitle and setText put there.
TEST(FilesExitDialog, RetranslatingRestoresTheFormTexts) {
    PW_ExitDialog d;
    EXPECT_EQ(d.windowTitle(), "Dwix");
    d.setTitle("Closing Drawing");
    d.setText("Save changes to the following item?\n a.vxq");
    EXPECT_EQ(d.windowTitle(), "Closing Drawing");
    EXPECT_EQ(d.form()->lQuestion->text(), "Save changes to the following item?\n a.vxq");
    d.languageChange();
    EXPECT_EQ(d.windowTitle(), "Dwix");
    EXPECT_EQ(d.form()->lQuestion->text(), "again Still No Text supplied.");
}

TEST(FilesExitDialog, WindowHasNoMinimiseMaximiseOrHelpButtons) {
    PW_ExitDialog d;
    const Qt::WindowFlags f = d.windowFlags();
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowContextHelpButtonHint);
    // The minimum width must be at least 450.
    EXPECT_GE(d.minimumWidth(), 450);
}

} // namespace
