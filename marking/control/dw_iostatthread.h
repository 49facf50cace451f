#pragma once
// Watches the machine's digital inputs and the link to the laser board or the motion
// controller while the program runs: every 10 ms it wakes, samples the inputs every 50 ms and
// turns the configured input roles (start, stop, red-light preview, counter and serial-number
// reset, axis jog up and down) into signals or jogs; once a second it reloads the roles and
// checks the link, reporting a lost link once the failures pass a growing threshold; every
// 5 seconds it reads the laser's alarm state, drives the "laser ready" output and reports
// alarms. The receivers live on the GUI thread, so every signal is queued there.

#include <QMap>
#include <QMutex>
#include <QThread>

#include <atomic>

class DW_IOStatThread : public QThread {
    Q_OBJECT
public:
    DW_IOStatThread();
    ~DW_IOStatThread() override;

    // Bit 0x80 enables the link check; the control-card manager keeps the low six bits.
    std::atomic<quint32> featureMask{0x33F};

    // The roles in this order: markstart, markstop, redlight, counter, snnumber, laserready,
    // axisup, axisdown.
    enum Role { MarkStart, MarkStop, Redlight, Counter, SnNumber, LaserReady, AxisUp, AxisDown, RoleCount };
    struct RoleSetting {
        int port = 0;  // 1-based; 0 or less: off
        int mode = -1; // 0 high, 1 low, 2 rising edge, 3 falling edge
    };
    RoleSetting role(Role r) const;
    int maxLinkFailTimes() const { return m_maxLinkFailTimes; }

    // One pass of the loop with the given tick; the thread calls it every 10 ms.
    void tick(qint16 tick);

signals:
    void messRedlightPreview();
    void messStartMark();
    void messStopMark();
    void messLinkError();
    void messReachMarkTarget();
    void messUpdateMarkTimes();
    void messRedlightPoints();
    void messMarkPoints();
    void messGetInputIO(unsigned long inputs, unsigned short word);
    void messResetCounter();
    void messResetSnnumber();
    void messJiguangqiAlert(int alarm);
    void messAxisup();
    void messAxisdown();

public slots:
    void slotAxisUp();
    void slotAxisDown();

protected:
    void run() override;

private:
    void reloadRoles();
    void checkLink();
    void sampleInputs();
    void checkAlarm();
    bool fires(Role r, int level);
    void stopJogs();

    mutable QMutex m_roleLock;
    RoleSetting m_roles[RoleCount];
    QMap<quint16, quint8> m_lastLevel;
    int m_linkFailCount = 0;
    int m_maxLinkFailTimes = 1;
    int m_linkLost = 0;
    bool m_axisUpJogging = false;
    bool m_axisDownJogging = false;
};
