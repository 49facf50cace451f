/*
 * Wraps one board SDK object behind a process-wide singleton. Every board call but connectCard
 * passes its arguments to that object and hands its result back unchanged, with no checks, locking
 * or state of its own. connectCard alone adds logic, turning the reported board type into the card
 * flags that YdkzApi reads to choose between the board and the motion controller, and between
 * single-axis and interpolated moves. The methods named 4Buffer are the forms YdkzApi's own
 * 4Buffer methods call. Nothing here tracks the order of buffer calls; callers keep it.
 */
#include "marking/corelib/vxcorelib.h"

#include <QDebug>

#include "engine/base/dv_debug.h"
#include "vx_sdk.h"

namespace {
// The one board object: built before the first call and never destroyed, so that a board call
// made while the program ends (a thread still stopping) never meets a dead object.
VX_SDK& vxBoard() {
    // The static pointer is set once, on the first call, even when several threads make that call
    // together.
    static VX_SDK* board = new VX_SDK;
    return *board;
}
} // namespace

VXCoreLib& VXCoreLib::instance() {
    // Built on the first call; the card flags live in this object, while every board call goes to
    // the separate object from vxBoard.
    static VXCoreLib wrapper;
    return wrapper;
}

VXCoreLib::VXCoreLib() : QObject(nullptr) {
    // Creates the board object now, so it exists before any call through this wrapper.
    vxBoard();
}

VXCoreLib::~VXCoreLib() = default;

// The type is logged twice, through DV_DEBUG and through qDebug, before any flag is set.
int16_t VXCoreLib::connectCard(uint16_t count, uint16_t* numbers, uint16_t* types) {
    const int16_t cardType = vxBoard().connectCard(count, numbers, types);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "connectCard cardtype:%d", int(cardType));
    qDebug() << "connectCard cardtype:" << cardType;
    clearBoardFlags();
    // The flags nest: 884 sets card441 and card884, and 2692 also card2692, so a test of card441
    // covers all three types and card884 the last two. Type 0 counts as 440 and sets only card440.
    // Any other type sets no flag here and returns -1.
    switch (cardType) {
    case 0:
    case 440:
        card440 = true;
        return 0;
    case 441:
        card441 = true;
        return 0;
    case 884:
        card441 = card884 = true;
        return 0;
    case 2692:
        card441 = card884 = card2692 = true;
        return 0;
    default:
        return -1;
    }
}

void VXCoreLib::disconnectCard() {
    vxBoard().disconnectCard();
}

bool VXCoreLib::getLinkState() {
    return vxBoard().getLinkState();
}

// The pointer is returned as the board gives it; nothing is copied here.
const char* VXCoreLib::lastError() {
    return vxBoard().lastError();
}

// The buffer calls return what the board returns; VXCoreLib keeps no record of whether a buffer is
// open, so each caller must keep the board's order itself.
int16_t VXCoreLib::startBuffer(bool repeat) {
    return vxBoard().startBuffer(repeat);
}

void VXCoreLib::closeBuffer(bool repeat) {
    vxBoard().closeBuffer(repeat);
}

int16_t VXCoreLib::execBuffer() {
    return vxBoard().execBuffer();
}

bool VXCoreLib::execBufferLoop() {
    return vxBoard().execBufferLoop();
}

int16_t VXCoreLib::stopBuffer() {
    return vxBoard().stopBuffer();
}

int32_t VXCoreLib::getBufferListSize() {
    return vxBoard().getBufferListSize();
}

bool VXCoreLib::getBufferListStat() {
    return vxBoard().getBufferListStat();
}

void VXCoreLib::blockDelay(uint32_t time) {
    vxBoard().blockDelay(time);
}

// Arguments pass without range checks; markXY2's coordinates are int16, -32768 to 32767, so
// callers narrow wider values before the call.
int32_t VXCoreLib::markXY2(uint16_t time, int16_t x, int16_t y, int16_t z) {
    return vxBoard().markXY2(time, x, y, z);
}

void VXCoreLib::redlightHigh() {
    vxBoard().redlightHigh();
}

void VXCoreLib::redlightLow() {
    vxBoard().redlightLow();
}

// These void forwarders, down to pwmClose, return nothing, so at this layer a failed call looks
// like a good one.
void VXCoreLib::laserEnable() {
    vxBoard().laserEnable();
}

void VXCoreLib::laserDisenable() {
    vxBoard().laserDisenable();
}

void VXCoreLib::moHigh() {
    vxBoard().moHigh();
}

void VXCoreLib::moLow() {
    vxBoard().moLow();
}

void VXCoreLib::setFPKHigh(uint32_t value) {
    vxBoard().setFPKHigh(value);
}

void VXCoreLib::setFPKLow(uint32_t value) {
    vxBoard().setFPKLow(value);
}

void VXCoreLib::setLaserPower(uint16_t power) {
    vxBoard().setLaserPower(power);
}

void VXCoreLib::powerLockHigh() {
    vxBoard().powerLockHigh();
}

void VXCoreLib::powerLockLow() {
    vxBoard().powerLockLow();
}

void VXCoreLib::paHigh(uint32_t value) {
    vxBoard().paHigh(value);
}

void VXCoreLib::paLow(uint32_t value) {
    vxBoard().paLow(value);
}

void VXCoreLib::setPulsewidth(uint16_t width) {
    vxBoard().setPulsewidth(width);
}

void VXCoreLib::setPWMStartTime(uint32_t value) {
    vxBoard().setPWMStartTime(value);
}

void VXCoreLib::setPWMAddTime(uint32_t value) {
    vxBoard().setPWMAddTime(value);
}

void VXCoreLib::setPWMAddNumber(uint32_t value) {
    vxBoard().setPWMAddNumber(value);
}

void VXCoreLib::setPWMCycleTime(uint32_t value) {
    vxBoard().setPWMCycleTime(value);
}

void VXCoreLib::pwmOpen(uint32_t value) {
    vxBoard().pwmOpen(value);
}

void VXCoreLib::pwmClose(uint32_t value) {
    vxBoard().pwmClose(value);
}

// YdkzApi::axisSetCurrentPos4Buffer reaches this with the position already in pulses; off the
// board it uses the controller instead.
int16_t VXCoreLib::setAxisPosition4Buffer(uint16_t axis, int32_t position) {
    return vxBoard().setAxisPosition4Buffer(axis, position);
}

int16_t VXCoreLib::setInputTriggleAxisStop4Buffer(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    return vxBoard().setInputTriggleAxisStop4Buffer(a, b, c, d);
}

int16_t VXCoreLib::setAxisSoftlimit4Buffer(uint16_t axis, int32_t first, int32_t second) {
    return vxBoard().setAxisSoftlimit4Buffer(axis, first, second);
}

int16_t VXCoreLib::setAxisSoftlimitEnable4Buffer(uint16_t axis, uint16_t enable) {
    return vxBoard().setAxisSoftlimitEnable4Buffer(axis, enable);
}

int16_t VXCoreLib::setAxisHometriggleStop4Buffer(uint16_t axis, uint16_t value) {
    return vxBoard().setAxisHometriggleStop4Buffer(axis, value);
}

int16_t VXCoreLib::setAxisElptriggleStop4Buffer(uint16_t axis, uint16_t value) {
    return vxBoard().setAxisElptriggleStop4Buffer(axis, value);
}

int16_t VXCoreLib::setAxisElntriggleStop4Buffer(uint16_t axis, uint16_t value) {
    return vxBoard().setAxisElntriggleStop4Buffer(axis, value);
}

int16_t VXCoreLib::clearAxisStopState4Buffer(uint16_t axis) {
    return vxBoard().clearAxisStopState4Buffer(axis);
}

int16_t VXCoreLib::setSearchAxisHome14Buffer(uint16_t axis, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    return vxBoard().setSearchAxisHome14Buffer(axis, a, b, c, d);
}

int16_t VXCoreLib::setSearchAxisHome24Buffer(uint16_t axis, float a, float b) {
    return vxBoard().setSearchAxisHome24Buffer(axis, a, b);
}

int16_t VXCoreLib::setSearchAxisHome34Buffer(uint16_t axis, int32_t value) {
    return vxBoard().setSearchAxisHome34Buffer(axis, value);
}

int16_t VXCoreLib::setSearchAxisHomeDmaxATime4Buffer(uint16_t axis, uint16_t a, uint16_t b) {
    return vxBoard().setSearchAxisHomeDmaxATime4Buffer(axis, a, b);
}

// YdkzApi::sportsStartZero4Buffer calls this when the axis has a home switch and the board moves
// axes.
int16_t VXCoreLib::searchAxisHomeStart4Buffer(uint16_t axis) {
    return vxBoard().searchAxisHomeStart4Buffer(axis);
}

int16_t VXCoreLib::setSearchAxisHomeStopTime4Buffer(uint16_t axis, uint16_t time) {
    return vxBoard().setSearchAxisHomeStopTime4Buffer(axis, time);
}

int16_t VXCoreLib::setSearchAxisHomeKeepPositon4Buffer(uint16_t value) {
    return vxBoard().setSearchAxisHomeKeepPositon4Buffer(value);
}

int16_t VXCoreLib::axisJog4Buffer(uint16_t axis, float speed, float b) {
    return vxBoard().axisJog4Buffer(axis, speed, b);
}

int16_t VXCoreLib::setAxisProfile14Buffer(uint16_t axis, float a, float b) {
    return vxBoard().setAxisProfile14Buffer(axis, a, b);
}

int16_t VXCoreLib::setAxisProfile24Buffer(uint16_t axis, float a, float b) {
    return vxBoard().setAxisProfile24Buffer(axis, a, b);
}

int16_t VXCoreLib::setAxisProfile34Buffer(uint16_t axis, float a, uint16_t b) {
    return vxBoard().setAxisProfile34Buffer(axis, a, b);
}

// YdkzApi::sportsPointStart4Buffer passes c as 0 for relative and 1 for absolute, and d as 1.
int16_t VXCoreLib::axisUniaxialMove4Buffer(uint16_t axis, int32_t distance, uint16_t c, uint16_t d) {
    return vxBoard().axisUniaxialMove4Buffer(axis, distance, c, d);
}

int16_t VXCoreLib::setAxisStopProfile14Buffer(uint16_t axis, float a, float b) {
    return vxBoard().setAxisStopProfile14Buffer(axis, a, b);
}

int16_t VXCoreLib::setAxisStopProfile24Buffer(uint16_t axis, uint16_t value) {
    return vxBoard().setAxisStopProfile24Buffer(axis, value);
}

int16_t VXCoreLib::axisStop4Buffer(uint16_t axis, uint16_t b, uint16_t c) {
    return vxBoard().axisStop4Buffer(axis, b, c);
}

// sportsChabuLineStart4Buffer and sportsChabuAcr4Buffer send these three in order 1, 2, 3: 0 and
// the speed, the acceleration and ten times it, 0 and the point type, all in pulses and narrowed
// to float.
int16_t VXCoreLib::setInterpolationProfile14Buffer(float a, float b) {
    return vxBoard().setInterpolationProfile14Buffer(a, b);
}

int16_t VXCoreLib::setInterpolationProfile24Buffer(float a, float b) {
    return vxBoard().setInterpolationProfile24Buffer(a, b);
}

int16_t VXCoreLib::setInterpolationProfile34Buffer(float a, uint16_t b) {
    return vxBoard().setInterpolationProfile34Buffer(a, b);
}

// Both chabu list moves pass 0 and 1 here before the move itself.
int16_t VXCoreLib::setInterpolationAxisNum4Buffer(uint16_t a, uint16_t b) {
    return vxBoard().setInterpolationAxisNum4Buffer(a, b);
}

// mode carries sportsChabuLineStart4Buffer's extra in its high byte and the move flag in bit 0.
int16_t VXCoreLib::startInterpolationLine24Buffer(int32_t x, int32_t y, uint16_t mode) {
    return vxBoard().startInterpolationLine24Buffer(x, y, mode);
}

int16_t VXCoreLib::startInterpolationArc2Radius14Buffer(int32_t a, int32_t b, uint16_t c) {
    return vxBoard().startInterpolationArc2Radius14Buffer(a, b, c);
}

int16_t VXCoreLib::startInterpolationArc2Radius24Buffer(int32_t a, uint16_t b, uint16_t c) {
    return vxBoard().startInterpolationArc2Radius24Buffer(a, b, c);
}

int16_t VXCoreLib::setInterpolationStopProfile4Buffer(float a, float b, uint16_t c) {
    return vxBoard().setInterpolationStopProfile4Buffer(a, b, c);
}

int16_t VXCoreLib::interpolationStopEnable4Buffer(uint16_t value) {
    return vxBoard().interpolationStopEnable4Buffer(value);
}

// sportsChabuAcr4Buffer sends the three centre-arc stages in the order 1, 2, 3, one call each.
int16_t VXCoreLib::startInterpolationArc2Center14Buffer(int32_t a, int32_t b, uint16_t c) {
    return vxBoard().startInterpolationArc2Center14Buffer(a, b, c);
}

int16_t VXCoreLib::startInterpolationArc2Center24Buffer(int32_t a, int32_t b, uint16_t c) {
    return vxBoard().startInterpolationArc2Center24Buffer(a, b, c);
}

int16_t VXCoreLib::startInterpolationArc2Center34Buffer(uint16_t a, uint16_t b) {
    return vxBoard().startInterpolationArc2Center34Buffer(a, b);
}

// The alone calls take no axis; channel and value pass through without range checks.
int16_t VXCoreLib::aloneDACOutputEnable4Buffer(uint16_t channel, uint16_t value) {
    return vxBoard().aloneDACOutputEnable4Buffer(channel, value);
}

int16_t VXCoreLib::aloneSetPWMStartTime4Buffer(uint32_t value) {
    return vxBoard().aloneSetPWMStartTime4Buffer(value);
}

int16_t VXCoreLib::aloneSetPWMAdderTime4Buffer(uint32_t value) {
    return vxBoard().aloneSetPWMAdderTime4Buffer(value);
}

int16_t VXCoreLib::aloneSetPWMAdderNumber4Buffer(uint32_t value) {
    return vxBoard().aloneSetPWMAdderNumber4Buffer(value);
}

int16_t VXCoreLib::aloneSetPWMCycleTime4Buffer(uint32_t value) {
    return vxBoard().aloneSetPWMCycleTime4Buffer(value);
}

int16_t VXCoreLib::alonePWMOpen4Buffer(uint32_t value) {
    return vxBoard().alonePWMOpen4Buffer(value);
}

int16_t VXCoreLib::alonePWMClose4Buffer(uint32_t value) {
    return vxBoard().alonePWMClose4Buffer(value);
}

int16_t VXCoreLib::aloneENHigh4Buffer() {
    return vxBoard().aloneENHigh4Buffer();
}

int16_t VXCoreLib::aloneENLow4Buffer() {
    return vxBoard().aloneENLow4Buffer();
}

int16_t VXCoreLib::aloneREDHigh4Buffer() {
    return vxBoard().aloneREDHigh4Buffer();
}

int16_t VXCoreLib::aloneREDLow4Buffer() {
    return vxBoard().aloneREDLow4Buffer();
}

// From here the reads fill caller-supplied pointers; no pointer is checked here, so each must
// point at writable storage.
int16_t VXCoreLib::getAlarm(uint16_t* alarm) {
    return vxBoard().getAlarm(alarm);
}

int16_t VXCoreLib::readInputIOPort(uint16_t* value) {
    return vxBoard().readInputIOPort(value);
}

int16_t VXCoreLib::readInputIOBitPort(uint16_t bit, uint16_t* level) {
    return vxBoard().readInputIOBitPort(bit, level);
}

int16_t VXCoreLib::readOutputIOPort(uint16_t* value) {
    return vxBoard().readOutputIOPort(value);
}

int16_t VXCoreLib::readOutputIOBitPort(uint16_t bit, uint16_t* level) {
    return vxBoard().readOutputIOBitPort(bit, level);
}

int16_t VXCoreLib::getMarkCostTime(uint64_t* ms) {
    return vxBoard().getMarkCostTime(ms);
}

int16_t VXCoreLib::getXY2State(uint16_t* state) {
    return vxBoard().getXY2State(state);
}

int16_t VXCoreLib::getXY2Position(int16_t* x, int16_t* y, int16_t* z) {
    return vxBoard().getXY2Position(x, y, z);
}

int16_t VXCoreLib::getHomeport(uint16_t axis, uint16_t* level) {
    return vxBoard().getHomeport(axis, level);
}

int16_t VXCoreLib::getPositiveLimitport(uint16_t axis, uint16_t* level) {
    return vxBoard().getPositiveLimitport(axis, level);
}

int16_t VXCoreLib::getNegativeLimitport(uint16_t axis, uint16_t* level) {
    return vxBoard().getNegativeLimitport(axis, level);
}

// YdkzApi::axisGetCurrentPos divides this pulse count by the axis's pulse factor, and only when
// the code is 0.
int16_t VXCoreLib::getAxisPosition(uint16_t axis, int32_t* position) {
    return vxBoard().getAxisPosition(axis, position);
}

// YdkzApi::getAxisState takes any nonzero speed as moving.
int16_t VXCoreLib::getAxisVelocity(uint16_t axis, float* speed) {
    return vxBoard().getAxisVelocity(axis, speed);
}

int16_t VXCoreLib::getInputTriggleAxisStop(uint16_t axis, uint16_t* a, uint16_t* b, uint16_t* c) {
    return vxBoard().getInputTriggleAxisStop(axis, a, b, c);
}

int16_t VXCoreLib::getAxisSoftlimit(uint16_t axis, int32_t* first, int32_t* second) {
    return vxBoard().getAxisSoftlimit(axis, first, second);
}

int16_t VXCoreLib::getAxisSoftlimitEnable(uint16_t axis, uint16_t* enable) {
    return vxBoard().getAxisSoftlimitEnable(axis, enable);
}

int16_t VXCoreLib::getAxisHometriggleStop(uint16_t axis, uint16_t* value) {
    return vxBoard().getAxisHometriggleStop(axis, value);
}

int16_t VXCoreLib::getAxisElptriggleStop(uint16_t axis, uint16_t* value) {
    return vxBoard().getAxisElptriggleStop(axis, value);
}

int16_t VXCoreLib::getAxisElntriggleStop(uint16_t axis, uint16_t* value) {
    return vxBoard().getAxisElntriggleStop(axis, value);
}

int16_t VXCoreLib::getAxisStopState(uint16_t axis, uint16_t* state) {
    return vxBoard().getAxisStopState(axis, state);
}

// YdkzApi::sportsZeroState copies this state out only on a 0 code.
int16_t VXCoreLib::getSearchAxisHomeState(uint16_t axis, uint16_t* state) {
    return vxBoard().getSearchAxisHomeState(axis, state);
}

// These getters read the board's profile values back; YdkzApi::getSpeedProfile reads its record
// instead of calling them.
int16_t VXCoreLib::getAxisProfile1(uint16_t axis, float* a, float* b) {
    return vxBoard().getAxisProfile1(axis, a, b);
}

int16_t VXCoreLib::getAxisProfile2(uint16_t axis, float* a, float* b) {
    return vxBoard().getAxisProfile2(axis, a, b);
}

int16_t VXCoreLib::getAxisProfile3(uint16_t axis, float* a, uint16_t* b) {
    return vxBoard().getAxisProfile3(axis, a, b);
}

int16_t VXCoreLib::getAxisStopProfile1(uint16_t axis, float* a, float* b) {
    return vxBoard().getAxisStopProfile1(axis, a, b);
}

int16_t VXCoreLib::getAxisStopProfile2(uint16_t axis, uint16_t* value) {
    return vxBoard().getAxisStopProfile2(axis, value);
}

int16_t VXCoreLib::getAxisPulseMode(uint16_t axis, uint16_t* mode) {
    return vxBoard().getAxisPulseMode(axis, mode);
}

int16_t VXCoreLib::getInterpolationProfile1(float* a, float* b) {
    return vxBoard().getInterpolationProfile1(a, b);
}

int16_t VXCoreLib::getInterpolationProfile2(float* a, float* b) {
    return vxBoard().getInterpolationProfile2(a, b);
}

int16_t VXCoreLib::getInterpolationProfile3(float* a, uint16_t* b) {
    return vxBoard().getInterpolationProfile3(a, b);
}

int16_t VXCoreLib::getInterpolationStopProfile(float* a, float* b, uint16_t* c) {
    return vxBoard().getInterpolationStopProfile(a, b, c);
}

int16_t VXCoreLib::getfwversion(uint32_t* first, uint32_t* second) {
    return vxBoard().getfwversion(first, second);
}

// Outputs are written without being read first; bit, level and time reach the board unchanged.
int16_t VXCoreLib::writeOutputIOBitTime(uint16_t bit, uint16_t level, uint16_t time) {
    return vxBoard().writeOutputIOBitTime(bit, level, time);
}

int16_t VXCoreLib::writeOutputIOBitPort(uint16_t bit, uint16_t level) {
    return vxBoard().writeOutputIOBitPort(bit, level);
}

int16_t VXCoreLib::writeOutputIOPort(uint16_t value) {
    return vxBoard().writeOutputIOPort(value);
}

// YdkzApi::axisSetCurrentPos sends the position here in pulses, truncated and clamped to int32 by
// yaPulses.
int16_t VXCoreLib::setAxisPosition(uint16_t axis, int32_t position) {
    return vxBoard().setAxisPosition(axis, position);
}

int16_t VXCoreLib::setInputTriggleAxisStop(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    return vxBoard().setInputTriggleAxisStop(a, b, c, d);
}

// YdkzApi::setSoftLimits passes the positive limit as first and the negative one as second, both
// in pulses.
int16_t VXCoreLib::setAxisSoftlimit(uint16_t axis, int32_t first, int32_t second) {
    return vxBoard().setAxisSoftlimit(axis, first, second);
}

int16_t VXCoreLib::setAxisSoftlimitEnable(uint16_t axis, uint16_t enable) {
    return vxBoard().setAxisSoftlimitEnable(axis, enable);
}

int16_t VXCoreLib::setAxisHometriggleStop(uint16_t axis, uint16_t value) {
    return vxBoard().setAxisHometriggleStop(axis, value);
}

int16_t VXCoreLib::setAxisElptriggleStop(uint16_t axis, uint16_t value) {
    return vxBoard().setAxisElptriggleStop(axis, value);
}

int16_t VXCoreLib::setAxisElntriggleStop(uint16_t axis, uint16_t value) {
    return vxBoard().setAxisElntriggleStop(axis, value);
}

int16_t VXCoreLib::clearAxisStopState(uint16_t axis) {
    return vxBoard().clearAxisStopState(axis);
}

// YdkzApi::setHomeParams sends stop time and acceleration times, then Home1 with the home mode and
// three zeros, Home2 with the two speeds as floats and Home3 with the offset in pulses, keeping
// the first failing code.
int16_t VXCoreLib::setSearchAxisHome1(uint16_t axis, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    return vxBoard().setSearchAxisHome1(axis, a, b, c, d);
}

int16_t VXCoreLib::setSearchAxisHome2(uint16_t axis, float a, float b) {
    return vxBoard().setSearchAxisHome2(axis, a, b);
}

int16_t VXCoreLib::setSearchAxisHome3(uint16_t axis, int32_t value) {
    return vxBoard().setSearchAxisHome3(axis, value);
}

int16_t VXCoreLib::setSearchAxisHomeDmaxATime(uint16_t axis, uint16_t a, uint16_t b) {
    return vxBoard().setSearchAxisHomeDmaxATime(axis, a, b);
}

// YdkzApi::sportsStartZero starts this only for an axis marked zeroHard; searchAxisHomeStop below
// is what searchHomeStop calls.
int16_t VXCoreLib::searchAxisHomeStart(uint16_t axis) {
    return vxBoard().searchAxisHomeStart(axis);
}

int16_t VXCoreLib::searchAxisHomeStop(uint16_t axis) {
    return vxBoard().searchAxisHomeStop(axis);
}

int16_t VXCoreLib::setSearchAxisHomeStopTime(uint16_t axis, uint16_t time) {
    return vxBoard().setSearchAxisHomeStopTime(axis, time);
}

int16_t VXCoreLib::setSearchAxisHomeKeepPositon(uint16_t value) {
    return vxBoard().setSearchAxisHomeKeepPositon(value);
}

// YdkzApi::sportsJogStart passes a signed speed in pulses and the stored acceleration as b.
int16_t VXCoreLib::axisJog(uint16_t axis, float speed, float b) {
    return vxBoard().axisJog(axis, speed, b);
}

// YdkzApi::setSpeedProfile sends profiles 1, 2 and 3 as 0 and the speed, the acceleration and ten
// times it, 0 and the point type. A float holds integers exactly only up to 16,777,216, so larger
// pulse speeds are rounded.
int16_t VXCoreLib::setAxisProfile1(uint16_t axis, float a, float b) {
    return vxBoard().setAxisProfile1(axis, a, b);
}

int16_t VXCoreLib::setAxisProfile2(uint16_t axis, float a, float b) {
    return vxBoard().setAxisProfile2(axis, a, b);
}

int16_t VXCoreLib::setAxisProfile3(uint16_t axis, float a, uint16_t b) {
    return vxBoard().setAxisProfile3(axis, a, b);
}

// YdkzApi::sportsPointStart sends mode 0 for a relative move and 1 for an absolute one.
int16_t VXCoreLib::axisUniaxialMove(uint16_t axis, int32_t distance, uint16_t mode) {
    return vxBoard().axisUniaxialMove(axis, distance, mode);
}

// setSpeedProfile also sends the stop profile: the acceleration and ten times it, then the point
// type.
int16_t VXCoreLib::setAxisStopProfile1(uint16_t axis, float a, float b) {
    return vxBoard().setAxisStopProfile1(axis, a, b);
}

int16_t VXCoreLib::setAxisStopProfile2(uint16_t axis, uint16_t value) {
    return vxBoard().setAxisStopProfile2(axis, value);
}

// YdkzApi::sportsStop passes the stop type stored by setSpeedProfile, 0 when its stop flag was
// true.
int16_t VXCoreLib::axisStop(uint16_t axis, uint16_t mode) {
    return vxBoard().axisStop(axis, mode);
}

// YdkzApi::setPulseMode stores the mode before this call and drops its code.
int16_t VXCoreLib::setAxisPulseMode(uint16_t axis, uint16_t mode) {
    return vxBoard().setAxisPulseMode(axis, mode);
}

// YdkzApi::sportsChabuStart uses these immediate forms only on a board with card884, in order 1,
// 2, 3, then axis numbers 0 and 1 and the line start.
int16_t VXCoreLib::setInterpolationProfile1(float a, float b) {
    return vxBoard().setInterpolationProfile1(a, b);
}

int16_t VXCoreLib::setInterpolationProfile2(float a, float b) {
    return vxBoard().setInterpolationProfile2(a, b);
}

int16_t VXCoreLib::setInterpolationProfile3(float a, uint16_t b) {
    return vxBoard().setInterpolationProfile3(a, b);
}

int16_t VXCoreLib::setInterpolationAxisNum(uint16_t a, uint16_t b) {
    return vxBoard().setInterpolationAxisNum(a, b);
}

int16_t VXCoreLib::startInterpolationLine2(int32_t x, int32_t y, uint16_t mode) {
    return vxBoard().startInterpolationLine2(x, y, mode);
}

int16_t VXCoreLib::startInterpolationArc2Radius1(int32_t a, int32_t b, uint16_t c) {
    return vxBoard().startInterpolationArc2Radius1(a, b, c);
}

int16_t VXCoreLib::startInterpolationArc2Radius2(int32_t a, uint16_t b) {
    return vxBoard().startInterpolationArc2Radius2(a, b);
}

// Called from setSpeedProfile with the acceleration, ten times it and 0, once for each axis
// configured.
int16_t VXCoreLib::setInterpolationStopProfile(float a, float b, uint16_t c) {
    return vxBoard().setInterpolationStopProfile(a, b, c);
}

int16_t VXCoreLib::interpolationStopEnable(uint16_t value) {
    return vxBoard().interpolationStopEnable(value);
}

// The immediate centre-arc stages have no caller in YdkzApi; it uses the 4Buffer forms.
int16_t VXCoreLib::startInterpolationArc2Center1(int32_t a, int32_t b, uint16_t c) {
    return vxBoard().startInterpolationArc2Center1(a, b, c);
}

int16_t VXCoreLib::startInterpolationArc2Center2(int32_t a, int32_t b, uint16_t c) {
    return vxBoard().startInterpolationArc2Center2(a, b, c);
}

int16_t VXCoreLib::startInterpolationArc2Center3(uint16_t value) {
    return vxBoard().startInterpolationArc2Center3(value);
}
