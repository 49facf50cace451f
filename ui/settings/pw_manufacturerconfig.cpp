/*
 * Builds the branding dialog by hand and lets the manufacturer replace picture files in the
 * program folder. The dialog has three rows, each a check box beside an import button, and a
 * button can be pressed only while its box is ticked; the start-page row is hidden. A button opens
 * a file chooser through the dialog runner and passes the chosen file to importPicture.
 * importPicture copies it over a fixed name in the program folder by way of a QSaveFile, and a
 * success message appears only when that copy went through. Ok and Cancel just accept or reject
 * the dialog.
 */
#include "ui/settings/pw_manufacturerconfig.h"

#include "platform/dialogframe.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "ui/settings/pw_settingsmessage.h"

namespace {
// Translates in the "PW_ManufacturerConfig" context, so strings built here share their
// translations with those the class marks through tr().
QString brandingTr(const char* text) {
    return QCoreApplication::translate("PW_ManufacturerConfig", text);
}

// Takes the path by value, so the replacement never changes the caller's string;
// "C:/app/about.png" and "C:\app\about.png" both come out as "C:\app\about.png" and then compare
// equal.
QString backslashed(QString path) {
    return path.replace('/', '\\');
}
} // namespace

void Ui::PW_ManufacturerConfig::setupUi(QDialog* dialog) {
    dialog->setObjectName("PW_ManufacturerConfig");
    dialog->resize(472, 260);
    dialog->setSizeGripEnabled(false);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setGeometry(340, 230, 121, 23);
    groupBox = new QGroupBox(dialog);
    groupBox->setObjectName("groupBox");
    groupBox->setGeometry(0, 10, 471, 211);
    widget = new QWidget(groupBox);
    widget->setObjectName("widget");
    widget->setGeometry(10, 120, 331, 89);
    auto* rows = new QVBoxLayout(widget);
    rows->setSpacing(6);
    rows->setContentsMargins(0, 0, 0, 0);
    // Makes one row: the check box starts unticked and the button disabled, and both are added to
    // the shared vertical layout as one horizontal line.
    auto row = [&](QCheckBox*& check, const char* checkName, QPushButton*& button, const char* buttonName) {
        auto* line = new QHBoxLayout();
        check = new QCheckBox(widget);
        check->setObjectName(checkName);
        check->setChecked(false);
        button = new QPushButton(widget);
        button->setObjectName(buttonName);
        button->setEnabled(false);
        line->addWidget(check);
        line->addWidget(button);
        rows->addLayout(line);
        // This connection is the only thing that enables an import button, so untick and re-tick a
        // box to get its button back.
        QObject::connect(check, &QCheckBox::toggled, button, &QWidget::setEnabled);
    };
    row(cb_aboutenable, "cb_aboutenable", pb_aboutpage, "pb_aboutpage");
    row(cb_startenable, "cb_startenable", pb_startpage, "pb_startpage");
    row(cb_appiconenable, "cb_appiconenable", pb_appiconpage, "pb_appiconpage");
    retranslateUi(dialog);
    // Connects the on_pb_*_clicked slots by object name, so the names set in row() must keep
    // matching those slots.
    QMetaObject::connectSlotsByName(dialog);
}

void Ui::PW_ManufacturerConfig::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(brandingTr("Manufacturer"));
    groupBox->setTitle(QString());
    cb_aboutenable->setText(brandingTr("Enable About Pages"));
    pb_aboutpage->setText(brandingTr("import page info"));
    cb_startenable->setText(brandingTr("Enable Start Pages"));
    pb_startpage->setText(brandingTr("import page info"));
    cb_appiconenable->setText(brandingTr("Enable App Icon Pages"));
    pb_appiconpage->setText(brandingTr("import page info"));
}

PW_ManufacturerConfig::PW_ManufacturerConfig(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setModal(modal);
    setupUi(this);
    vxSettingsDialogFrame(this, buttonBox);
    // Ok goes through validate(), which only accepts; nothing is written to the settings.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PW_ManufacturerConfig::validate);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The start-page row stays built and its slot stays connected, but the user can no longer
    // reach it.
    cb_startenable->hide();
    pb_startpage->hide();
}

void PW_ManufacturerConfig::validate() {
    accept();
}
void PW_ManufacturerConfig::cancel() {
    reject();
}
void PW_ManufacturerConfig::languageChange() {
    retranslateUi(this);
}

bool PW_ManufacturerConfig::importPicture(const QString& source, const QString& targetName) {
    // targetName begins with a slash, so an application folder "C:/app" and "/about.png" give
    // "C:/app/about.png".
    const QString target = DV_System::instance()->getAppDir() + targetName;
    // Spellings that differ only in slash direction name the same file, and copying a file onto
    // itself is refused.
    if (backslashed(source) == backslashed(target))
        return false;
    const QFileInfo sourceInfo(source);
    // An empty path, a path that doesn't exist and a directory are all rejected before anything is
    // opened.
    if (source.isEmpty() || !sourceInfo.exists() || !sourceInfo.isFile())
        return false;
    // The same file under another spelling (doubled slashes, links) is left alone as well.
    if (QFileInfo(target).exists() && sourceInfo.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "PW_ManufacturerConfig: cannot read %s",
                                    source.toLocal8Bit().constData());
        return false;
    }
    // Written beside the target and renamed over it, so a failed copy keeps the old picture.
    QSaveFile out(target);
    // If the temporary file beside the target can't be created, nothing has been written and the
    // old picture stays.
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The whole picture is read into memory and written in one call.
    const QByteArray bytes = in.readAll();
    // A short write discards the temporary file, so the target keeps its old content.
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    // commit() renames the finished temporary file over the target; only this failure and the read
    // failure are logged.
    if (!out.commit()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "PW_ManufacturerConfig: cannot replace %s",
                                    target.toLocal8Bit().constData());
        return false;
    }
    return true;
}

void PW_ManufacturerConfig::importRow(const QString& caption, const QString& filter,
                                      const QString& targetName, const QString& successText) {
    // The chooser opens in the program folder with the row's filter, and it is a local object, so
    // it is gone when the method returns.
    QFileDialog chooser(this, caption, DV_System::instance()->getAppDir(), filter);
    // ExistingFile lets the user pick exactly one file that already exists, so selectedFiles()
    // holds at most one path.
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // Runs through the dialog runner rather than exec(), so tests can answer the chooser.
    if (NQ_DialogRunner::run(&chooser) != QDialog::Accepted)
        return;
    const QStringList chosen = chooser.selectedFiles();
    // A cancelled chooser and a failed copy both end silently here; importPicture logs only its
    // read and commit failures.
    if (chosen.isEmpty() || !importPicture(chosen.first(), targetName))
        return;
    // The success message has no parent and uses the drawer window type.
    PW_SettingsMessage::run(nullptr, QMessageBox::Information, QString(), successText, QMessageBox::Ok, true);
}

// Each button passes its own caption, filter, target name and success text to the shared
// importRow.
void PW_ManufacturerConfig::on_pb_aboutpage_clicked() {
    importRow(tr("Modify About Page"), "image(*.png)", "/about.png",
              tr("Successfully modified about page resources"));
}
void PW_ManufacturerConfig::on_pb_startpage_clicked() {
    importRow(tr("Modify Start Page"), "image(*.png)", "/start.png",
              tr("Successfully modified software startup page resources"));
}
// The icon row accepts ".ico" files only and writes "/app.ico".
void PW_ManufacturerConfig::on_pb_appiconpage_clicked() {
    importRow(tr("Modify App Icon Page"), "image(*.ico)", "/app.ico",
              tr("Successfully modified application icon page resources"));
}
