#pragma once
// Serial channel settings: the default serial port's line settings and station, what its
// bytes are used for (variable text, remote commands, autofocus frames), the command server's
// reply settings and a debug window on the open port.

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class VX_SerialPort;
namespace Ui {
class PW_SerialPortSettings;
}

class PW_SerialPortSettings : public QDialog {
    Q_OBJECT
public:
    explicit PW_SerialPortSettings(QWidget* parent = nullptr, bool modal = false,
                                   Qt::WindowFlags f = Qt::WindowFlags());
    ~PW_SerialPortSettings() override;

    // Entry of the parity list for Qt's parity code, -1 when the list has none; and back.
    static int parityIndexForCode(int code);
    static int parityCodeForIndex(int index);

public slots:
    void on_pb_open_clicked();
    void on_pb_close_clicked();
    void on_pb_clr_clicked();
    void on_pb_send_clicked();
    void on_gb_debug_toggled(bool check);
    void on_dbb_over_clicked(QAbstractButton* button);
    void on_PW_SerialPortSettings_finished(int result);
    void _reciveData(QByteArray data);
    void _updateState();

private:
    int selectedMode() const;
    void loadSettings();
    void applySettings();

    Ui::PW_SerialPortSettings* ui;
    QButtonGroup* modeGroup;
};
