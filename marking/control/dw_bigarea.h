#pragma once
// The big-area link between a main card and its sub cards: bracketed ASCII messages over TCP.
// A cell block is "[penstart]", the 29 pen lines "[pen,key,value]", "[Start]", one "[index,x,y]"
// per point (index 0 starts a path) and "[End]"; the control messages are "[subMark]",
// "[stopMark]", "[ShutDown]" and "[CanvasOffset,dx,dy,angle]"; the sub cards answer
// "[CardStat,s]" and "[Mkstate,s]".
//
// Received text is cut into messages at "]" and handled in the order it came, whatever the
// chunks were; an unfinished message is kept up to a cap.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "engine/base/dv_laserparams.h"
#include "marking/control/baseexcuter.h"

namespace DW_Bigarea {

constexpr quint16 MainPort = 9022;
inline QString mainAddress() {
    return QStringLiteral("192.168.3.100");
}
// The mark states a sub card reports.
enum MarkState { MarkFinished = 1, MarkFailed = -1 };

// The 29 pen keys in the order they are sent (the pen's name is not).
QStringList penKeys();
// A coordinate as sent: 12 significant digits, so cells join to well below a micrometre.
QString coordText(double v);
// The messages of one cell block.
QStringList cellBlock(int pen, const DV_LaserParams& params, const std::vector<PointPath>& paths);
// The single messages.
QString cardStateMessage(int state);
QString markStateMessage(int state);
// Increments in general format with six significant digits.
QString canvasOffsetMessage(double dx, double dy, double angle);
// "address:port" -> address.
QString addressOf(const QString& client);
// Batch targets name one address exactly: "192.168.3.11" is not "192.168.3.110".
bool sameAddress(const QString& target, const QString& address);
bool isMainCard(const QString& target);
// The connected client whose address is exactly the card's; empty when none.
QString clientOf(const QStringList& clients, const QString& card);
// A pen number of the cell table, limited to 0..99.
int clampPen(int pen);

} // namespace DW_Bigarea

// Cuts a byte stream into complete "[...]" messages, in order.
class BigareaSplitter {
public:
    static constexpr int MaxPending = 1 << 20;
    // The messages completed by this chunk (brackets included). Text before a "[" is dropped;
    // an unfinished message longer than MaxPending is dropped as well.
    QStringList feed(const QByteArray& chunk);
    const QString& pending() const { return m_pending; }
    void clear() { m_pending.clear(); }

private:
    QString m_pending;
};

// The main card's reading of the sub cards' reports, however the reads cut them; heartbeats
// and malformed reports are dropped.
class BigareaReportReader {
public:
    struct Report {
        enum Kind { CardState, MarkState } kind = CardState;
        int value = 0;
    };
    std::vector<Report> feed(const QByteArray& chunk);
    const QString& pending() const { return m_splitter.pending(); }

private:
    BigareaSplitter m_splitter;
};

// The sub card's reading of the main card's messages.
class BigareaReceiver {
public:
    struct Actions {
        std::function<void()> subMark;
        std::function<void()> stopMark;
        std::function<void()> shutdown;
        std::function<void(double dx, double dy, double da)> canvasOffset;
        std::function<void(int pen, const QString& key, const QString& value)> penParam;
        // A whole block arrived: points and pen are the new cell.
        std::function<void()> cell;
    };
    explicit BigareaReceiver(Actions actions) : m_actions(std::move(actions)) {}

    void feed(const QByteArray& chunk);
    void handle(const QString& message);

    // The last complete cell.
    std::vector<PointPath> points;
    int pen = 0;
    int state = 0; // 1 pen lines, 2 point lines
    // Lines of a block that were not a pen or a point (bad numbers, wrong field count).
    int dropped = 0;
    // A block of more points than this is refused whole (the last cell stays).
    static constexpr int MaxPenLines = 256;
    long long maxBlockPoints = 1 << 22;
    int refusedBlocks = 0;

private:
    struct PenLine {
        int pen;
        QString key, value;
    };
    BigareaSplitter m_splitter;
    Actions m_actions;
    std::vector<PointPath> m_blockPoints;
    std::vector<PenLine> m_blockPens;
    int m_blockPen = -1;
    long long m_blockCount = 0;
    bool m_blockTooLarge = false;
};

// The main card's wait for the cells it handed out: done when every card given work has
// reported; a card that failed makes the whole job failed.
class BigareaCompletion {
public:
    enum Result { Pending, Finished, Failed };
    void start(const QStringList& cards);
    // Reports from cards that were given no work are ignored.
    Result report(const QString& address, int state);
    Result result() const;
    bool started() const { return m_started; }
    bool expects(const QString& address) const {
        return m_waiting.contains(address) || m_done.contains(address);
    }

private:
    QSet<QString> m_waiting;
    QSet<QString> m_done;
    bool m_failed = false;
    bool m_started = false;
};
