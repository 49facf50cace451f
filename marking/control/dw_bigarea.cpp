/*
 * Builds and parses the bracketed text messages exchanged between a main card and its sub cards.
 * Outgoing messages come from plain string builders. Incoming bytes pass through BigareaSplitter,
 * which yields whole messages: BigareaReportReader turns them into state reports on the main card,
 * and BigareaReceiver turns them into actions and cell blocks on the sub card. BigareaCompletion
 * tracks which of the cards handed work have reported an end.
 */
#include "marking/control/dw_bigarea.h"

#include <QRegularExpression>

#include <cmath>

namespace DW_Bigarea {

QStringList penKeys() {
    // Fields 1 to 29 of a pen.
    QStringList keys = DV_LaserParams::keys();
    // The first key is the pen's name, which is not sent.
    keys.removeFirst();
    return keys;
}

QString coordText(double v) {
    return QString::number(v, 'g', 12);
}

QStringList cellBlock(int pen, const DV_LaserParams& params, const std::vector<PointPath>& paths) {
    QStringList out;
    out << "[penstart]";
    const QStringList keys = penKeys();
    for (int i = 0; i < keys.size(); ++i)
        out << QString("[%1,%2,%3]").arg(pen).arg(keys[i], params.value(i + 1));
    out << "[Start]";
    for (const PointPath& path : paths)
        for (std::size_t m = 0; m < path.size(); ++m)
            out << QString("[%1,%2,%3]").arg(m).arg(coordText(path[m].x), coordText(path[m].y));
    out << "[End]";
    return out;
}

QString cardStateMessage(int state) {
    return QString("[CardStat,%1]").arg(state);
}

QString markStateMessage(int state) {
    return QString("[Mkstate,%1]").arg(state);
}

QString canvasOffsetMessage(double dx, double dy, double angle) {
    return QString("[CanvasOffset,%1,%2,%3]")
        .arg(QString::number(dx, 'g', 6), QString::number(dy, 'g', 6), QString::number(angle, 'g', 6));
}

bool sameAddress(const QString& target, const QString& address) {
    const QString a = address.trimmed();
    // A blank address never matches, not even a blank target.
    return !a.isEmpty() && target.trimmed() == a;
}

bool isMainCard(const QString& target) {
    return sameAddress(target, mainAddress());
}

QString addressOf(const QString& client) {
    const int colon = client.lastIndexOf(':');
    // Text before the last colon; text with no colon is taken whole.
    return colon < 0 ? client : client.left(colon);
}

QString clientOf(const QStringList& clients, const QString& card) {
    const QString want = card.trimmed();
    for (const QString& c : clients)
        if (sameAddress(addressOf(c), want))
            return c;
    return QString();
}

int clampPen(int pen) {
    return std::clamp(pen, 0, 99);
}

} // namespace DW_Bigarea

// ---- splitter

QStringList BigareaSplitter::feed(const QByteArray& chunk) {
    QStringList done;
    m_pending += QString::fromLatin1(chunk);
    int from = 0;
    for (;;) {
        const int open = m_pending.indexOf('[', from);
        // With no "[" left, everything pending lies outside a message and is dropped.
        if (open < 0) {
            m_pending.clear();
            break;
        }
        const int close = m_pending.indexOf(']', open);
        if (close < 0) {
            // Only the unfinished message from its "[" on is kept; past MaxPending it is dropped
            // too.
            m_pending.remove(0, open);
            if (m_pending.size() > MaxPending)
                m_pending.clear();
            break;
        }
        // A "[" inside a message starts over: the earlier text was not a whole message.
        const int reopen = m_pending.lastIndexOf('[', close);
        // Example: "[A][B" emits "[A]", and the next pass keeps "[B" for a later chunk; "[ab[cd]"
        // emits only "[cd]".
        QString m = m_pending.mid(reopen, close - reopen + 1);
        // Whitespace inside a message is removed, so "[ Start ]" reads as "[Start]".
        m.remove(QRegularExpression("\\s"));
        done << m;
        from = close + 1;
        if (from >= m_pending.size()) {
            m_pending.clear();
            break;
        }
    }
    return done;
}

// ---- reports

std::vector<BigareaReportReader::Report> BigareaReportReader::feed(const QByteArray& chunk) {
    std::vector<Report> reports;
    for (const QString& m : m_splitter.feed(chunk)) {
        const QStringList f = m.mid(1, m.size() - 2).split(',');
        // Only "[name,value]" with an integer value counts; other names, such as heartbeats, are
        // skipped.
        if (f.size() != 2)
            continue;
        bool ok = false;
        const int v = f[1].trimmed().toInt(&ok);
        if (!ok)
            continue;
        if (f[0] == "CardStat")
            reports.push_back({Report::CardState, v});
        else if (f[0] == "Mkstate")
            reports.push_back({Report::MarkState, v});
    }
    return reports;
}

// ---- receiver

void BigareaReceiver::feed(const QByteArray& chunk) {
    for (const QString& m : m_splitter.feed(chunk))
        handle(m);
}

// Control messages act at once; a block is gathered in the m_block members and takes effect only
// at its End.
void BigareaReceiver::handle(const QString& message) {
    const QString body = message.mid(1, message.size() - 2);
    if (body == "subMark") {
        if (m_actions.subMark)
            m_actions.subMark();
        return;
    }
    if (body == "stopMark") {
        if (m_actions.stopMark)
            m_actions.stopMark();
        return;
    }
    if (body == "ShutDown") {
        if (m_actions.shutdown)
            m_actions.shutdown();
        return;
    }
    const QStringList parts = body.split(',');
    if (parts.value(0) == "CanvasOffset") {
        if (parts.size() != 4)
            return;
        bool ok[3] = {};
        const double dx = parts[1].toDouble(&ok[0]);
        const double dy = parts[2].toDouble(&ok[1]);
        const double da = parts[3].toDouble(&ok[2]);
        if (ok[0] && ok[1] && ok[2] && std::isfinite(dx) && std::isfinite(dy) && std::isfinite(da) &&
            m_actions.canvasOffset)
            m_actions.canvasOffset(dx, dy, da);
        return;
    }
    // penstart opens a new block and discards any unfinished one.
    if (body == "penstart") {
        state = 1;
        m_blockPens.clear();
        m_blockPoints.clear();
        m_blockPen = -1;
        m_blockCount = 0;
        m_blockTooLarge = false;
        return;
    }
    // Start clears the points but keeps the pen lines read since penstart.
    if (body == "Start") {
        m_blockPoints.clear();
        m_blockCount = 0;
        m_blockTooLarge = false;
        state = 2;
        return;
    }
    if (body == "End") {
        // Only a whole block replaces the cell: its pen values and its points together.
        if (state == 2 && m_blockTooLarge) {
            ++refusedBlocks;
        } else if (state == 2) {
            for (const PenLine& p : m_blockPens)
                if (m_actions.penParam)
                    m_actions.penParam(p.pen, p.key, p.value);
            // The cell's pen is the pen number of the block's last pen line.
            if (m_blockPen >= 0)
                pen = m_blockPen;
            points = std::move(m_blockPoints);
            if (m_actions.cell)
                m_actions.cell();
        }
        m_blockPoints.clear();
        m_blockPens.clear();
        state = 0;
        return;
    }
    // Lines outside a block are ignored without counting as dropped.
    if (state == 0)
        return;
    bool okIndex = false;
    const int first = parts.size() == 3 ? parts[0].toInt(&okIndex) : -1;
    if (!okIndex) {
        ++dropped;
        return;
    }
    if (state == 1) {
        // Pen numbers outside 0..99 are skipped without counting.
        if (first < 0 || first > 99)
            return;
        if (int(m_blockPens.size()) >= MaxPenLines) {
            ++dropped;
            return;
        }
        m_blockPen = first;
        m_blockPens.push_back({first, parts[1], parts[2]});
    } else if (state == 2) {
        bool okX = false, okY = false;
        const double x = parts[1].toDouble(&okX);
        const double y = parts[2].toDouble(&okY);
        // A damaged line would put a point at 0,0 and draw a stroke to it.
        if (first < 0 || !okX || !okY || !std::isfinite(x) || !std::isfinite(y)) {
            ++dropped;
            return;
        }
        // A block that never ends must not take the memory: beyond the cap it is refused whole.
        if (m_blockTooLarge || ++m_blockCount > maxBlockPoints) {
            if (!m_blockTooLarge)
                std::vector<PointPath>().swap(m_blockPoints);
            m_blockTooLarge = true;
            return;
        }
        // Index 0 starts a new path, and so does any index when no path exists yet.
        if (first == 0 || m_blockPoints.empty())
            m_blockPoints.push_back(PointPath{DV_Vector(x, y)});
        else
            m_blockPoints.back().push_back(DV_Vector(x, y));
    }
}

// ---- completion

void BigareaCompletion::start(const QStringList& cards) {
    m_waiting.clear();
    m_done.clear();
    // Blank names are left out, so a list of only blank names is finished as soon as it starts.
    for (const QString& c : cards)
        if (!c.trimmed().isEmpty())
            m_waiting.insert(c.trimmed());
    m_failed = false;
    m_started = true;
}

BigareaCompletion::Result BigareaCompletion::report(const QString& address, int state) {
    const QString a = address.trimmed();
    if (!m_waiting.contains(a))
        return result();
    if (state == DW_Bigarea::MarkFinished) {
        m_waiting.remove(a);
        m_done.insert(a);
    } else if (state == DW_Bigarea::MarkFailed) {
        m_waiting.remove(a);
        m_done.insert(a);
        m_failed = true;
    }
    return result();
}

BigareaCompletion::Result BigareaCompletion::result() const {
    if (m_failed)
        return Failed;
    // A failure outweighs everything; before start the result is Pending.
    return m_started && m_waiting.isEmpty() ? Finished : Pending;
}
