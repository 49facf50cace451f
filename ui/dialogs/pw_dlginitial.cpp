/*
 * First-start dialog that asks for the default unit of new drawings and for the languages of the
 * user interface and of typed commands. The constructor fills the combo boxes from DV_System's
 * installed languages and from DV_Units' unit names, then preselects millimetres and English. ok()
 * writes the three choices to the settings store under the Appearance and Defaults groups and then
 * accepts. setText and setPixmap replace the welcome text and the picture beside it.
 */
#include "ui/dialogs/pw_dlginitial.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_units.h"

void Ui::PW_DlgInitial::setupUi(QDialog* d) {
    if (d->objectName().isEmpty())
        d->setObjectName(QStringLiteral("PW_DlgInitial"));
    auto* outer = new QVBoxLayout(d);
    auto* row = new QHBoxLayout();
    lImage = new QLabel(d);
    lImage->setObjectName("lImage");
    lImage->setFrameShape(QFrame::Panel);
    lImage->setFrameShadow(QFrame::Sunken);
    lImage->setScaledContents(true);
    // The picture is loaded by the name "image0"; setPixmap can replace it later.
    lImage->setPixmap(QPixmap("image0"));
    row->addWidget(lImage);
    auto* column = new QVBoxLayout();
    lWelcome = new QLabel(d);
    lWelcome->setObjectName("lWelcome");
    lWelcome->setWordWrap(true);
    column->addWidget(lWelcome);
    auto* grid = new QGridLayout();
    lUnit = new QLabel(d);
    lUnit->setObjectName("lUnit");
    cbUnit = new QComboBox(d);
    cbUnit->setObjectName("cbUnit");
    lLanguage = new QLabel(d);
    lLanguage->setObjectName("lLanguage");
    cbLanguage = new QComboBox(d);
    cbLanguage->setObjectName("cbLanguage");
    lCmdLanguage = new QLabel(d);
    lCmdLanguage->setObjectName("lCmdLanguage");
    cbLanguageCmd = new QComboBox(d);
    cbLanguageCmd->setObjectName("cbLanguageCmd");
    grid->addWidget(lUnit, 0, 0);
    grid->addWidget(cbUnit, 0, 1);
    grid->addWidget(lLanguage, 1, 0);
    grid->addWidget(cbLanguage, 1, 1);
    grid->addWidget(lCmdLanguage, 2, 0);
    grid->addWidget(cbLanguageCmd, 2, 1);
    column->addLayout(grid);
    row->addLayout(column);
    outer->addLayout(row);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, d);
    buttonBox->setObjectName("buttonBox");
    outer->addWidget(buttonBox);
    // The tab order runs unit, GUI language, command language.
    QWidget::setTabOrder(cbUnit, cbLanguage);
    QWidget::setTabOrder(cbLanguage, cbLanguageCmd);
    // OK goes to ok() rather than straight to accept, so the choices are stored before the dialog
    // closes.
    QObject::connect(buttonBox, SIGNAL(accepted()), d, SLOT(ok()));
    retranslateUi(d);
}

void Ui::PW_DlgInitial::retranslateUi(QDialog* d) {
    auto tr = [](const char* t) { return QCoreApplication::translate("PW_DlgInitial", t); };
    d->setWindowTitle(tr("Welcome"));
    lWelcome->setText(
        tr("<font size=\"+1\"><b>Welcome to VX-CAD</b>\n</font>\n<br>\nPlease choose the unit you "
           "want to use for new drawings and your preferred language.<br>\n(You can changes these "
           "settings later.)"));
    lUnit->setText(tr("Default Unit:"));
    lLanguage->setText(tr("GUI Language:"));
    lCmdLanguage->setText(tr("Command Language:"));
}

PW_DlgInitial::PW_DlgInitial(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
    for (const QString& code : DV_System::instance()->installedLanguages) {
        // Each item shows the language's display name and keeps its code as item data; ok() stores
        // the code, not the shown text.
        cbLanguage->addItem(DV_System::languageDisplayName(code), code);
        cbLanguageCmd->addItem(DV_System::languageDisplayName(code), code);
    }
    for (int unit = 0; unit <= 20; ++unit)
        cbUnit->addItem(DV_Units::unitName(unit, true));
    // findText gives -1 when the English name is absent, which leaves no current item; the check
    // below then catches it.
    cbUnit->setCurrentIndex(cbUnit->findText("Millimeter", Qt::MatchExactly | Qt::MatchCaseSensitive));
    // In a language that translates the unit names, millimetres are still the start.
    if (cbUnit->currentIndex() < 0)
        cbUnit->setCurrentIndex(cbUnit->findText(DV_Units::unitName(4, true)));
    const QString english = DV_System::languageDisplayName("en");
    // English is found by its display name; if it is not installed, findText gives -1 and the box
    // shows no selection.
    cbLanguage->setCurrentIndex(cbLanguage->findText(english));
    cbLanguageCmd->setCurrentIndex(cbLanguageCmd->findText(english));
}

void PW_DlgInitial::setText(const QString& text) {
    lWelcome->setText(text);
}
void PW_DlgInitial::setPixmap(const QPixmap& pixmap) {
    lImage->setPixmap(pixmap);
}

void PW_DlgInitial::ok() {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Appearance");
    // The two language codes go to the Appearance group and the unit to the Defaults group.
    s->writeEntry("/Language", cbLanguage->currentData().toString());
    s->writeEntry("/LanguageCmd", cbLanguageCmd->currentData().toString());
    s->endGroup();
    s->beginGroup("/Defaults");
    // The unit is stored as its shown name, not its index, so a translated name is stored as
    // translated.
    s->writeEntry("/Unit", cbUnit->currentText());
    s->endGroup();
    accept();
}

void PW_DlgInitial::languageChange() {
    retranslateUi(this);
}
