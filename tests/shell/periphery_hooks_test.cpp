// Run and exit programs, the power-off prompt, the shutdown peer check and upgrade packages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_hooks.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"


namespace {


// Puts the value only into the settings store's cache under the /Appearance group; the exit test
// relies on its keys being read from there.
void cacheSetting(const QString& key, const QVariant& value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Appearance");
    s->setCache(key, value);
    s->endGroup();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // On failure the ASSERT returns from this helper only, not from the calling test. The QFile
    // destructor closes the file and flushes it before any later reader opens it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The fixture is itself the system-action sink. SetUp installs it so that program starts and
// power-offs are recorded, not performed. TearDown removes both it and the prompt hook so no later
// test calls into a destroyed fixture.
class HooksTest : public ::testing::Test, public DW_Hooks::SystemActions {
protected:
    void SetUp() override {
        DW_Hooks::installSystemActions(this);
    }
    void TearDown() override {
        DW_Hooks::promptHook() = nullptr;
        DW_Hooks::installSystemActions(nullptr);
    }
    // Records only the program path; any argument makes the test fail.
    bool startDetached(const QString& p, const QStringList& a) override {
        started << p;
        EXPECT_TRUE(a.isEmpty());
        return true;
    }
    void powerOff() override { ++powerOffs; }

    QStringList started;
    int powerOffs = 0;
};

TEST_F(HooksTest, ProgramsStartOnlyWhenSwitchedOnExactlyOnceWithAPath) {
    struct Case {
        int enable;
        QString path;
        bool starts;
    };
    // A program starts only when enable equals exactly 1 and the path is not empty; 0, 2 and an
    // empty path all refuse.
    const Case cases[] = {{1, "/opt/companion", true},
                          {2, "/opt/companion", false},
                          {0, "/opt/companion", false},
                          {1, "", false}};
    for (const Case& c : cases) {
        started.clear();
        // The return value must agree with whether exactly one start was recorded.
        EXPECT_EQ(DW_Hooks::runConfigured(c.enable, c.path), c.starts) << c.enable;
        EXPECT_EQ(started.size(), c.starts ? 1 : 0);
    }
}

TEST_F(HooksTest, PromptPowersOffOnConfirmOrTimeoutAndCancelKeepsTheMachineOn) {
    // Confirmed at once.
    DW_Hooks::promptHook() = [](QWidget* w) {
        auto* box = static_cast<QMessageBox*>(w);
        box->button(QMessageBox::Close)->click();
    };
    // With a 60-unit delay the countdown cannot fire during the test, so only the click can power
    // off.
    EXPECT_TRUE(DW_Hooks::poweroffPrompt("bye", 60));
    EXPECT_EQ(powerOffs, 1);

    // Cancelled before the delay: never powers off, not even once the delay has passed.
    DW_Hooks::promptHook() = [](QWidget* w) {
        static_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)->click();
    };
    // A zero delay with Cancel: the call returns false, and events are pumped for 50 ms so that a
    // pending countdown would have fired and changed the count.
    EXPECT_FALSE(DW_Hooks::poweroffPrompt("bye", 0));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 50)
        QCoreApplication::processEvents();
    EXPECT_EQ(powerOffs, 1);

    // Left open: the countdown powers off and closes the box.
    DW_Hooks::promptHook() = [](QWidget* w) { static_cast<QMessageBox*>(w)->exec(); };
    EXPECT_TRUE(DW_Hooks::poweroffPrompt("bye", 0));
    EXPECT_EQ(powerOffs, 2);
}

TEST_F(HooksTest, ExitWithPowerOffButNoExitProgramShowsTheDefaultPrompt) {
    // The exit program is switched off even though a path is set, while power-off is on.
    cacheSetting("/ExeOfCadexitEnable", 0);
    cacheSetting("/CadExitExeFile", "/opt/exit-companion");
    cacheSetting("/PoweroffEnable", 1);
    QString shown;
    DW_Hooks::promptHook() = [&shown](QWidget* w) {
        auto* box = static_cast<QMessageBox*>(w);
        shown = box->text();
        box->button(QMessageBox::Cancel)->click();
    };
    DW_CanvasManager::instance()->execWhenCadexit();
    EXPECT_TRUE(started.isEmpty());
    // Without an exit program the default prompt text is shown; Cancel leaves the count at zero.
    EXPECT_EQ(shown, DW_Hooks::defaultPoweroffPrompt());
    EXPECT_EQ(powerOffs, 0);
}

// The machine ini of these tests: a shutdown peer and one released package sum.
class MachineIniTest : public HooksTest {
protected:
    // Writes an ini with a shutdown peer and a sum list holding one valid entry and one malformed
    // entry. It then initialises the system on the temporary folder, from which the checks below
    // are expected to read that ini.
    void SetUp() override {
        HooksTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        good = "released package";
        const QString sum =
            QString::fromLatin1(QCryptographicHash::hash(good, QCryptographicHash::Sha256).toHex());
        writeFile(dir.filePath("dazivezurparam.ini"),
                  "[bigarea]\nshutdownpeer=192.168.10.2\n[upgrade]\nsha256=" + sum.toLatin1() +
                      ", nonsense\n");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.5.8.9", "VX-CAD", dir.path()));
        usb = dir.filePath("usb");
        // The simulated stick starts empty, which the first package check relies on.
        QDir().mkpath(usb);
    }
    QTemporaryDir dir;
    QByteArray good;
    QString usb;
};

TEST_F(MachineIniTest, ShutdownOnlyFromTheConfiguredPeer) {
    EXPECT_TRUE(DW_Hooks::isShutdownPeerAllowed("192.168.10.2"));
    EXPECT_FALSE(DW_Hooks::isShutdownPeerAllowed("192.168.10.3"));
    // An empty address is never taken as the peer.
    EXPECT_FALSE(DW_Hooks::isShutdownPeerAllowed(""));
}

TEST_F(MachineIniTest, OnlyASingleListedPackageIsVerified) {
    const QStringList sums = DW_Hooks::allowedPackageSums();
    // The malformed second entry is dropped, leaving only the good sum.
    ASSERT_EQ(sums.size(), 1); // malformed entries are dropped
    QString copy;
    EXPECT_EQ(DW_Hooks::checkUpgradePackage(usb, sums, &copy), DW_Hooks::UpgradeCheck::NoPackage);

    writeFile(usb + "/cad.bin", "tampered package");
    // The content's hash is not listed, so the result is NotVerified and no copy path is set; with
    // an empty list nothing can verify.
    EXPECT_EQ(DW_Hooks::checkUpgradePackage(usb, sums, &copy), DW_Hooks::UpgradeCheck::NotVerified);
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(DW_Hooks::checkUpgradePackage(usb, QStringList(), &copy), DW_Hooks::UpgradeCheck::NotVerified);

    writeFile(usb + "/cad.bin", good);
    // On success, copy names a file outside the stick folder with identical bytes; the test
    // removes it so no stray file is left.
    ASSERT_EQ(DW_Hooks::checkUpgradePackage(usb, sums, &copy), DW_Hooks::UpgradeCheck::Verified);
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), good);
    EXPECT_FALSE(copy.startsWith(usb));
    QFile::remove(copy);

    // A second .bin file makes the check report SeveralPackages even though cad.bin alone would
    // verify.
    writeFile(usb + "/other.bin", good);
    EXPECT_EQ(DW_Hooks::checkUpgradePackage(usb, sums, &copy), DW_Hooks::UpgradeCheck::SeveralPackages);
}

} // namespace
