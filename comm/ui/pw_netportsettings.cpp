/*
 * Runs the network settings dialog. The mode radio buttons decide whether it works on the
 * registry's DefaultNetServer or DefaultNetClient, which channelForMode looks up by name. Opening
 * registers that device, applies and saves the typed address, port and reply settings, then opens
 * it. _updateState reruns after each action and on mode, reply-list and connection changes,
 * enabling widgets by open state. With the debug box ticked, each readReady chunk is logged, may
 * be answered, and goes to a preview that collects one bracketed grayscale frame over several
 * reads. When the dialog finishes, every connection from both channels is dropped and the mode is
 * stored.
 */
#include "comm/ui/pw_netportsettings.h"

#include "platform/dialogframe.h"

#include <QHostAddress>
#include <QImage>
#include <QPixmap>
#include <QTcpSocket>
#include <cstring>

#include "comm/mst_settingsio.h"
#include "comm/ui/pw_channelsection.h"
#include "comm/ui/pw_netportsettings_ui.h"
#include "comm/vx_device.h"

namespace {

// A picture reply may arrive over several reads; what has come so far is kept here, for every
// dialog instance and across dialogs.
QByteArray& pictureBuffer() {
    static QByteArray buffer;
    return buffer;
}

// Port text as typed: a decimal number in 1..65535, else 0.
int netPortFromText(const QString& text) {
    bool ok = false;
    // The text is trimmed first, so " 8080 " gives 8080; "0", "65536" and "abc" give 0, which
    // callers take as invalid.
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= 1 && v <= 65535 ? v : 0;
}

} // namespace

PW_NetPortSettings::PW_NetPortSettings(QWidget* parent, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f), ui(new Ui::PW_NetPortSettings), modeGroup(new QButtonGroup(this)) {
    setModal(modal);
    ui->setupUi(this);
    vxSettingsDialogFrame(this, nullptr);
    modeGroup->setExclusive(true);
    modeGroup->addButton(ui->rb_vatText);
    modeGroup->addButton(ui->rb_protoCode);
    loadSettings();
    // Connected after loadSettings, so loading the stored choices does not run _updateState once
    // per change; it runs once at the end instead.
    connect(modeGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PW_NetPortSettings::_updateState);
    connect(ui->cb_sign, &QComboBox::currentTextChanged, this, &PW_NetPortSettings::_updateState);
    connect(ui->cb_err, &QComboBox::currentTextChanged, this, &PW_NetPortSettings::_updateState);
    _updateState();
}

PW_NetPortSettings::~PW_NetPortSettings() {
    delete ui;
}

QString PW_NetPortSettings::invalidAddressMessage() {
    return QString::fromUtf8("IP地址非法！");
}

QString PW_NetPortSettings::invalidPortMessage() {
    return tr("Port number is not valid!");
}

bool PW_NetPortSettings::serverMode() const {
    // Server mode is any state in which rb_vatText is unchecked.
    return !ui->rb_vatText->isChecked();
}

VX_Device* PW_NetPortSettings::channelForMode(bool create) {
    const QString name = serverMode() ? "DefaultNetServer" : "DefaultNetClient";
    // With create, asks the registry to add the mode's device (kind 2 for the server, 1 for the
    // client) before the lookup by name; only the open button passes create.
    if (create)
        DeviceRegistry::instance()->AddDevice(serverMode() ? 2 : 1, name);
    return DeviceRegistry::instance()->GetDevice(name);
}

void PW_NetPortSettings::loadSettings() {
    const int mode = MSTSettingsIO::readLinkMode(false);
    // Any other stored value leaves the form's default, rb_vatText.
    if (mode == 0)
        ui->rb_vatText->setChecked(true);
    else if (mode == 1)
        ui->rb_protoCode->setChecked(true);
    channelui::loadReplySettings(*ui, false);
    // Channels are loaded before the device queries, so the fields show the stored values; only
    // the current mode's fields are filled.
    MSTSettingsIO::loadChannels();
    if (serverMode()) {
        if (VX_TCPServer* server = defaultNetServer())
            ui->le_sport->setText(QString::number(server->port()));
    } else if (VX_TCPClient* client = defaultNetClient()) {
        ui->le_cport->setText(QString::number(client->remotePort()));
        ui->le_cip->setText(client->remoteAddress());
    }
}

QString PW_NetPortSettings::applySettings() {
    if (!serverMode()) {
        // The address is checked even when no client device exists; QHostAddress is null for
        // anything that is not an IPv4 or IPv6 literal, so host names are refused.
        if (QHostAddress(ui->le_cip->text().trimmed()).isNull())
            return invalidAddressMessage();
        if (VX_TCPClient* client = defaultNetClient()) {
            // The port is checked only when a client exists; with none, nothing is set on a
            // device, but channels and reply settings are still saved.
            const int port = netPortFromText(ui->le_cport->text());
            if (port == 0)
                return invalidPortMessage();
            client->setRemoteAddress(ui->le_cip->text());
            client->setRemotePort(port);
        }
    } else if (VX_TCPServer* server = defaultNetServer()) {
        const int port = netPortFromText(ui->le_sport->text());
        if (port == 0)
            return invalidPortMessage();
        server->setPort(port);
    }
    // Reached only when every check passed; an early return above leaves the settings unsaved.
    MSTSettingsIO::saveChannels();
    channelui::storeReplySettings(*ui, false);
    return QString();
}

void PW_NetPortSettings::on_pb_open_clicked() {
    // The device is added before applySettings, so the add happens even when the typed values are
    // then refused.
    VX_Device* channel = channelForMode(true);
    const QString error = applySettings();
    if (!error.isEmpty()) {
        channelui::showCritical(this, "error", error);
        return;
    }
    if (channel) {
        if (!channel->open())
            channelui::showCritical(this, "error", tr("Network port opening failure!"));
        else
            connect(channel, &VX_Device::connectChanged, this, &PW_NetPortSettings::_updateState,
                    Qt::UniqueConnection);
    }
    _updateState();
}

void PW_NetPortSettings::on_pb_close_clicked() {
    VX_Device* channel = channelForMode(false);
    if (channel && channel->isOpen()) {
        channel->close();
        // The client list is cleared only on an actual close; _updateState refills it from a
        // server.
        ui->lw_client->clear();
    }
    _updateState();
}

void PW_NetPortSettings::on_pb_send_clicked() {
    channelui::sendCommandText(*ui, channelForMode(false));
}

void PW_NetPortSettings::on_pb_clr_clicked() {
    ui->tb_rec->clear();
}

void PW_NetPortSettings::on_gb_debug_toggled(bool check) {
    VX_Device* channel = channelForMode(false);
    if (!check) {
        if (channel)
            disconnect(channel, &VX_Device::readReady, this, &PW_NetPortSettings::_reciveData);
    } else if (channel && channel->isOpen()) {
        connect(channel, &VX_Device::readReady, this, &PW_NetPortSettings::_reciveData, Qt::UniqueConnection);
    } else {
        channelui::showCritical(this, QString::fromUtf8("错误"), QString::fromUtf8("网口非打开状态！"));
        // Unticked with signals blocked, so this slot is not entered a second time.
        channelui::untickDebug(*ui);
    }
    _updateState();
}

void PW_NetPortSettings::on_dbb_over_clicked(QAbstractButton* button) {
    // Ok and Apply both apply; Ok also closes through the accepted connection made in
    // setupButtons, and Cancel closes without applying.
    if (ui->dbb_over->standardButton(button) == QDialogButtonBox::Cancel)
        return;
    const QString error = applySettings();
    if (!error.isEmpty())
        channelui::showCritical(this, "error", error);
}

void PW_NetPortSettings::on_PW_NetPortSettings_finished(int) {
    // The channels outlive the dialog: none may keep feeding its log.
    for (VX_Device* channel :
         {static_cast<VX_Device*>(defaultNetClient()), static_cast<VX_Device*>(defaultNetServer())})
        if (channel)
            disconnect(channel, nullptr, this, nullptr);
    // Stored as 1 for protocol instructions and 0 otherwise, which is what loadSettings reads
    // back.
    MSTSettingsIO::writeLinkMode(false, ui->rb_protoCode->isChecked() ? 1 : 0);
    channelui::untickDebug(*ui);
}

void PW_NetPortSettings::on_lw_client_currentTextChanged(const QString& currentText) {
    // Only a server has clients to choose from; in client mode the cast gives null and nothing
    // happens.
    if (auto* server = qobject_cast<VX_TCPServer*>(channelForMode(false)))
        server->setCurrentClient(currentText);
}

void PW_NetPortSettings::_reciveData(QByteArray data) {
    auto* channel = qobject_cast<VX_Device*>(sender());
    if (!channel)
        return;
    QString client;
    if (serverMode()) {
        // In server mode the log names the peer as address:port when the channel's I/O device is a
        // TCP socket; otherwise the client line is left out.
        if (auto* socket = qobject_cast<QTcpSocket*>(channel->ioDevice()))
            client = socket->peerAddress().toString() + ":" + QString::number(socket->peerPort());
    }
    channelui::logReceived(*ui, channel, data, client);
    previewPicture(data);
}

void PW_NetPortSettings::previewPicture(const QByteArray& data) {
    // The side of a picture reply is small; a larger one, or a reply that never ends, is not
    // collected without bound.
    const qint64 maxSide = 4096;
    QByteArray& buffer = pictureBuffer();
    // Collection starts only on a chunk that begins with "[CVCP"; other data passes through while
    // nothing is buffered.
    if (buffer.isEmpty() && !data.startsWith("[CVCP"))
        return;
    buffer.append(data);
    // The limit is a full 4096 by 4096 frame plus 64 header bytes; past it the partial frame is
    // dropped.
    if (buffer.size() > maxSide * maxSide + 64) {
        buffer.clear();
        return;
    }
    // Parsing waits for a chunk that ends in ']'; the test looks at this chunk, not at the buffer.
    if (!data.endsWith(']'))
        return;
    const int c1 = buffer.indexOf(',');
    const int c2 = c1 < 0 ? -1 : buffer.indexOf(',', c1 + 1);
    const int c3 = c2 < 0 ? -1 : buffer.indexOf(',', c2 + 1);
    if (c3 < 0)
        return;
    bool ok = false;
    // The side n is the third comma-separated field, and the pixels run from just after the third
    // comma to just before the final ']'. Example: "[CVCP,x,2,abcd]" has commas at 5, 7 and 9, so
    // n is 2 and payload is 15 - 10 - 1 = 4, one 2 by 2 frame.
    const qint64 n = buffer.mid(c2 + 1, c3 - c2 - 1).toLongLong(&ok);
    const qint64 payload = buffer.size() - (c3 + 1) - 1;
    if (!ok || n <= 0 || n > maxSide) {
        if (ok && n > maxSide)
            buffer.clear();
        return;
    }
    if (payload == n * n) {
        const int side = int(n);
        QImage image(side, side, QImage::Format_Grayscale8);
        const char* rows = buffer.constData() + c3 + 1;
        // Copied row by row because QImage pads each scan line to a 4-byte boundary, which can be
        // longer than the n bytes of a row.
        for (int y = 0; y < n; ++y)
            memcpy(image.scanLine(y), rows + qint64(y) * n, size_t(n));
        auto* label = new QLabel(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint);
        // Each frame opens its own window, a child of the dialog that is deleted when closed.
        label->setAttribute(Qt::WA_DeleteOnClose);
        label->setWindowTitle(QString::fromUtf8("图片"));
        label->resize(int(n), int(n));
        label->setPixmap(QPixmap::fromImage(image));
        label->show();
    }
    // A shorter payload means the ']' was a pixel byte, so collection goes on; an exact or longer
    // payload ends the frame, whether it was shown or not.
    if (payload >= n * n)
        buffer.clear();
}

void PW_NetPortSettings::_updateState() {
    VX_Device* channel = channelForMode(false);
    const bool open = channel && channel->isOpen();
    // A closed or missing channel cannot feed the log, so the debug box is unticked and its
    // readReady link dropped.
    if (!open) {
        channelui::untickDebug(*ui);
        if (channel)
            disconnect(channel, &VX_Device::readReady, this, &PW_NetPortSettings::_reciveData);
    }
    ui->gb_debug->setEnabled(open);
    // Address, port and mode are locked while the channel is open, so they cannot change under the
    // open device.
    ui->lay_param->setEnabled(!open);
    ui->pb_open->setEnabled(!open);
    ui->pb_close->setEnabled(open);
    ui->gb_mode->setEnabled(!open);
    if (serverMode()) {
        ui->lw_client->show();
        // Page 1 of lay_param holds the server's port, page 0 the client's port and address.
        ui->lay_param->setCurrentIndex(1);
        if (auto* server = qobject_cast<VX_TCPServer*>(channel)) {
            // The list is rebuilt from the server, and the selected client is kept if it is still
            // listed.
            const QString current = server->currentClient();
            ui->lw_client->clear();
            ui->lw_client->addItems(server->clientList());
            const QList<QListWidgetItem*> items = ui->lw_client->findItems(current, Qt::MatchExactly);
            if (!current.isEmpty() && !items.isEmpty())
                ui->lw_client->setCurrentItem(items.first());
        }
    } else {
        ui->lw_client->hide();
        ui->lay_param->setCurrentIndex(0);
    }
    channelui::updateReplyEditors(*ui);
    // The reply settings belong to the command server, so they can be edited only in server mode.
    ui->lay_server->setEnabled(serverMode());
}
