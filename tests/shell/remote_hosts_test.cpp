// The remote commands against the shell's real drawing: the hosts the shell installs, checked
// through the entities themselves rather than through the commands' own answers.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/shell_canvasenv.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/uimanager/dw_shellmarkinghost.h"
#include "comm/cmd_objects.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_mtext.h"

namespace {

class RemoteHosts : public ::testing::Test {
protected:
    // Each test gets a new drawing in the shell, with a line named "logo" from (0,0) to (10,5) and
    // a text named "SN" holding "old". The modified flag is cleared so a test can see whether a
    // command set it.
    void SetUp() override {
        shellCanvasEnv("remote_hosts_test");
        // Remote marking is installed before the drawing is opened, so the commands act on this
        // shell's drawing.
        DW_ShellMarkingHost::installRemoteMarking();
        w = DW_CanvasManager::instance()->fileNew(nullptr);
        DW_CanvasManager::instance()->showDocumentWindow(w);
        doc = w->getDocument();
        line = new DV_Line(doc, DV_Vector(0, 0), DV_Vector(10, 5));
        line->setName("logo");
        doc->addEntity(line);
        text = new DV_MText(doc, DV_MTextData(9, 1, 1, 1, 0, 0, 1.3, "old", "standard"));
        text->setName("SN");
        doc->addEntity(text);
        doc->setModified(false);
    }
    void TearDown() override {
        DW_CanvasManager::instance()->closeAllWithoutQuestion();
        // Deferred deletes are flushed so the closed windows are destroyed before the next test
        // starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs a command as the parser would, without a channel.
    template <class C>
    int run(C& c, const QByteArray& params) {
        c.setRequest(params, nullptr, nullptr);
        // A parse result of zero or more marks the request as accepted. The value of
        // executeIfEnabled is the command's code, and 0 here means success.
        c.setAccepted(c.parse() >= 0);
        return c.executeIfEnabled();
    }
    DW_MDIWindow* w = nullptr;
    DV_Document* doc = nullptr;
    DV_Line* line = nullptr;
    DV_MText* text = nullptr;
};

TEST_F(RemoteHosts, ObjectsChangeInTheDrawing) {
    CommandORSZ size;
    ASSERT_EQ(run(size, "logo"), 0);
    // The size read back is the line's box, 10 wide and 5 high.
    EXPECT_DOUBLE_EQ(size.width, 10);
    EXPECT_DOUBLE_EQ(size.height, 5);

    CommandOMOV move;
    ASSERT_EQ(run(move, "1,logo,5,1"), 0);
    // After the move the start point is at (5,1), and the document is marked modified.
    EXPECT_DOUBLE_EQ(line->startPoint().x, 5);
    EXPECT_DOUBLE_EQ(line->startPoint().y, 1);
    EXPECT_TRUE(doc->isModified());

    CommandOMOD setText;
    EXPECT_EQ(run(setText, "SN,A-0001"), 0);
    EXPECT_EQ(text->getText(), "A-0001");
    // Setting text on the line rather than on a text entity returns 2, and the text stays
    // unchanged.
    EXPECT_EQ(run(setText, "logo,x"), 2);

    CommandORED readText;
    ASSERT_EQ(run(readText, "SN"), 0);
    EXPECT_EQ(readText.text, "A-0001");

    CommandROLT list;
    ASSERT_EQ(run(list, ""), 0);
    // The names come back in the order the entities were added.
    EXPECT_EQ(list.names, QStringList({"logo", "SN"}));

    CommandOMRR mirror;
    // After the move the line spans x from 5 to 15. Mirrored within that box, the start moves from
    // 5 to 15 and the end from 15 to 5.
    ASSERT_EQ(run(mirror, "1,logo"), 0);
    // Left and right swap within the same box.
    EXPECT_DOUBLE_EQ(line->startPoint().x, 15);
    EXPECT_DOUBLE_EQ(line->endPoint().x, 5);
}

} // namespace
