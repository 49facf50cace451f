// The pen parameter library: the list in "userparamlist", saving, overwriting, deleting and
// loading named sets, and the names that may not become ini groups, read back from the file.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "ui/widgets/pw_dazivezurparam.h"
#include "ui/widgets/pw_dazivezurwidget.h"

namespace {

// The ini is seeded with a LightTest power of 33 before init, and every dialog the code under test
// runs is answered by answer() instead of being shown.
class PenLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setValue("log/console", "0");
        // Loading LightTest later copies this value into a pen.
        ini.setValue("LightTest/laser_power", "33");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        // TearDown clears the runner so that no later test calls a lambda bound to a destroyed
        // fixture.
        NQ_DialogRunner::setRunner([this](QDialog* d) { return answer(d); });
    }
    void TearDown() override { NQ_DialogRunner::setRunner(nullptr); }

    // Types the next name into the name dialog and presses the next button of a message box.
    int answer(QDialog* d) {
        if (auto* input = qobject_cast<QInputDialog*>(d)) {
            input->setTextValue(names.takeFirst());
            return QDialog::Accepted;
        }
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            messages << box->text();
            // When no button is queued the box is answered with "Confirm", so refusal notices are
            // dismissed the same way.
            const QString wanted = buttons.isEmpty() ? QString("Confirm") : buttons.takeFirst();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == wanted)
                    b->click();
            return 0;
        }
        if (d->objectName() == "PW_DazivEzurParam")
            return 0;
        return 0;
    }
    QString iniPath() const { return dir.path() + "/dazivezurparam.ini"; }
    // Flushes the system's pending settings, then opens a new reader so each call sees the file as
    // now written; the member keeps the returned reference valid.
    QSettings& file() {
        DV_System::instance()->sync();
        reader = std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
        return *reader;
    }
    QStringList items(PW_DazivEzurParam* lib) const {
        QStringList l;
        for (int i = 0; i < lib->listWidget()->count(); ++i)
            l << lib->listWidget()->item(i)->text();
        return l;
    }
    // Queues the name for the input dialog, then presses Save as.
    void save(PW_DazivEzurParam* lib, const QString& name) {
        names << name;
        lib->on_pb_saveas_clicked();
    }

    QTemporaryDir dir;
    QStringList names, buttons, messages;
    std::unique_ptr<QSettings> reader;
};

// With no user sets the list holds only the two fixed entries.
TEST_F(PenLibrary, ListWithoutUserSets) {
    PW_DazivEzurWidget panel;
    EXPECT_EQ(items(panel.libraryDialog()), QStringList({"default", "LightTest"}));
    EXPECT_EQ(panel.libraryDialog()->windowTitle(), "Select param from library");
}

TEST_F(PenLibrary, SaveOverwriteDeleteAndLoad) {
    PW_DazivEzurWidget panel;
    PW_DazivEzurParam* lib = panel.libraryDialog();
    // The power cell (row 2) is clicked before it is edited, so the edit reaches the current pen.
    panel.onItemClick(2, 1);
    panel.paramTable()->item(2, 1)->setText("61");
    save(lib, "steel");
    save(lib, "brass");
    save(lib, " alu ");
    // User sets are appended after the fixed entries, and " alu " keeps its leading and trailing
    // spaces.
    EXPECT_EQ(items(lib), QStringList({"default", "LightTest", "steel", "brass", " alu "}));
    // itemcount counts only the three user sets, while their keys follow list position: steel is
    // at 2 and " alu " at 4.
    EXPECT_EQ(file().value("userparamlist/itemcount").toString(), "3");
    EXPECT_EQ(file().value("userparamlist/2").toString(), "steel");
    EXPECT_EQ(file().value("userparamlist/4").toString(), " alu ");
    EXPECT_EQ(file().value("steel/laser_power").toString(), "61");
    EXPECT_EQ(file().value("steel/param_name").toString(), "steel");

    // Overwriting asks; Cancel keeps set and list.
    panel.paramTable()->item(2, 1)->setText("62");
    buttons << "Cancel";
    save(lib, "steel");
    EXPECT_EQ(messages.last(), "Param name already exist,overwrite it?");
    EXPECT_EQ(file().value("steel/laser_power").toString(), "61");
    EXPECT_EQ(items(lib).size(), 5);
    buttons << "Confirm";
    save(lib, "steel");
    EXPECT_EQ(file().value("steel/laser_power").toString(), "62");
    EXPECT_EQ(items(lib).size(), 5);

    // Delete position 3 of five.
    lib->listWidget()->setCurrentRow(3);
    lib->on_pb_delete_clicked();
    EXPECT_EQ(file().value("userparamlist/itemcount").toString(), "2");
    EXPECT_EQ(file().value("userparamlist/2").toString(), "steel");
    EXPECT_EQ(file().value("userparamlist/3").toString(), " alu ");
    EXPECT_FALSE(file().contains("userparamlist/4"));
    EXPECT_FALSE(file().contains("brass/laser_power"));

    // The fixed sets stay.
    for (int row : {0, 1}) {
        lib->listWidget()->setCurrentRow(row);
        lib->on_pb_delete_clicked();
    }
    EXPECT_EQ(items(lib).size(), 4);

    // Loading LightTest makes the current pen its copy and asks for it to be applied.
    int applied = 0;
    QObject::connect(&panel, &PW_DazivEzurWidget::updateContainerLaserparam, [&] { ++applied; });
    // Pen 7 is selected first so that the loaded set lands on it.
    panel.onPenListItemChanged(7);
    lib->listWidget()->setCurrentRow(1);
    lib->on_pb_loadParam_clicked();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(panel.penList().at(7).laser_power, "33");
    EXPECT_EQ(panel.penList().at(7).param_name, "LightTest");
    // Row 36 is the read-only Param name row, which shows the loaded set's name.
    EXPECT_EQ(panel.paramTable()->item(36, 1)->text(), "LightTest");
}

// Each name in the list gets exactly one message and adds neither a list entry nor any key,
// including names containing a slash or backslash and the empty name.
TEST_F(PenLibrary, NamesThatCannotBeGroupsAreRefused) {
    PW_DazivEzurWidget panel;
    PW_DazivEzurParam* lib = panel.libraryDialog();
    const char* refused[] = {"", "a/b", "a\\b", "zazuziviz", "9point", "49point2", "redlight"};
    for (const char* name : refused) {
        messages.clear();
        save(lib, name);
        EXPECT_EQ(messages.size(), 1) << name;
        EXPECT_EQ(items(lib).size(), 2) << name;
    }
    EXPECT_FALSE(file().contains("userparamlist/itemcount"));
    EXPECT_FALSE(file().contains("zazuziviz/laser_power"));
    EXPECT_FALSE(file().contains("a/b/laser_power"));
}

TEST_F(PenLibrary, MissingGroupLoadsDefaultsUnderItsName) {
    // Two separate QSettings objects write itemcount 1 and entry 2; the scoped one is destroyed
    // and flushed before the second init rereads the file.
    QSettings(iniPath(), QSettings::IniFormat).setValue("userparamlist/itemcount", "1");
    {
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setValue("userparamlist/2", "ghost");
    }
    // The fixture's init ran before these keys existed, so init runs again to pick them up.
    ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    PW_DazivEzurWidget panel;
    PW_DazivEzurParam* lib = panel.libraryDialog();
    ASSERT_EQ(items(lib), QStringList({"default", "LightTest", "ghost"}));
    lib->listWidget()->setCurrentRow(2);
    lib->on_pb_loadParam_clicked();
    // The group named "ghost" is missing, so the pen gets default values, such as a mark speed of
    // 1500, under that name.
    EXPECT_EQ(panel.currentPen().param_name, "ghost");
    EXPECT_EQ(panel.currentPen().mark_speed, "1500");
}

} // namespace
