#pragma once
// The devices of the project coding window: the exported marking interface, the marking
// control and the axis handles.

#include "datalinks/projectcoding/page/projectcodingconfig.h"

class DW_ProjectCodingDevices : public ProjectCodingDevices {
public:
    int openAndMarkFile(const QString& path, bool redLight) override;
    int markTemplateFile(const QString& path, bool redLight, QWidget* parent) override;
    bool isMarkRunning() override;
    int writeOutputBit(quint16 output, quint16 level, int timeMs) override;
    int readInputBit(quint16 input, quint16& value) override;
    int axisMoveTo(int axis, double position, bool flag) override;
    int axisMoveXY(double x, double y, bool flag) override;
    bool isAxisRunning(int axis) override;
    // The motion records keep no home-search mode yet: homing is not started.
    int axisHome(int mode) override;
    bool isCurrentAxisRunning() override;
    void startHoming() override;
    bool hasLaserBoard() override;
    int stopMark() override;
    void stopAxis(int axis) override;
};
