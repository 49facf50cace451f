#pragma once
// The motion stations: opened once at start-up, the laser board first (through VXCoreLib,
// the only caller of its connectCard) and the AXCTL_NET controller when no board answers.

#include <QStringList>

class YdkzMgr {
public:
    // Opens the stations of the motion manager's table; failure texts go to messages.
    bool open(QStringList& messages);
    void close();
    bool isOpen() const;
    // 0 linked, -17 link break, -18 station open failure, other codes as the controller
    // reports them; with a laser board -1 while its link is down.
    int stationState(int station) const;
    // With fewer than two stations the open flag, else the second station's type.
    int externCardKind() const;
};
