#pragma once
// What the laser-parameter dialogs and panels need of the laser manager that drives the board:
// the safety-door input, the counter output, the red-light pointer and the end of a continuous
// red-light frame. The marking control installs its manager here; with none installed the door
// counts as closed (as with no door input configured) and the outputs do nothing.

class DW_LaserDeviceInterface {
public:
    virtual ~DW_LaserDeviceInterface() = default;

    // False while the safety-door input reports the door open; true when no port is set.
    virtual bool inputIO_safedoor() = 0;
    // Drives the counter output with the value (the "portSetting" counter role).
    virtual void outputCounterSignal(int value) = 0;
    // Ends a continuous red-light frame if one runs; a marking list is never stopped here.
    virtual void stopKeepShow() = 0;
    // Sets the red-light pointer: 1 on, 2 off, 0 as "redlight"/"enableposition" says.
    virtual void setRedlightPointer(int mode) = 0;

    static DW_LaserDeviceInterface* installed();
    static void install(DW_LaserDeviceInterface* device);
};
