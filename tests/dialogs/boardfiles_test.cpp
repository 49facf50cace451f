// The board build's file manager and file dialog, and the busy notice. The two fixed folders
// "/home/cad" and "/home/usb" are only ever reached inside a private mount namespace: each
// such test runs its own program again under unshare, with a tmpfs over /home there, and a
// removable device is a tmpfs mounted on /home/usb.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QImage>
#include <QColor>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QThread>

#include <functional>

#include <sys/mount.h>
#include <unistd.h>

#include "engine/entities/dv_fileio.h"
#include "platform/mountwatcher.h"
#include "ui/dialogs/dlghourglass.h"
#include "ui/dialogs/pw_boardfolders.h"
#include "ui/dialogs/pw_keyboardtextdialog.h"
#include "ui/dialogs/pw_linuxfiledialog.h"
#include "ui/dialogs/pw_linuxfilemanagedialog.h"

// Stands in for the canvas manager: owns a watcher on "/home/usb" and re-emits what it sees
// under the name the dialogs connect to.
class BfCanvasStandIn : public QObject {
    Q_OBJECT
public:
    // Tests the board build's busy notice, file manager and file dialog. Every test that touches
    // the board folders starts with BF_IN_MOUNT_NAMESPACE. In the first process, bfEnter reruns
    // just that test under unshare, passes along its own mount namespace, and checks the child's
    // output. In the child, it checks that the namespace really changed before preparing the
    // folders, and the test body then runs. BfCanvasStandIn turns VX_MountWatcher's signals into
    // linuxUSBMount, which the dialogs take from PW_BoardFolders::mountSource while they are
    // built. BfBoxes answers message boxes through PW_BoardFolders::execHook, bfType confirms text
    // entry, and bfWaitFor keeps events flowing while a test waits for a notification or a copy.
    BfCanvasStandIn() : watcher(QStringLiteral("/home/usb"), this) {
        connect(&watcher, &VX_MountWatcher::mounted, this, [this] { emit linuxUSBMount(true); });
        connect(&watcher, &VX_MountWatcher::unmounted, this, [this] { emit linuxUSBMount(false); });
    }
    VX_MountWatcher watcher;
signals:
    void linuxUSBMount(bool mounted);
};

namespace {

// Carries the parent's namespace link text to the child; when it is present, this process is the
// child.
const char kBfFlag[] = "VX_BOARDFILES_MOUNTNS";

// Parent means the body must not run here; Child means run it; Skip means skip with bfSkipReason.
enum class BfWhere { Parent, Child, Skip };

// Set by bfEnter before it returns Skip, and read by the macro.
QString bfSkipReason;

// The link's text as the kernel gives it ("mnt:[4026531841]"); QFileInfo would resolve it
// against /proc/<pid> and make every process look different.
QByteArray bfLink(const QByteArray& path) {
    char buf[4096];
    // readlink does not add a terminating nul; the length n is used instead, and n <= 0 gives an
    // empty array.
    const ssize_t n = ::readlink(path.constData(), buf, sizeof buf - 1);
    return n > 0 ? QByteArray(buf, int(n)) : QByteArray();
}

// True only in a mount namespace other than the one the test was started in and other than
// its parent process's.
bool bfPrivateNamespace(const QByteArray& startNs) {
    const QByteArray own = bfLink("/proc/self/ns/mnt");
    const QByteArray parent = bfLink("/proc/" + QByteArray::number(qint64(::getppid())) + "/ns/mnt");
    // Any unreadable link makes the answer false, and the namespace must differ from both the
    // recorded one and the parent's, so /home is mounted over only after a real change.
    return !own.isEmpty() && !startNs.isEmpty() && !parent.isEmpty() && own != startNs && own != parent;
}

// Parent: runs the current test again in a private mount namespace and checks it passed there.
// Child: puts a tmpfs over /home (only after making sure this is not the namespace it started
// in) and creates the two board folders.
BfWhere bfEnter() {
    const QByteArray parentNs = qgetenv(kBfFlag);
    // A non-empty flag means this process was started by bfEnter.
    if (!parentNs.isEmpty()) {
        // Returns Parent after a failure, so the macro leaves the body without running it.
        if (!bfPrivateNamespace(parentNs)) {
            ADD_FAILURE() << "still in the starting mount namespace";
            return BfWhere::Parent;
        }
        if (::mount("none", "/home", "tmpfs", 0, "size=64m") != 0) {
            ADD_FAILURE() << "cannot mount a tmpfs over /home";
            return BfWhere::Parent;
        }
        QDir().mkpath("/home/cad");
        QDir().mkpath("/home/usb");
        return BfWhere::Child;
    }
    // unshare --mount and mount both need root.
    if (::geteuid() != 0) {
        bfSkipReason = "needs root for a private mount namespace";
        return BfWhere::Skip;
    }
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty() || QStandardPaths::findExecutable("mount").isEmpty()) {
        bfSkipReason = "unshare or mount is missing";
        return BfWhere::Skip;
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The child runs only the current test.
    const QString filter = QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QByteArray ownNs = bfLink("/proc/self/ns/mnt");
    if (ownNs.isEmpty()) {
        bfSkipReason = "the mount namespace cannot be read";
        return BfWhere::Skip;
    }
    env.insert(kBfFlag, QString::fromLatin1(ownNs));
    child.setProcessEnvironment(env);
    // Merged channels put both output streams into the failure message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // /proc/self/exe names this test program. Private propagation keeps the child's mounts from
    // reaching the starting namespace.
    child.start(unshare, {"--mount", "--propagation", "private",
                          QFile::decodeName(bfLink("/proc/self/exe")), filter});
    // Gives up after 120 seconds; waitForFinished then returns false.
    const bool ended = child.waitForFinished(120000);
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(ended) << "the namespace run did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // Requires exactly one passed test, so a child that skipped the test or matched no test is not
    // a pass.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.")) << out.toStdString();
    return BfWhere::Parent;
}

// The do-while(0) form makes the macro a single statement; return leaves the test body in the
// parent.
#define BF_IN_MOUNT_NAMESPACE()                                      \
    do {                                                             \
        const BfWhere where = bfEnter();                             \
        if (where == BfWhere::Skip)                                  \
            GTEST_SKIP() << bfSkipReason.toStdString();              \
        if (where == BfWhere::Parent)                                \
            return;                                                  \
    } while (0)

// Polls done with 20 ms slices of event processing and 5 ms sleeps between them, and gives up
// after ms. Processing events lets the watcher's queued signals reach the dialogs.
bool bfWaitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool bfRun(const QString& program, const QStringList& args) {
    // QProcess::execute returns the exit code, or a negative value when the program crashed or
    // could not start; only 0 counts as success.
    return QProcess::execute(program, args) == 0;
}

void bfWrite(const QString& path, const QByteArray& bytes) {
    // Parent folders are made first, so nested paths such as jobs/deep/b.dxf can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bfRead(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList bfTexts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Returns nullptr when no item has that text.
QListWidgetItem* bfItem(const QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return list->item(i);
    return nullptr;
}

// The names in the table's first column, sorted, so the header's order does not matter.
QStringList bfRows(const QTableWidget* table) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, 0)->text();
    out.sort();
    return out;
}

QTableWidgetItem* bfRow(const QTableWidget* table, const QString& name) {
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0)->text() == name)
            return table->item(r, 0);
    return nullptr;
}

void bfInvoke(QObject* o, const char* slot) {
    // invokeMethod by name also reaches private slots; a name that is not found fails the test.
    ASSERT_TRUE(QMetaObject::invokeMethod(o, slot));
}

// Types a name into a dialog's text-entry dialog and confirms it.
void bfType(PW_KeyboardTextDialog* keyboard, const QString& text) {
    // accept() confirms the entry, and the dialog that opened the keyboard then acts on the text.
    keyboard->setText(text);
    keyboard->accept();
}

// Message boxes answered without a user; each box's text is recorded.
struct BfBoxes {
    explicit BfBoxes(int answer) {
        // Instead of showing a box, the hook records the text of the label QMessageBox names
        // qt_msgbox_label and returns the fixed answer.
        PW_BoardFolders::execHook() = [this, answer](QDialog* box) {
            texts << box->findChild<QLabel*>("qt_msgbox_label")->text();
            return answer;
        };
    }
    // Cleared on destruction, so a later box is not answered through a destroyed object.
    ~BfBoxes() { PW_BoardFolders::execHook() = nullptr; }
    QStringList texts;
};

const QString kBfDxf2007 = QStringLiteral("Drawing Exchange DXF 2007 (*.dxf)");
const QString kBfDxfR12 = QStringLiteral("Drawing Exchange DXF R12 (*.dxf)");
const QString kBfAll = QStringLiteral("All Drawing (*.ai *.plt *.dxf *.jww *.dwg *.vxq)");

} // namespace

// ---- busy notice ----

TEST(BoardBusyNotice, DefaultTextFramelessAndReplacedText) {
    DlgHourglass notice;
    // The default text, a frameless splash window and a fixed size of 250 by 60.
    EXPECT_EQ(notice.text(), "Working,please wait...");
    EXPECT_EQ(notice.windowType(), Qt::SplashScreen);
    EXPECT_EQ(notice.size(), QSize(250, 60));
    notice.setText("The file is copying, please wait");
    EXPECT_EQ(notice.findChild<QLabel*>()->text(), "The file is copying, please wait");
}

// ---- helpers shared by both dialogs ----

TEST(BoardFolderNames, PlainNamesOnly) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {{"jobs", true},   {"a.dxf", true},   {"..a", true},     {"", false},
                 {".", false},     {"..", false},     {"a/b", false},    {"../up", false},
                 {"a\\b", false},  {"..\\up", false}, {"/abs", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PW_BoardFolders::isPlainName(QString::fromLatin1(c.name)), c.plain) << c.name;
}

TEST(BoardMountTable, MountPointLookupUndoesEscapes) {
    // mountinfo lines with the mount point in the fifth field; the space in the second mount point
    // is written as \040.
    const QByteArray table = "22 1 0:21 / /home/usb rw,relatime shared:1 - tmpfs none rw\n"
                             "23 1 0:22 / /media/my\\040stick rw - vfat /dev/sdb1 rw\n";
    EXPECT_TRUE(VX_MountWatcher::listsMountPoint(table, "/home/usb"));
    EXPECT_TRUE(VX_MountWatcher::listsMountPoint(table, "/media/my stick"));
    // Only a whole mount point matches; neither a folder above it nor one below it does.
    EXPECT_FALSE(VX_MountWatcher::listsMountPoint(table, "/home"));
    EXPECT_FALSE(VX_MountWatcher::listsMountPoint(table, "/home/usb/sub"));
}

// ---- file manager ----

TEST(BoardFileManager, ListsSidesAndNavigates) {
    BF_IN_MOUNT_NAMESPACE();
    bfWrite("/home/cad/jobs/part.dxf", "x");
    bfWrite("/home/cad/b.dxf", "x");
    bfWrite("/home/cad/A.txt", "x");
    bfWrite("/home/cad/.hidden", "x");
    PW_LinuxFileManageDialog dlg;
    QListWidget* local = dlg.list(0);
    // Folders come first, then files without regard to case; hidden entries are left out and no
    // suffix filter applies.
    EXPECT_EQ(bfTexts(local), QStringList({"jobs", "A.txt", "b.dxf"}));
    EXPECT_EQ(dlg.label(0)->text(), "Local directory");
    // Each item keeps its full path in UserRole.
    EXPECT_EQ(local->item(0)->data(Qt::UserRole).toString(), "/home/cad/jobs");
    // Without a mount notification the removable side is empty and its controls are off.
    EXPECT_EQ(dlg.list(1)->count(), 0);
    // Without a mounted device, every Import and Export button stays disabled.
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->text().contains("Import") || b->text().contains("Export")) {
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        }

    // Double-clicking a file leaves the current folder as it is.
    emit local->itemDoubleClicked(bfItem(local, "b.dxf"));
    EXPECT_EQ(dlg.currentFolder(0), "/home/cad");
    emit local->itemDoubleClicked(bfItem(local, "jobs"));
    EXPECT_EQ(dlg.label(0)->text(), "Local directory(/jobs)");
    // Inside a subfolder, the first item is the back entry, marked by backMarker.
    ASSERT_EQ(bfTexts(local), QStringList({"Back to parent directory", "part.dxf"}));
    EXPECT_EQ(local->item(0)->data(Qt::UserRole).toString(), PW_LinuxFileManageDialog::backMarker());
    emit local->itemClicked(local->item(0));
    EXPECT_EQ(dlg.currentFolder(0), "/home/cad");
    EXPECT_EQ(dlg.label(0)->text(), "Local directory");
    bfInvoke(&dlg, "_onLocalBack");  // nothing above the root
    EXPECT_EQ(dlg.currentFolder(0), "/home/cad");
}

TEST(BoardFileManager, MountNotificationFillsAndClearsRemovableSide) {
    BF_IN_MOUNT_NAMESPACE();
    BfCanvasStandIn canvas;
    ASSERT_TRUE(canvas.watcher.isWatching());
    // Cleared right after the dialog is built, so only its construction can read the source.
    PW_BoardFolders::mountSource() = &canvas;
    PW_LinuxFileManageDialog dlg;
    PW_BoardFolders::mountSource() = nullptr;
    auto* usbMulti = dlg.findChild<QCheckBox*>("cb_usbMulti");
    ASSERT_TRUE(usbMulti);
    EXPECT_FALSE(usbMulti->isEnabled());

    // Mounted through the mount command, so the watcher sees a real change in the mount table.
    ASSERT_TRUE(bfRun("mount", {"-t", "tmpfs", "none", "/home/usb"}));
    bfWrite("/home/usb/stick.dxf", "x");
    ASSERT_TRUE(bfWaitFor([&] { return usbMulti->isEnabled(); })) << "no mount notification";
    EXPECT_EQ(dlg.currentFolder(1), "/home/usb");
    EXPECT_EQ(dlg.label(1)->text(), "Directory of removable devices");
    // Reloaded by hand, because the file was written after the mount notification.
    dlg.loadDirectory("/home/usb", 1);
    EXPECT_EQ(bfTexts(dlg.list(1)), QStringList({"stick.dxf"}));

    ASSERT_TRUE(bfRun("umount", {"/home/usb"}));
    ASSERT_TRUE(bfWaitFor([&] { return !usbMulti->isEnabled(); })) << "no unmount notification";
    EXPECT_EQ(dlg.list(1)->count(), 0);
    // An unmount also sets the copy worker's stop flag.
    EXPECT_TRUE(dlg.copyWorker()->stopFlag);
}

TEST(BoardFileManager, CopiesFilesAndFoldersWithoutFollowingFolderLinks) {
    BF_IN_MOUNT_NAMESPACE();
    bfWrite("/home/cad/one.dxf", "new one");
    bfWrite("/home/cad/jobs/a.dxf", "new a");
    bfWrite("/home/cad/jobs/deep/b.dxf", "b");
    bfWrite("/home/cad/jobs/.hidden", "h");
    // A link back to its own folder: followed, the copy would never end.
    ASSERT_TRUE(QFile::link("/home/cad/jobs", "/home/cad/jobs/loop"));
    bfWrite("/home/usb/one.dxf", "old one");
    bfWrite("/home/usb/jobs/a.dxf", "old a");

    PW_LinuxFileManageDialog dlg;
    // Called directly, so the removable side is filled without a watcher.
    QMetaObject::invokeMethod(&dlg, "_onUSBMount", Q_ARG(bool, true));
    QListWidget* local = dlg.list(0);
    local->setCurrentItem(bfItem(local, "one.dxf"));
    bool finished = false;
    // Connected before the export starts, so the finish signal cannot be missed.
    QObject::connect(dlg.copyWorker(), &CopyFiles::copyFinish, &dlg, [&] { finished = true; });
    bfInvoke(&dlg, "_onExport");
    // The busy notice shows while the copy runs and hides once it finishes.
    EXPECT_TRUE(dlg.busyNotice()->isVisible());
    ASSERT_TRUE(bfWaitFor([&] { return finished; }));
    EXPECT_FALSE(dlg.busyNotice()->isVisible());
    EXPECT_EQ(bfRead("/home/usb/one.dxf"), "old one");  // a single file never replaces

    finished = false;
    local->setCurrentItem(bfItem(local, "jobs"));
    bfInvoke(&dlg, "_onExport");
    ASSERT_TRUE(bfWaitFor([&] { return finished; }));
    EXPECT_EQ(bfRead("/home/usb/jobs/a.dxf"), "new a");  // merged folder: replaced
    EXPECT_EQ(bfRead("/home/usb/jobs/deep/b.dxf"), "b");
    // Hidden files are skipped, and the folder link is not copied at all, neither as a folder nor
    // as a link.
    EXPECT_FALSE(QFileInfo::exists("/home/usb/jobs/.hidden"));
    EXPECT_FALSE(QFileInfo("/home/usb/jobs/loop").exists() || QFileInfo("/home/usb/jobs/loop").isSymLink());
    EXPECT_EQ(bfTexts(dlg.list(1)), QStringList({"jobs", "one.dxf"}));

    // Import all brings every visible entry of the removable folder into the local one.
    bfWrite("/home/usb/fresh.vxq", "f");
    bfWrite("/home/usb/.secret", "s");
    finished = false;
    // Import all copies into the folder currently shown on the local side.
    dlg.loadDirectory("/home/cad/jobs/deep", 0);
    bfInvoke(&dlg, "_onImportAll");
    ASSERT_TRUE(bfWaitFor([&] { return finished; }));
    EXPECT_EQ(bfRead("/home/cad/jobs/deep/fresh.vxq"), "f");
    EXPECT_EQ(bfRead("/home/cad/jobs/deep/one.dxf"), "old one");
    EXPECT_FALSE(QFileInfo::exists("/home/cad/jobs/deep/.secret"));
    EXPECT_TRUE(bfTexts(local).contains("fresh.vxq"));
}

TEST(BoardFileManager, TypedNamesStayInsideTheFolderShown) {
    BF_IN_MOUNT_NAMESPACE();
    bfWrite("/home/cad/jobs/keep.dxf", "k");
    PW_LinuxFileManageDialog dlg;
    dlg.loadDirectory("/home/cad/jobs", 0);
    // Names that are empty, dot names, path names, and an absolute path into the removable folder.
    const char* refused[] = {"", ".", "..", "../out", "a/b", "..\\out", "/home/usb/x"};
    for (const char* name : refused) {
        bfInvoke(&dlg, "_onLocalNewFolder");
        // The shared text dialog's operate property tells it which action the confirmation serves.
        EXPECT_EQ(dlg.textDialog()->property("operate").toString(), "newFolder");
        bfType(dlg.textDialog(), QString::fromLatin1(name));
    }
    // None of the refused names made anything anywhere.
    EXPECT_EQ(QDir("/home/cad").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"jobs"}));
    EXPECT_EQ(QDir("/home/cad/jobs").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"keep.dxf"}));
    EXPECT_EQ(QDir("/home/usb").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    bfInvoke(&dlg, "_onLocalNewFolder");
    bfType(dlg.textDialog(), "made");
    EXPECT_TRUE(QFileInfo("/home/cad/jobs/made").isDir());
    EXPECT_TRUE(bfTexts(dlg.list(0)).contains("made"));

    QListWidget* local = dlg.list(0);
    for (const char* name : refused) {
        local->setCurrentItem(bfItem(local, "keep.dxf"));
        bfInvoke(&dlg, "_onLocalRename");
        // The rename entry starts out holding the current name.
        EXPECT_EQ(dlg.textDialog()->text(), "keep.dxf");
        bfType(dlg.textDialog(), QString::fromLatin1(name));
        EXPECT_EQ(bfRead("/home/cad/jobs/keep.dxf"), "k") << name;
    }
    local->setCurrentItem(bfItem(local, "keep.dxf"));
    bfInvoke(&dlg, "_onLocalRename");
    bfType(dlg.textDialog(), "kept.dxf");
    EXPECT_EQ(bfRead("/home/cad/jobs/kept.dxf"), "k");

    // A folder link shown on the local side leads elsewhere: nothing is made through it.
    ASSERT_TRUE(QFile::link("/home/usb", "/home/cad/jobs/elsewhere"));
    dlg.loadDirectory("/home/cad/jobs", 0);
    emit local->itemDoubleClicked(bfItem(local, "elsewhere"));
    // The shown folder is the link's own path, not the folder it points to.
    ASSERT_EQ(dlg.currentFolder(0), "/home/cad/jobs/elsewhere");
    bfInvoke(&dlg, "_onLocalNewFolder");
    bfType(dlg.textDialog(), "sneaked");
    EXPECT_FALSE(QFileInfo::exists("/home/usb/sneaked"));
    // The parent-folder entry is never renamed.
    local->setCurrentItem(local->item(0));
    // Cleared first, so an empty value afterwards shows the rename never opened the text dialog.
    dlg.textDialog()->setProperty("operate", QString());
    bfInvoke(&dlg, "_onLocalRename");
    EXPECT_TRUE(dlg.textDialog()->property("operate").toString().isEmpty());
}

TEST(BoardFileManager, DeletesSelectionAndEmptiesTheRootOnYes) {
    BF_IN_MOUNT_NAMESPACE();
    bfWrite("/home/cad/jobs/a.dxf", "a");
    bfWrite("/home/cad/jobs/b.dxf", "b");
    bfWrite("/home/cad/top.dxf", "t");
    bfWrite("/home/usb/precious/p.dxf", "p");
    ASSERT_TRUE(QFile::link("/home/usb/precious", "/home/cad/jobs/link"));
    PW_LinuxFileManageDialog dlg;
    dlg.loadDirectory("/home/cad/jobs", 0);
    QListWidget* local = dlg.list(0);
    QMetaObject::invokeMethod(&dlg, "_onLocalMultSelect", Q_ARG(bool, true));
    ASSERT_EQ(local->selectionMode(), QAbstractItemView::MultiSelection);
    // The parent-folder entry is selected too, and it survives the delete.
    local->item(0)->setSelected(true);  // the parent-folder entry
    bfItem(local, "a.dxf")->setSelected(true);
    bfItem(local, "link")->setSelected(true);
    bfInvoke(&dlg, "_onLocalDelete");
    // a.dxf and the link are gone, and b.dxf remains.
    EXPECT_EQ(bfTexts(local), QStringList({"Back to parent directory", "b.dxf"}));
    // The link went, not what it pointed at.
    EXPECT_EQ(bfRead("/home/usb/precious/p.dxf"), "p");

    {
        BfBoxes no(QMessageBox::No);
        bfInvoke(&dlg, "_onLocalDeleteAll");
        // No leaves every file in place.
        EXPECT_EQ(no.texts, QStringList({"Whether to delete all files in the local directory?"}));
    }
    EXPECT_TRUE(QFileInfo::exists("/home/cad/top.dxf"));
    BfBoxes yes(QMessageBox::Yes);
    bfInvoke(&dlg, "_onLocalDeleteAll");
    // Yes empties /home/cad even though a subfolder was shown, then shows the root with an empty
    // list.
    EXPECT_EQ(QDir("/home/cad").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(dlg.currentFolder(0), "/home/cad");
    EXPECT_EQ(local->count(), 0);
    EXPECT_EQ(bfRead("/home/usb/precious/p.dxf"), "p");
}

// ---- file dialog ----

TEST(BoardFileDialog, ListsFoldersAndFilesTheFilterNames) {
    BF_IN_MOUNT_NAMESPACE();
    for (const char* f : {"a.dxf", "B.DXF", "noext", "c.vxq", "d.txt", ".hidden.dxf", "jobs/x.dxf"})
        bfWrite(QString("/home/cad/") + f, "x");
    // Mode 0 is the dialog titled Select file, and its name field is read-only.
    PW_LinuxFileDialog dlg(nullptr, {kBfDxf2007, kBfAll}, 0, false);
    EXPECT_EQ(dlg.windowTitle(), "Select file");
    EXPECT_TRUE(dlg.nameField()->isReadOnly());
    EXPECT_EQ(dlg.root(), "/home/cad");
    // Under the DXF 2007 filter: a.dxf, the folder, and a file without a suffix. B.DXF, c.vxq,
    // d.txt and hidden files are left out.
    EXPECT_EQ(bfRows(dlg.table()), QStringList({"a.dxf", "jobs", "noext"}));
    dlg.selectFilter(kBfAll);
    EXPECT_EQ(dlg.selectedFilter(), kBfAll);
    EXPECT_EQ(bfRows(dlg.table()), QStringList({"a.dxf", "c.vxq", "jobs", "noext"}));
    // Each row's time belongs to the entry named in it.
    for (int r = 0; r < dlg.table()->rowCount(); ++r) {
        const QString path = dlg.table()->item(r, 0)->data(Qt::UserRole).toString();
        // The time cell carries the same path as the name cell.
        EXPECT_EQ(dlg.table()->item(r, 1)->data(Qt::UserRole).toString(), path);
        EXPECT_EQ(dlg.table()->item(r, 1)->text(),
                  QFileInfo(path).lastModified().toString("yyyy/MM/dd hh:mm:ss"));
    }
    // Folder mode lists only folders.
    dlg.setDirectoryMode(true);
    EXPECT_EQ(bfRows(dlg.table()), QStringList({"jobs"}));
    emit dlg.table()->itemClicked(bfRow(dlg.table(), "jobs"));
    EXPECT_EQ(dlg.nameField()->text(), "jobs");
    emit dlg.table()->itemDoubleClicked(bfRow(dlg.table(), "jobs"));
    EXPECT_EQ(dlg.currentFolder(), "/home/cad/jobs");
    // Double-clicking a folder opens it rather than accepting the dialog.
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
    bfInvoke(&dlg, "_onBack");
    EXPECT_EQ(dlg.currentFolder(), "/home/cad");
    // At the root, going back stays at the root.
    bfInvoke(&dlg, "_onBack");
    EXPECT_EQ(dlg.currentFolder(), "/home/cad");
}

TEST(BoardFileDialog, SaveAppendsAMissingSuffixAndRefusesPathNames) {
    BF_IN_MOUNT_NAMESPACE();
    // Read while the dialog is built: with 3 documents, the default name is "unnamed document 3".
    PW_BoardFolders::documentCount() = [] { return 3; };
    PW_LinuxFileDialog dlg(nullptr, {kBfDxf2007, kBfAll}, 1, false);
    PW_BoardFolders::documentCount() = nullptr;
    EXPECT_EQ(dlg.windowTitle(), "Save file");
    EXPECT_EQ(dlg.nameField()->text(), "unnamed document 3");
    const struct {
        const char* name;
        const QString* filter;
        // A missing suffix takes the filter's own. A differing suffix is kept and the filter's is
        // added after it. Under the all-drawings filter a listed suffix stays, and a bare name
        // takes .ai, the first pattern. Path-like names give no file.
        const char* file;  // empty: refused
    } cases[] = {
        {"drawing", &kBfDxf2007, "/home/cad/drawing.dxf"},
        {"drawing.dxf", &kBfDxf2007, "/home/cad/drawing.dxf"},
        {"drawing.DXF", &kBfDxf2007, "/home/cad/drawing.DXF"},
        {"drawing.vxq", &kBfDxf2007, "/home/cad/drawing.vxq.dxf"},
        {"drawing.vxq", &kBfAll, "/home/cad/drawing.vxq"},
        {"drawing", &kBfAll, "/home/cad/drawing.ai"},
        {"../drawing", &kBfDxf2007, ""},
        {"sub/drawing", &kBfDxf2007, ""},
        {"..\\drawing", &kBfDxf2007, ""},
        {"..", &kBfDxf2007, ""},
        {".", &kBfDxf2007, ""},
    };
    for (const auto& c : cases) {
        dlg.selectFilter(*c.filter);
        dlg.nameField()->setText(QString::fromLatin1(c.name));
        EXPECT_EQ(dlg.selectedFile(), QString::fromLatin1(c.file)) << c.name;
        BfBoxes boxes(QMessageBox::Yes);
        bfInvoke(&dlg, "_onOpen");
        // A refused name leaves the dialog rejected and shows one box; an accepted name shows
        // none.
        EXPECT_EQ(dlg.result(), int(*c.file ? QDialog::Accepted : QDialog::Rejected)) << c.name;
        EXPECT_EQ(boxes.texts.size(), *c.file ? 0 : 1) << c.name;
        // Reset, so the next case starts from Rejected.
        dlg.setResult(QDialog::Rejected);
    }
    dlg.nameField()->clear();
    BfBoxes boxes(QMessageBox::Yes);
    bfInvoke(&dlg, "_onOpen");
    EXPECT_EQ(boxes.texts, QStringList({"The file name cannot be empty"}));

    PW_LinuxFileDialog plain(nullptr, {}, 1, false);
    plain.nameField()->setText("drawing.dxf");
    // Without filters, the name is used exactly as typed.
    EXPECT_EQ(plain.selectedFile(), "/home/cad/drawing.dxf");
    EXPECT_EQ(plain.selectedFilter(), QString());
}

TEST(BoardFileDialog, FormatTypeFollowsFilterOrTheChosenFile) {
    BF_IN_MOUNT_NAMESPACE();
    for (const char* f : {"a.dxf", "c.vxq", "p.plt"})
        bfWrite(QString("/home/cad/") + f, "x");
    PW_LinuxFileDialog dlg(nullptr, {kBfDxf2007, kBfDxfR12, kBfAll}, 0, false);
    // The DXF filters decide the format. Under the all-drawings filter, the clicked file's suffix
    // decides it, in agreement with DV_FileIO::detectFormat.
    EXPECT_EQ(dlg.formatType(), DV2::FormatDXFRW);
    dlg.selectFilter(kBfDxfR12);
    EXPECT_EQ(dlg.formatType(), DV2::FormatDXFRW12);
    dlg.selectFilter(kBfAll);
    const struct {
        const char* file;
        DV2::FormatType type;
    } cases[] = {{"c.vxq", DV2::FormatVXQ}, {"p.plt", DV2::FormatPLT}, {"a.dxf", DV2::FormatDXFRW}};
    for (const auto& c : cases) {
        emit dlg.table()->itemClicked(bfRow(dlg.table(), c.file));
        EXPECT_EQ(dlg.formatType(), c.type) << c.file;
        EXPECT_EQ(dlg.formatType(), DV_FileIO::detectFormat(dlg.selectedFile(), true)) << c.file;
    }
    emit dlg.table()->itemDoubleClicked(bfRow(dlg.table(), "c.vxq"));
    // Double-clicking a file accepts the dialog with that file.
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.selectedFile(), "/home/cad/c.vxq");
}

TEST(BoardFileDialog, MultiSelectTogglesAndMountReturnsToLocalRoot) {
    BF_IN_MOUNT_NAMESPACE();
    for (const char* f : {"a.dxf", "b.dxf", "jobs/c.dxf"})
        bfWrite(QString("/home/cad/") + f, "x");
    BfCanvasStandIn canvas;
    PW_BoardFolders::mountSource() = &canvas;
    PW_LinuxFileDialog dlg(nullptr, {kBfDxf2007}, 0, true);
    PW_BoardFolders::mountSource() = nullptr;
    dlg.setMultiSelect(true);
    EXPECT_EQ(dlg.table()->selectionMode(), QAbstractItemView::MultiSelection);
    emit dlg.table()->itemClicked(bfRow(dlg.table(), "a.dxf"));
    EXPECT_EQ(dlg.nameField()->text(), "a.dxf");
    emit dlg.table()->itemClicked(bfRow(dlg.table(), "b.dxf"));
    // Two picks are shown quoted, each followed by a space. Clicking a picked file again removes
    // it, and a single remaining pick is shown bare.
    EXPECT_EQ(dlg.nameField()->text(), "\"a.dxf\" \"b.dxf\" ");
    emit dlg.table()->itemClicked(bfRow(dlg.table(), "a.dxf"));
    EXPECT_EQ(dlg.nameField()->text(), "b.dxf");
    emit dlg.table()->itemDoubleClicked(bfRow(dlg.table(), "jobs"));
    emit dlg.table()->itemClicked(bfRow(dlg.table(), "c.dxf"));
    // The pick made in the root is kept after moving into jobs and picking there.
    EXPECT_EQ(dlg.selectedFiles(), QStringList({"/home/cad/b.dxf", "/home/cad/jobs/c.dxf"}));

    EXPECT_FALSE(dlg.removableButton()->isEnabled());
    ASSERT_TRUE(bfRun("mount", {"-t", "tmpfs", "none", "/home/usb"}));
    ASSERT_TRUE(bfWaitFor([&] { return dlg.removableButton()->isEnabled(); })) << "no mount notification";
    // A mount enables the removable button without leaving the local folder.
    EXPECT_EQ(dlg.currentFolder(), "/home/cad");
    bfWrite("/home/usb/u.dxf", "x");
    // Index 1 switches the root to /home/usb.
    dlg.setPathIndex(1);
    EXPECT_EQ(dlg.root(), "/home/usb");
    EXPECT_EQ(bfRows(dlg.table()), QStringList({"u.dxf"}));
    ASSERT_TRUE(bfRun("umount", {"/home/usb"}));
    ASSERT_TRUE(bfWaitFor([&] { return !dlg.removableButton()->isEnabled(); }));
    // Unmounting takes the root back to /home/cad.
    EXPECT_EQ(dlg.root(), "/home/cad");
}

TEST(BoardFileDialog, NewFolderRefusesPathNamesAndPreviewKeepsPicture) {
    BF_IN_MOUNT_NAMESPACE();
    PW_LinuxFileDialog dlg(nullptr, {kBfDxf2007}, 0, true);
    for (const char* name : {"", ".", "..", "../out", "a/b", "..\\out"}) {
        bfInvoke(&dlg, "_onNewFolder");
        bfType(dlg.textDialog(), QString::fromLatin1(name));
    }
    // None of the refused names made anything, not even under /home.
    EXPECT_EQ(QDir("/home").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"cad", "usb"}));
    EXPECT_EQ(QDir("/home/cad").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    bfInvoke(&dlg, "_onNewFolder");
    bfType(dlg.textDialog(), "made");
    EXPECT_EQ(bfRows(dlg.table()), QStringList({"made"}));

    // A file that cannot be read previews as white; unchecking keeps the picture.
    bfWrite("/home/cad/broken.dxf", "not a drawing");
    dlg.loadDirectory("/home/cad");
    emit dlg.table()->itemClicked(bfRow(dlg.table(), "broken.dxf"));
    dlg.previewCheck()->setChecked(true);
    const QImage white = dlg.previewPicture()->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(white.isNull());
    // An unreadable drawing previews as a white picture, and no graphic is handed out.
    EXPECT_EQ(QColor(white.pixel(75, 75)), QColor(Qt::white));
    EXPECT_EQ(dlg.takeGraphic(), nullptr);
    dlg.previewCheck()->setChecked(false);
    // Unchecking the preview keeps the last picture.
    EXPECT_FALSE(dlg.previewPicture()->pixmap(Qt::ReturnByValue).isNull());
}

#include "boardfiles_test.moc"
