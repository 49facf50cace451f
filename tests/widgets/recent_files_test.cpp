// The recent files list: adding, promoting, the 128-character limit, dropping the newest,
// the numbered menu entries and the stored group "/RecentFiles".

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

#include "engine/base/dv_settingsstore.h"
#include "ui/widgets/pw_recentfiles.h"

namespace {

// Runs the settings store's init only on the first call in the process; every fixture SetUp calls
// it, so later tests share one store.
void recentApp() {
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    DV_SettingsStore::instance()->init("VX-CAD-recent-test", "recentfiles");
}

// Reads key "/File<i>" inside group "/RecentFiles", the layout the list is tested to write; an
// absent key gives an empty string.
QString storedAt(int i) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/RecentFiles");
    const QString v = s->readEntry(QString("/File%1").arg(i), QString());
    // Closing the group keeps later reads and writes from landing under "/RecentFiles".
    s->endGroup();
    return v;
}

// Seeds one stored entry before a list is built, so loading can be checked against known keys.
void storeAt(int i, const QString& v) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/RecentFiles");
    s->writeEntry(QString("/File%1").arg(i), v);
    s->endGroup();
}

// Each test starts from an emptied stored list and twelve real files d0 to d11, because loading
// keeps only paths that exist on disk.
class Recent : public ::testing::Test {
protected:
    void SetUp() override {
        recentApp();
        DV_SettingsStore::instance()->clearRecentFiles();
        for (int i = 0; i < 12; ++i) {
            paths << dir.path() + QString("/d%1.vxq").arg(i);
            QFile f(paths.last());
            // Opening for writing creates the empty file; the assertion ends SetUp if the
            // temporary directory cannot hold it.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QTemporaryDir dir;
    QStringList paths;
};

TEST_F(Recent, AddPromotesAndDropsTheOldestBeyondTheMaximum) {
    // The second argument is the capacity, as capacity() confirms at the end.
    PW_RecentFiles r(nullptr, 9);
    for (int i = 0; i < 9; ++i)
        r.add(paths.at(i));
    EXPECT_EQ(r.fileCount(), 9);
    r.add(paths.at(9)); // a tenth drops the oldest
    // After ten adds, d0 is gone and the list runs d1 to d9, oldest first, newest last.
    EXPECT_EQ(r.getFiles(), paths.mid(1, 9));
    r.add(paths.at(3)); // a listed one becomes the newest
    EXPECT_EQ(r.fileCount(), 9);
    // Promotion takes d3 from index 2 and appends it, giving d1, d2, d4 ... d9, d3, so d4 moves
    // from index 3 to 2.
    EXPECT_EQ(r.fileAt(8), paths.at(3));
    EXPECT_EQ(r.findFile(paths.at(4)), 2);
    r.add(paths.at(3)); // already the newest: nothing moves
    EXPECT_EQ(r.fileAt(8), paths.at(3));
    EXPECT_EQ(r.findFile(paths.at(0)), -1);
    EXPECT_EQ(r.indexOf(paths.at(3)), 8);
    EXPECT_EQ(r.fileAt(9), QString());
    EXPECT_EQ(r.fileAt(-1), QString());
    EXPECT_EQ(r.capacity(), 9);
}

TEST_F(Recent, NamesOverOneHundredTwentyEightCharactersAreRefused) {
    PW_RecentFiles r(nullptr, 9);
    r.add(paths.at(0));
    // One slash plus 127 letters is exactly 128 characters, the longest accepted; at129 is one
    // longer and leaves the list unchanged.
    const QString at128 = "/" + QString(127, 'a');
    const QString at129 = "/" + QString(128, 'b');
    r.add(at129);
    EXPECT_EQ(r.getFiles(), QStringList{paths.at(0)});
    r.add(at128);
    EXPECT_EQ(r.getFiles(), (QStringList{paths.at(0), at128}));
}

TEST_F(Recent, MenuShowsTheNewestFirstWithNumbers) {
    QMenu menu;
    PW_RecentFiles r(nullptr, 9);
    // addFiles adds one menu entry per capacity slot, hidden while the list is empty.
    r.addFiles(&menu);
    ASSERT_EQ(menu.actions().size(), 9);
    for (QAction* a : menu.actions())
        EXPECT_FALSE(a->isVisible());
    r.add(paths.at(0));
    r.add(paths.at(1));
    r.updateRecentFilesMenu();
    const QList<QAction*> entries = menu.actions();
    // Entries are numbered from the newest, so d1, added last, is "&1"; the data holds the bare
    // path.
    EXPECT_EQ(entries.at(0)->text(), "&1 " + paths.at(1));
    EXPECT_EQ(entries.at(0)->data().toString(), paths.at(1));
    EXPECT_EQ(entries.at(1)->text(), "&2 " + paths.at(0));
    EXPECT_TRUE(entries.at(1)->isVisible());
    EXPECT_FALSE(entries.at(2)->isVisible());
    // A long path is shown by its tail; the data keeps it whole.
    const QString longPath = "/" + QString(127, 'c');
    r.add(longPath);
    r.updateRecentFilesMenu();
    EXPECT_EQ(entries.at(0)->text(), "&1 " + longPath);
}

TEST_F(Recent, StoredListIsLoadedWithoutMissingFilesAndWrittenAtTheEnd) {
    storeAt(1, paths.at(0));
    storeAt(2, dir.path() + "/gone.vxq");
    storeAt(3, paths.at(1));
    {
        // With no menu, addFiles still loads the stored list and drops gone.vxq because that file
        // does not exist.
        PW_RecentFiles r(nullptr, 9);
        r.addFiles(nullptr);
        EXPECT_EQ(r.getFiles(), (QStringList{paths.at(0), paths.at(1)}));
        r.add(paths.at(2));
    }
    EXPECT_EQ(storedAt(1), paths.at(0));
    EXPECT_EQ(storedAt(2), paths.at(1));
    EXPECT_EQ(storedAt(3), paths.at(2));
    PW_RecentFiles again(nullptr, 9);
    again.addFiles(nullptr);
    EXPECT_EQ(again.getFiles(), paths.mid(0, 3));
}

TEST_F(Recent, StaleKeysPastTheEndDoNotComeBackAsTheNewest) {
    for (int i = 1; i <= 9; ++i)
        storeAt(i, paths.at(i - 1));
    QFile::remove(paths.at(2));
    QFile::remove(paths.at(3));
    {
        // Nine are stored and d2 and d3 are deleted from disk, so seven load.
        PW_RecentFiles r(nullptr, 9);
        r.addFiles(nullptr);
        EXPECT_EQ(r.fileCount(), 7);
        r.add(paths.at(10)); // eight entries, the newest last
    }
    // Writing eight entries must also clear the old /File9, or d8 would load again as a ninth,
    // newest entry.
    PW_RecentFiles again(nullptr, 9);
    again.addFiles(nullptr);
    EXPECT_EQ(again.fileCount(), 8);
    EXPECT_EQ(again.fileAt(7), paths.at(10));
}

TEST_F(Recent, DropNewestKeepsTheRestStoredAtOnce) {
    // A unique_ptr lets reset() run the destructor's write at a chosen point.
    auto r = std::make_unique<PW_RecentFiles>(nullptr, 9);
    r->addFiles(nullptr);
    r->add(paths.at(0));
    r->add(paths.at(1));
    r->add(paths.at(2));
    r->dropNewest();
    EXPECT_EQ(r->getFiles(), paths.mid(0, 2));
    // Stored right away: a crash before the exit keeps the list.
    EXPECT_EQ(storedAt(1), paths.at(0));
    EXPECT_EQ(storedAt(2), paths.at(1));
    // The dropped entry's key is cleared, not just left behind.
    EXPECT_EQ(storedAt(3), QString());
    r->removeLast();
    EXPECT_EQ(r->getFiles(), QStringList{paths.at(0)});
    // The destructor writes the list as removeLast left it, so /File2 is cleared.
    r.reset();
    EXPECT_EQ(storedAt(1), paths.at(0));
    EXPECT_EQ(storedAt(2), QString());
}

TEST_F(Recent, AnUnloadedListLeavesTheStoredOneAlone) {
    storeAt(1, paths.at(5));
    { PW_RecentFiles r(nullptr, 9); }
    EXPECT_EQ(storedAt(1), paths.at(5));
}

} // namespace
