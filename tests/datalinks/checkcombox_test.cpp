// The check-mark combo box: a click on an entry's icon toggles it and keeps the list open;
// a click on its text leaves the check marks alone.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>

#include "datalinks/markrecord/pw_checkcombox.h"

namespace {

// Keeps the running application object for the file's tests.
class ComboEnv : public ::testing::Environment {
public:
    void SetUp() override {
        app = qApp;
    }
    QApplication* app = nullptr;
};
const ::testing::Environment* const comboEnv = vx_test::AddFileEnvironment(__FILE__, new ComboEnv);

// The press and release go straight to the widget through sendEvent, so the check marks can be
// read right after, without running the event loop.
void click(QWidget* w, const QPoint& at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

TEST(CheckCombox, OnlyIconClickToggles) {
    PW_CheckCombox box;
    box.addCheckItem("a", true);
    box.addCheckItem("b", false);
    box.addCheckItem("c", false);
    // Only "a" was added checked.
    EXPECT_EQ(box.checkedTexts(), QStringList{"a"});
    EXPECT_EQ(box.itemTexts(), (QStringList{"a", "b", "c"}));
    box.show();
    box.showPopup();
    // Processing events after showPopup lays out the view, so visualRect gives usable rectangles.
    QApplication::processEvents();
    QAbstractItemView* view = box.view();
    ASSERT_TRUE(view->isVisible());

    const QRect second = view->visualRect(box.model()->index(1, 0));
    // Three pixels inside the left edge of row 1 lies on the icon. The click checks "b" and the
    // popup stays open.
    click(view->viewport(), QPoint(second.left() + 3, second.center().y()));
    EXPECT_EQ(box.checkedTexts(), (QStringList{"a", "b"}));
    EXPECT_TRUE(view->isVisible());

    const QRect third = view->visualRect(box.model()->index(2, 0));
    // Three pixels inside the right edge of row 2 lies on the text, so "c" stays unchecked.
    click(view->viewport(), QPoint(third.right() - 3, third.center().y()));
    EXPECT_EQ(box.checkedTexts(), (QStringList{"a", "b"}));
}

} // namespace
