/*
 * Builds the text messages of the big-area link and reads them back on both sides. On the main
 * card, ReportReceiver turns the sub cards' byte stream into card and mark reports, and
 * MarkTracker checks those reports against the cards that were given work. On a sub card,
 * BatchReceiver gathers bytes until a command or a batch end appears. It then returns the command,
 * or hands the whole batch to parseBatch, which splits it into point paths and pen parameters.
 * Both receivers strip all white space first, so line breaks between messages carry no meaning.
 */
#include "production/core/bigarealink.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// White space collapsed away: the link's texts hold none of their own.
QString bigareaCollapse(const QByteArray& data) {
    // Latin-1 maps each byte to one character, so no byte is lost or merged before the brackets
    // are searched; "[CardStat, 1]\r\n" becomes "[CardStat,1]".
    QString s = QString::fromLatin1(data);
    s.remove(QRegularExpression(QStringLiteral("\\s+")));
    return s;
}

// Six significant digits: 123.4567 is sent as "123.457", and large values switch to exponent form,
// 1234567 as "1.23457e+06".
QString bigareaNumber(double v) { return QString::number(v, 'g', 6); }

} // namespace

namespace BigareaLink {

bool sameAddress(const QString& target, const QString& address) {
    return !address.isEmpty() && target.trimmed() == address.trimmed();
}

bool isMainCard(const QString& target) { return sameAddress(target, QString::fromLatin1(mainAddress)); }

const QVector<QString>& penKeys() {
    static const QVector<QString> keys{
        "laser_power", "laser_frequency", "current", "pulse_width", "openlight_delay",
        "closelight_delay", "mark_speed", "finish_delay", "corner_delay", "mark_step",
        "step_delay", "skip_speed", "skipposition_delay", "skipdistance_delay", "minskip_delay",
        "maxskip_delay", "maxskip_distance", "mark_times", "endpoint_complement", "acceleration_distance",
        "markpoint_time", "openlight_lag", "point_pulsenum", "circle_diameter", "step_spaceing",
        "addpoint_num", "addpoint_distance", "markendpoint_timecost", "markendpoint_times"};
    return keys;
}

QString cardStateMessage(int state) { return QStringLiteral("[CardStat,%1]").arg(state); }
// Always reports 1, the only state MarkTracker::allMarked treats as done.
QString markStateMessage() { return QStringLiteral("[Mkstate,%1]").arg(1); }
QString pointMessage(int index, double x, double y) {
    return QStringLiteral("[%1,%2,%3]").arg(index).arg(bigareaNumber(x), bigareaNumber(y));
}
QString canvasOffsetMessage(double x, double y, double angle) {
    return QStringLiteral("[CanvasOffset,%1,%2,%3]").arg(bigareaNumber(x), bigareaNumber(y), bigareaNumber(angle));
}
QString penParamMessage(int pen, const QString& key, const QString& value) {
    // Has three fields like a point message ("[2,mark_speed,1000]"); parseBatch tells the two
    // apart only by whether "penstart" or "Start" came last.
    return QStringLiteral("[%1,%2,%3]").arg(pen).arg(key, value);
}

std::vector<Report> ReportReceiver::feed(const QByteArray& data) {
    std::vector<Report> reports;
    m_buffer += bigareaCollapse(data);
    // Everything up to the last "]" is complete: with "[CardStat,1][Mk" only "[CardStat,1]" is
    // parsed and "[Mk" waits for the next read.
    const int end = m_buffer.lastIndexOf(QLatin1Char(']'));
    if (end < 0) {
        if (m_buffer.size() > maxReportBuffer)
            m_buffer.clear();
        return reports;
    }
    const QString complete = m_buffer.left(end + 1);
    // The unterminated tail is the start of the next report.
    m_buffer = m_buffer.mid(end + 1);
    if (m_buffer.size() > maxReportBuffer)
        m_buffer.clear();
    for (const QString& item : complete.split(QLatin1Char(']'), Qt::SkipEmptyParts)) {
        // Text before the last "[" is left from a damaged message ("xx[CardStat,1" -> "[CardStat,1").
        const QString msg = item.mid(item.lastIndexOf(QLatin1Char('[')));
        const QStringList f = msg.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Only tag and value: heartbeats and other messages with more or fewer fields are skipped,
        // and so are unknown tags.
        if (f.size() != 2)
            continue;
        bool ok = false;
        const int v = f[1].toInt(&ok);
        if (!ok)
            continue;
        if (f[0] == QLatin1String("[CardStat"))
            reports.push_back({Report::CardState, v});
        else if (f[0] == QLatin1String("[Mkstate"))
            reports.push_back({Report::MarkState, v});
    }
    return reports;
}

void MarkTracker::reset() { m_states.clear(); }

void MarkTracker::expect(const QString& address) { m_states.insert(address.trimmed(), 0); }

void MarkTracker::setMarkState(const QString& address, int state) {
    const auto it = m_states.find(address.trimmed());
    if (it != m_states.end())
        *it = state;
}

bool MarkTracker::allMarked() const {
    // With no card expected, a run never counts as finished.
    if (m_states.isEmpty())
        return false;
    for (int s : m_states)
        if (s != 1)
            return false;
    return true;
}

BatchReceiver::Command BatchReceiver::feed(const QByteArray& data) {
    const QString chunk = bigareaCollapse(data);
    // A new batch start throws away whatever earlier reads left in the buffer.
    if (chunk.contains(QLatin1String("[penstart]")))
        m_buffer.clear();
    m_buffer += chunk;
    Command cmd = None;
    // The tests run in this order on the whole buffer, so when one buffer holds both "[subMark]"
    // and "[End]", only SubMark is returned and the buffer is then cleared.
    if (m_buffer.contains(QLatin1String("[subMark]")))
        cmd = SubMark;
    else if (m_buffer.contains(QLatin1String("[stopMark]")))
        cmd = StopMark;
    else if (m_buffer.contains(QLatin1String("[ShutDown]")))
        cmd = ShutDown;
    else if (m_buffer.contains(QLatin1String("CanvasOffset"))) {
        // "[CanvasOffset,1.5,-2,0.3]" splits into four fields; the last keeps its "]", which is
        // chopped before 0.3 is read. An unreadable number reads as 0.
        const QStringList f = m_buffer.split(QLatin1Char(','));
        if (f.size() != 4)
            return None; // the rest of the message may still come
        QString a = f[3];
        if (a.contains(QLatin1Char(']')))
            a.chop(1);
        m_dx = f[1].toDouble();
        m_dy = f[2].toDouble();
        m_da = a.toDouble();
        cmd = CanvasOffset;
    } else if (m_buffer.contains(QLatin1String("[End]"))) {
        parseBatch();
        cmd = BatchEnd;
    } else {
        if (m_buffer.size() > maxBatchBuffer) {
            m_buffer.clear();
            return Overflow;
        }
        return None;
    }
    m_buffer.clear();
    return cmd;
}

void BatchReceiver::parseBatch() {
    for (const QString& item : m_buffer.split(QLatin1Char(']'), Qt::SkipEmptyParts)) {
        // The tests are case-sensitive: "penstart" does not contain "Start", and pen keys such as
        // "markendpoint_times" do not contain "End".
        if (item.contains(QLatin1String("Start"))) {
            m_paths.clear();
            m_pointMode = true;
            continue;
        }
        if (item.contains(QLatin1String("End")))
            continue;
        if (item.contains(QLatin1String("penstart"))) {
            m_params.clear();
            m_pointMode = false;
            continue;
        }
        const QStringList f = item.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (f.size() != 3)
            continue;
        if (!f[0].startsWith(QLatin1Char('['))) {
            ++m_dropped;
            continue;
        }
        bool okIndex = false;
        const int first = f[0].mid(1).toInt(&okIndex);
        if (!m_pointMode) {
            // A pen line needs a pen number from 0 to 99 and a known key; its value is kept as
            // text.
            if (!okIndex || first < 0 || first > 99 || !penKeys().contains(f[1]))
                continue;
            m_pen = first;
            m_params.push_back({first, {f[1], f[2]}});
            continue;
        }
        bool okX = false, okY = false;
        const double x = f[1].toDouble(&okX);
        const double y = f[2].toDouble(&okY);
        // A damaged line would put a point at 0,0 and draw a stroke to it: drop it.
        if (!okIndex || first < 0 || !okX || !okY) {
            ++m_dropped;
            continue;
        }
        // Index 0 starts a new path, and so does the first point of a batch:
        // "[0,1,2][1,3,4][0,5,6]" gives the paths {(1,2),(3,4)} and {(5,6)}.
        if (first == 0 || m_paths.empty())
            m_paths.emplace_back();
        m_paths.back().emplace_back(x, y);
    }
}

} // namespace BigareaLink
