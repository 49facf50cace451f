#pragma once
// Text messages of the big-area link between the main card and the sub cards: bracketed,
// comma-separated, with no other framing, so both receivers keep what has not ended yet.

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

#include <vector>

#include "engine/base/dv_vector.h"

namespace BigareaLink {

constexpr const char* mainAddress = "192.168.3.100";
constexpr quint16 mainPort = 9022;
// A peer that never closes a message must not grow a buffer without end.
constexpr int maxReportBuffer = 64 * 1024;
constexpr int maxBatchBuffer = 64 * 1024 * 1024;

// Batch targets name one address; "192.168.3.11" must not match "192.168.3.110".
bool sameAddress(const QString& target, const QString& address);
bool isMainCard(const QString& target);

// The 29 pen parameter keys in sending order.
const QVector<QString>& penKeys();

QString cardStateMessage(int state);
QString markStateMessage();
QString pointMessage(int index, double x, double y);
QString canvasOffsetMessage(double x, double y, double angle);
QString penParamMessage(int pen, const QString& key, const QString& value);

struct Report {
    enum Kind { CardState, MarkState } kind = CardState;
    int value = 0;
};

// Main card: reports of the sub cards. A report split over reads ("[Mkst" then "ate,1]") is
// one report; heartbeats and malformed pieces are ignored.
class ReportReceiver {
public:
    std::vector<Report> feed(const QByteArray& data);
    const QString& pending() const { return m_buffer; }

private:
    QString m_buffer;
};

// Main card: which cards must report before a run is finished. Only cards that were given a
// batch are waited for, and the main card only when it marks one itself.
class MarkTracker {
public:
    void reset();
    void expect(const QString& address);
    void setMarkState(const QString& address, int state);
    bool allMarked() const;
    bool expects(const QString& address) const { return m_states.contains(address); }

private:
    QMap<QString, int> m_states;
};

// Sub card: commands and the stored batch.
class BatchReceiver {
public:
    enum Command { None, SubMark, StopMark, ShutDown, CanvasOffset, BatchEnd, Overflow };

    Command feed(const QByteArray& data);

    int pen() const { return m_pen; }
    const std::vector<std::vector<DV_Vector>>& paths() const { return m_paths; }
    // (pen, key, value) in arrival order of the last batch.
    const QVector<QPair<int, QPair<QString, QString>>>& penParams() const { return m_params; }
    // The increments of the last offset message.
    double offsetX() const { return m_dx; }
    double offsetY() const { return m_dy; }
    double offsetAngle() const { return m_da; }
    int droppedLines() const { return m_dropped; }

private:
    void parseBatch();

    QString m_buffer;
    bool m_pointMode = false;
    int m_pen = 0;
    std::vector<std::vector<DV_Vector>> m_paths;
    QVector<QPair<int, QPair<QString, QString>>> m_params;
    double m_dx = 0, m_dy = 0, m_da = 0;
    int m_dropped = 0;
};

} // namespace BigareaLink
