#pragma once
// The run loop that marks, or frames with the red pointer, the point list the mark-point
// expansion prepared in the laser manager. The list is cut into segments by control points;
// between two segments the thread carries out the control point (an input edge, an output, one
// axis or the X and Y axes). Its run mode selects what a run does; every wait ends on a stop.

#include <QThread>

#include <atomic>

struct ControlPoint;

class MarkProcessThread : public QThread {
    Q_OBJECT
public:
    explicit MarkProcessThread(QObject* parent = nullptr);
    ~MarkProcessThread() override;

    void setRunMode(int mode) { m_runMode = mode; }
    // A new run in a mode (the previous one has ended).
    void startRun(int mode);
    int runMode() const { return m_runMode; }
    // A stop that also ends the waits of control points.
    void cancel();
    bool interrupted() const;

signals:
    void messWorkingDlgShowContent(int kind, QString text);
    void messDocmentsMarkFinish();
    void messHighlightBatch(int batchIndex);
    void messHideWorkDlg();

protected:
    void run() override;

private:
    bool waitDeviceFree();
    void waitMarkFinishStat();
    void handleControlpoint(int entry);
    void handleInputIO(const ControlPoint& c);
    void handleOutputIO(const ControlPoint& c);
    void handleAxisYDKZ(const ControlPoint& c);
    void handleAxisXYYDKZ(const ControlPoint& c);
    void runMarkModes();

    std::atomic<int> m_runMode{-1};
    std::atomic<bool> m_cancelled{false};
    int execTimes = 0;
};
