// About box, wait animation, manufacturer branding and the process-module catalogue.

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "engine/base/app_moduleinfo.h"
#include "settings_testenv.h"
#include "ui/settings/pw_dlgabout.h"
#include "ui/settings/pw_manufacturerconfig.h"

using namespace settingstest;

namespace {
// True only when the file opens for writing and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
// An unopenable or missing file reads as an empty array, which the import table uses to mean "no
// target file".
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The about box shows fixed labels; the version label is checked again after a language refresh.
TEST(AboutDialog, ShowsNameAndVersion) {
    env();
    PW_DlgAbout about(nullptr, true);
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.lb_swversion->text(), "VX-CAD v1.5.8.9");
    EXPECT_EQ(about.lb_fwversion->text(), "ZIZE v1.0.1");
    EXPECT_EQ(about.buttonBox->button(QDialogButtonBox::Ok)->text(), "Confirm");
    EXPECT_FALSE(about.windowFlags() & Qt::WindowContextHelpButtonHint);
    // A language refresh leaves the version as it was.
    sys()->appVersion = "9.9";
    about.languageChange();
    EXPECT_EQ(about.lb_swversion->text(), "VX-CAD v1.5.8.9");
    sys()->appVersion = "1.5.8.9";
}

// The wait animation has eight dots of radius 1 to 8 in one colour; each advance shifts the radii
// one dot along, and eight advances bring them back.
TEST(WaitAnimation, DotsAndSteps) {
    env();
    QWidget host;
    host.resize(200, 100);
    waitAnimation anim(&host);
    anim.resize(200, 100);
    const QPoint expected[] = {{165, 145}, {175, 125}, {195, 115}, {215, 125},
                               {225, 145}, {215, 165}, {195, 175}, {175, 165}};
    for (int i = 0; i < waitAnimation::dotCount; ++i) {
        EXPECT_EQ(anim.dotCentre(i), expected[i]) << i;
        EXPECT_EQ(anim.dotRadius(i), i + 1) << i;
        EXPECT_EQ(anim.dotColour(i), QColor(9, 126, 186, 255)) << i;
    }
    EXPECT_EQ(anim.windowTitle(), "Loading . . .");
    anim.stop(); // never started: only repaints
    EXPECT_FALSE(anim.isRunning());
    // After one advance dot 0 has radius 8 and dot 1 radius 1, so each dot takes the previous
    // dot's radius and the last radius wraps round to dot 0.
    anim.advance();
    EXPECT_EQ(anim.dotRadius(0), 8);
    EXPECT_EQ(anim.dotRadius(1), 1);
    // Seven more advances make eight in all, restoring radii 1 to 8.
    for (int i = 1; i < 8; ++i)
        anim.advance();
    for (int i = 0; i < waitAnimation::dotCount; ++i)
        EXPECT_EQ(anim.dotRadius(i), i + 1) << i;
    // start and stop only switch isRunning here; the radii are not checked again.
    anim.start();
    EXPECT_TRUE(anim.isRunning());
    anim.stop();
    EXPECT_FALSE(anim.isRunning());
    anim.resize(400, 300);
    QImage canvas(400, 300, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    anim.render(&canvas);
    EXPECT_EQ(canvas.pixelColor(175, 165), QColor(9, 126, 186)); // the largest dot, 7
    // The middle of the ring stays free of the dot colour.
    EXPECT_NE(canvas.pixelColor(200, 150), QColor(9, 126, 186)); // the ring's middle stays empty
}

// The start-page row is hidden, both other boxes start unchecked, and each row's button is enabled
// only while its box is checked.
TEST(ManufacturerBranding, RowsAndTheirButtons) {
    env();
    PW_ManufacturerConfig dlg(nullptr, true);
    EXPECT_EQ(dlg.windowTitle(), "Manufacturer");
    EXPECT_TRUE(dlg.cb_startenable->isHidden());
    EXPECT_TRUE(dlg.pb_startpage->isHidden());
    for (QCheckBox* c : {dlg.cb_aboutenable, dlg.cb_appiconenable})
        EXPECT_FALSE(c->isChecked());
    EXPECT_FALSE(dlg.pb_aboutpage->isEnabled());
    dlg.cb_aboutenable->setChecked(true);
    EXPECT_TRUE(dlg.pb_aboutpage->isEnabled());
    dlg.cb_aboutenable->setChecked(false);
    EXPECT_FALSE(dlg.pb_aboutpage->isEnabled());
    // A second dialog starts unchecked again, so toggling the box in the first one stored nothing.
    PW_ManufacturerConfig second(nullptr, true);
    EXPECT_FALSE(second.cb_aboutenable->isChecked());
}

// Each import button copies a chosen file over a fixed target in the application directory and
// reports success, except when the chooser is cancelled, the source is missing, or the source is
// the target itself.
TEST(ManufacturerBranding, ImportReplacesThePictureFiles) {
    env();
    QTemporaryDir src;
    const QString appDir = sys()->getAppDir();
    const QString picture = src.path() + "/mine.png";
    const QString icon = src.path() + "/mine.ico";
    ASSERT_TRUE(writeBytes(picture, QByteArray("\x89PNG-new", 8)));
    ASSERT_TRUE(writeBytes(icon, "ICO-new"));
    ASSERT_TRUE(writeBytes(appDir + "/about.png", "old-about"));
    PW_ManufacturerConfig dlg(nullptr, true);
    QString chosen;
    int choosers = 0;
    // Counts file choosers; an empty `chosen` cancels, otherwise the path is selected in a
    // non-native dialog and accepted. Every other dialog, such as the success message, is answered
    // Ok.
    env().answer = [&](QDialog* d) {
        if (auto* fd = qobject_cast<QFileDialog*>(d)) {
            ++choosers;
            if (chosen.isEmpty())
                return int(QDialog::Rejected);
            fd->setOption(QFileDialog::DontUseNativeDialog);
            fd->selectFile(chosen);
            return int(QDialog::Accepted);
        }
        return int(QMessageBox::Ok);
    };
    // Each case gives the slot to call, the file to choose, the target name, the target's bytes
    // afterwards and the messages expected.
    struct Case {
        const char* name;
        void (PW_ManufacturerConfig::*click)();
        QString choice;
        QString target;
        QByteArray contents;
        QStringList messages;
    } cases[] = {
        {"cancelled chooser",
         &PW_ManufacturerConfig::on_pb_aboutpage_clicked,
         QString(),
         "/about.png",
         "old-about",
         {}},
        {"about picture",
         &PW_ManufacturerConfig::on_pb_aboutpage_clicked,
         picture,
         "/about.png",
         QByteArray("\x89PNG-new", 8),
         {"Successfully modified about page resources"}},
        {"the target itself",
         &PW_ManufacturerConfig::on_pb_aboutpage_clicked,
         appDir + "/about.png",
         "/about.png",
         QByteArray("\x89PNG-new", 8),
         {}},
        {"missing file",
         &PW_ManufacturerConfig::on_pb_appiconpage_clicked,
         src.path() + "/gone.ico",
         "/app.ico",
         QByteArray(),
         {}},
        {"application icon",
         &PW_ManufacturerConfig::on_pb_appiconpage_clicked,
         icon,
         "/app.ico",
         "ICO-new",
         {"Successfully modified application icon page resources"}},
    };
    for (const Case& c : cases) {
        chosen = c.choice;
        env().messages.clear();
        (dlg.*c.click)();
        // A missing target reads as empty, so "missing file" shows that nothing was created.
        EXPECT_EQ(readBytes(appDir + c.target), c.contents) << c.name;
        EXPECT_EQ(env().messages, c.messages) << c.name;
    }
    // One chooser per click across all five cases.
    EXPECT_EQ(choosers, 5);
    env().answer = nullptr;
    // Direct form: the same file in another spelling is no copy.
    EXPECT_FALSE(PW_ManufacturerConfig::importPicture(appDir + "//app.ico", "/app.ico"));
    // An empty source name fails without copying.
    EXPECT_FALSE(PW_ManufacturerConfig::importPicture(QString(), "/start.png"));
    // A target that did not exist yet is created by the copy.
    EXPECT_TRUE(PW_ManufacturerConfig::importPicture(picture, "/start.png"));
    EXPECT_EQ(readBytes(appDir + "/start.png"), QByteArray("\x89PNG-new", 8));
    // The picture files are removed so later tests start from the same application directory.
    for (const char* f : {"/about.png", "/app.ico", "/start.png"})
        QFile::remove(appDir + f);
}

// Each module id maps to a fixed name, template extension and icon; ids without a row give an info
// whose fields are all empty.
TEST(ModuleCatalogue, Rows) {
    struct Row {
        int id;
        const char* appName;
        const char* extension;
        const char* icon;
    } rows[] = {{0, "bartendprint", "", "bartendprint.svg"},
                {3, "BigareaMark", "", "bigareastitch.svg"},
                {4, "AxisBzbdMark", ".vxbz", "axisbzbd.svg"},
                {9, "ProjectCoding", ".vxpc", "projectCoding.svg"},
                {12, "AI drawing", "", "aidrawing.svg"},
                {13, "TransferPrinting", ".vxtp", "fullcolorprojection.svg"},
                {15, "MontageApp", ".vxmd", "fullcolorprojection.svg"}};
    for (const Row& r : rows) {
        const AppModuleInfo info = AppModuleInfo::fromId(r.id);
        EXPECT_EQ(info.appName, r.appName) << r.id;
        EXPECT_EQ(info.templateExtension, r.extension) << r.id;
        EXPECT_EQ(info.iconFile, r.icon) << r.id;
    }
    // For id 12 the display name equals its application name.
    EXPECT_EQ(AppModuleInfo::fromId(12).displayName, "AI drawing");
    for (int id : {-1, 16, -1}) {
        const AppModuleInfo none = AppModuleInfo::fromId(id);
        EXPECT_TRUE(none.appName.isEmpty() && none.displayName.isEmpty() &&
                    none.templateExtension.isEmpty() && none.iconFile.isEmpty())
            << id;
    }
}
