// The property panel's list of a text's variable parts: one line per part (none for a
// database part), the list operations through the variable text dialog, the user level they
// need, and the write-back into the text.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>

#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_mtext.h"
#include "ui/vartext/pw_dlglasertext.h"
#include "ui/widgets/pw_objectproperty.h"

namespace {

using Part = DV_VariableTextItem;

Part plainPart(const QString& s) {
    Part it;
    it.text = s;
    return it;
}

Part databasePart() {
    Part it;
    it.sourceType = Part::KindDatabase;
    return it;
}

class PanelParts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        DV_System::instance()->userLevel = 1;
        panel = std::make_unique<PW_ObjectProperty>();
    }
    void TearDown() override {
        panel.reset();
        DV_System::instance()->userLevel = 0;
    }
    DV_MText* text(const QList<Part>& parts) {
        auto* t = new DV_MText(&g, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
        DV_VariableTextItemList l;
        for (const Part& p : parts) l.append(p);
        t->setVariableTextItems(l);
        t->setVariableTextEnabled(true);
        g.addEntity(t);
        t->update();
        return t;
    }
    QStringList lines() const {
        QStringList out;
        for (int i = 0; i < panel->variableTextList()->count(); ++i)
            out << panel->variableTextList()->item(i)->text();
        return out;
    }
    void click(const char* name) {
        auto* b = panel->findChild<QToolButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    QTemporaryDir dir;
    DV_Graphic g;
    std::unique_ptr<PW_ObjectProperty> panel;
};

TEST_F(PanelParts, ShowsOneLinePerPartAndOnlyForTexts) {
    Part query = databasePart();
    query.command = "SELECT code FROM parts";
    DV_MText* t = text({plainPart("a"), databasePart(), plainPart("b"), query});
    panel->setEntity(t);
    const QStringList shown = lines();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.mid(0, 2), QStringList({"Text: a", "Text: b"}));
    EXPECT_TRUE(shown.at(2).startsWith("Database:"));
    EXPECT_EQ(panel->laserTextDialog()->workingItems.size(), 4);
    EXPECT_FALSE(panel->variableTextList()->isHidden());
    panel->setEntity(nullptr);
    EXPECT_TRUE(panel->variableTextList()->parentWidget()->isHidden());
    EXPECT_TRUE(lines().isEmpty());
    // An emptied selection hides the list too.
    panel->setEntity(t);
    panel->setGeometry(0, 0, 0, 0, true);
    EXPECT_TRUE(panel->variableTextList()->parentWidget()->isHidden());
    EXPECT_EQ(panel->currentEntity(), nullptr);
}

TEST_F(PanelParts, MovingALinePastADatabasePartLeavesThatPartInPlace) {
    DV_MText* t = text({plainPart("a"), databasePart(), plainPart("b")});
    panel->setEntity(t);
    int modified = 0;
    QObject::connect(panel.get(), &PW_ObjectProperty::notifyDocModify, [&] { ++modified; });
    panel->variableTextList()->setCurrentRow(1);
    click("tb_mtextup");
    EXPECT_EQ(t->getText(), "ba");
    const DV_VariableTextItemList& after = t->variableTextItems();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after.at(0).text, "b");
    EXPECT_EQ(after.at(1).sourceType, int(Part::KindDatabase));
    EXPECT_EQ(lines(), QStringList({"Text: b", "Text: a"}));
    EXPECT_EQ(panel->variableTextList()->currentRow(), 0);
    EXPECT_EQ(modified, 1);

    // Up on the first line and down on the last change nothing and write nothing.
    click("tb_mtextup");
    panel->variableTextList()->setCurrentRow(1);
    click("tb_mtextdown");
    EXPECT_EQ(modified, 1);

    // Deleting the line of "a" removes that part, not the database part before it.
    click("tb_mtextdel");
    ASSERT_EQ(t->variableTextItems().size(), 2);
    EXPECT_EQ(t->variableTextItems().at(1).sourceType, int(Part::KindDatabase));
    EXPECT_EQ(t->getText(), "b");
}

TEST_F(PanelParts, AddAndModifyGoThroughTheDialog) {
    DV_MText* t = text({plainPart("a")});
    panel->setEntity(t);
    PW_DlgLaserText* dlg = panel->laserTextDialog();
    click("tb_mtextadd");
    ASSERT_TRUE(dlg->isVisible());
    dlg->normal_text->setText("Z");
    dlg->on_pushButton_confirm_clicked();
    EXPECT_EQ(t->getText(), "aZ");
    EXPECT_EQ(lines(), QStringList({"Text: a", "Text: Z"}));

    panel->variableTextList()->setCurrentRow(0);
    click("tb_mtextmodify");
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->editMode, 1);
    EXPECT_EQ(dlg->editRow, 0);
    dlg->normal_text->setText("A");
    dlg->on_pushButton_confirm_clicked();
    EXPECT_EQ(t->getText(), "AZ");
    dlg->hide();
}

TEST_F(PanelParts, TheLowestUserLevelMayNotEditTheList) {
    DV_MText* t = text({plainPart("a"), plainPart("b")});
    panel->setEntity(t);
    DV_System::instance()->userLevel = 0;
    panel->variableTextList()->setCurrentRow(0);
    click("tb_mtextdel");
    click("tb_mtextadd");
    EXPECT_EQ(t->variableTextItems().size(), 2);
    EXPECT_FALSE(panel->laserTextDialog()->isVisible());
}

TEST_F(PanelParts, LongValuesAreShortenedInTheList) {
    const QString longText(40, QLatin1Char('x'));
    panel->setEntity(text({plainPart(longText)}));
    const QString line = lines().value(0);
    EXPECT_LT(line.size(), longText.size());
    EXPECT_TRUE(line.startsWith("Text: xxxx"));
}

TEST_F(PanelParts, ChannelFieldsAreRefreshedOnlyWhileTheDialogIsShown) {
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost, 0));
    DeviceRegistry* reg = DeviceRegistry::instance();
    ASSERT_TRUE(reg->AddDevice(1, "DefaultNetClient"));
    defaultNetClient()->setRemotePort(peer.serverPort());
    ASSERT_TRUE(defaultNetClient()->open());

    PW_DlgLaserText* dlg = panel->laserTextDialog();
    dlg->le_netipaddr->clear();
    panel->onSerialNetInfoRefresh();
    EXPECT_TRUE(dlg->le_netipaddr->text().isEmpty());
    dlg->show();
    panel->onSerialNetInfoRefresh();
    EXPECT_EQ(dlg->le_netipport->text(), QString::number(peer.serverPort()));
    dlg->hide();

    for (const QString& name : reg->names())
        reg->removeDevice(name);
}

} // namespace
