#pragma once
// The executor that combines marking and axis motion in one recipe: laser steps go into the
// marking list, axis moves into an axis buffer per axis slot (the motion controller's buffered
// motion list, or entries of the laser board's own list on a 441-family board). Both are
// closed, started and waited for before the recipe ends; the laser is prepared around the run.

#include <QThread>

#include <array>
#include <vector>

#include "marking/control/baseexcuter.h"

class StateMonitor;

// One axis's buffered motion list.
class SportBuffer {
public:
    // -1: the motion manager's current axis.
    explicit SportBuffer(int axis = -1);

    int axis = -1;
    double startSpeed = 0.0; // pulses per second
    double endSpeed = 0.0;
    int open = 0;

    void bufferOpen();
    void bufferClose();
    void bufferStart();
    void closeStartWait(StateMonitor* monitor);
    void bufferStop();
    bool isBusy();
    // -1 without a monitor; 0 when the moves have run or the monitor stopped (the buffer and the
    // axis are then stopped).
    int bufferWait(StateMonitor* monitor);
    // Speed in user units per second; 0 or less takes the axis record's point speed as it is.
    void bufferSetSpeed(double speed);
    void addMove(double position, bool relative);
    void addLine3(const DV_Vector& point, bool relative);
    void setStartEndSpeed(double start, double end);

private:
    int station() const;
    quint16 axisNumber() const;
    double pulseFactor() const;
};

class BufferExcuter : public BaseExcuter {
    Q_OBJECT
public:
    explicit BufferExcuter(QObject* parent = nullptr);

    bool reset();
    // -1: the marking list; otherwise the axis buffer n.
    void addOpenBuffer(int n);
    void addCloseBuffers();
    void selectAxisBuffer(int slot, bool force);
    void addLaserPrepare(bool close);
    bool addMarkPoints(int pen, const std::vector<PointPath>& batches, bool close, int stride = 1,
                       double powerScale = 0.0);
    bool addAxisSingle(double speed, int axis, const std::vector<double>& positions, bool force, bool relative);
    void addZero(int axis);
    void addZeroWait();
    bool addPathMoves(double speed, const std::vector<DV_Vector>& points, bool force, bool relative);
    bool exec(bool keepPower, bool wait, bool noHooks);
    int axisStopWait();
    bool isAxisIdle();

    SportBuffer& axisBuffer(int slot);
    int currentAxisBuffer() const { return m_currentAxisBuffer; }
    bool markingOpenAdded() const { return m_markingOpenAdded; }
    bool axisOpenAdded() const { return m_axisOpenAdded; }
    bool laserPrepared() const { return m_laserPrepared; }
    bool axisUsed() const { return m_axisUsed; }

private:
    static int slotOf(int axis);

    bool m_markingOpenAdded = false;
    bool m_axisOpenAdded = false;
    bool m_laserPrepared = false;
    bool m_axisUsed = false;
    int m_currentAxisBuffer = 4;
    std::array<SportBuffer, 5> m_axisBuffers{SportBuffer(0), SportBuffer(1), SportBuffer(2), SportBuffer(3),
                                             SportBuffer(4)};
};

// One VX_SDK::closeBuffer with the list flag, off the calling thread: the axis entries of a
// 441-family board's own list go out without holding up the caller.
class AxisVX44XRunThread : public QThread {
public:
    ~AxisVX44XRunThread() override;
    bool flag = false;

protected:
    void run() override;
};
