/*
 * A hand-driven test console for four VX_Device channels: serial, UDP, TCP server and TCP client.
 * Clicking a channel's progress bar opens or closes it. Send then writes the text or hex edit to
 * whichever channel's transport tab is showing. Every received block goes to the receive views
 * with a header, and "[ERR,n]" replies get a message looked up by code. Buttons built from
 * protocol.json fill the send area with "[name]" frames, except IMOD, which builds a grey image
 * frame instead. A "[CVCP" frame in the received bytes can be drawn as a square grey image.
 */
#include "protocoltest/pt_dialog.h"

#include <cmath>
#include <cstring>

#include <QAbstractSocket>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSerialPortInfo>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextStream>
#include <QThread>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include "protocoltest/pt_hexedit.h"

namespace {

// Switch values: a bar is a two-state control, read as on from half way up.
constexpr int kSwitchOff = 10;
constexpr int kSwitchOn = 100;
constexpr int kSwitchThreshold = 50;

// Translates in the "Dialog" context, so the form's strings share one translation context
// whichever helper builds them.
QString ptTr(const char* text) {
    return QCoreApplication::translate("Dialog", text);
}

// Decimal text as a number; anything else is 0.
int ptNumber(const QString& text) {
    // Parses base 10 only: "115200" gives 115200, "-1" gives -1, and "" or "0x10" give 0.
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? n : 0;
}

// Makes a clickable two-state switch: range 0–100, starting at the off value with no text; the
// dialog's event filter turns clicks into toggles.
QProgressBar* ptSwitch(const char* name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, 100);
    bar->setValue(kSwitchOff);
    bar->setTextVisible(false);
    return bar;
}

// Returns an unparented field; ptPage later gives it its page as parent.
QLineEdit* ptField(const char* name, const QString& text, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// An empty current keeps the first item selected; otherwise the combo selects the given text.
QComboBox* ptCombo(const char* name, const QStringList& items, const QString& current, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    if (!current.isEmpty())
        c->setCurrentText(current);
    return c;
}

// A transport page: one labelled row per control, in order.
QWidget* ptPage(const char* name, const QList<QPair<QString, QWidget*>>& rows) {
    // Builds a two-column grid and reparents each control onto the page, so controls made with a
    // null parent end up owned by it. A row with an empty label spans both columns, as the
    // server's client list does.
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto* grid = new QGridLayout(page);
    int r = 0;
    for (const auto& row : rows) {
        row.second->setParent(page);
        if (row.first.isEmpty()) {
            grid->addWidget(row.second, r, 0, 1, 2);
        } else {
            grid->addWidget(new QLabel(row.first, page), r, 0);
            grid->addWidget(row.second, r, 1);
        }
        ++r;
    }
    return page;
}

// Error codes a reply can carry in "[ERR,n]"; errorText shows nothing for a code missing from this
// map, including 14.
const QMap<int, QString>& ptErrorTable() {
    static const QMap<int, QString> table = {
        {1, QStringLiteral("有错误")},         {2, QStringLiteral("对象不存在")},
        {3, QStringLiteral("板卡未打开")},     {4, QStringLiteral("设备忙（标刻中）")},
        {5, QStringLiteral("调试中无法响应")}, {6, QStringLiteral("已完成生产目标")},
        {7, QStringLiteral("安全门校验失败")}, {8, QStringLiteral("无当前文档")},
        {9, QStringLiteral("参数错误")},       {10, QStringLiteral("文件保存失败")},
        {11, QStringLiteral("命令解析失败")},  {12, QStringLiteral("标刻中断")},
        {13, QStringLiteral("文件不存在")},    {15, QStringLiteral("开关未打开")},
        {16, QStringLiteral("非服务器模式")},
    };
    return table;
}

// Turns a JSON array into strings, one per element; non-string elements become empty strings so
// positions are kept, and a non-array gives an empty list.
QStringList ptTextList(const QJsonValue& value) {
    QStringList out;
    if (!value.isArray())
        return out;
    for (const QJsonValue& v : value.toArray())
        out << (v.isString() ? v.toString() : QString());
    return out;
}

} // namespace

// The four channels are built with their own names before the form exists; the widgets they will
// be tied to come from buildForm next.
Dialog::Dialog(QWidget* parent)
    : QDialog(parent), serial(QStringLiteral("serial")), udp(QStringLiteral("udp")),
      server(QStringLiteral("server")), client(QStringLiteral("client")) {
    // Must run first: every line below dereferences widgets that buildForm creates.
    buildForm();
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    // Both hex views show the ASCII column. The send view is for typing without overwrite, and the
    // receive view is read-only with 12 bytes per line and addresses.
    for (PT_HexEdit* h : {he_rec, he_send}) {
        h->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        h->setAsciiArea(true);
    }
    he_send->setOverwriteMode(false);
    he_send->setAddressArea(false);
    he_send->setCursorPosition(0);
    he_send->viewport()->setCursor(Qt::IBeamCursor);
    he_rec->setReadOnly(true);
    he_rec->setBytesPerLine(12);
    he_rec->setHexCaps(false);
    he_rec->setAddressArea(true);
    sp_rec->setSizes({80, 200});

    // The serial port combo holds every port the system lists at start-up; it is editable, so
    // other names can still be typed in.
    com_num->clear();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        com_num->addItem(info.portName());
    server_addr->clear();
    server_addr->addItem(QStringLiteral("0.0.0.0"));
    for (const QHostAddress& a : QHostInfo::fromName(QHostInfo::localHostName()).addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            server_addr->addItem(a.toString());

    // Only the client and server report connection changes; updateState redraws their switches
    // when the peer side opens or drops a connection.
    connect(&client, &VX_Device::connectChanged, this, &Dialog::updateState);
    connect(&server, &VX_Device::connectChanged, this, &Dialog::updateState);
    connect(&client, &VX_Device::readReady, this, &Dialog::recieveData);
    connect(&udp, &VX_Device::readReady, this, &Dialog::recieveData);
    connect(&serial, &VX_Device::readReady, this, &Dialog::recieveData);
    connect(&server, &VX_Device::readReady, this, &Dialog::recieveData);

    // The bars are not buttons; installing the filter is what makes a mouse release on one toggle
    // its channel.
    for (QProgressBar* bar : {bar_com, bar_tcp, bar_udp, bar_server})
        bar->installEventFilter(this);
    // Runs after buildForm because it adds buttons to gb_la; if the file is missing or malformed
    // the group box simply stays empty.
    loadProtocol();
}

// Closes each channel explicitly before its member is destroyed.
Dialog::~Dialog() {
    server.close();
    client.close();
    udp.close();
    serial.close();
}

void Dialog::buildForm() {
    setObjectName(QStringLiteral("Dialog"));
    resize(946, 696);
    setWindowTitle(ptTr("VXQ协议测试"));

    tw = new QTabWidget(this);
    tw->setObjectName(QStringLiteral("tw"));
    // Read-only; animateSwitch fills it with the client's local port after each toggle, starting
    // from -1.
    tcp_local = ptField("tcp_local", QStringLiteral("-1"), nullptr);
    tcp_local->setReadOnly(true);
    tcp_port = ptField("tcp_port", QStringLiteral("8080"), nullptr);
    tcp_addr = ptField("tcp_addr", QStringLiteral("127.0.0.1"), nullptr);
    bar_tcp = ptSwitch("bar_tcp", nullptr);
    // Tab order defines the page index that sendData maps to a channel: 0 client, 1 server, 2 UDP,
    // 3 serial.
    QWidget* tab = ptPage("tab", {{ptTr("本地端口"), tcp_local},
                                  {ptTr("目标端口"), tcp_port},
                                  {ptTr("目标地址"), tcp_addr},
                                  {ptTr("开关"), bar_tcp}});
    tw->addTab(tab, ptTr("Tcp客户端"));

    server_port = ptField("server_port", QStringLiteral("8080"), nullptr);
    server_addr = ptCombo("server_addr", {QStringLiteral("0.0.0.0")}, QString(), nullptr);
    // Lists the server's connected clients; choosing one makes it the server's current client
    // through on_lw_currentTextChanged.
    lw = new QListWidget;
    lw->setObjectName(QStringLiteral("lw"));
    bar_server = ptSwitch("bar_server", nullptr);
    QWidget* tab2 = ptPage("tab_2", {{ptTr("监听端口"), server_port},
                                     {ptTr("监听地址"), server_addr},
                                     {QString(), lw},
                                     {ptTr("开关"), bar_server}});
    tw->addTab(tab2, ptTr("Tcp服务端"));

    udp_srcP = ptField("udp_srcP", QStringLiteral("8080"), nullptr);
    udp_desP = ptField("udp_desP", QStringLiteral("8081"), nullptr);
    udp_addr = ptField("udp_addr", QStringLiteral("127.0.0.1"), nullptr);
    bar_udp = ptSwitch("bar_udp", nullptr);
    QWidget* tab4 = ptPage("tab_4", {{ptTr("本地端口"), udp_srcP},
                                     {ptTr("目标端口"), udp_desP},
                                     {ptTr("目标地址"), udp_addr},
                                     {ptTr("开关"), bar_udp}});
    tw->addTab(tab4, ptTr("UDP"));

    com_num = ptCombo("com_num", {}, QString(), nullptr);
    // Pseudo terminals and adapters the system does not list are typed in by name.
    com_num->setEditable(true);
    // Each serial combo holds decimal text that ptNumber turns into the value handed to the serial
    // channel when it opens.
    com_baud =
        ptCombo("com_baud", {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200", "-1"},
                QStringLiteral("115200"), nullptr);
    com_data = ptCombo("com_data", {"5", "6", "7", "8", "-1"}, QStringLiteral("8"), nullptr);
    com_stop = ptCombo("com_stop", {"1", "2", "3", "-1"}, QStringLiteral("1"), nullptr);
    com_pary = ptCombo("com_pary", {"0", "2", "3", "4", "5", "-1"}, QStringLiteral("0"), nullptr);
    bar_com = ptSwitch("bar_com", nullptr);
    QWidget* tab3 = ptPage("tab_3", {{ptTr("串口号"), com_num},
                                     {ptTr("波特率"), com_baud},
                                     {ptTr("数据位"), com_data},
                                     {ptTr("停止位"), com_stop},
                                     {ptTr("校验位"), com_pary},
                                     {ptTr("开关"), bar_com}});
    tw->addTab(tab3, ptTr("串口"));
    tw->setCurrentIndex(0);

    // Filled later by loadProtocol with one button per catalogue command; Ignored width keeps a
    // long catalogue from widening the left column.
    gb_pb = new QGroupBox(ptTr("协议生成"), this);
    gb_pb->setObjectName(QStringLiteral("gb_pb"));
    gb_pb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    gb_la = new QGridLayout(gb_pb);
    gb_la->setObjectName(QStringLiteral("gb_la"));

    // The right side, top to bottom: text and hex receive views side by side, the tool row, then
    // the send tabs.
    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    sp_rec = new QSplitter(Qt::Horizontal, splitter);
    sp_rec->setObjectName(QStringLiteral("sp_rec"));
    tb_rec = new QTextBrowser(sp_rec);
    tb_rec->setObjectName(QStringLiteral("tb_rec"));
    he_rec = new PT_HexEdit(sp_rec);
    he_rec->setObjectName(QStringLiteral("he_rec"));

    auto* rrr = new QWidget(splitter);
    rrr->setObjectName(QStringLiteral("rrr"));
    auto* row = new QGridLayout(rrr);
    row->setObjectName(QStringLiteral("gridLayout_5"));
    row->setContentsMargins(0, 0, 0, 0);
    // Creates a tool button parented to the tool row.
    auto tool = [rrr](const char* name, const QString& text) {
        auto* b = new QToolButton(rrr);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        return b;
    };
    pb_send = tool("pb_send", ptTr("发送协议"));
    pb_clear = tool("pb_clear", ptTr("清空接收"));
    pb_clsend = new QPushButton(ptTr("清空发送"), rrr);
    pb_clsend->setObjectName(QStringLiteral("pb_clsend"));
    pb_clsend->setFocusPolicy(Qt::NoFocus);
    pb_img = tool("pb_img", ptTr("解析图片"));
    rb_fg = new QRadioButton(ptTr("覆盖模式"), rrr);
    rb_fg->setObjectName(QStringLiteral("rb_fg"));
    rb_fg->setChecked(true);
    rb_zj = new QRadioButton(ptTr("追加模式"), rrr);
    rb_zj->setObjectName(QStringLiteral("rb_zj"));
    int col = 0;
    // Lays the tool row out left to right in one grid row.
    for (QWidget* w : std::initializer_list<QWidget*>{pb_send, pb_clear, pb_clsend, pb_img, rb_fg, rb_zj})
        row->addWidget(w, 0, col++);

    // Tab 0 is the text editor and tab 1 the hex editor; on_pb_send_clicked, on_pb_clsend_clicked
    // and protocolClicked all branch on this index.
    tw_send = new QTabWidget(splitter);
    tw_send->setObjectName(QStringLiteral("tw_send"));
    auto* tab6 = new QWidget;
    tab6->setObjectName(QStringLiteral("tab_6"));
    te_user = new QPlainTextEdit(tab6);
    te_user->setObjectName(QStringLiteral("te_user"));
    (new QVBoxLayout(tab6))->addWidget(te_user);
    auto* tab5 = new QWidget;
    tab5->setObjectName(QStringLiteral("tab_5"));
    he_send = new PT_HexEdit(tab5);
    he_send->setObjectName(QStringLiteral("he_send"));
    (new QVBoxLayout(tab5))->addWidget(he_send);
    tw_send->addTab(tab6, ptTr("文本编辑区域"));
    tw_send->addTab(tab5, ptTr("Hex编辑区域"));
    tw_send->setCurrentIndex(0);

    // The left column holds the transport tabs and the catalogue; the splitter gets stretch 1, so
    // extra width goes to the right side.
    auto* left = new QVBoxLayout;
    left->addWidget(tw);
    left->addWidget(gb_pb);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addWidget(splitter, 1);

    // The slots are wired explicitly here, one connect each.
    connect(lw, &QListWidget::currentTextChanged, this, &Dialog::on_lw_currentTextChanged);
    connect(pb_send, &QToolButton::clicked, this, &Dialog::on_pb_send_clicked);
    connect(pb_clear, &QToolButton::clicked, this, &Dialog::on_pb_clear_clicked);
    connect(pb_clsend, &QPushButton::clicked, this, &Dialog::on_pb_clsend_clicked);
    connect(pb_img, &QToolButton::clicked, this, &Dialog::on_pb_img_clicked);
}

// ---- channels ----

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    // Acts on release, not press, and checks which of the four bars was hit; any other watched
    // object falls through.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QProgressBar* bar : {bar_com, bar_tcp, bar_udp, bar_server})
            if (watched == bar)
                toggle(bar);
    }
    // The event still goes on to the base filter, so the bar gets its normal mouse handling too.
    return QDialog::eventFilter(watched, event);
}

// Maps a switch bar to its channel; any other widget gives nullptr, which toggle ignores.
VX_Device* Dialog::channelOf(QProgressBar* bar) {
    if (bar == bar_com)
        return &serial;
    if (bar == bar_tcp)
        return &client;
    if (bar == bar_udp)
        return &udp;
    if (bar == bar_server)
        return &server;
    return nullptr;
}

// Reads on or off from the bar, not from the channel: a bar at 50 or more is closed, below it is
// configured from its tab and opened.
void Dialog::toggle(QProgressBar* bar) {
    VX_Device* channel = channelOf(bar);
    if (!channel)
        return;
    if (bar->value() >= kSwitchThreshold) {
        channel->close();
    } else {
        // Settings are read from the form at each open, so edits take effect on the next
        // switch-on.
        QString failure;
        if (bar == bar_com) {
            serial.setBaudRate(ptNumber(com_baud->currentText()));
            serial.setPortName(com_num->currentText());
            serial.setDataBits(ptNumber(com_data->currentText()));
            serial.setParity(ptNumber(com_pary->currentText()));
            serial.setStopBits(ptNumber(com_stop->currentText()));
            failure = ptTr("串口打开失败");
        } else if (bar == bar_tcp) {
            client.setRemoteAddress(tcp_addr->text());
            client.setRemotePort(ptNumber(tcp_port->text()));
            failure = ptTr("TCP连接失败");
        } else if (bar == bar_server) {
            server.setListenAddress(server_addr->currentText());
            server.setListenPort(ptNumber(server_port->text()));
            failure = ptTr("Server打开失败");
        } else {
            udp.setRemoteAddress(udp_addr->text());
            udp.setRemotePort(ptNumber(udp_desP->text()));
            udp.setLocalPort(ptNumber(udp_srcP->text()));
            failure = ptTr("UDP打开失败");
        }
        // The warn hook, when set, replaces the modal warning box.
        if (!channel->open()) {
            if (warn)
                warn(ptTr("失败"), failure);
            else
                QMessageBox::warning(this, ptTr("失败"), failure);
        }
    }
    // Runs whether the open worked or not; animateSwitch reads isOpen, so a failed open leaves the
    // bar off.
    animateSwitch(channel, bar);
}

// Only a VX_Device sender is handled; its deviceType picks the bar from this array, and a type
// outside 0–3 leaves every bar alone.
void Dialog::updateState() {
    auto* channel = qobject_cast<VX_Device*>(sender());
    if (!channel)
        return;
    QProgressBar* const bars[] = {bar_com, bar_tcp, bar_server, bar_udp};
    const int kind = channel->deviceType();
    if (kind >= 0 && kind <= 3)
        animateSwitch(channel, bars[kind]);
}

// Sweeps the bar to the channel's real state: open goes 10→100 and closed 100→10, 91 steps of 3 ms
// (about 273 ms). It pumps events each step and blocks the caller meanwhile.
void Dialog::animateSwitch(VX_Device* channel, QProgressBar* bar) {
    const bool open = channel->isOpen();
    for (int v = open ? kSwitchOff : kSwitchOn; open ? v <= kSwitchOn : v >= kSwitchOff; v += open ? 1 : -1) {
        bar->setValue(v);
        QThread::msleep(3);
        QCoreApplication::processEvents();
    }
    // After the server switch moves, the client list is rebuilt and the server's current client
    // reselected, if it is still listed.
    if (bar == bar_server && channel == &server) {
        lw->clear();
        const QString current = server.currentClient();
        QListWidgetItem* currentItem = nullptr;
        for (const QString& c : server.clientList()) {
            auto* item = new QListWidgetItem(c, lw);
            if (c == current)
                currentItem = item;
        }
        if (currentItem)
            lw->setCurrentItem(currentItem);
    }
    // Shows the port the client socket was bound to after the toggle.
    if (bar == bar_tcp && channel == &client)
        tcp_local->setText(QString::number(client.localPort()));
}

void Dialog::on_lw_currentTextChanged(const QString& currentText) {
    server.setCurrentClient(currentText);
}

// Text is sent as UTF-8; the hex tab sends its bytes unchanged.
void Dialog::on_pb_send_clicked() {
    const QByteArray bytes = tw_send->currentIndex() == 1 ? he_send->data() : te_user->toPlainText().toUtf8();
    sendData(bytes);
}

// Writes to the channel of the visible transport tab, whether or not it is open; then puts the
// bytes in the hex send view, so text sends show their bytes there too.
void Dialog::sendData(const QByteArray& bytes) {
    VX_Device* const channels[] = {&client, &server, &udp, &serial};
    const int page = tw->currentIndex();
    if (page >= 0 && page <= 3)
        channels[page]->write(bytes);
    he_send->setData(bytes);
}

// Clears only the visible send editor.
void Dialog::on_pb_clsend_clicked() {
    if (tw_send->currentIndex() == 0)
        te_user->clear();
    else
        he_send->setData(QByteArray());
}

void Dialog::on_pb_clear_clicked() {
    tb_rec->clear();
    he_rec->setData(QByteArray());
}

// The "append" radio: received data and catalogue frames are added to what is shown instead of
// replacing it.
bool Dialog::appendMode() const {
    return rb_zj->isChecked();
}

// ---- receiving ----

QString Dialog::errorText(const QByteArray& reply) {
    // Accepts only replies that begin with "[ERR,"; for "[ERR,4]" the ']' is at 6 and the code is
    // "4". Without a ']' the rest of the reply is taken, and a ']' at 5 leaves "]", which fails
    // the digit check.
    if (!reply.startsWith("[ERR,"))
        return QString();
    const int m = reply.indexOf(']');
    const QByteArray code = m > 5 ? reply.mid(5, m - 5) : reply.mid(5);
    // Digits only: no sign, no blanks.
    if (code.isEmpty() || code.size() > 9)
        return QString();
    for (char c : code)
        if (c < '0' || c > '9')
            return QString();
    // At most nine digits, so toInt cannot overflow int.
    const auto it = ptErrorTable().constFind(code.toInt());
    if (it == ptErrorTable().constEnd())
        return QString();
    return QStringLiteral("错误!") + it.value();
}

// Builds a header: the channel's type name and the time, then, for socket channels only, the
// peer's and own address and port, then the length and any error text.
void Dialog::recieveData(QByteArray datastr) {
    auto* channel = qobject_cast<VX_Device*>(sender());
    if (!channel)
        return;
    QString header = QStringLiteral("收信方:%1\n").arg(channel->typeName());
    header += QStringLiteral("时间：%1\n").arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    if (auto* socket = qobject_cast<QAbstractSocket*>(channel->ioDevice())) {
        header += QStringLiteral("远程地址 %1\n").arg(socket->peerAddress().toString());
        header += QStringLiteral("远程端口 %1\n").arg(socket->peerPort());
        header += QStringLiteral("本机地址 %1\n").arg(socket->localAddress().toString());
        header += QStringLiteral("本机端口 %1\n").arg(socket->localPort());
    }
    header += QStringLiteral("数据长度 %1\n").arg(datastr.size());
    header += errorText(datastr);
    // Replace mode shows only this block. Append mode adds the header below the earlier ones,
    // keeps the end visible and concatenates the bytes.
    if (!appendMode()) {
        tb_rec->setPlainText(header);
        he_rec->setData(datastr);
    } else {
        tb_rec->append(header);
        tb_rec->moveCursor(QTextCursor::End);
        tb_rec->ensureCursorVisible();
        he_rec->setData(he_rec->data() + datastr);
        // Moves the hex cursor onto the last received byte.
        he_rec->setCursorPosition(he_rec->data().size() - 1);
    }
}

// Searches the whole received buffer, so in append mode the first "[CVCP" frame is used.
void Dialog::on_pb_img_clicked() {
    const QByteArray data = he_rec->data();
    const int start = data.indexOf("[CVCP");
    if (start < 0)
        return;
    // Needs three commas after "[CVCP": the side length n lies between the second and third, and
    // n*n pixel bytes follow the third.
    const int c1 = data.indexOf(',', start + 5);
    const int c2 = c1 < 0 ? -1 : data.indexOf(',', c1 + 1);
    const int c3 = c2 < 0 ? -1 : data.indexOf(',', c2 + 1);
    if (c3 < 0)
        return;
    bool ok = false;
    const qint64 n = data.mid(c2 + 1, c3 - c2 - 1).toLongLong(&ok, 10);
    // The size comes from the peer: checked in 64 bits against the bytes really received.
    if (!ok || n < 1 || n > 65535)
        return;
    // For n = 2 with the third comma at index 20, pixels sit at 21–24 and index 25 must hold ']'.
    // Since n ≤ 65535, end fits in 64 bits and int(end) is safe once end < size.
    const qint64 end = qint64(c3) + 1 + n * n;
    if (end >= data.size() || data.at(int(end)) != ']')
        return;
    const int side = int(n);
    // Each of the side rows copies n bytes into one scan line, leaving any row padding of the
    // image untouched.
    QImage image(side, side, QImage::Format_Grayscale8);
    for (int y = 0; y < side; ++y)
        memcpy(image.scanLine(y), data.constData() + c3 + 1 + qint64(y) * n, size_t(n));
    // A top-level label window that frees itself when closed; each click opens a new one.
    auto* label = new QLabel(this, Qt::Dialog | Qt::WindowCloseButtonHint);
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->setWindowTitle(ptTr("图片"));
    label->resize(side, side);
    label->setPixmap(QPixmap::fromImage(image));
    label->show();
}

// ---- catalogue ----

bool Dialog::loadProtocol() {
    // A relative path, resolved against the working directory.
    QFile file(QStringLiteral("protocol.json"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "can't open error!";
        return false;
    }
    QTextStream in(&file);
    // Decodes as UTF-8 and re-encodes before parsing, so fromJson always sees UTF-8.
    in.setCodec("UTF-8");
    const QString text = in.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || doc.isNull()) {
        qDebug() << QStringLiteral("Json格式错误！") << int(error.error);
        return false;
    }
    const QJsonValue commands = doc.object().value(QStringLiteral("command"));
    // A valid document without a "command" array counts as success with no buttons.
    if (!commands.isArray())
        return true;
    const QJsonArray list = commands.toArray();
    const int count = list.size();
    // Columns are floor(sqrt(count)) − 1, at least 1: 20 commands give 3 columns and 7 rows, and
    // 1–8 commands give 1 column.
    const int columns = std::max(1, int(std::sqrt(double(count))) - 1);
    for (int i = 0; i < count; ++i) {
        // A non-object entry makes no button but still uses its index, leaving an empty grid cell.
        if (!list.at(i).isObject())
            continue;
        const QJsonObject o = list.at(i).toObject();
        auto* button = new QPushButton(gb_pb);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, &Dialog::protocolClicked);
        gb_la->addWidget(button, i / columns, i % columns);
        // The button pointer is the key protocolClicked uses to find this entry.
        ProtocolEntry& e = protocols[button];
        auto text = [&o](const char* key) {
            const QJsonValue v = o.value(QLatin1String(key));
            return v.isString() ? v.toString() : QString();
        };
        e.name = text("name");
        button->setObjectName(e.name);
        button->setText(e.name);
        e.brief = text("brief");
        // The label is brief when that key holds a string, else name; the frame sent always uses
        // name.
        if (o.value(QStringLiteral("brief")).isString())
            button->setText(e.brief);
        e.summary = text("summary");
        button->setToolTip(e.summary);
        e.send = text("send");
        e.ret = text("ret");
        e.result = ptTextList(o.value(QStringLiteral("result")));
        e.explain = ptTextList(o.value(QStringLiteral("explain")));
    }
    return true;
}

// Looks up the clicked button's entry; a sender that is not a catalogue button does nothing.
void Dialog::protocolClicked() {
    auto* button = qobject_cast<QPushButton*>(sender());
    const auto it = protocols.constFind(button);
    if (!button || it == protocols.constEnd())
        return;
    const ProtocolEntry e = it.value();
    // IMOD opens an image instead of writing "[IMOD]".
    if (e.name == QLatin1String("IMOD")) {
        uploadImage();
    } else if (tw_send->currentIndex() == 1) {
        // The same "[name]" frame goes into whichever send editor is showing, replacing or
        // appended per the mode radios.
        const QByteArray frame = '[' + e.name.toUtf8() + ']';
        he_send->setData(appendMode() ? he_send->data() + frame : frame);
    } else {
        const QString frame = QLatin1Char('[') + e.name + QLatin1Char(']');
        te_user->setPlainText(appendMode() ? te_user->toPlainText() + frame : frame);
    }
    // Replaces the text receive view with the command's description: name, summary, send and
    // return forms, then the result and explanation lines.
    tb_rec->setText(QString());
    tb_rec->append(QStringLiteral("命令：") + e.name);
    tb_rec->append(QStringLiteral("作用：") + e.summary);
    tb_rec->append(QStringLiteral("发送：") + e.send);
    tb_rec->append(QStringLiteral("返回：") + e.ret);
    tb_rec->append(QStringLiteral("结果："));
    for (const QString& line : e.result)
        tb_rec->append(line);
    tb_rec->append(QStringLiteral("说明："));
    for (const QString& line : e.explain)
        tb_rec->append(line);
}

// ---- images ----

QByteArray Dialog::imageFrame(const QImage& image) {
    // Any readable image is sent as 8-bit grey, one byte per pixel.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const QByteArray w = QByteArray::number(grey.width()), h = QByteArray::number(grey.height());
    // The header repeats width and height as two pairs after the name and two -1 fields; a 3×2
    // image gives "[IMOD,image1,-1,-1,3,2,3,2," plus 6 pixel bytes and "]".
    QByteArray frame = "[IMOD,image1,-1,-1," + w + ',' + h + ',' + w + ',' + h + ',';
    // Reserves the header, every pixel and the closing bracket, so the appends below do not
    // reallocate.
    frame.reserve(frame.size() + grey.width() * grey.height() + 1);
    // Rows are padded in memory; exactly the width goes on the line.
    for (int y = 0; y < grey.height(); ++y)
        frame.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    frame.append(']');
    return frame;
}

// Fills the hex send editor only; the frame is not sent until Send is pressed.
void Dialog::uploadImage() {
    // Shows the hex tab first, so the frame is visible and Send takes the hex data.
    tw_send->setCurrentIndex(1);
    const QString caption = ptTr("打开图片");
    const QString filter = ptTr("图片 (*.bmp *.jpg *.png *.svg);;jpeg (*.jpeg *.jpg)");
    // The chooseImage hook, when set, replaces the file dialog; an empty path cancels.
    const QString path = chooseImage ? chooseImage(caption, filter)
                                     : QFileDialog::getOpenFileName(this, caption, QString(), filter);
    if (path.isEmpty())
        return;
    const QImage image(path);
    // An unreadable file gives no frame: a frame of zero sizes would reach the program as a
    // valid command that blanks the image.
    if (image.isNull())
        return;
    // Replaces the hex send contents even in append mode.
    he_send->setData(imageFrame(image));
}
