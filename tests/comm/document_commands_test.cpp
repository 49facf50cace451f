// Open, save, close and picture commands through the controller, with a recording host and
// the remote data folder in a private temporary folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "comm/cmd_document.h"
#include "comm/pars_controller.h"
#include "engine/base/dv_system.h"
#include "support/comm_env.h"

using comm_test::PlcLink;

namespace {

// DocumentRecorder records each host call as a string so a case can compare the last one. openFile
// answers with whether the path really exists in the temporary folder. closeFile answers with
// whether the path is listed in open.
class DocumentRecorder : public RemoteDocumentHost {
public:
    bool hasActiveDrawing() const override { return drawing; }
    bool isMarkRunning() const override { return running; }
    bool openFile(const QString& path) override {
        calls << "open:" + path;
        return QFile::exists(path);
    }
    bool saveActiveAs(const QString& path) override {
        calls << "saveas:" + path;
        return true;
    }
    void saveActive() override { calls << "save"; }
    bool closeFile(const QString& path) override {
        calls << "close:" + path;
        return open.contains(path);
    }
    // The first argument is ignored. For the 20-pixel request in PictureBytesGoOutRaw this gives
    // 400 bytes: one ',' followed by 399 ']'. The reply length check counts exactly these bytes.
    QByteArray renderPicture(double, int pixels) override {
        // A picture whose bytes include the frame's own punctuation.
        QByteArray p(pixels * pixels, ']');
        p[0] = ',';
        return p;
    }
    // drawing and running are read by hasActiveDrawing and isMarkRunning. Tests flip them to reach
    // the refusal replies.
    bool drawing = true;
    bool running = false;
    QStringList open;
    QStringList calls;
};

class DocumentCommands : public ::testing::Test {
protected:
    // The data folder setting must point at the temporary folder before any request, because the
    // expected paths are built from it. Two empty files are created: "part7.vxq", and "plain" with
    // no extension. The open cases depend on which of these exists.
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(link.ok);
        DV_System::instance()->setLaserParam("remote", "datafolder", data.path());
        RemoteDocumentHost::install(&host);
        for (const char* f : {"part7.vxq", "plain"}) {
            QFile file(data.path() + "/" + f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // Installs null in place of this fixture's host, which is destroyed together with the fixture.
    void TearDown() override { RemoteDocumentHost::install(nullptr); }
    // Builds the full path the controller is expected to hand the host. For example, in("job.vxq")
    // gives the cleaned folder path followed by "/job.vxq".
    QString in(const QString& name) const { return QDir::cleanPath(data.path()) + "/" + name; }
    QTemporaryDir data;
    PlcLink link;
    DocumentRecorder host;
};

TEST_F(DocumentCommands, OpenAndSaveStayInTheDataFolder) {
    const struct {
        const char* name;
        QByteArray request;
        QByteArray reply;
        QString call;
    } cases[] = {
        {"extension added", "[FOPN,part7]", "[FOPN,part7]", "open:" + in("part7.vxq")},
        {"existing bare name", "[FOPN,plain]", "[FOPN,plain]", "open:" + in("plain")},
        {"missing", "[FOPN,none]", "[ERR,13]", "open:" + in("none.vxq")},
        {"no file", "[FOPN]", "[ERR,9]", ""},
        {"climbs out", "[FOPN,../part7]", "[ERR,13]", ""},
        {"absolute", "[FOPN,/etc/passwd]", "[ERR,13]", ""},
        {"save as", "[FSAV,job]", "[FSAV,job]", "saveas:" + in("job.vxq")},
        {"save as outside", "[FSAV,../job]", "[ERR,1]", ""},
        {"save", "[FSAV]", "[FSAV]", "save"},
    };
    // An empty expected call means the request must be refused before the host is reached. The
    // "../part7" and absolute-path cases are like this. "none" still reaches openFile as
    // "none.vxq", is answered false because that file is missing, and turns into ERR 13.
    for (const auto& c : cases) {
        host.calls.clear();
        EXPECT_EQ(link.exchange(c.request), c.reply) << c.name;
        EXPECT_EQ(host.calls.isEmpty() ? QString() : host.calls.last(), c.call) << c.name;
    }
    // While a mark runs, an open of a file that exists is refused with ERR 4.
    host.running = true;
    EXPECT_EQ(link.exchange("[FOPN,part7]"), "[ERR,4]");
}

// Only a path listed in host.open closes. An unknown name, no name and a name climbing out of the
// folder all get ERR 8.
TEST_F(DocumentCommands, CloseAnswersTheFullName) {
    host.open << in("part7.vxq");
    // The reply carries the cleaned full path, not the short name the PLC sent.
    EXPECT_EQ(link.exchange("[FCLS,part7]"), "[FCLS," + in("part7.vxq").toUtf8() + "]");
    EXPECT_EQ(link.exchange("[FCLS,other]"), "[ERR,8]");
    EXPECT_EQ(link.exchange("[FCLS]"), "[ERR,8]");
    EXPECT_EQ(link.exchange("[FCLS,../x]"), "[ERR,8]");
}

TEST_F(DocumentCommands, PictureBytesGoOutRaw) {
    const QByteArray reply = link.exchange("[CVCP,100,20]");
    const QByteArray head = "[CVCP,100,20,";
    // The reply is the head, then 400 unescaped picture bytes, then one closing ']'. That is why
    // the byte right after the head is the picture's ',' and the reply ends in "]]".
    ASSERT_EQ(reply.size(), head.size() + 400 + 1);
    EXPECT_TRUE(reply.startsWith(head));
    EXPECT_EQ(reply.at(head.size()), ',');
    EXPECT_TRUE(reply.endsWith("]]"));
    const struct {
        QByteArray request;
        QByteArray reply;
    } refused[] = {{"[CVCP,100,0]", "[ERR,9]"},
                   {"[CVCP,0,200]", "[ERR,9]"},
                   {"[CVCP,100]", "[ERR,9]"},
                   {"[CVCP,100,99999]", "[ERR,9]"}};
    // The refused requests are a zero size, a zero first value, a missing size and an oversized
    // size. All of them get ERR 9.
    for (const auto& c : refused)
        EXPECT_EQ(link.exchange(c.request), c.reply) << c.request.constData();
    // Without an active drawing, a request that is otherwise valid gets ERR 8.
    host.drawing = false;
    EXPECT_EQ(link.exchange("[CVCP,100,20]"), "[ERR,8]");
}

} // namespace
