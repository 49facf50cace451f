// Big-area marking: the main card hands each sub card its cell as bracketed text; a sub card
// keeps the last whole cell, marks it on "[subMark]" and reports how the mark ended.

#include "marking/control/dw_controlcardmanager.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QThread>

#include <cmath>

#include "comm/vx_device.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_graphic.h"
#include "marking/control/dw_bigarea.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_markinghost.h"
#include "motion/core/ydkzmgr.h"

namespace {

// Every big-area message of this file goes through here into the installed host's big-area log,
// not into the debug printer.
void baLog(const QString& text) {
    DW_MarkingHost::installed()->appendBigareaLog(text);
}

bool baSubcardMode() {
    // Sub-card mode needs both settings: big-area enabled with a value above 0, and a card type of
    // exactly 1. connectMainCard and sendCardStat do nothing otherwise.
    DV_System* sys = DV_System::instance();
    return sys->getLaserParam("bigarea", "enable", QString()).toInt() > 0 &&
           sys->getLaserParam("bigarea", "cardtype", QString()).toInt() == 1;
}

QString baOwnAddress(const QString& configured) {
    // A configured address is used as given, without checking that this host owns it.
    if (!configured.isEmpty())
        return configured;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && a.toString().contains("192.168.3."))
            return a.toString();
    // An empty result means no address, and both callers treat it as a failure.
    return QString();
}

} // namespace

void DW_ControlcardManager::connectMainCard() {
    // Sub-card side: opens a TCP link named "sub" plus this card's address to the main card,
    // listens on it, and reports the station state once the link is up.
    if (!baSubcardMode())
        return;
    const QString own = baOwnAddress(bigareaOwnAddress);
    if (own.isEmpty()) {
        baLog("IP config error, cannot start subcard network!");
        return;
    }
    // sendCardStat looks the device up by this same name, so the two must stay in step.
    const QString name = "sub" + own;
    DeviceRegistry* reg = DeviceRegistry::instance();
    VX_Device* d = reg->GetDevice(name);
    if (!d) {
        // The device is registered on first use and fetched again by name.
        reg->AddDevice(1, name);
        d = reg->GetDevice(name);
    } else if (d->isOpen()) {
        // An open link is left as it is, so calling again neither reopens it nor reports the state
        // a second time.
        return;
    }
    auto* client = qobject_cast<VX_TCPClient*>(d);
    // A registered device that is not a TCP client cannot be pointed at the main card, so it is
    // left alone.
    if (!client)
        return;
    client->setRemotePort(bigareaMainPort);
    client->setRemoteAddress(bigareaMainAddress);
    const QString where = QString("(%1:%2)").arg(bigareaMainAddress).arg(bigareaMainPort);
    const QString card = QCoreApplication::translate("DW_ControlcardManager", "card");
    const QString host = QCoreApplication::translate("DW_ControlcardManager", "connected host");
    if (client->open()) {
        // Disconnecting first keeps a single connection when the same client is opened again, so
        // each readReady reaches reciveMainCardData once.
        disconnect(client, &VX_Device::readReady, this, &DW_ControlcardManager::reciveMainCardData);
        connect(client, &VX_Device::readReady, this, &DW_ControlcardManager::reciveMainCardData);
        // Kept so that replies such as the mark state go back on this link through
        // sendBigareaMessage.
        bigareaChannel = client;
        baLog(card + "(" + name + ")" + host + where + QCoreApplication::translate("DW_ControlcardManager", "successfully"));
        const int s = YdkzMgr().stationState(0);
        // Logged as an unsigned 16-bit value, so a state of -1 shows as 65535.
        baLog(QString("card link state:%1").arg(quint16(s)));
        // A station state of 0 is reported as card state 1, and any other value as 0.
        sendCardStat(s == 0 ? 1 : 0, false);
    } else {
        baLog(card + "(" + name + ")" + host + where + QCoreApplication::translate("DW_ControlcardManager", "failure"));
        // Closed so that a later call finds the device not open and tries to connect again.
        client->close();
    }
}

bool DW_ControlcardManager::sendCardStat(unsigned state, bool reopen) {
    // Returns false when not in sub-card mode, without an address, without an open link, or when
    // the write fails. The reopen flag only adds a log line.
    if (!baSubcardMode())
        return false;
    if (reopen)
        baLog("sendCardStat: the station is reopened by the link-loss handling");
    const QString own = baOwnAddress(bigareaOwnAddress);
    if (own.isEmpty())
        return false;
    // Uses the registered device found by name, not bigareaChannel.
    VX_Device* d = DeviceRegistry::instance()->GetDevice("sub" + own);
    if (!d || !d->isOpen())
        return false;
    const QString message = DW_Bigarea::cardStateMessage(int(state));
    if (!d->write(message.toLatin1()))
        return false;
    baLog(QString("send %1 to maincard sucesus!").arg(message));
    return true;
}

QStringList DW_ControlcardManager::bigareaMark(double areawidth, double areaheight, int xbatchsize,
                                               int ybatchsize) {
    // Main-card side: checks that a run may start, then splits the current document into cells and
    // hands them to the cards through the main TCP server. Every refusal returns an empty list.
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_ControlcardManager::slotBigareaMark");
    DW_MarkingHost* host = DW_MarkingHost::installed();
    DV_EntityContainer* container = host->currentDocument();
    if (!container) {
        baLog("bigareaMark: !container");
        return {};
    }
    if (!host->checkMarkCondition()) {
        baLog("bigareaMark: !UIMANAGER.checkMarkCondition()");
        // A failed mark condition offers to reset the production count before refusing.
        askResetProduction();
        return {};
    }
    if (host->isWorkingDlgVisible()) {
        baLog("bigareaMark: !isInWorking()");
        return {};
    }
    // Any running mark thread is stopped before the pens are replaced.
    cancelMarkThread();
    if (auto* doc = dynamic_cast<DV_Document*>(container))
        DW_LaserManager::Instance().setPens(doc->getLaserParams());
    // The server is registered under "main" plus the main card's address. Without it no cell can
    // be handed out, not even the main card's own.
    auto* server = qobject_cast<VX_TCPServer*>(DeviceRegistry::instance()->GetDevice("main" + bigareaMainAddress));
    if (!server) {
        baLog("bigareaMark: mainServerTcp == nullptr");
        return {};
    }
    std::vector<BigareaCell> cells;
    for (const DW_MarkingHost::BigareaCell& c :
         host->bigareaCells(container, areawidth, areaheight, xbatchsize, ybatchsize)) {
        BigareaCell cell;
        cell.card = c.card;
        bool ok = false;
        // The pen text is trimmed before conversion, so " 3 " gives pen 3, while "x" fails and
        // leaves the cell without a card.
        cell.pen = c.pen.trimmed().toInt(&ok);
        // A cell without a pen is skipped like one without a card.
        if (!ok)
            cell.card.clear();
        cell.paths = c.paths;
        cells.push_back(std::move(cell));
    }
    return distributeBigareaCells(server, cells);
}

QStringList DW_ControlcardManager::distributeBigareaCells(VX_TCPServer* server, const std::vector<BigareaCell>& cells) {
    // Cells are numbered from 1 by position, skipped ones included, so batch numbers in the log
    // match the host's cell order.
    QStringList used;
    QStringList working;
    const DV_PenParamsList pens = DW_LaserManager::Instance().pens();
    int i = 0;
    for (const BigareaCell& cell : cells) {
        ++i;
        // A cell with no paths is skipped before its card is read, so it does not claim the card.
        if (cell.paths.empty()) {
            baLog("bigareaMark: emptyBatch");
            continue;
        }
        const QString card = cell.card.trimmed();
        const int pen = DW_Bigarea::clampPen(cell.pen);
        baLog(QString("batch(%1) subcard(%2) penNum:%3").arg(i).arg(card).arg(pen));
        if (card.isEmpty() || card == "none") {
            baLog("bigareaMark: subCardIp.isEmpty()");
            continue;
        }
        // Only the first usable cell of a card is handled. The card is recorded before sending, so
        // a cell whose send fails still keeps later cells off that card.
        if (used.contains(card)) {
            baLog("bigareaMark: useSubCardIP.contains(subCardIp)");
            continue;
        }
        used << card;
        // The main card's own cell is not sent over the network. It is kept in bigareaPen and
        // bigareaPoints and counts as working at once.
        if (DW_Bigarea::sameAddress(card, bigareaMainAddress)) {
            bigareaPen = pen;
            bigareaPoints = cell.paths;
            working << card;
        } else {
            // Only a connected client at exactly the card's address gets the cell.
            const QString client = server ? DW_Bigarea::clientOf(server->clientList(), card) : QString();
            // A connected client that cannot be made current is treated as not connected.
            if (client.isEmpty() || !server->setCurrentClient(client)) {
                baLog(QString("subcard(%1) not connected, cell not sent").arg(card));
                continue;
            }
            // A pen beyond the configured pen list is sent with default laser parameters.
            const DV_LaserParams params = pen < pens.size() ? pens.at(pen) : DV_LaserParams();
            bool sent = true;
            // Each write runs before the && test, so every message of the block is tried even
            // after one fails. sent ends true only if all of them succeeded.
            for (const QString& m : DW_Bigarea::cellBlock(pen, params, cell.paths))
                sent = server->write(m.toLatin1()) && sent;
            if (!sent) {
                baLog(QString("send data to subcard(%1) failed!").arg(card));
                continue;
            }
            baLog(QString("send data to subcard(%1) over!").arg(card));
            working << card;
        }
        baLog(QString("batch(%1) contains pointNum(%2)").arg(i).arg(cell.paths.size()));
    }
    // Heart checking starts after distribution, whether or not any cell went out.
    if (server)
        server->setHeartCheck(5000, 30);
    // The returned cards are the ones the main card must now wait for.
    return working;
}

bool DW_ControlcardManager::sendBigareaMessage(const QString& message) {
    // Returns false without a link or when it is closed; otherwise returns the result of the
    // write.
    if (!bigareaChannel || !bigareaChannel->isOpen())
        return false;
    return bigareaChannel->write(message.toLatin1());
}

void DW_ControlcardManager::reciveMainCardData(QByteArray datastr) {
    // Sub-card side slot for readReady: accepts data only from the main card's address and feeds
    // it to one BigareaReceiver, whose actions work on this manager.
    DW_LaserManager& lm = DW_LaserManager::Instance();
    // Pens are filled with defaults first, so a pen parameter or a cell received before any
    // document is loaded has pens to use.
    if (lm.pens().isEmpty())
        lm.setPens(DV_System::instance()->defaultPenParams());
    auto* device = qobject_cast<VX_Device*>(sender());
    // A direct call that did not come from a signal has no sender and is ignored.
    if (!device)
        return;
    // Only the main card's own link is listened to.
    auto* client = qobject_cast<VX_TCPClient*>(device);
    // A sender that is not a TCP client yields an empty peer address.
    const QString peer = client ? client->remoteAddress() : QString();
    if (peer != bigareaMainAddress) {
        baLog(QString("big-area data from %1 ignored").arg(peer));
        return;
    }
    // Replies go back on the link that the last accepted data came from.
    bigareaChannel = device;
    baLog(QString::fromLatin1(datastr));
    // The receiver and its actions are created once and kept; later calls only feed it.
    if (!m_bigareaReceiver) {
        BigareaReceiver::Actions a;
        a.subMark = [this] {
            baLog("recv subMark cmd");
            bigareaSubcardMark();
        };
        a.stopMark = [this] {
            // A stop acts only while the running dialog is shown: the run is closed first, then
            // the dialog is accepted.
            if (DW_MarkingHost::installed()->isWorkingDlgVisible()) {
                closeWorkingDlg();
                DW_MarkingHost::installed()->acceptWorkingDlg();
            }
        };
        a.shutdown = [this] {
            DW_MarkingHost* host = DW_MarkingHost::installed();
            // The peer is checked against the host's permission before the PC is shut down.
            if (!host->isShutdownPeerAllowed(bigareaMainAddress)) {
                baLog("shutdown request refused: this PC does not allow it");
                return;
            }
            baLog("shutdown -s -t 0");
            host->shutdownPc();
        };
        // Offsets arrive as differences and are added to the stored values.
        a.canvasOffset = [this](double dx, double dy, double da) { addBigareaCanvasOffset(dx, dy, da); };
        a.penParam = [](int pen, const QString& key, const QString& value) {
            DW_LaserManager::Instance().setPenParam(pen, key, value);
        };
        a.cell = [this] {
            // Receiving a cell only stores it; marking starts later on the separate subMark
            // action.
            bigareaPoints = m_bigareaReceiver->points;
            bigareaPen = m_bigareaReceiver->pen;
        };
        m_bigareaReceiver = std::make_unique<BigareaReceiver>(std::move(a));
    }
    m_bigareaReceiver->feed(datastr);
}

void DW_ControlcardManager::addBigareaCanvasOffset(double dx, double dy, double da) {
    // Non-finite values such as NaN or infinity drop the whole call, so none of the three stored
    // settings is touched.
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(da))
        return;
    DV_System* sys = DV_System::instance();
    DW_LaserManager& lm = DW_LaserManager::Instance();
    // Each setting is read (0.0 when unset), increased and written back with six significant
    // digits, while the laser manager gets the unrounded sum. A stored 1.23456 plus 0.000004 is
    // kept as 1.234564 but written as "1.23456".
    auto add = [sys](const char* key, double d) {
        const double v = sys->getLaserParam("zazuziviz", key, "0.0").toDouble() + d;
        sys->setLaserParam("zazuziviz", key, QString::number(v, 'g', 6));
        return v;
    };
    lm.bigareaOffsetX = add("bigarea_offsetx", dx);
    lm.bigareaOffsetY = add("bigarea_offsety", dy);
    lm.bigareaAngle = add("bigarea_angle", da);
    baLog(QString("now m_bigarea_offsetx->(%1)").arg(lm.bigareaOffsetX));
    baLog(QString("now m_bigarea_offsety->(%1)").arg(lm.bigareaOffsetY));
    baLog(QString("now m_bigarea_angle->(%1)").arg(lm.bigareaAngle));
}

void DW_ControlcardManager::bigareaSubcardMark() {
    // Marks the last received cell on this sub card and always reports to the main card, as either
    // failed or finished.
    cancelMarkThread();
    baLog(QString("bigareaSubcardMark::pointVec contain pointNum(%1) ").arg(bigareaPoints.size()));
    DW_MarkingHost* host = DW_MarkingHost::installed();
    DW_LaserManager& lm = DW_LaserManager::Instance();
    auto drawing = std::make_unique<DV_Graphic>();
    drawing->setLaserParams(lm.pens());
    // All paths of the cell go into one combine under a single clamped pen.
    auto* combine = new DV_Combine(drawing.get());
    std::vector<DV_VectorSolutions> lists;
    for (const auto& path : bigareaPoints)
        lists.emplace_back(path);
    combine->addPointLists(lists, DW_Bigarea::clampPen(bigareaPen));
    drawing->addEntity(combine);
    prepareMarkOptions(nullptr, DW_RunKind::Mark, host->markPanelState(), false);
    // With no points the thread is never started, and the case counts as a failure.
    if (bigareaPoints.empty() || !startBigentityMarkThread(drawing.get(), DW_RunKind::Mark, true)) {
        baLog("startBigentityMarkThread:: faild!");
        // The main card waits for every card it gave work: it must hear of the failure.
        sendBigareaMessage(DW_Bigarea::markStateMessage(DW_Bigarea::MarkFailed));
        host->bigareaMarkFailed();
        drawing->clear();
        return;
    }
    baLog("bigareaSubcardMark:: start mark!");
    host->showWorkingDlg(QCoreApplication::translate("DW_ControlcardManager", "Running"), 0, true, false, QString());
    // Waits while still processing events every 100 ms, so data from the main card, such as a
    // stop, is handled during the run.
    while (isBigEntityMarkRunning()) {
        QThread::msleep(100);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    baLog("bigareaSubcardMark:: mark finished!");
    // Finished is sent however the thread ended, including a stop received during the wait.
    sendBigareaMessage(DW_Bigarea::markStateMessage(DW_Bigarea::MarkFinished));
    // The drawing is cleared on both the failed and the finished path before it goes out of scope.
    drawing->clear();
}
