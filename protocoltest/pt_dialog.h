#pragma once
// The window of VXQProtocolTest: opens one of VX-CAD's four channel kinds (TCP client, TCP
// server, UDP, serial port), sends text or hex frames, shows what comes back with a header and
// the remote protocol's error texts, builds command frames from the catalogue "protocol.json",
// shows grey images of CVCP replies and builds the IMOD frame of an image file.

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

#include "comm/vx_device.h"

class PT_HexEdit;
class QComboBox;
class QGridLayout;
class QImage;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QToolButton;

// One command of the catalogue.
struct ProtocolEntry {
    QString name;
    QString brief;
    QString summary;
    QString send;
    QString ret;
    QStringList result;
    QStringList explain;
};

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);
    ~Dialog() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Reads "protocol.json" from the current folder and makes one button per entry.
    bool loadProtocol();

    // "错误!" and the text of an error reply "[ERR,<code>]"; empty for anything else.
    static QString errorText(const QByteArray& reply);
    // The frame of the IMOD command for an image: sizes twice, then its grey bytes row by row.
    static QByteArray imageFrame(const QImage& image);

    // The channels, for the tests: what each page opens.
    VX_TCPClient& tcpClient() { return client; }
    VX_TCPServer& tcpServer() { return server; }
    VX_UdpNet& udpChannel() { return udp; }
    VX_SerialPort& serialChannel() { return serial; }
    const QHash<QPushButton*, ProtocolEntry>& protocolTable() const { return protocols; }

    // Seams of the two modal questions: the warning of a channel that does not open and the
    // choice of an image file (empty: cancelled). Both default to the standard dialogs.
    std::function<void(const QString& title, const QString& text)> warn;
    std::function<QString(const QString& caption, const QString& filter)> chooseImage;

public slots:
    void updateState();
    void recieveData(QByteArray datastr);
    void on_lw_currentTextChanged(const QString& currentText);
    void on_pb_send_clicked();
    void on_pb_clsend_clicked();
    void on_pb_clear_clicked();
    void on_pb_img_clicked();
    void protocolClicked();

public:
    void sendData(const QByteArray& bytes);
    void animateSwitch(VX_Device* channel, QProgressBar* bar);
    // Opens or closes the channel of a switch, as a click on it does.
    void toggle(QProgressBar* bar);

    // The form, under the object names of the window.
    QTabWidget* tw = nullptr;
    QLineEdit* tcp_local = nullptr;
    QLineEdit* tcp_port = nullptr;
    QLineEdit* tcp_addr = nullptr;
    QProgressBar* bar_tcp = nullptr;
    QLineEdit* server_port = nullptr;
    QComboBox* server_addr = nullptr;
    QListWidget* lw = nullptr;
    QProgressBar* bar_server = nullptr;
    QLineEdit* udp_srcP = nullptr;
    QLineEdit* udp_desP = nullptr;
    QLineEdit* udp_addr = nullptr;
    QProgressBar* bar_udp = nullptr;
    QComboBox* com_num = nullptr;
    QComboBox* com_baud = nullptr;
    QComboBox* com_data = nullptr;
    QComboBox* com_stop = nullptr;
    QComboBox* com_pary = nullptr;
    QProgressBar* bar_com = nullptr;
    QGroupBox* gb_pb = nullptr;
    QGridLayout* gb_la = nullptr;
    QSplitter* splitter = nullptr;
    QSplitter* sp_rec = nullptr;
    QTextBrowser* tb_rec = nullptr;
    PT_HexEdit* he_rec = nullptr;
    QToolButton* pb_send = nullptr;
    QToolButton* pb_clear = nullptr;
    QPushButton* pb_clsend = nullptr;
    QToolButton* pb_img = nullptr;
    QRadioButton* rb_fg = nullptr;
    QRadioButton* rb_zj = nullptr;
    QTabWidget* tw_send = nullptr;
    QPlainTextEdit* te_user = nullptr;
    PT_HexEdit* he_send = nullptr;

private:
    void buildForm();
    void uploadImage();
    bool appendMode() const;
    VX_Device* channelOf(QProgressBar* bar);

    // Declared in the order the window makes them.
    VX_SerialPort serial;
    VX_UdpNet udp;
    VX_TCPServer server;
    VX_TCPClient client;
    QHash<QPushButton*, ProtocolEntry> protocols;
};
