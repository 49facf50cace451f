#pragma once
// The handle through which the program moves one axis: it looks the axis record up in the
// motion manager at every call, converts between user units and pulses (pulses = user value
// x pulse factor, truncated toward zero) and sends the command to the laser board when its
// model moves axes (VXCoreLib::card441), else to the motion controller.

#include <QtGlobal>

#include "engine/base/dv_vector.h"

struct MSTAxisParam;

// An axis's homing parameters, lengths and speeds in user units.
struct YdkzHomeParams {
    quint16 stopTime = 0;    // ms; 0 stops at once on a switch
    quint16 highAccTime = 0; // ms to reach the search speed
    quint16 lowAccTime = 0;  // ms to reach the creep speed
    quint16 mode = 0;        // home method
    double speed = 0.0;      // search speed (the record's zeroHigh), per second
    double zeroLow = 0.0;    // the record's zeroLow, sent as the creep speed
    double offset = 0.0;     // the home's distance from where the search ends
};

class YdkzApi {
public:
    // -1: the motion manager's current axis, resolved now.
    explicit YdkzApi(int axis);

    int axis() const { return m_axis; }

    int axisGetCurrentPos(double& position);
    int axisSetCurrentPos(double position);
    int axisSetCurrentPos4Buffer(double position);
    int setSpeedProfile(double speed, double acceleration, bool profileFlag, bool stopFlag);
    int getSpeedProfile(double& speed, double& acceleration, bool& profileFlag, bool& stopFlag);
    void setPulseMode(int mode);
    int pulseMode(int& mode);
    int setPulseTurn(int pulses);
    int pulseTurn(int& pulses);
    void setUnitType(int type);
    int unitType() const;
    void setPulseUnit(double pulsesPerUnit);
    double pulseUnit() const;
    void setSoftLimits(double positive, double negative);
    int getSoftLimits(double& positive, double& negative);
    void setSoftLimitEnable(bool on);
    int isSoftLimitEnabled(bool& on);
    void setZeroHard(bool on);
    int searchHomeStop();
    int getHomeParams(YdkzHomeParams& p);
    // Stores them in the record and sends them to the device; the first failure, else 0.
    int setHomeParams(const YdkzHomeParams& p);

    // Moves: relative false moves to the position, true by it.
    int sportsPointStart(double position, bool relative);
    int sportsChabuStart(const DV_Vector& target, bool moveFlag);
    int sportsChabuLineStart4Buffer(const DV_Vector& target, bool moveFlag, int extra);
    int sportsChabuAcr4Buffer(const DV_Vector& first, const DV_Vector& second, quint16 a, quint16 b, bool flag,
                              quint16 c);
    int sportsJogStart(bool up, double speed);
    int sportsStop();
    int sportsStartZero();
    // List forms of a point move and of homing: appended to the board's marking list when the
    // board moves axes, else made at once on the controller.
    int sportsPointStart4Buffer(double position, bool relative);
    int sportsStartZero4Buffer();

    // States: the homing state (32 while homing) and the run state (1 while moving).
    int sportsZeroState(int& state);
    int getAxisState(int& state);
    bool isZeroHard() const;
    bool isAxisRunning();

private:
    MSTAxisParam& record() const;
    bool onBoard() const;

    int m_axis = 4;
};
