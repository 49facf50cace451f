/*
 * Drives one axis through either of two back ends. Each method looks the axis record up again,
 * converts user units to pulses with the record's pulse factor, and sends the command to the laser
 * board when its card441 flag is set, else through the motion controller's network calls, whose
 * codes are handed to reportResult with the call's name. The parameter setters write the record,
 * and the parameter getters read only that record, never the device. Several results combine codes
 * with bitwise OR, so a nonzero return means some call failed but need not equal any one code.
 */
#include "marking/control/ydkzapi.h"

#include <cmath>
#include <cstdlib>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/mstparampr.h"

namespace {

VXCoreLib& yaBoard() {
    return VXCoreLib::instance();
}

MSTParamPr& yaPr() {
    return MSTParamPr::instance();
}

// User units to pulses, truncated toward zero and kept within 32 bits.
int32_t yaPulses(double value, double factor) {
    // Example: 12.3456 at factor 1000 gives 12345.6, truncated to 12345; -0.0009 gives -0.9, so 0.
    // NaN gives 0, and infinities or values past the int32 range clamp to its ends.
    const double p = std::trunc(value * factor);
    if (std::isnan(p))
        return 0;
    if (p >= 2147483647.0)
        return 2147483647;
    if (p <= -2147483648.0)
        return -2147483647 - 1;
    return int32_t(p);
}

} // namespace

// Any negative axis takes the current axis once, here; a later change of the current axis does not
// move this handle.
YdkzApi::YdkzApi(int axis) : m_axis(axis < 0 ? MSTParamPr::instance().currentAxis() : axis) {}

MSTAxisParam& YdkzApi::record() const {
    return yaPr().axisParam(m_axis);
}

// connectCard sets card441 for board types 441, 884 and 2692, so all three route axis commands to
// the board.
bool YdkzApi::onBoard() const {
    return yaBoard().card441;
}

// The output is zeroed first, so a failed read leaves 0. Example: 25000 pulses at factor 1000 read
// as 25.0.
int YdkzApi::axisGetCurrentPos(double& position) {
    position = 0.0;
    const MSTAxisParam& r = record();
    int32_t pulses = 0;
    int rc;
    if (onBoard())
        rc = yaBoard().getAxisPosition(r.axiss, &pulses);
    else
        rc = yaPr().reportResult(AXF_Get_Position_Net(r.axiss, &pulses, uint16_t(r.station)), "AXF_Get_Position_Net");
    if (rc == 0)
        position = pulses / r.pulseFactor();
    return rc;
}

int YdkzApi::axisSetCurrentPos(double position) {
    const MSTAxisParam& r = record();
    const int32_t p = yaPulses(position, r.pulseFactor());
    if (onBoard())
        return yaBoard().setAxisPosition(r.axiss, p);
    return yaPr().reportResult(AXF_Set_Position_Net(r.axiss, p, uint16_t(r.station)), "AXF_Set_Position_Net");
}

// Off the board there is no list form: the controller sets the position at once, as in
// axisSetCurrentPos.
int YdkzApi::axisSetCurrentPos4Buffer(double position) {
    const MSTAxisParam& r = record();
    const int32_t p = yaPulses(position, r.pulseFactor());
    if (onBoard())
        return yaBoard().setAxisPosition4Buffer(r.axiss, p);
    return yaPr().reportResult(AXF_Set_Position_Net(r.axiss, p, uint16_t(r.station)), "AXF_Set_Position_Net");
}

// Speed and acceleration are kept in pulses and raised to at least 1, and the deceleration is
// always ten times the acceleration. Example: speed 50, acceleration 0, factor 100 store 5000 and
// 1 and send a deceleration of 10. The record changes even when the device rejects the profile.
int YdkzApi::setSpeedProfile(double speed, double acceleration, bool profileFlag, bool stopFlag) {
    MSTAxisParam& r = record();
    const double f = r.pulseFactor();
    r.pointTarget = std::max(speed * f, 1.0);
    r.pointAcc = std::max(acceleration * f, 1.0);
    r.pointType = profileFlag ? 0 : 1;
    r.axisStopType = stopFlag ? 0 : 1;
    const double dec = 10.0 * r.pointAcc;
    if (onBoard()) {
        VXCoreLib& b = yaBoard();
        int rc = b.setAxisProfile1(r.axiss, 0.0f, float(r.pointTarget));
        rc |= b.setAxisProfile2(r.axiss, float(r.pointAcc), float(dec));
        rc |= b.setAxisProfile3(r.axiss, 0.0f, r.pointType);
        // This call has no axis argument, so every axis set up here sends its own values to the
        // same setting.
        rc |= b.setInterpolationStopProfile(float(r.pointAcc), float(dec), 0);
        rc |= b.setAxisStopProfile1(r.axiss, float(r.pointAcc), float(dec));
        rc |= b.setAxisStopProfile2(r.axiss, r.pointType);
        return rc;
    }
    const uint16_t st = uint16_t(r.station);
    const int16_t kind = int16_t(r.pointType);
    // The controller path also sets coordinate system 0's profile and stop profile from this
    // axis's values.
    int rc = yaPr().reportResult(AXF_Set_Coordinate_Profile_Net(0, 0.0, r.pointTarget, r.pointAcc, dec, 0.0, kind, st),
                                 "AXF_Set_Coordinate_Profile_Net");
    rc |= yaPr().reportResult(AXF_Set_Axis_Profile_Net(r.axiss, 0.0, r.pointTarget, r.pointAcc, dec, 0.0, kind, st),
                              "AXF_Set_Axis_Profile_Net");
    rc |= yaPr().reportResult(AXF_Set_Coordinate_Stop_Profile_Net(0, r.pointAcc, dec, kind, st),
                              "AXF_Set_Coordinate_Stop_Profile_Net");
    rc |= yaPr().reportResult(AXF_Set_Axis_Stop_Profile_Net(r.axiss, r.pointAcc, dec, kind, st),
                              "AXF_Set_Axis_Stop_Profile_Net");
    return rc;
}

// The flags come back true when the stored types are 0, the mapping setSpeedProfile uses.
int YdkzApi::getSpeedProfile(double& speed, double& acceleration, bool& profileFlag, bool& stopFlag) {
    const MSTAxisParam& r = record();
    speed = r.pointTarget / r.pulseFactor();
    acceleration = r.pointAcc / r.pulseFactor();
    profileFlag = r.pointType == 0;
    stopFlag = r.axisStopType == 0;
    return 0;
}

// The mode is stored even when the device call fails; the call's code is dropped.
void YdkzApi::setPulseMode(int mode) {
    MSTAxisParam& r = record();
    r.pulseMode = mode;
    if (onBoard())
        yaBoard().setAxisPulseMode(r.axiss, uint16_t(mode));
    else
        yaPr().reportResult(AXF_Set_Pulse_Mode_Net(r.axiss, mode, uint16_t(r.station)), "AXF_Set_Pulse_Mode_Net");
}

int YdkzApi::pulseMode(int& mode) {
    mode = record().pulseMode;
    return 0;
}

// Kept in the record only; nothing is sent to the device.
int YdkzApi::setPulseTurn(int pulses) {
    record().pulseTurn = pulses;
    return 0;
}

int YdkzApi::pulseTurn(int& pulses) {
    pulses = record().pulseTurn;
    return 0;
}

void YdkzApi::setUnitType(int type) {
    record().unitType = type;
}

int YdkzApi::unitType() const {
    return record().unitType;
}

void YdkzApi::setPulseUnit(double pulsesPerUnit) {
    MSTAxisParam& r = record();
    // A stored 0 gives no ratio to rescale by: the new value is only stored.
    if (r.pulseUnit != 0.0 && std::isfinite(pulsesPerUnit)) {
        // Pulse-valued fields scale by new over old so they keep their meaning in user units.
        // Example: 100 to 250 gives ratio 2.5; a speed of 4000 becomes 10000 and a limit of -1001
        // becomes -2502 after truncation. A non-finite new value is stored without rescaling, and
        // nothing is resent to the device.
        const double ratio = pulsesPerUnit / r.pulseUnit;
        r.pointTarget *= ratio;
        r.pointAcc *= ratio;
        r.zeroHigh *= ratio;
        r.zeroLow *= ratio;
        r.homeOffset = std::trunc(r.homeOffset * ratio);
        r.axisLimitNeg = int(r.axisLimitNeg * ratio);
        r.axisLimitPos = int(r.axisLimitPos * ratio);
    }
    r.pulseUnit = pulsesPerUnit;
}

double YdkzApi::pulseUnit() const {
    return record().pulseUnit;
}

// Both limits are stored in pulses before sending, and the send's code is dropped.
void YdkzApi::setSoftLimits(double positive, double negative) {
    MSTAxisParam& r = record();
    r.axisLimitPos = yaPulses(positive, r.pulseFactor());
    r.axisLimitNeg = yaPulses(negative, r.pulseFactor());
    if (onBoard())
        yaBoard().setAxisSoftlimit(r.axiss, r.axisLimitPos, r.axisLimitNeg);
    else
        yaPr().reportResult(AXF_Set_Soft_Limit_Net(r.axiss, r.axisLimitPos, r.axisLimitNeg, uint16_t(r.station)),
                            "AXF_Set_Soft_Limit_Net");
}

int YdkzApi::getSoftLimits(double& positive, double& negative) {
    const MSTAxisParam& r = record();
    positive = r.axisLimitPos / r.pulseFactor();
    negative = r.axisLimitNeg / r.pulseFactor();
    return 0;
}

void YdkzApi::setSoftLimitEnable(bool on) {
    MSTAxisParam& r = record();
    r.axisLimit = on;
    if (onBoard())
        yaBoard().setAxisSoftlimitEnable(r.axiss, on ? 1 : 0);
    else
        yaPr().reportResult(AXF_Set_Soft_Limit_Enable_Net(r.axiss, on ? 1 : 0, uint16_t(r.station)),
                            "AXF_Set_Soft_Limit_Enable_Net");
}

int YdkzApi::isSoftLimitEnabled(bool& on) {
    on = record().axisLimit;
    return 0;
}

// Chooses what sportsStartZero and sportsStartZero4Buffer do: a home search when set, a move
// otherwise.
void YdkzApi::setZeroHard(bool on) {
    record().zeroHard = on;
}

// Off the board nothing is sent and 0 is returned.
int YdkzApi::searchHomeStop() {
    if (onBoard())
        return yaBoard().searchAxisHomeStop(record().axiss);
    return 0;
}

int YdkzApi::getHomeParams(YdkzHomeParams& p) {
    const MSTAxisParam& r = record();
    const double f = r.pulseFactor();
    p.stopTime = r.homeStopTime;
    p.highAccTime = r.homeHighAccTime;
    p.lowAccTime = r.homeLowAccTime;
    p.mode = r.homeMode;
    p.speed = r.zeroHigh / f;
    p.zeroLow = r.zeroLow / f;
    p.offset = r.homeOffset / f;
    return 0;
}

int YdkzApi::setHomeParams(const YdkzHomeParams& p) {
    MSTAxisParam& r = record();
    const double f = r.pulseFactor();
    r.homeStopTime = p.stopTime;
    r.homeHighAccTime = p.highAccTime;
    r.homeLowAccTime = p.lowAccTime;
    r.homeMode = p.mode;
    r.zeroHigh = p.speed * f;
    r.zeroLow = p.zeroLow * f;
    // The offset is truncated to whole pulses, then stored and sent as that integer.
    const int32_t offset = yaPulses(p.offset, f);
    r.homeOffset = offset;
    int first = 0;
    // keep records only the first nonzero code; every later call is still made after a failure.
    auto keep = [&first](int rc) {
        if (first == 0)
            first = rc;
    };
    if (onBoard()) {
        // The record names no switch inputs: input numbers 0 are sent.
        VXCoreLib& b = yaBoard();
        keep(b.setSearchAxisHomeStopTime(r.axiss, r.homeStopTime));
        keep(b.setSearchAxisHomeDmaxATime(r.axiss, r.homeHighAccTime, r.homeLowAccTime));
        keep(b.setSearchAxisHome1(r.axiss, r.homeMode, 0, 0, 0));
        keep(b.setSearchAxisHome2(r.axiss, float(r.zeroHigh), float(r.zeroLow)));
        keep(b.setSearchAxisHome3(r.axiss, offset));
        return first;
    }
    // The times act at the set-up that follows them. The switches are taken as active high
    // (the record holds no levels), the reference edge as command position.
    const uint16_t st = uint16_t(r.station);
    keep(yaPr().reportResult(AXF_Search_Home_Stop_Time_Net(r.axiss, r.homeStopTime, st),
                             "AXF_Search_Home_Stop_Time_Net"));
    keep(yaPr().reportResult(AXF_Search_Home_dMaxA_Time_Net(r.axiss, r.homeHighAccTime, r.homeLowAccTime, st),
                             "AXF_Search_Home_dMaxA_Time_Net"));
    keep(yaPr().reportResult(
        AXF_Search_Home_Set_Net(r.axiss, r.homeMode, 1, 1, 0, r.zeroHigh, r.zeroLow, offset, 0, st),
        "AXF_Search_Home_Set_Net(%d, %d)", int(r.axiss), int(r.homeMode)));
    return first;
}

// The device mode is the reverse of the flag: relative sends 0, absolute sends 1.
int YdkzApi::sportsPointStart(double position, bool relative) {
    const MSTAxisParam& r = record();
    const int32_t target = yaPulses(position, r.pulseFactor());
    const uint16_t mode = relative ? 0 : 1;
    if (onBoard())
        return yaBoard().axisUniaxialMove(r.axiss, target, mode);
    return yaPr().reportResult(AXF_Uniaxial_Net(r.axiss, target, int16_t(mode), uint16_t(r.station)),
                               "AXF_Uniaxial_Net(%d, %d)", int(r.axiss), int(target));
}

int YdkzApi::sportsPointStart4Buffer(double position, bool relative) {
    const MSTAxisParam& r = record();
    if (!onBoard())
        return sportsPointStart(position, relative);
    const int32_t target = yaPulses(position, r.pulseFactor());
    return yaBoard().axisUniaxialMove4Buffer(r.axiss, target, relative ? 0 : 1, 1);
}

// Without a home switch this is a list-form absolute move to 0; off the board with a switch it is
// the immediate home search.
int YdkzApi::sportsStartZero4Buffer() {
    const MSTAxisParam& r = record();
    if (!r.zeroHard)
        return sportsPointStart4Buffer(0.0, false);
    if (onBoard())
        return yaBoard().searchAxisHomeStart4Buffer(r.axiss);
    return sportsStartZero();
}

// On a board without card884 (type 441) nothing moves and 0 is returned. The board line uses this
// axis's factor and speed for both X and Y, as interpolation axes 0 and 1; the log shows the
// unrounded pulse values.
int YdkzApi::sportsChabuStart(const DV_Vector& target, bool moveFlag) {
    const MSTAxisParam& r = record();
    if (onBoard()) {
        if (!yaBoard().card884)
            return 0;
        VXCoreLib& b = yaBoard();
        const double f = r.pulseFactor();
        b.setInterpolationProfile1(0.0f, float(r.pointTarget));
        b.setInterpolationProfile2(float(r.pointAcc), float(10.0 * r.pointAcc));
        b.setInterpolationProfile3(0.0f, r.pointType);
        b.setInterpolationAxisNum(0, 1);
        b.startInterpolationLine2(yaPulses(target.x, f), yaPulses(target.y, f), moveFlag ? 0 : 1);
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "sportsChabuStart xd:%lf yd:%lf", target.x * f,
                                    target.y * f);
        return 0;
    }
    // The controller line takes axes 0 to 2 from their own records, each converted with its own
    // factor, and the profile from this axis; the two codes are ORed and reported once.
    uint16_t axes[3];
    int32_t targets[3];
    const double comp[3] = {target.x, target.y, target.z};
    for (int i = 0; i < 3; ++i) {
        const MSTAxisParam& a = yaPr().axisParam(i);
        axes[i] = a.axiss;
        targets[i] = yaPulses(comp[i], a.pulseFactor());
    }
    const uint16_t st = uint16_t(r.station);
    int rc = AXF_Set_Coordinate_Profile_Net(0, 0.0, r.pointTarget, r.pointAcc, 10.0 * r.pointAcc, 0.0,
                                            int16_t(r.pointType), st);
    rc |= AXF_Line3_Net(0, axes, targets, int16_t(moveFlag ? 0 : 1), st);
    return yaPr().reportResult(rc, "sportsChabuStart");
}

// Without card884 this falls back to sportsChabuStart. The mode word puts extra in the high byte
// and the move flag in bit 0: extra 2 with moveFlag false gives 0x0201, and only the low 8 bits of
// extra survive the 16-bit cast.
int YdkzApi::sportsChabuLineStart4Buffer(const DV_Vector& target, bool moveFlag, int extra) {
    if (!yaBoard().card884)
        return sportsChabuStart(target, moveFlag);
    const MSTAxisParam& r = record();
    VXCoreLib& b = yaBoard();
    const double f = r.pulseFactor();
    b.setInterpolationProfile14Buffer(0.0f, float(r.pointTarget));
    b.setInterpolationProfile24Buffer(float(r.pointAcc), float(10.0 * r.pointAcc));
    b.setInterpolationProfile34Buffer(0.0f, r.pointType);
    b.setInterpolationAxisNum4Buffer(0, 1);
    const int32_t xd = yaPulses(target.x, f);
    const int32_t yd = yaPulses(target.y, f);
    b.startInterpolationLine24Buffer(xd, yd, uint16_t((extra << 8) | (moveFlag ? 0 : 1)));
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "sportsChabuLineStart4Buffer xd:%d yd:%d ", int(xd), int(yd));
    return 0;
}

int YdkzApi::sportsChabuAcr4Buffer(const DV_Vector& first, const DV_Vector& second, quint16 a, quint16 b2, bool flag,
                                   quint16 c) {
    // Without card884 nothing is sent and 0 is returned. The second point goes out in stage 1 with
    // flag mapped to 0 when true, the first point in stage 2 with a, then b2 and c in stage 3, in
    // that order.
    if (!yaBoard().card884)
        return 0;
    const MSTAxisParam& r = record();
    VXCoreLib& b = yaBoard();
    const double f = r.pulseFactor();
    b.setInterpolationProfile14Buffer(0.0f, float(r.pointTarget));
    b.setInterpolationProfile24Buffer(float(r.pointAcc), float(10.0 * r.pointAcc));
    b.setInterpolationProfile34Buffer(0.0f, r.pointType);
    b.setInterpolationAxisNum4Buffer(0, 1);
    const int32_t xd = yaPulses(second.x, f);
    const int32_t yd = yaPulses(second.y, f);
    b.startInterpolationArc2Center14Buffer(xd, yd, flag ? 0 : 1);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "sportsChabuAcr4Buffer xd:%d yd:%d ", int(xd), int(yd));
    b.startInterpolationArc2Center24Buffer(yaPulses(first.x, f), yaPulses(first.y, f), a);
    b.startInterpolationArc2Center34Buffer(b2, c);
    return 0;
}

// The direction comes from up alone, since only the speed's magnitude is used: up false, speed
// -20, factor 100 jog at -2000 with the stored acceleration.
int YdkzApi::sportsJogStart(bool up, double speed) {
    const MSTAxisParam& r = record();
    const double v = (up ? 1.0 : -1.0) * std::fabs(speed) * r.pulseFactor();
    if (onBoard())
        return yaBoard().axisJog(r.axiss, float(v), float(r.pointAcc));
    return yaPr().reportResult(AXF_JOG_Net(r.axiss, v, r.pointAcc, uint16_t(r.station)), "AXF_JOG_Net");
}

// Uses the stop type that setSpeedProfile stored.
int YdkzApi::sportsStop() {
    const MSTAxisParam& r = record();
    if (onBoard())
        return yaBoard().axisStop(r.axiss, r.axisStopType);
    return yaPr().reportResult(AXF_Axis_Stop_Net(r.axiss, r.axisStopType, uint16_t(r.station)), "AXF_Axis_Stop_Net");
}

int YdkzApi::sportsStartZero() {
    const MSTAxisParam& r = record();
    // Without a home switch the axis goes to 0 itself, not by 0.
    if (!r.zeroHard)
        return sportsPointStart(0.0, true);
    // With a home switch the search starts on the board or on the controller; sportsZeroState
    // reports its progress.
    if (onBoard())
        return yaBoard().searchAxisHomeStart(r.axiss);
    return yaPr().reportResult(AXF_Search_Home_Start_Net(r.axiss, uint16_t(r.station)), "AXF_Search_Home_Start_Net");
}

// state is written only on success, so a failed read leaves the caller's value.
int YdkzApi::sportsZeroState(int& state) {
    const MSTAxisParam& r = record();
    if (onBoard()) {
        uint16_t s = 0;
        const int rc = yaBoard().getSearchAxisHomeState(r.axiss, &s);
        if (rc == 0)
            state = s;
        return rc;
    }
    int16_t s = 0;
    const int rc = AXF_Search_Home_Get_State_Net(r.axiss, &s, uint16_t(r.station));
    if (rc == 0)
        state = s;
    return rc;
}

int YdkzApi::getAxisState(int& state) {
    const MSTAxisParam& r = record();
    if (onBoard()) {
        // The board tells a moving axis by its speed.
        float v = 0.0f;
        const int rc = yaBoard().getAxisVelocity(r.axiss, &v);
        if (rc == 0)
            state = std::fabs(v) > 0.0f ? 1 : 0;
        return rc;
    }
    uint16_t s = 0;
    const int rc = AXF_Get_Axis_State_Net(r.axiss, &s, uint16_t(r.station));
    if (rc == 0)
        state = s;
    return rc;
}

bool YdkzApi::isZeroHard() const {
    return record().zeroHard;
}

// The state call's code is dropped; s starts at 0, so a failed read counts as not running.
bool YdkzApi::isAxisRunning() {
    int s = 0;
    getAxisState(s);
    return s == 1;
}
