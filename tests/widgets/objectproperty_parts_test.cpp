// The property panel's summary of a text's variable parts: one line per part (none for a
// bare database part), the list operations through the variable text dialog, the user level
// they need, and the write-back into an edited copy of the text under undo.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include "comm/vx_device.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_mtext.h"
#include "ui/vartext/pw_dlglasertext.h"
#include "ui/widgets/pw_objectproperty.h"

namespace {

using Part = DV_VariableTextItem;

// Builds a part with only its text set; every other field keeps the default of
// DV_VariableTextItem, which the summary reads as a plain text part, shown for example as
// "Text:a".
Part plainPart(const QString& s) {
    Part it;
    it.text = s;
    return it;
}

// A database part with neither text nor command; the summary gives such a part no line, so it is
// seen only in the item lists and never in the panel's lines.
Part databasePart() {
    Part it;
    it.sourceType = Part::KindDatabase;
    return it;
}

// Each test gets a fresh temporary folder as the system's data folder, user level 1 and a new
// panel; TearDown destroys the panel before dropping the level back to 0.
class PanelParts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Seeds the ini in the temporary folder with log/console set to 0 before init reads that
        // folder.
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        // Level 1 lets the list buttons act; TheLowestUserLevelMayNotEditTheList lowers it to 0 to
        // show that they then do nothing.
        DV_System::instance()->userLevel = 1;
        panel = std::make_unique<PW_ObjectProperty>();
    }
    void TearDown() override {
        panel.reset();
        DV_System::instance()->userLevel = 0;
    }
    // Creates a text owned by g with the given parts and variable text switched on; update() runs
    // last so getText() already holds the parts joined in order, for example "ab" for parts a and
    // b.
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
    // What the canvas manager does for a selected text.
    void show(DV_MText* t) {
        panel->setCurrentEntity(t);
        panel->setTextPageHidden(false);
        panel->setTextPage(t->getData(), t->isVariableTextEnabled(), t->variableTextItems());
    }
    // The text in the drawing now: every list change replaces it by an edited copy.
    DV_MText* current() const { return dynamic_cast<DV_MText*>(panel->currentEntity()); }
    // An empty summary gives an empty list rather than the single empty string that split would
    // return, so a text with only bare database parts counts zero lines.
    QStringList lines() const {
        const QString all = panel->variableTextSummary()->toPlainText();
        return all.isEmpty() ? QStringList() : all.split('\n');
    }
    // Puts the summary's cursor at the start of the given block; the list buttons act on the line
    // under that cursor.
    void setLine(int line) {
        QPlainTextEdit* s = panel->variableTextSummary();
        s->setTextCursor(QTextCursor(s->document()->findBlockByNumber(line)));
    }
    // The block number of the cursor, that is, the summary line the panel left selected after an
    // operation.
    int currentLine() const { return panel->variableTextSummary()->textCursor().blockNumber(); }
    // A missing button fails the current test with its object name instead of dereferencing null.
    void click(const char* name) {
        auto* b = panel->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // dir must outlive the system that was initialised on it, and g owns every text created and
    // every edited copy.
    QTemporaryDir dir;
    DV_Graphic g;
    std::unique_ptr<PW_ObjectProperty> panel;
};

// Four parts give three lines: the bare database part has none, the one with a command shows as
// "Database:...", and the dialog's working list still holds all four items.
TEST_F(PanelParts, ShowsOneLinePerPartAndOnlyForTexts) {
    Part query = databasePart();
    query.command = "SELECT code FROM parts";
    DV_MText* t = text({plainPart("a"), databasePart(), plainPart("b"), query});
    show(t);
    const QStringList shown = lines();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.mid(0, 2), QStringList({"Text:a", "Text:b"}));
    EXPECT_TRUE(shown.at(2).startsWith("Database:"));
    EXPECT_EQ(panel->laserTextDialog()->workingItems.size(), 4);
    EXPECT_FALSE(panel->table()->isRowHidden(PW_ObjectProperty::RowVarTextFirst));
    // Variable text keeps the plain text box and its Apply button out of use.
    EXPECT_FALSE(panel->textBox()->isEnabled());
    // The disabled box still begins with the text parts joined in order, "a" then "b".
    EXPECT_TRUE(panel->textBox()->toPlainText().startsWith("ab"));
    // Hiding the text page hides both the enable row and the first part row.
    panel->setTextPageHidden(true);
    EXPECT_TRUE(panel->table()->isRowHidden(PW_ObjectProperty::RowVarTextFirst));
    EXPECT_TRUE(panel->table()->isRowHidden(PW_ObjectProperty::RowVarTextEnable));
    // An emptied selection drops the entity the rows were written to.
    panel->setBaseAttributes(0, 0, 0, 0, true);
    EXPECT_EQ(panel->currentEntity(), nullptr);
}

// Unchecking the enable box switches variable text off on t itself, re-enables the plain text box,
// hides the part rows and disables the add button.
TEST_F(PanelParts, SwitchingVariableTextOffShowsThePlainTextBox) {
    DV_MText* t = text({plainPart("a")});
    show(t);
    auto* enable = panel->findChild<QCheckBox*>("cb_vartextenable");
    ASSERT_NE(enable, nullptr);
    ASSERT_TRUE(enable->isChecked());
    enable->setChecked(false);
    EXPECT_FALSE(t->isVariableTextEnabled());
    EXPECT_TRUE(panel->textBox()->isEnabled());
    EXPECT_TRUE(panel->table()->isRowHidden(PW_ObjectProperty::RowVarTextFirst));
    EXPECT_FALSE(panel->findChild<QPushButton*>("tb_mtextadd")->isEnabled());
}

// With parts a, database, b the lines are "Text:a" and "Text:b"; moving the second line up swaps
// the two text parts while the database part stays at index 1, giving "ba".
TEST_F(PanelParts, MovingALinePastADatabasePartLeavesThatPartInPlace) {
    DV_MText* t = text({plainPart("a"), databasePart(), plainPart("b")});
    show(t);
    int modified = 0;
    QObject::connect(panel.get(), &PW_ObjectProperty::notifyDocModify, [&] { ++modified; });
    setLine(1);
    click("tb_mtextup");
    ASSERT_NE(current(), nullptr);
    // The change does not edit t: an edited copy replaces it in the drawing and t is only marked
    // undone.
    EXPECT_NE(current(), t);
    EXPECT_TRUE(t->isUndone());
    EXPECT_EQ(current()->getText(), "ba");
    const DV_VariableTextItemList& after = current()->variableTextItems();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after.at(0).text, "b");
    EXPECT_EQ(after.at(1).sourceType, int(Part::KindDatabase));
    EXPECT_EQ(lines(), QStringList({"Text:b", "Text:a"}));
    // The cursor follows the moved line to its new position 0.
    EXPECT_EQ(currentLine(), 0);
    // One list change emits notifyDocModify exactly once.
    EXPECT_EQ(modified, 1);

    // Up on the first line and down on the last change nothing and write nothing.
    click("tb_mtextup");
    setLine(1);
    click("tb_mtextdown");
    EXPECT_EQ(modified, 1);

    // Deleting the line of "a" removes that part, not the database part before it.
    click("tb_mtextdel");
    // What is left is b at index 0 and the database part at index 1.
    ASSERT_EQ(current()->variableTextItems().size(), 2);
    EXPECT_EQ(current()->variableTextItems().at(1).sourceType, int(Part::KindDatabase));
    EXPECT_EQ(current()->getText(), "b");

    // Each change was one undo step: two undos bring the first text back.
    ASSERT_TRUE(g.undo());
    ASSERT_TRUE(g.undo());
    // After two undos t is live again with its first text, and only one entity in g is not undone,
    // even though every edited copy is still held in g.
    EXPECT_FALSE(t->isUndone());
    EXPECT_EQ(t->getText(), "ab");
    int shown = 0;
    // Counts the entities of g that are not marked undone.
    for (DV_Entity* e : g)
        shown += e->isUndone() ? 0 : 1;
    EXPECT_EQ(shown, 1);
}

TEST_F(PanelParts, AddAndModifyGoThroughTheDialog) {
    DV_MText* t = text({plainPart("a")});
    show(t);
    PW_DlgLaserText* dlg = panel->laserTextDialog();
    click("tb_mtextadd");
    ASSERT_TRUE(dlg->isVisible());
    dlg->normal_text->setText("Z");
    // Confirm is called directly; the new part is written back into the text that current() now
    // returns.
    dlg->on_pushButton_confirm_clicked();
    EXPECT_EQ(current()->getText(), "aZ");
    EXPECT_EQ(lines(), QStringList({"Text:a", "Text:Z"}));

    setLine(0);
    click("tb_mtextmodify");
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->editMode, 1);
    EXPECT_EQ(dlg->editRow, 0);
    dlg->normal_text->setText("A");
    dlg->on_pushButton_confirm_clicked();
    EXPECT_EQ(current()->getText(), "AZ");
    dlg->hide();
}

// At level 0 delete and add both do nothing: the text is not replaced, it keeps its two parts and
// the dialog stays closed.
TEST_F(PanelParts, TheLowestUserLevelMayNotEditTheList) {
    DV_MText* t = text({plainPart("a"), plainPart("b")});
    show(t);
    // The level is lowered after show(), so the panel was filled at level 1 and the level is
    // checked when a button is pressed.
    DV_System::instance()->userLevel = 0;
    setLine(0);
    click("tb_mtextdel");
    click("tb_mtextadd");
    EXPECT_EQ(current(), t);
    EXPECT_EQ(t->variableTextItems().size(), 2);
    EXPECT_FALSE(panel->laserTextDialog()->isVisible());
}

// Each kind has its own prefix and shortens its text: serial text is cut to six characters plus
// "..", keyboard text to four, and a seven-character date text to six; a five-character time text
// stays whole. Text-kind lines drop CR, LF and empty lines and join the rest. The line-break and
// user-name modes show fixed labels, while mode 7 and a bare database part give an empty string.
TEST_F(PanelParts, SummaryLinesFollowTheKindAndShortenTheText) {
    auto part = [](int kind, const QString& s, int mode = 0) {
        Part p;
        p.sourceType = kind;
        p.text = s;
        p.textMode = mode;
        return p;
    };
    const struct {
        const char* name;
        Part item;
        QString line;
    } cases[] = {
        {"serial of nine is cut to six", part(Part::KindSerial, "123456789"), "SN:123456.."},
        {"serial of six stays whole", part(Part::KindSerial, "123456"), "SN:123456"},
        {"keyboard of six is cut to four", part(Part::KindKeyboard, "abcdef"), "Keyboard:abcd.."},
        {"two short lines are joined", part(Part::KindText, "ab\ncd"), "Text:abcd"},
        {"empty lines are dropped", part(Part::KindText, "\r\nab\n\ncd"), "Text:abcd"},
        {"line break item", part(Part::KindText, "\n", Part::TextLineBreak), QString::fromUtf8("Text:换行符")},
        {"user name item", part(Part::KindText, "x", Part::TextUserName), QString::fromUtf8("Text:用户名")},
        {"other fixed-text mode", part(Part::KindText, "x", 7), QString()},
        {"date", part(Part::KindDate, "2026-12"), "Date:2026-1.."},
        {"time", part(Part::KindTime, "12:00"), "Time:12:00"},
        {"network", part(Part::KindNetwork, "n"), "Net:n"},
        {"serial port", part(Part::KindSerialPort, "s"), "Serial:s"},
        {"file", part(Part::KindFile, "f"), "File:f"},
        {"random", part(Part::KindRandom, "7"), "Rd:7"},
        {"hook", part(Part::KindHook, "h"), "Hook:h"},
        {"progress file", part(Part::KindProgressFile, "d"), "Dedevo:d"},
        {"bare database", part(Part::KindDatabase, "x"), QString()},
    };
    // The case name is printed with any failure so the failing row can be found.
    for (const auto& c : cases)
        EXPECT_EQ(PW_ObjectProperty::rowSummary(c.item), c.line) << c.name;
}

// onSerialNetInfoRefresh fills the dialog's network fields only while the dialog is visible: when
// hidden, the cleared address box stays empty, and when shown, the port box gets the local
// server's port.
TEST_F(PanelParts, ChannelFieldsAreRefreshedOnlyWhileTheDialogIsShown) {
    QTcpServer peer;
    // Port 0 lets the system choose a free port; the open client connects to this listening
    // server.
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

    // Removes every registered device so the registry singleton holds none for later tests.
    for (const QString& name : reg->names())
        reg->removeDevice(name);
}

} // namespace
