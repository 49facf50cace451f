/*
 * Serves the project coding window by forwarding each call to one of three back ends: the exported
 * marking interface singleton, the control card manager, or a YdkzApi handle built for the single
 * call. Red-light flags become 1 or 0 for the interface, and return codes pass through unchanged.
 */
#include "app/shell/uimanager/dw_projectcodingdevices.h"

#include "app/shell/sdk/dw_vxcadsdk.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/ydkzapi.h"
#include "marking/corelib/vxcorelib.h"

int DW_ProjectCodingDevices::openAndMarkFile(const QString& path, bool redLight) {
    return DW_VXCadSDK::instance()->runDrawingFile(path, redLight ? 1 : 0);
}

int DW_ProjectCodingDevices::markTemplateFile(const QString& path, bool redLight, QWidget* parent) {
    return DW_VXCadSDK::instance()->markTemplateFile(path, redLight ? 1 : 0, false, parent);
}

bool DW_ProjectCodingDevices::isMarkRunning() {
    return DW_ControlcardManager::Instance()->isMarkRunning();
}

int DW_ProjectCodingDevices::writeOutputBit(quint16 output, quint16 level, int timeMs) {
    return DW_VXCadSDK::instance()->writeOutputBit(output, level, timeMs);
}

// The interface writes into a local. value is only overwritten when the call returns 0, so on
// failure the caller's value stays as it was.
int DW_ProjectCodingDevices::readInputBit(quint16 input, quint16& value) {
    unsigned short v = 0;
    const int rc = DW_VXCadSDK::instance()->readInputBit(input, &v);
    if (rc == 0)
        value = v;
    return rc;
}

int DW_ProjectCodingDevices::axisMoveTo(int axis, double position, bool flag) {
    return DW_VXCadSDK::instance()->axisMoveTo(axis, position, flag);
}

int DW_ProjectCodingDevices::axisMoveXY(double x, double y, bool flag) {
    return DW_VXCadSDK::instance()->moveXY(x, y, flag);
}

bool DW_ProjectCodingDevices::isAxisRunning(int axis) {
    return DW_VXCadSDK::instance()->isAxisRunning(axis);
}

// Passes mode straight to setHomeMode and returns its code.
int DW_ProjectCodingDevices::axisHome(int mode) {
    return DW_VXCadSDK::instance()->setHomeMode(mode);
}

// Axis -1 is the handle used for the current axis, here and in startHoming. stopAxis builds its
// handle from the given axis instead.
bool DW_ProjectCodingDevices::isCurrentAxisRunning() {
    return YdkzApi(-1).isAxisRunning();
}

void DW_ProjectCodingDevices::startHoming() {
    YdkzApi(-1).sportsStartZero();
}

bool DW_ProjectCodingDevices::hasLaserBoard() {
    return VXCoreLib::instance().anyBoard();
}

int DW_ProjectCodingDevices::stopMark() {
    return DW_VXCadSDK::instance()->stopMark();
}

void DW_ProjectCodingDevices::stopAxis(int axis) {
    YdkzApi(axis).sportsStop();
}
