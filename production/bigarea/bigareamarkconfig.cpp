/*
 * Runs the big-area marking dialog, in which one main card and several networked sub cards each
 * mark one cell of a grid laid over a drawing. Every setting lives in the "bigarea"
 * laser-parameter group and is written back as soon as a widget changes. As main card, the dialog
 * opens a TCP server device, lists its clients and their card states, and builds a batch table
 * that pairs each grid cell with a card and a pen. It cuts the drawing into cells with
 * StitchSplitter and sends "[subMark]" to the cards given work. It then collects mark-state
 * reports through per-client BigareaReportReader objects and a BigareaCompletion, and emits
 * markFinishedSignal once per run. The order is: open the network, set the batch size, send the
 * batches with pb_mark, and only then trigger or test a run.
 */
#include "production/bigarea/bigareamarkconfig.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include <cmath>

#include "comm/vx_device.h"
#include "engine/base/dv_color.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"
#include "marking/control/dw_controlcardmanager.h"
#include "production/core/stitchsplitter.h"

namespace {

// Every key this dialog reads or writes sits in this one group; baIni and baSetIni are the only
// paths to it.
constexpr const char* kGroup = "bigarea";

QString baIni(const char* key, const QString& def = QString()) {
    // The default is passed through to getLaserParam unchanged, so callers such as the row and
    // column reads can supply their own fallback.
    return DV_System::instance()->getLaserParam(kGroup, key, def);
}

void baSetIni(const QString& key, const QString& value) {
    DV_System::instance()->setLaserParam(kGroup, key, value);
}

bool baEnabled() {
    // Any value above zero counts as enabled here, while loadSettings and applyUserLevel tick the
    // checkbox only for exactly 1.
    return baIni("enable").toInt() > 0;
}

bool baMainCard() {
    // onCardTypeButtonClicked writes "0" for the main card and "1" for a sub card; a value that
    // does not parse gives toInt 0, so it reads as main card.
    return baIni("cardtype").toInt() == 0;
}

QString baLocalAddress() {
    // Takes the first IPv4 address whose text contains the subnet string anywhere, not only as a
    // prefix; the empty result makes showLocalAddress keep its error text and makes reportMarkDone
    // skip the send.
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && a.toString().contains("192.168.3."))
            return a.toString();
    return QString();
}

// The grid of the preview and of the transfer: cells centred on the origin, their paths in the
// cell's own frame.
StitchSettings baGrid(double w, double h, int rows, int cols) {
    // Width is divided by rows and height by cols; for example w=100, h=60, rows=2, cols=3 gives
    // corners (-50,-30) and (50,30) and spacing (50,20). A non-positive count gives a spacing of
    // 99999 instead of a division by zero.
    StitchSettings s;
    s.type = SplitXY;
    s.corner1 = DV_Vector(-w / 2, -h / 2);
    s.corner2 = DV_Vector(w / 2, h / 2);
    s.zero = DV_Vector(0, 0);
    s.spacing = DV_Vector(rows > 0 ? w / rows : 99999, cols > 0 ? h / cols : 99999);
    s.centreBoth = true;
    return s;
}

QPushButton* baButton(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

QString BigareaMarkConfig::serverName() {
    // server() and on_pb_startnet_clicked both find the TCP server in DeviceRegistry under this
    // name, so the two lookups must stay built the same way.
    return "main" + DW_Bigarea::mainAddress();
}

BigareaMarkConfig::BigareaMarkConfig(QWidget* parent) : QDialog(parent) {
    setObjectName("BigareaMarkConfig");
    resize(871, 563);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    buildForm();
    // The timer runs every 10 s whatever the card type and calls the manager's connectMainCard
    // each time; it lives as long as the dialog.
    m_connectTimer = new QTimer(this);
    m_connectTimer->setInterval(10000);
    connect(m_connectTimer, &QTimer::timeout, DW_ControlcardManager::Instance(),
            &DW_ControlcardManager::connectMainCard);
    m_connectTimer->start();
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    connect(this, &BigareaMarkConfig::subcardConnectMainSignal, mgr, &DW_ControlcardManager::connectMainCard);
    // The manager answers with the cards it gave work; the wait for reports starts with them.
    connect(this, &BigareaMarkConfig::maincardStartMark, this,
            [this, mgr](double w, double h, int rows, int cols) {
                // The lambda runs in the emitting call, in the dialog's own thread, so
                // workingCards is already replaced when on_pb_mark_clicked goes on to set
                // batchesSent; triggerMark and resetMarkStates read this set.
                workingCards = mgr->bigareaMark(w, h, rows, cols);
            });
    // A drawing exists from the start so drawPreview can walk its entities before any file is
    // opened; loadDrawing replaces it only after a successful open.
    m_drawing = std::make_unique<DV_Graphic>();
    // Must follow buildForm, because loadSettings fills and groups the widgets that buildForm
    // creates.
    loadSettings();
}

BigareaMarkConfig::~BigareaMarkConfig() = default;

void BigareaMarkConfig::buildForm() {
    auto* top = new QVBoxLayout(this);
    auto* row1 = new QHBoxLayout;
    cb_bigareaenable = new QCheckBox(tr("1BigareaMark"), this);
    cb_bigareaenable->setObjectName("cb_bigareaenable");
    cb_maincard = new QCheckBox(tr("2BigareaMark"), this);
    cb_maincard->setObjectName("cb_maincard");
    cb_maincard->setToolTip(QString::fromUtf8("主机默认ip:192.168.3.100 端口:9022"));
    cb_subcard = new QCheckBox(tr("3BigareaMark"), this);
    cb_subcard->setObjectName("cb_subcard");
    cb_subcard->setToolTip(QString::fromUtf8("子机默认ip:192.168.3.10子卡编号"));
    // The sub-card box starts ticked; loadSettings then moves the tick to the main-card box inside
    // the exclusive group when the stored card type is main.
    cb_subcard->setChecked(true);
    pb_startnet = baButton("pb_startnet", tr("4BigareaMark"), this);
    pb_startnet->setMaximumWidth(80);
    pb_shutdown = baButton("pb_shutdown", tr("5BigareaMark"), this);
    pb_shutdown->setMaximumWidth(90);
    for (QWidget* w : {static_cast<QWidget*>(cb_bigareaenable), static_cast<QWidget*>(cb_maincard),
                       static_cast<QWidget*>(cb_subcard), static_cast<QWidget*>(pb_startnet),
                       static_cast<QWidget*>(pb_shutdown)})
        row1->addWidget(w);
    top->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    row2->setContentsMargins(40, 0, 0, 0);
    row2->setSpacing(15);
    auto* lWidth = new QLabel(tr("9BigareaMark"), this);
    sb_areawidth = new QSpinBox(this);
    sb_areawidth->setObjectName("sb_areawidth");
    auto* lHeight = new QLabel(tr("10BigareaMark"), this);
    sb_areaheight = new QSpinBox(this);
    sb_areaheight->setObjectName("sb_areaheight");
    for (QSpinBox* s : {sb_areawidth, sb_areaheight}) {
        // The area accepts 1 to 1000 and starts at 100; loadSettings then puts in the stored
        // value.
        s->setRange(1, 1000);
        s->setSingleStep(100);
        s->setValue(100);
    }
    cb_subcardlist = new QComboBox(this);
    cb_subcardlist->setObjectName("cb_subcardlist");
    row2->addWidget(lWidth);
    row2->addWidget(sb_areawidth);
    row2->addWidget(lHeight);
    row2->addWidget(sb_areaheight);
    row2->addWidget(cb_subcardlist);
    top->addLayout(row2);

    groupBox_4 = new QGroupBox(this);
    groupBox_4->setObjectName("groupBox_4");
    auto* g4 = new QHBoxLayout(groupBox_4);
    auto* left = new QVBoxLayout;
    auto* ipRow = new QHBoxLayout;
    ipRow->addWidget(new QLabel(tr("local address"), groupBox_4));
    le_localip = new QLineEdit(groupBox_4);
    le_localip->setObjectName("le_localip");
    le_localip->setReadOnly(true);
    ipRow->addWidget(le_localip);
    left->addLayout(ipRow);
    auto* grid = new QGridLayout;
    auto* lRows = new QLabel(tr("6BigareaMark     "), groupBox_4);
    auto* lCols = new QLabel(tr("7BigareaMark"), groupBox_4);
    sb_row = new QSpinBox(groupBox_4);
    sb_row->setObjectName("sb_row");
    sb_col = new QSpinBox(groupBox_4);
    sb_col->setObjectName("sb_col");
    for (QSpinBox* s : {sb_row, sb_col}) {
        // Rows and columns each run from 1 to 9, so the grid has at most 81 cells and batch rows.
        s->setRange(1, 9);
        s->setValue(1);
    }
    pb_setbatchsize = baButton("pb_setbatchsize", tr("8BigareaMark"), groupBox_4);
    pb_setbatchsize->setMaximumWidth(80);
    grid->addWidget(lRows, 0, 0);
    grid->addWidget(sb_row, 0, 1);
    grid->addWidget(lCols, 1, 0);
    grid->addWidget(sb_col, 1, 1);
    grid->addWidget(pb_setbatchsize, 0, 2, 2, 1);
    left->addLayout(grid);
    // Column 0 holds the client name as the server reports it, which on_pb_setoffset_clicked reads
    // back; column 1 shows the card state text.
    lw_client = new QTableWidget(0, 2, groupBox_4);
    lw_client->setObjectName("lw_client");
    lw_client->horizontalHeader()->hide();
    lw_client->verticalHeader()->hide();
    lw_client->setSelectionBehavior(QAbstractItemView::SelectRows);
    lw_client->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left->addWidget(lw_client);
    // One row per batch: its 1-based number, a card combo in column 1 and a pen combo in column 2,
    // all filled by on_pb_setbatchsize_clicked.
    tw_data = new QTableWidget(0, 3, groupBox_4);
    tw_data->setObjectName("tw_data");
    tw_data->setMinimumSize(450, 320);
    tw_data->setHorizontalHeaderLabels({tr("Batchid"), tr("Subcard"), tr("Pen")});
    tw_data->setColumnWidth(0, 80);
    tw_data->setColumnWidth(1, 150);
    tw_data->horizontalHeader()->setStretchLastSection(true);
    tw_data->verticalHeader()->setDefaultSectionSize(30);
    tw_data->verticalHeader()->hide();
    tw_data->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(tw_data);
    g4->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* offsets = new QGridLayout;
    auto* lx = new QLabel(tr("11BigareaMark"), groupBox_4);
    auto* la = new QLabel(tr("12BigareaMark"), groupBox_4);
    auto* ly = new QLabel(tr("13BigareaMark"), groupBox_4);
    laseroffsetx = new QDoubleSpinBox(groupBox_4);
    laseroffsetx->setObjectName("laseroffsetx");
    laseroffsetx->setRange(-100, 100);
    laserangel = new QDoubleSpinBox(groupBox_4);
    laserangel->setObjectName("laserangel");
    laserangel->setRange(-99999, 99999);
    laserangel->setSingleStep(0.1);
    laseroffsety = new QDoubleSpinBox(groupBox_4);
    laseroffsety->setObjectName("laseroffsety");
    laseroffsety->setRange(-100, 100);
    pb_setoffset = baButton("pb_setoffset", tr("14BigareaMark"), groupBox_4);
    pb_marktest = baButton("pb_marktest", tr("Mark"), groupBox_4);
    pb_setoffset->setMaximumWidth(80);
    pb_marktest->setMaximumWidth(80);
    offsets->addWidget(lx, 0, 0);
    offsets->addWidget(laseroffsetx, 0, 1);
    offsets->addWidget(la, 1, 0);
    offsets->addWidget(laserangel, 1, 1);
    offsets->addWidget(ly, 2, 0);
    offsets->addWidget(laseroffsety, 2, 1);
    offsets->addWidget(pb_setoffset, 0, 2);
    offsets->addWidget(pb_marktest, 1, 2);
    right->addLayout(offsets);
    auto* fileRow = new QHBoxLayout;
    auto* lFile = new QLabel(tr("file:"), groupBox_4);
    le_cadfile = new QLineEdit(groupBox_4);
    le_cadfile->setObjectName("le_cadfile");
    le_cadfile->setReadOnly(true);
    le_cadfile->setMinimumHeight(23);
    pb_openacdfile = baButton("pb_openacdfile", tr("Open"), groupBox_4);
    pb_openacdfile->setMaximumWidth(100);
    fileRow->addWidget(lFile);
    fileRow->addWidget(le_cadfile);
    fileRow->addWidget(pb_openacdfile);
    right->addLayout(fileRow);
    lb_cadprev = new QLabel(groupBox_4);
    lb_cadprev->setObjectName("lb_cadprev");
    lb_cadprev->setMinimumHeight(320);
    lb_cadprev->setStyleSheet("background-color: rgb(200, 200, 200);");
    lb_cadprev->setScaledContents(false);
    right->addWidget(lb_cadprev);
    g4->addLayout(right);
    top->addWidget(groupBox_4);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName("groupBox");
    auto* bottom = new QHBoxLayout(groupBox);
    textEdit = new QTextEdit(groupBox);
    textEdit->setObjectName("textEdit");
    textEdit->setMinimumWidth(450);
    textEdit->setReadOnly(true);
    bottom->addWidget(textEdit);
    auto* line = new QFrame(groupBox);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    bottom->addWidget(line);
    pb_mark = baButton("pb_mark", tr("15BigareaMark"), groupBox);
    pb_mark_2 = baButton("pb_mark_2", tr("Marking"), groupBox);
    pb_mark_2->setShortcut(QKeySequence("F2"));
    pb_cancel = baButton("pb_cancel", tr("16BigareaMark"), groupBox);
    for (QPushButton* b : {pb_mark, pb_mark_2, pb_cancel}) {
        b->setMinimumSize(80, 50);
        bottom->addWidget(b);
    }
    top->addWidget(groupBox);

    // These widgets only make sense on the main card; setMainCardControls turns them all on or off
    // together when the card type changes.
    m_mainCardControls = {pb_setbatchsize,
                          sb_row,
                          sb_col,
                          lRows,
                          lCols,
                          lWidth,
                          lHeight,
                          lx,
                          ly,
                          la,
                          lFile,
                          sb_areawidth,
                          sb_areaheight,
                          le_cadfile,
                          pb_openacdfile,
                          pb_mark,
                          laseroffsetx,
                          laseroffsety,
                          laserangel,
                          pb_setoffset,
                          pb_marktest};

    // The form's own connections (the names of an auto-connected form, made explicit).
    connect(pb_mark, &QPushButton::clicked, this, &BigareaMarkConfig::on_pb_mark_clicked);
    connect(pb_cancel, &QPushButton::clicked, this, &BigareaMarkConfig::on_pb_cancel_clicked);
    connect(pb_startnet, &QPushButton::clicked, this, &BigareaMarkConfig::on_pb_startnet_clicked);
    connect(pb_setbatchsize, &QPushButton::clicked, this, &BigareaMarkConfig::on_pb_setbatchsize_clicked);
    connect(cb_bigareaenable, &QCheckBox::toggled, this, &BigareaMarkConfig::on_cb_bigareaenable_toggled);
    connect(pb_shutdown, &QPushButton::clicked, this, &BigareaMarkConfig::on_pb_shutdown_clicked);
    connect(pb_setoffset, &QPushButton::clicked, this, &BigareaMarkConfig::on_pb_setoffset_clicked);
    connect(pb_marktest, &QPushButton::clicked, this, &BigareaMarkConfig::on_pb_marktest_clicked);
    connect(pb_mark_2, &QPushButton::clicked, this, &BigareaMarkConfig::on_pb_mark_2_clicked);
    connect(pb_openacdfile, &QPushButton::clicked, this, &BigareaMarkConfig::on_pb_openacdfile_clicked);
    // Each spin box writes its value to the settings on every change; loadSettings blocks these
    // signals while it restores the stored values.
    connect(sb_row, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [](int v) { baSetIni("row", QString::number(v)); });
    connect(sb_col, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [](int v) { baSetIni("col", QString::number(v)); });
    connect(sb_areawidth, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [](int v) { baSetIni("areawidth", QString::number(v)); });
    connect(sb_areaheight, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [](int v) { baSetIni("areaheight", QString::number(v)); });
}

void BigareaMarkConfig::loadSettings() {
    cb_subcardlist->hide();
    // The group makes the main-card and sub-card boxes exclusive and reports clicks to
    // onCardTypeButtonClicked, which stores the choice.
    m_cardType = new QButtonGroup(this);
    m_cardType->setExclusive(true);
    m_cardType->addButton(cb_maincard);
    m_cardType->addButton(cb_subcard);
    connect(m_cardType, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &BigareaMarkConfig::onCardTypeButtonClicked);
    pb_mark->show();
    if (baIni("enable").toInt() == 1)
        cb_bigareaenable->setChecked(true);
    const bool main = baMainCard();
    if (main)
        cb_maincard->setChecked(true);
    setMainCardControls(main);
    // Set before the signals could write a value read half-way.
    const QSignalBlocker b1(sb_row), b2(sb_col), b3(sb_areawidth), b4(sb_areaheight);
    sb_row->setValue(baIni("row", "1").toInt());
    sb_col->setValue(baIni("col", "1").toInt());
    const int w = baIni("areawidth").toInt();
    const int h = baIni("areaheight").toInt();
    // A stored value below 1, such as a missing key that reads as 0, falls back to 100.
    sb_areawidth->setValue(w < 1 ? 100 : w);
    sb_areaheight->setValue(h < 1 ? 100 : h);
    const QString path = baIni("path");
    // Only the path is restored; the drawing stays unloaded and m_fileTime stays empty, so the
    // first refreshIfFileChanged or updatePreview sees a changed time and loads it.
    if (!path.isEmpty()) {
        le_cadfile->setText(path);
        m_path = path;
    }
}

void BigareaMarkConfig::setMainCardControls(bool enabled) {
    for (QWidget* w : m_mainCardControls)
        w->setEnabled(enabled);
    // Only the main card may power off the sub cards, so the button is shown just for it.
    pb_shutdown->setVisible(enabled);
}

VX_TCPServer* BigareaMarkConfig::server() const {
    // Null when no device has this name or when the device is not a VX_TCPServer; every caller
    // checks for that.
    return qobject_cast<VX_TCPServer*>(DeviceRegistry::instance()->GetDevice(serverName()));
}

QStringList BigareaMarkConfig::connectedClients() const {
    VX_TCPServer* s = server();
    // With no server the list is empty, so the client table and the batch checks see no clients.
    return s ? s->clientList() : QStringList();
}

void BigareaMarkConfig::appendLog(const QString& text) {
    textEdit->append(text);
}

// ---- opening

void BigareaMarkConfig::startNetwork() {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "BigareaMarkConfig::on_pb_startnet_clicked start");
    on_pb_startnet_clicked();
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "BigareaMarkConfig::on_pb_startnet_clicked end");
}

void BigareaMarkConfig::applyUserLevel() {
    // A user level above zero enables every child widget, and level zero disables them, except the
    // kept buttons and the two group boxes; disabling a group box would also disable the kept
    // buttons inside it.
    const bool on = DV_System::instance()->userLevel > 0;
    const QList<QWidget*> keep{pb_openacdfile, pb_mark, pb_mark_2, pb_cancel, pb_shutdown};
    for (QWidget* w : findChildren<QWidget*>())
        if (!keep.contains(w) && w != groupBox && w != groupBox_4)
            w->setEnabled(on);
    if (baIni("enable").toInt() == 1)
        cb_bigareaenable->setChecked(true);
}

void BigareaMarkConfig::showLocalAddress() {
    // The error text stays unless an address on the card subnet is found.
    le_localip->setText("Read IP ERROR!");
    const QString a = baLocalAddress();
    if (!a.isEmpty())
        le_localip->setText(a);
}

void BigareaMarkConfig::refreshIfFileChanged() {
    const QString path = le_cadfile->text();
    if (path.isEmpty())
        return;
    // Times are compared to the second in this text form; loadDrawing stores the same form in
    // m_fileTime, so an unchanged file is not reloaded.
    const QString t = QFileInfo(path).lastModified().toString("yyyyMMddhhmmss");
    if (t == m_fileTime) {
        qDebug() << "no need to refresh doc for bigareamark!";
        return;
    }
    // The sync signal is sent before the load and whether or not the load succeeds, unlike
    // updatePreview, which sends it only after a successful load.
    emit syncOpenCadFile(path);
    loadDrawing(path);
}

// ---- network

void BigareaMarkConfig::on_pb_startnet_clicked() {
    if (cb_maincard->isChecked()) {
        DeviceRegistry* reg = DeviceRegistry::instance();
        const QString name = serverName();
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "BigareaMarkConfig()::GetDevice() start");
        VX_Device* d = reg->GetDevice(name);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "BigareaMarkConfig()::GetDevice() end");
        if (!d) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "BigareaMarkConfig()::AddDevice() start");
            // When no device has the name, one is added and then looked up again; a failed add or
            // a failed lookup logs the first message and stops.
            const bool added = reg->AddDevice(2, name);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "BigareaMarkConfig()::AddDevice() end");
            d = added ? reg->GetDevice(name) : nullptr;
            if (!d) {
                appendLog(tr("BigareaMarkConfig_1").arg(name));
                return;
            }
            appendLog(tr("BigareaMarkConfig_2").arg(name));
        }
        auto* s = qobject_cast<VX_TCPServer*>(d);
        if (!s) {
            appendLog(tr("BigareaMarkConfig_1").arg(name));
            return;
        }
        // Port, heartbeat and address are set on every call, also on a server that is already
        // open, before the open check returns.
        s->setPort(listenPort);
        s->setHeartCheck(5000, 30);
        s->setAddress(listenAddress);
        if (s->isOpen()) {
            appendLog("TCP Server already running!");
            return;
        }
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "BigareaMarkConfig()::open() start");
        if (s->open()) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "BigareaMarkConfig()::open() end");
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "BigareaMarkConfig()::disconnect() start");
            // Every connection from this server to the dialog is dropped before the two below are
            // made, so pressing the button again does not deliver each signal twice.
            disconnect(s, nullptr, this, nullptr);
            connect(s, &VX_Device::connectChanged, this, &BigareaMarkConfig::showTcpClientConnectInfo);
            connect(s, &VX_Device::readReady, this, &BigareaMarkConfig::reciveSubCardData);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "BigareaMarkConfig()::disconnect() end");
            appendLog(tr("BigareaMarkConfig_3").arg(name));
            // Batches can only be set once a server is listening.
            pb_setbatchsize->setEnabled(true);
        } else {
            appendLog(tr("BigareaMarkConfig_4").arg(name));
        }
    } else if (cb_subcard->isChecked()) {
        // A sub card does not listen; the control-card manager connects it to the main card.
        emit subcardConnectMainSignal();
    }
}

void BigareaMarkConfig::on_cb_bigareaenable_toggled(bool checked) {
    // The flag is stored first; ticking then starts the network, while unticking only closes an
    // open server and leaves a sub card's connection alone.
    baSetIni("enable", checked ? "1" : "0");
    if (checked) {
        on_pb_startnet_clicked();
        return;
    }
    if (VX_TCPServer* s = server())
        if (s->isOpen())
            s->close();
}

void BigareaMarkConfig::onCardTypeButtonClicked(QAbstractButton* button) {
    // buttonClicked also fires for a click on the box that is already checked, and an unchecked
    // button in an exclusive group changes nothing.
    if (!button || !button->isChecked())
        return;
    const bool main = button == cb_maincard;
    setMainCardControls(main);
    baSetIni("cardtype", main ? "0" : "1");
}

// ---- client list

void BigareaMarkConfig::rebuildClientRows() {
    const QStringList clients = connectedClients();
    // Clearing to zero rows first drops the old items before the new row count is set.
    lw_client->setRowCount(0);
    lw_client->setRowCount(clients.size());
    for (int i = 0; i < clients.size(); ++i) {
        const QString addr = DW_Bigarea::addressOf(clients[i]);
        // A card not seen before gets state 0 until a CardState report arrives; only state 1 shows
        // the first label.
        if (!cardStates.contains(addr))
            cardStates.insert(addr, 0);
        auto* c0 = new QTableWidgetItem(clients[i]);
        auto* c1 = new QTableWidgetItem(cardStates.value(addr) == 1 ? tr("BigareaMarkConfig_5")
                                                                    : tr("BigareaMarkConfig_6"));
        for (QTableWidgetItem* it : {c0, c1}) {
            it->setTextAlignment(Qt::AlignCenter);
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        }
        lw_client->setItem(i, 0, c0);
        lw_client->setItem(i, 1, c1);
    }
    // Entries of the hidden card list are never removed: connected clients get a white background,
    // the rest grey, and new clients are added at the end.
    for (int i = 0; i < cb_subcardlist->count(); ++i)
        cb_subcardlist->setItemData(
            i, clients.contains(cb_subcardlist->itemText(i)) ? QColor(Qt::white) : QColor(192, 192, 192),
            Qt::BackgroundRole);
    for (const QString& c : clients)
        if (cb_subcardlist->findText(c) < 0)
            cb_subcardlist->addItem(c);
}

void BigareaMarkConfig::showTcpClientConnectInfo() {
    // Only a device's connectChanged signal should reach this slot; a direct call with no sender
    // does nothing.
    if (!qobject_cast<VX_Device*>(sender()))
        return;
    const QStringList clients = connectedClients();
    appendLog(tr("BigareaMarkConfig_7").arg(clients.join("")));
    // Readers of clients that left go with them.
    for (const QString& c : m_readers.keys())
        if (!clients.contains(c))
            m_readers.remove(c);
    rebuildClientRows();
}

void BigareaMarkConfig::refreshClientTable() {
    lw_client->show();
    rebuildClientRows();
    const QStringList clients = connectedClients();
    for (const QString& c : clients) {
        const QString addr = DW_Bigarea::addressOf(c);
        appendLog(QString("ip:%1 stat:%2").arg(addr).arg(cardStates.value(addr)));
    }
    // The batch table is built by itself once there is one cell per connected sub card plus one
    // for the main card; for example, a 2×2 grid with 3 clients.
    if (!clients.isEmpty() && sb_row->value() * sb_col->value() == clients.size() + 1)
        on_pb_setbatchsize_clicked();
}

// ---- batch table

void BigareaMarkConfig::on_pb_setbatchsize_clicked() {
    // The preview is redrawn 100 ms later even when one of the checks below refuses the batch.
    QTimer::singleShot(100, this, &BigareaMarkConfig::updateCadPreviewOfSetbatch);
    DW_MarkingHost* host = DW_MarkingHost::installed();
    if (!server()) {
        host->notice(DW_MarkingHost::Icon::Information, tr("Notice"), tr("BigareaMarkConfig_8"));
        return;
    }
    const QStringList clients = connectedClients();
    if (clients.isEmpty()) {
        host->notice(DW_MarkingHost::Icon::Information, tr("Notice"), tr("BigareaMarkConfig_9"));
        return;
    }
    const int n = sb_row->value() * sb_col->value();
    // A single cell needs no split, so at least two cells are required.
    if (n <= 1) {
        host->notice(DW_MarkingHost::Icon::Information, tr("Notice"), tr("BigareaMarkConfig_10"));
        return;
    }
    tw_data->setRowCount(0);
    tw_data->setRowCount(n);
    // Index 0 is "none" and index 1 the main card, followed by each client's address; the row
    // defaults below depend on this order.
    QStringList cards{"none", DW_Bigarea::mainAddress()};
    for (const QString& c : clients)
        cards << DW_Bigarea::addressOf(c);
    for (int r = 0; r < n; ++r) {
        auto* id = new QTableWidgetItem(QString::number(r + 1));
        id->setTextAlignment(Qt::AlignCenter);
        id->setFlags(id->flags() & ~Qt::ItemIsEditable);
        tw_data->setItem(r, 0, id);
        auto* card = new QComboBox(tw_data);
        card->addItems(cards);
        const QString saved = DW_Bigarea::addressOf(baIni(qPrintable(QString("batch%1").arg(r))));
        if (!saved.isEmpty())
            card->setCurrentIndex(std::max(0, card->findText(saved)));
        else
            card->setCurrentIndex(r + 1 < card->count() ? r + 1 : -1);
        tw_data->setCellWidget(r, 1, card);
        auto* pen = new QComboBox(tw_data);
        for (int p = 0; p < DV_System::penCount(); ++p)
            pen->addItem(tr("BigareaMarkConfig_12").arg(p));
        // The stored pen index is clamped into the pens that exist, so a setting saved with more
        // pens still selects a valid entry.
        pen->setCurrentIndex(std::clamp(baIni(qPrintable(QString("pen%1").arg(r)), "0").toInt(), 0,
                                        DV_System::penCount() - 1));
        tw_data->setCellWidget(r, 2, pen);
    }
    // pb_mark stays usable only after a table exists; on_pb_mark_clicked also refuses an empty
    // table.
    pb_mark->setEnabled(true);
}

int BigareaMarkConfig::batchCount() const {
    return tw_data->rowCount();
}

QString BigareaMarkConfig::batchTarget(int n) const {
    // n is the 1-based batch number, the same as the table row plus one; anything outside the
    // table gives an empty target.
    if (n < 1 || n > tw_data->rowCount())
        return QString();
    auto* card = qobject_cast<QComboBox*>(tw_data->cellWidget(n - 1, 1));
    if (!card || card->currentIndex() < 0)
        return QString();
    const QString text = card->currentText();
    // The main card's address is returned as written in the combo, while a sub card is mapped to
    // its full client name on the server.
    if (DW_Bigarea::isMainCard(text))
        return text;
    // Exactly that address: a card at 192.168.3.11 is not the one at 192.168.3.110.
    return DW_Bigarea::clientOf(connectedClients(), text);
}

QString BigareaMarkConfig::batchPen(int n) const {
    // The pen is the combo's index as text; an empty text means no row or no selection.
    if (n < 1 || n > tw_data->rowCount())
        return QString();
    auto* pen = qobject_cast<QComboBox*>(tw_data->cellWidget(n - 1, 2));
    if (!pen || pen->currentIndex() < 0)
        return QString();
    return QString::number(pen->currentIndex());
}

std::vector<DW_MarkingHost::BigareaCell> BigareaMarkConfig::batchCells(DV_EntityContainer* drawing, double w,
                                                                       double h, int rows, int cols) const {
    std::vector<DW_MarkingHost::BigareaCell> out;
    // Without a drawing there are no cells.
    if (!drawing)
        return out;
    StitchSplitter splitter(baGrid(w, h, rows, cols));
    const std::vector<StitchCell> cells = splitter.split(drawing, true, true);
    int n = 0;
    for (const StitchCell& cell : cells) {
        // Cells are numbered from 1 in the order the splitter returns them and matched to the
        // batch row of the same number; cells past the table get an empty card and pen.
        ++n;
        DW_MarkingHost::BigareaCell c;
        const QString target = batchTarget(n);
        c.card = DW_Bigarea::addressOf(target);
        c.pen = batchPen(n);
        // The cell's own pens only order its paths; the batch's pen marks them all.
        for (const auto& list : cell.pens)
            for (const StitchPointPath& p : list) {
                std::vector<DV_Vector> pts;
                for (const DV_Vector& v : p.points)
                    if (v.valid)
                        pts.push_back(v);
                if (!pts.empty())
                    c.paths.push_back(std::move(pts));
            }
        out.push_back(std::move(c));
    }
    return out;
}

void BigareaMarkConfig::saveBatchChoices() {
    // A single-cell grid has no table worth saving, so the stored choices for a larger grid are
    // kept.
    if (sb_row->value() * sb_col->value() < 2)
        return;
    for (int r = 0; r < tw_data->rowCount(); ++r) {
        auto* card = qobject_cast<QComboBox*>(tw_data->cellWidget(r, 1));
        auto* pen = qobject_cast<QComboBox*>(tw_data->cellWidget(r, 2));
        // Keys use the 0-based row, as on_pb_setbatchsize_clicked reads them; the card is saved as
        // the combo text, so "none" is restored as "none", and a pen with no selection is saved as
        // 0.
        baSetIni(QString("batch%1").arg(r), card ? card->currentText() : QString());
        baSetIni(QString("pen%1").arg(r), QString::number(pen ? std::max(0, pen->currentIndex()) : 0));
    }
}

void BigareaMarkConfig::on_pb_mark_clicked() {
    if (tw_data->rowCount() == 0)
        return;
    // The manager splits and hands out the batches through the constructor's lambda, which fills
    // workingCards before batchesSent opens the gate for triggerMark, the run buttons and
    // stopSubcardMark.
    emit maincardStartMark(sb_areawidth->value(), sb_areaheight->value(), sb_row->value(), sb_col->value());
    batchesSent = true;
    saveBatchChoices();
}

void BigareaMarkConfig::on_pb_cancel_clicked() {
    // The dialog is hidden, not closed, so the server and the client readers stay alive.
    markstop();
    if (sb_row->value() * sb_col->value() > 1)
        saveBatchChoices();
    hide();
}

void BigareaMarkConfig::markstop() {
    pb_mark->show();
    groupBox_4->setEnabled(true);
}

// ---- runs

void BigareaMarkConfig::on_pb_mark_2_clicked() {
    // A run needs both a table and a batch send made since the dialog was built.
    if (tw_data->rowCount() > 0 && batchesSent) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "emit bigareaStartMark()");
        emit bigareaStartMark();
    }
}

void BigareaMarkConfig::on_pb_marktest_clicked() {
    if (tw_data->rowCount() > 0 && batchesSent)
        emit bigareaMarkTest();
}

bool BigareaMarkConfig::writeToClient(VX_TCPServer* s, const QString& client, const QString& message) {
    // The && chain stops early: an empty client touches nothing, and nothing is written unless the
    // server could select that client.
    return !client.isEmpty() && s->setCurrentClient(client) && s->write(message.toLatin1());
}

bool BigareaMarkConfig::triggerMark(bool* markSelf) {
    // markSelf tells the caller whether the main card holds one of the working batches and has to
    // mark it itself.
    if (markSelf)
        *markSelf = false;
    VX_TCPServer* s = server();
    if (!baEnabled() || !baMainCard() || !batchesSent || !s)
        return false;
    // States are reset before any "[subMark]" goes out, so a quick report is counted against this
    // run.
    resetMarkStates();
    // Heartbeat settings are changed for the sends and restored afterwards to the values set when
    // the server opened.
    s->setHeartCheck(0, 9999);
    for (int n = 1; n <= batchCount(); ++n) {
        const QString target = batchTarget(n);
        const QString address = DW_Bigarea::addressOf(target);
        // Only the cards given work now: another would mark the batch it kept from an earlier run.
        if (target.isEmpty() || !workingCards.contains(address))
            continue;
        if (DW_Bigarea::isMainCard(target)) {
            if (markSelf)
                *markSelf = true;
            continue;
        }
        if (writeToClient(s, target, "[subMark]")) {
            appendLog(QString("send [subMark] to %1").arg(target));
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "slotDazivEzur::send [subMark] to %s",
                                        qPrintable(target));
        }
    }
    s->setHeartCheck(5000, 30);
    // True once the sends were tried, even if no card received one.
    return true;
}

void BigareaMarkConfig::resetMarkStates() {
    if (!server())
        return;
    // Each working card starts at 0, and m_finishSent is cleared, so markFinishedSignal can be
    // sent once in this run.
    markStates.clear();
    for (const QString& c : workingCards)
        markStates.insert(c, 0);
    m_completion.start(workingCards);
    m_finishSent = false;
}

bool BigareaMarkConfig::allSubcardsMarked() {
    if (!baEnabled() || !baMainCard())
        return false;
    // No run was triggered: nothing to wait for.
    if (!m_completion.started())
        return true;
    // The loop only logs the states and stops at the first card that has not finished; the answer
    // comes from m_completion alone.
    for (auto it = markStates.cbegin(); it != markStates.cend(); ++it) {
        appendLog(QString("card:%1 mkstat:%2").arg(it.key()).arg(it.value()));
        if (it.value() != DW_Bigarea::MarkFinished)
            break;
    }
    // The run counts as over when the completion is no longer Pending, which covers failures as
    // well as finished cards.
    return m_completion.result() != BigareaCompletion::Pending;
}

bool BigareaMarkConfig::reportMarkDone() {
    if (!baEnabled())
        return false;
    if (!baMainCard()) {
        // A sub card reports to the main card through its own device named "sub" plus its subnet
        // address; true only when that write succeeded.
        const QString own = baLocalAddress();
        VX_Device* d = own.isEmpty() ? nullptr : DeviceRegistry::instance()->GetDevice("sub" + own);
        if (d && d->isOpen() && d->write(DW_Bigarea::markStateMessage(DW_Bigarea::MarkFinished).toLatin1())) {
            appendLog("send Mkstate(1) to server");
            return true;
        }
        return false;
    }
    // The main card records its own batch only when it is part of this run; it returns false
    // whether or not it records.
    if (server() && markStates.contains(DW_Bigarea::mainAddress())) {
        markStates[DW_Bigarea::mainAddress()] = 1;
        m_completion.report(DW_Bigarea::mainAddress(), DW_Bigarea::MarkFinished);
    }
    return false;
}

void BigareaMarkConfig::reportOwnMarkFailed() {
    const QString main = DW_Bigarea::mainAddress();
    if (!baEnabled() || !baMainCard() || !markStates.contains(main))
        return;
    markStates[main] = DW_Bigarea::MarkFailed;
    m_completion.report(main, DW_Bigarea::MarkFailed);
    // The main card's failure can be the last report of the run, so the finish check runs here as
    // well as on sub-card reports.
    if (!m_finishSent && allSubcardsMarked()) {
        m_finishSent = true;
        appendLog(tr("A card could not mark its batch."));
        emit markFinishedSignal();
    }
}

void BigareaMarkConfig::reciveSubCardData(QByteArray datastr) {
    auto* s = qobject_cast<VX_TCPServer*>(sender());
    if (!s)
        return;
    // The client is whichever peer the server's current I/O device belongs to; data with no known
    // peer is dropped.
    const QString client = s->peerOf(s->ioDevice());
    if (client.isEmpty())
        return;
    const QString address = DW_Bigarea::addressOf(client);
    // Each client has its own reader, created on first use, which keeps partial data until whole
    // reports have arrived.
    for (const BigareaReportReader::Report& r : m_readers[client].feed(datastr)) {
        if (r.kind == BigareaReportReader::Report::CardState) {
            if (cardStates.value(address, 0) != r.value) {
                cardStates[address] = r.value;
                // The table is rebuilt only when a card's state really changes.
                refreshClientTable();
            }
            continue;
        }
        if (markStates.contains(address))
            markStates[address] = r.value;
        m_completion.report(address, r.value);
        appendLog(QString("recv Mkstate(%1) from subcard(%2)").arg(r.value).arg(address));
        // m_finishSent lets only one report finish the run, even when later reports also find it
        // complete.
        if (!m_finishSent && allSubcardsMarked()) {
            m_finishSent = true;
            if (lastRunFailed())
                appendLog(tr("A card could not mark its batch."));
            emit markFinishedSignal();
        }
    }
}

void BigareaMarkConfig::stopSubcardMark() {
    VX_TCPServer* s = server();
    if (!baEnabled() || !baMainCard() || !batchesSent || !s)
        return;
    s->setHeartCheck(0, 9999);
    // Unlike triggerMark, the stop goes to every sub card named in the table, not only to the
    // working cards.
    for (int n = 1; n <= batchCount(); ++n) {
        const QString target = batchTarget(n);
        if (target.isEmpty() || DW_Bigarea::isMainCard(target))
            continue;
        if (writeToClient(s, target, "[stopMark]")) {
            appendLog(QString("send stopMark to %1").arg(target));
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "slotDlgWorkingClose::send stopMark to %s",
                                        qPrintable(target));
        }
    }
    s->setHeartCheck(5000, 30);
}

void BigareaMarkConfig::on_pb_setoffset_clicked() {
    VX_TCPServer* s = server();
    if (!s)
        return;
    const QString message =
        DW_Bigarea::canvasOffsetMessage(laseroffsetx->value(), laseroffsety->value(), laserangel->value());
    const QList<QTableWidgetItem*> sel = lw_client->selectedItems();
    if (sel.isEmpty()) {
        DW_MarkingHost::installed()->notice(DW_MarkingHost::Icon::Information, tr("Notice"),
                                            tr("BigareaMarkConfig_14"));
        return;
    }
    // The message goes to the client named in column 0 of the first selected item's row.
    const QTableWidgetItem* first = lw_client->item(sel.first()->row(), 0);
    const QString client = first ? first->text() : QString();
    s->setHeartCheck(0, 9999);
    if (writeToClient(s, client, message)) {
        appendLog(QString("send CanvasOffset to %1").arg(client));
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "on_pb_setoffset_clicked::send CanvasOffset to %s",
                                    qPrintable(client));
    }
    s->setHeartCheck(5000, 30);
    // The offsets are cleared after every attempt, whether or not the write went through.
    laseroffsetx->setValue(0);
    laseroffsety->setValue(0);
    laserangel->setValue(0);
}

void BigareaMarkConfig::on_pb_shutdown_clicked() {
    VX_TCPServer* s = server();
    if (!s)
        return;
    // Every sub card's computer goes off: the operator confirms first.
    if (!DW_MarkingHost::installed()->ask(DW_MarkingHost::Icon::Question, tr("Notice"),
                                          tr("Power off every connected sub card?")))
        return;
    s->setHeartCheck(0, 9999);
    // The shutdown goes to every connected client, including ones with no batch.
    for (const QString& c : s->clientList()) {
        if (writeToClient(s, c, "[ShutDown]")) {
            appendLog(QString("send shutdown to %1").arg(c));
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "on_pb_shutdown_clicked::send shutdown to %s",
                                        qPrintable(c));
        }
    }
    s->setHeartCheck(5000, 30);
}

// ---- drawing and preview

void BigareaMarkConfig::on_pb_openacdfile_clicked() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/UserFilePaths");
    // The last directory is stored under this key and starts at the home directory.
    const QString dir = store->readEntry("/OpenVxq4BigareaMark", QDir::homePath());
    store->endGroup();
    const QString path =
        QFileDialog::getOpenFileName(this, tr("open vxq file"), dir, tr("CAD file") + " (*.vxq)");
    if (path.isEmpty())
        return;
    store->beginGroup("/UserFilePaths");
    store->writeEntry("/OpenVxq4BigareaMark", QFileInfo(path).absolutePath());
    store->endGroup();
    le_cadfile->setText(path);
    m_path = path;
    // The drawing is loaded and the sync signal is sent even when the load fails.
    loadDrawing(path);
    emit syncOpenCadFile(path);
}

bool BigareaMarkConfig::loadDrawing(const QString& path) {
    if (path.isEmpty())
        return false;
    QElapsedTimer t;
    t.start();
    // A new graphic is opened, so a failed open leaves the previous drawing and its time in place.
    auto drawing = std::make_unique<DV_Graphic>();
    const bool ok = drawing->open(path, DV2::FormatUnknown);
    qDebug() << "costopenfile process cost:" << t.elapsed();
    if (!ok)
        return false;
    m_drawing = std::move(drawing);
    // The time is stored to the second, in the form that refreshIfFileChanged and updatePreview
    // compare against.
    m_fileTime = QFileInfo(path).lastModified().toString("yyyyMMddhhmmss");
    baSetIni("path", path);
    drawPreview(true);
    return true;
}

void BigareaMarkConfig::updatePreview(bool syncOpen) {
    const QString path = le_cadfile->text();
    if (path.isEmpty())
        return;
    // An unchanged modification time means the drawing is current, so nothing is reloaded.
    if (QFileInfo(path).lastModified().toString("yyyyMMddhhmmss") == m_fileTime)
        return;
    if (loadDrawing(path) && syncOpen)
        emit syncOpenCadFile(path);
}

void BigareaMarkConfig::updateCadPreviewOfSetbatch() {
    // Runs from the single-shot timer of on_pb_setbatchsize_clicked, after the table is built.
    drawPreview(true);
}

void BigareaMarkConfig::drawPreview(bool withGrid) {
    // The pixmap is the label's size but at least 20×20, so an unshown label still gets a canvas.
    QPixmap pix(lb_cadprev->size().expandedTo(QSize(20, 20)));
    pix.fill(Qt::white);
    const double w = sb_areawidth->value();
    const double h = sb_areaheight->value();
    const int rows = sb_row->value();
    const int cols = sb_col->value();
    // What is drawn: copies of the drawing's entities, then the grid's cell borders.
    DV_EntityContainer preview(nullptr, true);
    // The preview draws clones of the drawing's entities that are not undone, so adding grid lines
    // never touches the drawing itself.
    for (DV_Entity* e : m_drawing->getEntityList())
        if (e && !e->isUndone())
            preview.addEntity(e->clone());
    preview.computeBoundsDeep();
    if (withGrid && (rows > 1 || cols > 1)) {
        const DV_Vector lo = preview.getMin();
        const DV_Vector hi = preview.getMax();
        // The grid is centred on the origin, so for w=100 any entity with x below -50 or above 50
        // lies outside the area and gives a notice; the preview is drawn anyway.
        if (preview.count() > 0 && (lo.x < -w / 2 || hi.x > w / 2 || lo.y < -h / 2 || hi.y > h / 2))
            DW_MarkingHost::installed()->notice(DW_MarkingHost::Icon::Information, tr("Notice"),
                                                tr("BigareaMarkConfig_13"));
        qDebug() << "ui->sb_row->value():" << rows << "ui->sb_col->value():" << cols << "areawidth:" << w
                 << "areaheight:" << h << "m_data.delta.x:" << w / rows << "m_data.delta.y:" << h / cols;
        QElapsedTimer t;
        t.start();
        StitchSplitter splitter(baGrid(w, h, rows, cols));
        const std::vector<StitchCell> cells = splitter.split(&preview, true, true);
        std::vector<DV_LineData> borders;
        // Each cell's outline is taken from the splitter that cut the preview, so the borders
        // match the cells sent to the cards.
        for (int i = 0; i < int(cells.size()); ++i)
            for (const DV_LineData& l : splitter.cellOutline(i))
                borders.push_back(l);
        for (const DV_LineData& l : borders)
            preview.addEntity(new DV_Line(&preview, l));
        preview.computeBoundsDeep();
        qDebug() << "drawEntitycreate process cost:" << t.elapsed();
    }
    {
        DV_PainterQt painter(&pix);
        // The view is 10 px smaller than the pixmap in each direction but never below 1, leaving a
        // margin around the fitted drawing.
        DV_StaticGraphicView view(std::max(1, pix.width() - 10), std::max(1, pix.height() - 10), &painter);
        view.setBackground(DV_Color(255, 255, 255));
        view.setContainer(&preview);
        view.zoomAuto(false, true);
        double patternOffset = 0.0;
        view.drawEntity(&painter, &preview, patternOffset);
        // Painting ends inside this block, before the pixmap is handed to the label.
        painter.end();
    }
    lb_cadprev->setPixmap(pix);
}
