// The check-mark combo box: a click in the icon column toggles (the closed box's shown entry,
// or the open list's entry under the cursor, which stays open); a click on the text picks the
// entry and leaves the ticks alone.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include "ui/common/pw_checkcombox.h"

namespace {

// Every checkedStateChange of a box, as (index, state).
struct ComboSpy {
    explicit ComboSpy(PW_CheckCombox* box) {
        QObject::connect(box, &PW_CheckCombox::checkedStateChange, [this](int index, bool on) {
            seen.push_back({index, on});
        });
    }
    std::vector<std::pair<int, bool>> seen;
};

void clickAt(QWidget* w, const QPoint& at) {
    QCursor::setPos(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

struct ComboFixture {
    ComboFixture() {
        box.addCheckItem("a", true);
        box.addCheckItem("b", false);
        box.addCheckItem("c", false);
        box.resize(200, 24);
        box.show();
    }
    // The point in the open list of row's icon column or its text, in viewport coordinates.
    QPoint inList(int row, bool onIcon) {
        QAbstractItemView* v = box.view();
        const QRect r = v->visualRect(box.model()->index(row, 0));
        // The icon column is measured from the box's left edge.
        const int boxLeft = v->viewport()->mapFromGlobal(box.mapToGlobal(QPoint(0, 0))).x();
        return QPoint(onIcon ? boxLeft + box.iconSize().width() / 2 : v->viewport()->width() - 10,
                      r.center().y());
    }
    PW_CheckCombox box;
};

TEST(CheckCombox, IconOfClosedBoxTogglesShownEntryWithoutOpening) {
    ComboFixture f;
    f.box.setCurrentIndex(1);
    ComboSpy spy(&f.box);
    clickAt(&f.box, QPoint(f.box.iconSize().width() / 2, 12));
    EXPECT_EQ(f.box.checkedTexts(), (QStringList{"a", "b"}));
    ASSERT_EQ(spy.seen.size(), 1);
    EXPECT_EQ(spy.seen[0].first, 1);
    EXPECT_TRUE(spy.seen[0].second);
    EXPECT_FALSE(f.box.view()->isVisible()) << "the list did not open";
}

TEST(CheckCombox, OpenListTogglesSeveralIconsAndStaysOpen) {
    ComboFixture f;
    f.box.showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = f.box.view();
    ASSERT_TRUE(view->isVisible());

    clickAt(view->viewport(), f.inList(1, true));
    ASSERT_TRUE(view->isVisible()) << "a click on an icon keeps the list open";
    clickAt(view->viewport(), f.inList(0, true));
    EXPECT_EQ(f.box.checkedTexts(), QStringList{"b"});
    EXPECT_TRUE(view->isVisible());
}

TEST(CheckCombox, TextClickInOpenListPicksWithoutTicking) {
    ComboFixture f;
    f.box.showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = f.box.view();
    ASSERT_TRUE(view->isVisible());
    clickAt(view->viewport(), f.inList(2, false));
    EXPECT_EQ(f.box.checkedTexts(), QStringList{"a"}) << "a click on the text leaves the ticks";
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(f.box.currentIndex(), 2);
}

TEST(CheckCombox, EscapeClosesTheListWhereverTheCursorIs) {
    ComboFixture f;
    f.box.showPopup();
    QApplication::processEvents();
    QCursor::setPos(f.box.mapToGlobal(QPoint(2, -200))); // icon column, far off the list
    f.box.hidePopup();
    EXPECT_FALSE(f.box.view()->isVisible());
    EXPECT_EQ(f.box.checkedTexts(), QStringList{"a"});
}

TEST(CheckCombox, SetToTheSameStateEmitsNothingAndIconFollows) {
    ComboFixture f;
    ComboSpy spy(&f.box);
    f.box.setItemChecked(0, true);
    f.box.setItemChecked(1, false);
    EXPECT_TRUE(spy.seen.empty());
    const QImage ticked = f.box.itemIcon(0).pixmap(16).toImage();
    const QImage unticked = f.box.itemIcon(1).pixmap(16).toImage();
    ASSERT_NE(ticked, unticked);
    f.box.toggleItem(0);
    ASSERT_EQ(spy.seen.size(), 1);
    EXPECT_FALSE(spy.seen[0].second);
    EXPECT_FALSE(f.box.itemData(0, Qt::UserRole).toBool());
    EXPECT_EQ(f.box.itemIcon(0).pixmap(16).toImage(), unticked) << "the icon shows the new state";

    PW_CheckCombox none;
    none.addCheckItem("x", false);
    none.addCheckItem("y", false);
    EXPECT_TRUE(none.checkedTexts().isEmpty());
}

} // namespace
