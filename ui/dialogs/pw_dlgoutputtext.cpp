/*
 * Builds the data-output dialog as a single form and maps it to group "outputtext" of the
 * DV_System laser parameters. Each combo box stores its current index as the parameter value, the
 * id field stores "0" for an empty entry, and the other widgets store their text or number. The
 * constructor leaves every widget at its built default, so loadSettings must be called to show
 * stored values; OK saves through accept. The Network and Serial port buttons only emit signals,
 * and the channel text arrives through setChannelInfo.
 */
#include "ui/dialogs/pw_dlgoutputtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "engine/base/dv_system.h"

namespace {
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}
} // namespace

PW_DlgOutputText::PW_DlgOutputText(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setModal(modal);
    setObjectName("PW_DlgOutputText");
    setWindowTitle(tr("Data output"));
    enable = new QCheckBox(tr("Enable"), this);
    enable->setObjectName("cb_enable");
    // Index = stored code; index 0 of the framing boxes is "none".
    enableType = combo(this, "cb_enabletype", {tr("Serial port"), tr("Network client"), tr("Off")});
    header = combo(this, "cb_msgheader", {tr("None"), ":", "<", "[", "{"});
    command = combo(this, "cb_msgcommand", {tr("None"), "L", "D", "?", "X", "XP", "P"});
    entityName = new QLineEdit(this);
    entityName->setObjectName("le_entityname");
    // "\\" shows a single backslash; "Blank" is translated text, but only its index 3 is stored.
    separate = combo(this, "cb_separate", {tr("None"), ",", "\\", tr("Blank"), "/"});
    originalId = new QLineEdit(this);
    originalId->setObjectName("le_orignalid");
    // Accepts zero to eighteen digits and nothing else, so an empty field is allowed and
    // saveSettings turns it into "0".
    originalId->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,18}"), originalId));
    // The first real item is the four characters backslash, r, backslash, n, not a carriage return
    // and line feed.
    end = combo(this, "cb_msgend", {tr("None"), "\\r\\n", ">", "]", "}"});
    timeout = new QSpinBox(this);
    timeout->setObjectName("sb_connecttimeout");
    timeout->setRange(-1, 600000);
    info = new QLabel(this);
    info->setObjectName("lb_channelinfo");
    auto* net = new QPushButton(tr("Network..."), this);
    auto* serial = new QPushButton(tr("Serial port..."), this);
    connect(net, &QPushButton::clicked, this, &PW_DlgOutputText::openNetworkDlg);
    connect(serial, &QPushButton::clicked, this, &PW_DlgOutputText::openSerialportDlg);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PW_DlgOutputText::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(enable);
    form->addRow(tr("Channel"), enableType);
    form->addRow(tr("Header"), header);
    form->addRow(tr("Command"), command);
    form->addRow(tr("Entity name"), entityName);
    form->addRow(tr("Separator"), separate);
    form->addRow(tr("Text entity id"), originalId);
    form->addRow(tr("End"), end);
    form->addRow(tr("Answer time-out (ms, -1 no wait)"), timeout);
    form->addRow(info);
    form->addRow(net, serial);
    form->addRow(buttons);
}

void PW_DlgOutputText::loadSettings() {
    DV_System* sys = DV_System::instance();
    if (!sys->isInitialised())
        return;
    // Non-numeric or absent values parse as 0, and an index outside the box falls back to 0
    // ("None"); a stored 9 for the header box, which has five items, selects "None".
    auto idx = [sys](const char* key, QComboBox* c) {
        const int v = sys->getLaserParam("outputtext", key).toInt();
        c->setCurrentIndex(v >= 0 && v < c->count() ? v : 0);
    };
    enable->setChecked(sys->getLaserParam("outputtext", "enable").toInt() != 0);
    const int type = sys->getLaserParam("outputtext", "enableType").toInt();
    // Only 0 and 1 are kept as they are; any other number, such as 2 or 5, selects "Off".
    enableType->setCurrentIndex(type == 0 || type == 1 ? type : 2);
    idx("msgheader", header);
    idx("msgcommand", command);
    idx("separate", separate);
    idx("msgend", end);
    entityName->setText(sys->getLaserParam("outputtext", "entityname"));
    const QString id = sys->getLaserParam("outputtext", "orignalId");
    // The stored "0" shows as an empty field, the reverse of the conversion in saveSettings.
    originalId->setText(id == "0" ? QString() : id);
    timeout->setValue(sys->getLaserParam("outputtext", "connecttimeout").toInt());
}

bool PW_DlgOutputText::saveSettings() {
    DV_System* sys = DV_System::instance();
    if (!sys->isInitialised())
        return false;
    sys->setLaserParam("outputtext", "enable", enable->isChecked() ? "1" : "0");
    sys->setLaserParam("outputtext", "enableType", QString::number(enableType->currentIndex()));
    sys->setLaserParam("outputtext", "msgheader", QString::number(header->currentIndex()));
    sys->setLaserParam("outputtext", "msgcommand", QString::number(command->currentIndex()));
    sys->setLaserParam("outputtext", "entityname", entityName->text());
    sys->setLaserParam("outputtext", "separate", QString::number(separate->currentIndex()));
    // An empty id is written as "0" so loadSettings shows it empty again.
    sys->setLaserParam("outputtext", "orignalId", originalId->text().isEmpty() ? "0" : originalId->text());
    sys->setLaserParam("outputtext", "msgend", QString::number(end->currentIndex()));
    sys->setLaserParam("outputtext", "connecttimeout", QString::number(timeout->value()));
    return true;
}

void PW_DlgOutputText::refreshSerialNetInfo() {
    // Shows the last text passed to setChannelInfo; empty until that has been called.
    info->setText(channelText);
}

void PW_DlgOutputText::accept() {
    // The result of saveSettings is ignored, so the dialog closes even when nothing could be
    // written.
    saveSettings();
    QDialog::accept();
}
