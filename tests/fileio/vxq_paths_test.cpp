/*
 * Tests vxqPathResolver, which turns a path stored in a drawing into a local path. It tells device
 * and network paths apart and refuses them unless a confirmation callback agrees. Relative paths,
 * and paths written on another system, are found by name beside the drawing and then in a
 * configured folder. resolve returns a status and leaves the chosen path in path(). The folders
 * and the callback are set before resolve.
 */
#include "fileio/vxq/vxq_pathresolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char* path;
    bool device;
    bool network;
};

const KindCase kKinds[] = {
    {"/dev/ttyUSB0", true, false},
    {"/dev/sda", true, false},
    {"/proc/self/environ", true, false},
    {"\\\\.\\COM3", true, false},
    {"COM3", true, false},
    {"com1:", true, false},
    {"C:\\data\\NUL.txt", true, false},
    {"\\\\server\\share\\db.mdb", false, true},
    {"//server/share/db.mdb", false, true},
    {"smb://server/share", false, true},
    {"http://example.invalid/x.png", false, true},
    {"file://server/x.png", false, true},
    {"file:///tmp/x.png", false, false},
    {"C:/pics/logo.png", false, false},
    {"pics/logo.png", false, false},
    {"/home/user/logo.png", false, false},
    {"records.db", false, false},
    {"compute.txt", false, false},
};

TEST(VxqPaths, DeviceAndNetworkKinds) {
    for (const KindCase& k : kKinds) {
        EXPECT_EQ(vxqPathResolver::isDevicePath(QString::fromUtf8(k.path)), k.device) << k.path;
        EXPECT_EQ(vxqPathResolver::isNetworkPath(QString::fromUtf8(k.path)), k.network) << k.path;
    }
}

TEST(VxqPaths, RefusedWithoutConfirmationAndPassedWithIt) {
    vxqPathResolver r;
    r.setDrawingFolder(QDir::tempPath());
    // Without a confirmation callback, device and network paths are refused and path() stays
    // empty.
    EXPECT_EQ(r.resolve(std::string("/dev/ttyS0")), vxqPathResolver::RefusedDevice);
    EXPECT_TRUE(r.path().isEmpty());
    EXPECT_EQ(r.resolve(std::string("\\\\server\\share\\db.mdb")), vxqPathResolver::RefusedNetwork);

    QString asked;
    // The callback gets the path as written and its answer decides; true lets the device path
    // through unchanged.
    r.setConfirmation([&](const QString& p) {
        asked = p;
        return true;
    });
    EXPECT_EQ(r.resolve(std::string("/dev/ttyS0")), vxqPathResolver::Resolved);
    EXPECT_EQ(r.path(), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(asked, QStringLiteral("/dev/ttyS0"));

    r.setConfirmation([](const QString&) { return false; });
    // A false answer keeps the refusal; an empty path has its own status.
    EXPECT_EQ(r.resolve(std::string("//server/x")), vxqPathResolver::RefusedNetwork);
    EXPECT_EQ(r.resolve(std::string("")), vxqPathResolver::Empty);
}

TEST(VxqPaths, RelativeAndForeignPathsFindTheFileBesideTheDrawing) {
    QTemporaryDir drawing, configured;
    ASSERT_TRUE(drawing.isValid() && configured.isValid());
    QFile a(QDir(drawing.path()).filePath("logo.png"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.close();
    QFile b(QDir(configured.path()).filePath("db.txt"));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.close();

    vxqPathResolver r;
    r.setDrawingFolder(drawing.path());
    r.setConfiguredFolder(configured.path());

    // A bare name is looked for in the drawing's folder first.
    ASSERT_EQ(r.resolve(std::string("logo.png")), vxqPathResolver::Resolved);
    EXPECT_EQ(r.path(), QDir(drawing.path()).filePath("logo.png"));
    // Written on another system: found by its name beside the drawing.
    ASSERT_EQ(r.resolve(std::string("C:\\pics\\logo.png")), vxqPathResolver::Resolved);
    EXPECT_EQ(r.path(), QDir(drawing.path()).filePath("logo.png"));
    // Not beside the drawing: the configured folder.
    ASSERT_EQ(r.resolve(std::string("db.txt")), vxqPathResolver::Resolved);
    EXPECT_EQ(r.path(), QDir(configured.path()).filePath("db.txt"));
    // Missing everywhere: the place beside the drawing.
    ASSERT_EQ(r.resolve(std::string("none.txt")), vxqPathResolver::Resolved);
    EXPECT_EQ(r.path(), QDir(drawing.path()).filePath("none.txt"));
}

TEST(VxqPaths, LinkIntoADeviceIsRefused) {
    QTemporaryDir drawing;
    ASSERT_TRUE(drawing.isValid());
    const QString link = QDir(drawing.path()).filePath("data.txt");
    // The link's own name looks like a plain file, but it leads to /dev/null, and the resolver
    // refuses it as a device.
    ASSERT_TRUE(QFile::link("/dev/null", link));
    vxqPathResolver r;
    r.setDrawingFolder(drawing.path());
    EXPECT_EQ(r.resolve(std::string("data.txt")), vxqPathResolver::RefusedDevice);
}

} // namespace
