/*
 * Runs the serial port settings dialog around the registry's default serial port. loadSettings
 * lists the system's ports and fills the form from the stored device. applySettings writes the
 * form back and saves the channels and reply settings, and the open and close buttons act on that
 * port. Of the three exclusive modes, only mode 1 makes the reply section editable. _updateState
 * locks the parameters while the port is open and enables the debug window, which logs each
 * readReady chunk and may answer it.
 */
#include "comm/ui/pw_serialportsettings.h"

#include "platform/dialogframe.h"

#include <QSerialPortInfo>

#include "comm/mst_settingsio.h"
#include "comm/ui/pw_channelsection.h"
#include "comm/ui/pw_serialportsettings_ui.h"
#include "comm/vx_device.h"

namespace {

void selectText(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    // A text that is not in the list leaves the current choice.
    if (i >= 0)
        box->setCurrentIndex(i);
}

void selectIndex(QComboBox* box, int index) {
    // An index out of range leaves the current choice, so an unknown stored value does not clear
    // the box.
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

} // namespace

PW_SerialPortSettings::PW_SerialPortSettings(QWidget* parent, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f), ui(new Ui::PW_SerialPortSettings), modeGroup(new QButtonGroup(this)) {
    setModal(modal);
    ui->setupUi(this);
    vxSettingsDialogFrame(this, nullptr);
    modeGroup->setExclusive(true);
    modeGroup->addButton(ui->rb_varText);
    modeGroup->addButton(ui->rb_protoCode);
    modeGroup->addButton(ui->rb_focus);
    loadSettings();
    connect(modeGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PW_SerialPortSettings::_updateState);
    connect(ui->cb_sign, &QComboBox::currentTextChanged, this, &PW_SerialPortSettings::_updateState);
    connect(ui->cb_err, &QComboBox::currentTextChanged, this, &PW_SerialPortSettings::_updateState);
    connect(ui->cb_proto, &QComboBox::currentTextChanged, this, &PW_SerialPortSettings::_updateState);
    _updateState();
}

PW_SerialPortSettings::~PW_SerialPortSettings() {
    delete ui;
}

// The list reads "None", "odd check", "even parity check"; each entry stands for the parity
// its label names (Qt: 0 none, 2 even, 3 odd).
int PW_SerialPortSettings::parityIndexForCode(int code) {
    switch (code) {
    case 0:
        return 0;
    case 3:
        return 1;
    case 2:
        return 2;
    default:
        return -1;
    }
}

// Inverse of parityIndexForCode; any other index, including -1 with nothing selected, gives 0, no
// parity.
int PW_SerialPortSettings::parityCodeForIndex(int index) {
    switch (index) {
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 0;
    }
}

int PW_SerialPortSettings::selectedMode() const {
    if (ui->rb_protoCode->isChecked())
        return 1;
    if (ui->rb_focus->isChecked())
        return 2;
    return 0;
}

void PW_SerialPortSettings::loadSettings() {
    switch (MSTSettingsIO::readLinkMode(true)) {
    case 0:
        ui->rb_varText->setChecked(true);
        break;
    case 1:
        ui->rb_protoCode->setChecked(true);
        break;
    case 2:
        ui->rb_focus->setChecked(true);
        break;
    default:
        break;
    }
    channelui::loadReplySettings(*ui, true);
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ui->cb_port->addItem(info.portName());
    // No port is selected unless the stored name is found among the listed ones.
    ui->cb_port->setCurrentIndex(-1);
    MSTSettingsIO::loadChannels();
    if (VX_SerialPort* port = defaultSerialPort()) {
        selectText(ui->cb_port, port->portName());
        selectText(ui->cb_baud, QString::number(port->baudRate()));
        selectText(ui->cb_data, QString::number(port->dataBits()));
        // Stop bits are offset by one: 1 is index 0 and 2 is index 1; applySettings adds the 1
        // back.
        selectIndex(ui->cb_stop, port->stopBits() - 1);
        selectIndex(ui->cb_parity, parityIndexForCode(port->parity()));
        // Station -1 maps to index 0; applySettings subtracts 1 again.
        selectIndex(ui->cb_station, port->station() + 1);
    }
}

void PW_SerialPortSettings::applySettings() {
    if (VX_SerialPort* port = defaultSerialPort()) {
        port->setPortName(ui->cb_port->currentText());
        // The values are taken from the texts and indices as shown, with no range checks; a text
        // that is not a number gives 0 through toInt.
        port->setBaudRate(ui->cb_baud->currentText().toInt());
        port->setDataBits(ui->cb_data->currentText().toInt());
        port->setParity(parityCodeForIndex(ui->cb_parity->currentIndex()));
        port->setStopBits(ui->cb_stop->currentIndex() + 1);
        port->setStation(ui->cb_station->currentIndex() - 1);
    }
    MSTSettingsIO::saveChannels();
    channelui::storeReplySettings(*ui, true);
}

void PW_SerialPortSettings::on_pb_open_clicked() {
    // The port is registered first, then set from the form, then looked up and opened; a missing
    // device and a failed open show the same box.
    DeviceRegistry::instance()->AddDevice(0, "DefaultSirialPort");
    applySettings();
    VX_SerialPort* port = defaultSerialPort();
    if (!port || !port->open())
        channelui::showCritical(this, "error", tr("Failed to open the serial port!"));
    _updateState();
}

void PW_SerialPortSettings::on_pb_close_clicked() {
    VX_SerialPort* port = defaultSerialPort();
    // An already closed port is not closed again.
    if (port && port->isOpen())
        port->close();
    _updateState();
}

void PW_SerialPortSettings::on_pb_clr_clicked() {
    ui->tb_rec->clear();
}

void PW_SerialPortSettings::on_pb_send_clicked() {
    channelui::sendCommandText(*ui, defaultSerialPort());
}

void PW_SerialPortSettings::on_gb_debug_toggled(bool check) {
    VX_SerialPort* port = defaultSerialPort();
    if (!check) {
        if (port)
            disconnect(port, &VX_Device::readReady, this, &PW_SerialPortSettings::_reciveData);
    } else if (port && port->isOpen()) {
        connect(port, &VX_Device::readReady, this, &PW_SerialPortSettings::_reciveData, Qt::UniqueConnection);
    } else {
        // Ticking needs an open port; otherwise the box is unticked again without entering this
        // slot a second time.
        channelui::showCritical(this, QString::fromUtf8("错误"), QString::fromUtf8("串口非打开状态！"));
        channelui::untickDebug(*ui);
    }
    _updateState();
}

void PW_SerialPortSettings::on_dbb_over_clicked(QAbstractButton* button) {
    // Ok and Apply both apply; Ok also closes through the accepted connection made in
    // setupButtons.
    if (ui->dbb_over->standardButton(button) == QDialogButtonBox::Cancel)
        return;
    applySettings();
}

void PW_SerialPortSettings::on_PW_SerialPortSettings_finished(int) {
    // readReady is the only link this dialog makes to the port, so it is the only one dropped.
    if (VX_SerialPort* port = defaultSerialPort())
        disconnect(port, &VX_Device::readReady, this, &PW_SerialPortSettings::_reciveData);
    // Stores 0, 1 or 2, the values loadSettings reads back.
    MSTSettingsIO::writeLinkMode(true, selectedMode());
    channelui::untickDebug(*ui);
}

void PW_SerialPortSettings::_reciveData(QByteArray data) {
    // The sender is the port, which logReceived also answers when autoreply is on; serial data
    // gets no client line.
    auto* channel = qobject_cast<VX_Device*>(sender());
    if (!channel)
        return;
    channelui::logReceived(*ui, channel, data);
}

void PW_SerialPortSettings::_updateState() {
    VX_SerialPort* port = defaultSerialPort();
    const bool open = port && port->isOpen();
    // While the port is open, the parameters are locked and the debug window can be used.
    if (open) {
        ui->gb_debug->setEnabled(true);
        ui->lay_param->setEnabled(false);
        ui->pb_open->setEnabled(false);
        ui->pb_close->setEnabled(true);
    } else {
        // Closed or missing port: the box is unticked and the readReady link dropped, so nothing
        // is logged from a closed port.
        channelui::untickDebug(*ui);
        if (port)
            disconnect(port, &VX_Device::readReady, this, &PW_SerialPortSettings::_reciveData);
        ui->gb_debug->setEnabled(false);
        ui->lay_param->setEnabled(true);
        ui->pb_open->setEnabled(true);
        ui->pb_close->setEnabled(false);
        ui->gb_mode->setEnabled(true);
    }
    // The reply settings can be edited only in mode 1, protocol instructions; cb_proto changes
    // also run this, which refreshes the custom-text editors.
    ui->lay_server->setEnabled(selectedMode() == 1);
    channelui::updateReplyEditors(*ui);
}
