// The machine ini is written only when a value changed, and then only the changed lines: its
// comments, order, spelling and file mode stay. Every result is read back by Qt's own INI
// reader, the route the program and an operator's editor take.

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_inifile.h"
#include "engine/base/dv_system.h"

namespace {

// The text has groups split by blank lines, a comment line and keys out of numeric order (power10
// before power0), so any reordering or dropped line shows in the byte comparison.
const char* const shippedIni = "[log]\n"
                               "enable=0\n"
                               "language=zh_cn\n"
                               "\n"
                               "[usermgr]\n"
                               "; 0: user management off\n"
                               "enable=0\n"
                               "auto_logon=0\n"
                               "\n"
                               "[laserconfig]\n"
                               "power10=15\n"
                               "power0=10\n";

// readBack checks meaning through parse, while the string comparisons check bytes.
QSettings::SettingsMap readBack(const QByteArray& bytes) { return DV_IniFile::parse(bytes); }

// Parses the original, applies the edit to that map, then merges the edited map back into the
// original bytes.
QByteArray merged(const QByteArray& original, const std::function<void(QSettings::SettingsMap&)>& edit) {
    QSettings::SettingsMap map = DV_IniFile::parse(original);
    edit(map);
    return DV_IniFile::merge(original, map);
}

struct IniEditCase {
    const char* name;
    std::function<void(QSettings::SettingsMap&)> edit;
    const char* expected;
};

TEST(IniFileMerge, ChangesOnlyTheLinesOfChangedKeys) {
    // Each expected text differs from the shipped one only where a key changed. A new key follows
    // the last key of its group, before the blank line. A new group goes at the end after a blank
    // line. A removed key's line disappears. A value with a comma or edge spaces is quoted.
    const IniEditCase cases[] = {
        {"nothing changed", [](QSettings::SettingsMap&) {}, shippedIni},
        {"same value set again", [](QSettings::SettingsMap& m) { m["log/enable"] = QString("0"); },
         shippedIni},
        {"one value",
         [](QSettings::SettingsMap& m) { m["usermgr/enable"] = QString("1"); },
         "[log]\nenable=0\nlanguage=zh_cn\n\n[usermgr]\n; 0: user management off\nenable=1\n"
         "auto_logon=0\n\n[laserconfig]\npower10=15\npower0=10\n"},
        {"new key goes to the end of its group",
         [](QSettings::SettingsMap& m) { m["usermgr/user_mode"] = QString("2"); },
         "[log]\nenable=0\nlanguage=zh_cn\n\n[usermgr]\n; 0: user management off\nenable=0\n"
         "auto_logon=0\nuser_mode=2\n\n[laserconfig]\npower10=15\npower0=10\n"},
        {"new group goes to the end",
         [](QSettings::SettingsMap& m) { m["redlight/buju"] = QString("0.5"); },
         "[log]\nenable=0\nlanguage=zh_cn\n\n[usermgr]\n; 0: user management off\nenable=0\n"
         "auto_logon=0\n\n[laserconfig]\npower10=15\npower0=10\n\n[redlight]\nbuju=0.5\n"},
        {"removed key loses its line",
         [](QSettings::SettingsMap& m) { m.remove("usermgr/auto_logon"); },
         "[log]\nenable=0\nlanguage=zh_cn\n\n[usermgr]\n; 0: user management off\nenable=0\n\n"
         "[laserconfig]\npower10=15\npower0=10\n"},
        {"text with a comma and spaces is quoted as Qt quotes it",
         [](QSettings::SettingsMap& m) { m["log/language"] = QString(" a, b"); },
         "[log]\nenable=0\nlanguage=\" a, b\"\n\n[usermgr]\n; 0: user management off\nenable=0\n"
         "auto_logon=0\n\n[laserconfig]\npower10=15\npower0=10\n"},
    };
    for (const IniEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // want is the shipped map with the same edit applied, so parsing the merged bytes must
        // give back exactly the map merge was given.
        QSettings::SettingsMap want = DV_IniFile::parse(shippedIni);
        c.edit(want);
        const QByteArray out = merged(shippedIni, c.edit);
        EXPECT_EQ(out.toStdString(), std::string(c.expected));
        // Qt's reader finds exactly the wanted keys and values in the result.
        EXPECT_EQ(readBack(out), want);
    }
}

TEST(IniFileMerge, KeepsWindowsLineEndsAndUnusualSpelling) {
    const QByteArray original = "[a]\r\nx = 1\r\n;note\r\ny=2\r\n";
    const QByteArray out = merged(original, [](QSettings::SettingsMap& m) { m["a/y"] = QString("3"); });
    // The spaces around '=' on x and every CRLF survive, and the rewritten y line keeps its CRLF.
    EXPECT_EQ(out.toStdString(), std::string("[a]\r\nx = 1\r\n;note\r\ny=3\r\n"));
}

class MachineIniFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(shippedIni);
        f.close();
        // Group and other read bits are set so that a rewrite giving the file a narrower mode is
        // caught. init then points DV_System at this folder's ini.
        ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.5.8.9", "VX-CAD", dir.path()));
    }
    QString path() const { return dir.path() + "/dazivezurparam.ini"; }
    QByteArray onDisk() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// Setting values equal to the stored ones and removing an absent key count as no change, so sync
// leaves the file byte for byte as shipped, with its read-other bit.
TEST_F(MachineIniFile, StartAndUnchangedWritesLeaveTheFileAsItWas) {
    DV_System* sys = DV_System::instance();
    sys->setLaserParam("log", "enable", "0");
    sys->setLaserParam("laserconfig", "power10", "15");
    sys->removeLaserParam("usermgr", "no_such_key");
    EXPECT_TRUE(sys->sync());
    EXPECT_EQ(onDisk().toStdString(), std::string(shippedIni));
    EXPECT_TRUE(QFile::permissions(path()) & QFileDevice::ReadOther) << "the mode was narrowed";
}

// One changed value rewrites only its own line. The comment above it, the earlier groups, the mode
// and the untouched keys read through QSettings all stay.
TEST_F(MachineIniFile, AChangedValueRewritesItsLineOnlyAndKeepsTheMode) {
    DV_System* sys = DV_System::instance();
    const QFileDevice::Permissions mode = QFile::permissions(path());
    sys->setLaserParam("usermgr", "enable", "1");
    EXPECT_TRUE(sys->sync());
    const QByteArray text = onDisk();
    EXPECT_TRUE(text.contains("; 0: user management off\nenable=1\nauto_logon=0\n")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("[log]\nenable=0\nlanguage=zh_cn\n"));
    EXPECT_EQ(QFile::permissions(path()), mode);
    QSettings qt(path(), QSettings::IniFormat);
    EXPECT_EQ(qt.value("usermgr/enable").toString(), "1");
    EXPECT_EQ(qt.value("laserconfig/power0").toString(), "10");
}

} // namespace
