#pragma once
// Network channel settings: the TCP client that receives variable text (mode 0) or the TCP
// server that receives remote commands (mode 1), its address and port, the command server's
// reply settings and a debug window on the open channel.

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class VX_Device;
namespace Ui {
class PW_NetPortSettings;
}

class PW_NetPortSettings : public QDialog {
    Q_OBJECT
public:
    explicit PW_NetPortSettings(QWidget* parent = nullptr, bool modal = false,
                                Qt::WindowFlags f = Qt::WindowFlags());
    ~PW_NetPortSettings() override;

    // Message of an address that is not an IP address.
    static QString invalidAddressMessage();
    // Message of a port outside 1..65535.
    static QString invalidPortMessage();

public slots:
    void on_pb_open_clicked();
    void on_pb_close_clicked();
    void on_pb_send_clicked();
    void on_pb_clr_clicked();
    void on_gb_debug_toggled(bool check);
    void on_dbb_over_clicked(QAbstractButton* button);
    void on_PW_NetPortSettings_finished(int result);
    void on_lw_client_currentTextChanged(const QString& currentText);
    void _reciveData(QByteArray data);
    void _updateState();

private:
    bool serverMode() const;
    VX_Device* channelForMode(bool create);
    void loadSettings();
    // Empty on success, else the message to show; nothing is applied or saved on failure.
    QString applySettings();
    void previewPicture(const QByteArray& data);

    Ui::PW_NetPortSettings* ui;
    QButtonGroup* modeGroup;
};
