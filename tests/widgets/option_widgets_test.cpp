// The small general widgets: the button dock's grid, the option box with its "Set" button,
// the link list and the text file viewer.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "ui/widgets/comboboxoption.h"
#include "ui/widgets/linklist.h"
#include "ui/widgets/nq_dockwidget.h"
#include "ui/widgets/textfileviewer.h"

namespace {

QString writeOptionFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

} // namespace

// Both calls use 3 columns: the first fills (0,0) to (1,0), and the second continues at (1,1)
// instead of starting a new row, so the seventh button lands at (2,0).
TEST(OptionWidgets, DockButtonsFillTheGridRowByRowAndContinue) {
    NQ_DockWidget dock;
    QObject owner;
    QList<QAction*> first, second;
    // Actions 0 to 3 go to first and 4 to 6 to second; owner parents all of them so they are freed
    // with it.
    for (int i = 0; i < 7; ++i) (i < 4 ? first : second) << new QAction(QString::number(i), &owner);
    dock.addActionButtons(first, 3, 20);
    dock.addActionButtons(second, 3, 20);
    const QPoint expected[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}};
    QGridLayout* grid = dock.grid();
    ASSERT_EQ(grid->count(), 7);
    for (int i = 0; i < 7; ++i) {
        int row, column, rs, cs;
        grid->getItemPosition(i, &row, &column, &rs, &cs);
        auto* b = qobject_cast<QToolButton*>(grid->itemAt(i)->widget());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->defaultAction()->text(), QString::number(i));
        EXPECT_EQ(QPoint(row, column), expected[i]) << i;
        // The icon size argument 20 becomes a square 20 by 20 icon on each button.
        EXPECT_EQ(b->iconSize(), QSize(20, 20));
    }
    EXPECT_EQ(grid->spacing(), 2);
}

// The Set button is enabled only while the activated entry differs from the confirmed one, and
// releasing it confirms that entry.
TEST(OptionWidgets, SetButtonFollowsTheConfirmedChoice) {
    ComboBoxOption box;
    box.addOptions({"mm", "inch", "mil"});
    QStringList saved;
    QObject::connect(&box, &ComboBoxOption::optionToSave, [&saved](QString o) { saved << o; });
    // Nothing confirmed yet: any entry differs from it.
    EXPECT_EQ(box.savedPosition(), -1);
    EXPECT_FALSE(box.button()->isEnabled());
    // With nothing confirmed (-1), even entry 0 counts as a change.
    emit box.combo()->activated(0);
    EXPECT_TRUE(box.button()->isEnabled());

    box.setCurrentOption("inch");
    EXPECT_EQ(box.savedPosition(), 1);
    box.combo()->setCurrentIndex(2);
    emit box.combo()->activated(2);
    EXPECT_TRUE(box.button()->isEnabled());
    // Releasing the button emits optionToSave once with the entry text, records position 2 and
    // disables the button.
    emit box.button()->released();
    EXPECT_FALSE(box.button()->isEnabled());
    EXPECT_EQ(saved, QStringList{"mil"});
    EXPECT_EQ(box.savedPosition(), 2);
    // Activating the confirmed entry again leaves the button off.
    emit box.combo()->activated(2);
    EXPECT_FALSE(box.button()->isEnabled());

    // Case counts: no entry, nothing confirmed.
    box.setCurrentOption("MM");
    EXPECT_EQ(box.combo()->currentIndex(), -1);
    EXPECT_EQ(box.savedPosition(), -1);
}

// The title becomes the item's text and the address its tooltip.
TEST(OptionWidgets, LinksKeepTitleAndAddress) {
    LinkList links;
    links.addLink("Manual", "file:///usr/share/doc/manual.html");
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.item(0)->text(), "Manual");
    EXPECT_EQ(links.item(0)->toolTip(), "file:///usr/share/doc/manual.html");
}

// A missing file is refused and adds no entry; two files under the same title give two entries,
// each read at the time it is added.
TEST(OptionWidgets, TextViewerShowsContentAsAddedAndSkipsMissingFiles) {
    QTemporaryDir dir;
    const QString a = writeOptionFile(dir, "a.txt", "first\nfile\n");
    const QString b = writeOptionFile(dir, "b.txt", "second file");
    TextFileViewer viewer;
    EXPECT_FALSE(viewer.addFile("missing", dir.filePath("none.txt")));
    EXPECT_EQ(viewer.fileList()->count(), 0);
    ASSERT_TRUE(viewer.addFile("log", a));
    ASSERT_TRUE(viewer.addFile("log", b));
    EXPECT_TRUE(viewer.textEdit()->isReadOnly());
    // Read once: a later change of the file is not seen.
    writeOptionFile(dir, "a.txt", "changed");
    viewer.setFile("log");
    EXPECT_EQ(viewer.textEdit()->toPlainText(), "first\nfile\n");
    // setFile with the shared title "log" shows the first entry, row 0.
    EXPECT_EQ(viewer.fileList()->currentRow(), 0);
    // Clicking row 1 shows the text stored for the second file.
    emit viewer.fileList()->itemClicked(viewer.fileList()->item(1));
    EXPECT_EQ(viewer.textEdit()->toPlainText(), "second file");
}
