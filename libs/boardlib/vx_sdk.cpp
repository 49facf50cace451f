#include "vx_sdk.h"

#include "vxsdkhandler.h"

#include <mutex>
#include <string>

using vxlib::VXSDKHandler;

VX_SDK::VX_SDK() {}
VX_SDK& VX_SDK::operator=(const VX_SDK&) {
    return *this;
}
VX_SDK& VX_SDK::operator=(VX_SDK&&) {
    return *this;
}

// The count and the two out-values are accepted for the caller's sake and not used.
int16_t VX_SDK::connectCard(uint16_t, uint16_t*, uint16_t*) {
    return VXSDKHandler::instance().connectCard();
}
void VX_SDK::disconnectCard() {
    VXSDKHandler::instance().disconnectCard();
}
bool VX_SDK::getLinkState() {
    return VXSDKHandler::instance().getLinkState();
}

const char* VX_SDK::lastError() {
    // One copy per thread, so the text stays valid until this thread asks again.
    thread_local std::string text;
    text = VXSDKHandler::instance().lastError();
    return text.c_str();
}

int16_t VX_SDK::startBuffer(bool repeat) {
    return VXSDKHandler::instance().startBuffer(repeat) ? 1 : 0;
}
void VX_SDK::closeBuffer(bool repeat) {
    VXSDKHandler::instance().closeBuffer(repeat);
}
int16_t VX_SDK::execBuffer() {
    return VXSDKHandler::instance().execBuffer() ? 1 : 0;
}
bool VX_SDK::execBufferLoop() {
    return VXSDKHandler::instance().execBufferLoop();
}
int16_t VX_SDK::stopBuffer() {
    return VXSDKHandler::instance().stopBuffer() ? 1 : 0;
}
int32_t VX_SDK::getBufferListSize() {
    return VXSDKHandler::instance().getListSize();
}
bool VX_SDK::getBufferListStat() {
    return VXSDKHandler::instance().isBufferFree();
}

int16_t VX_SDK::getAlarm(uint16_t* alarm) {
    return VXSDKHandler::instance().getAlarm(alarm);
}
int16_t VX_SDK::readInputIOPort(uint16_t* value) {
    return VXSDKHandler::instance().readInputIOPort(value);
}
int16_t VX_SDK::readInputIOBitPort(uint16_t bit, uint16_t* level) {
    return VXSDKHandler::instance().readInputIOBitPort(bit, level);
}
int16_t VX_SDK::readOutputIOPort(uint16_t* value) {
    return VXSDKHandler::instance().readOutputIOPort(value);
}
int16_t VX_SDK::readOutputIOBitPort(uint16_t bit, uint16_t* level) {
    return VXSDKHandler::instance().readOutputIOBitPort(bit, level);
}
int16_t VX_SDK::getMarkCostTime(uint64_t* ms) {
    return VXSDKHandler::instance().getMarkCostTime(ms);
}
int16_t VX_SDK::writeOutputIOBitTime(uint16_t bit, uint16_t level, uint16_t time) {
    return VXSDKHandler::instance().writeOutputIOBitTime(bit, level, time);
}
int16_t VX_SDK::writeOutputIOBitPort(uint16_t bit, uint16_t level) {
    return VXSDKHandler::instance().writeOutputIOBitPort(bit, level);
}

void VX_SDK::blockDelay(uint32_t time) {
    VXSDKHandler::instance().blockDelay(time);
}
int32_t VX_SDK::markXY2(uint16_t time, int16_t x, int16_t y, int16_t z) {
    return VXSDKHandler::instance().markXY2(time, x, y, z);
}
void VX_SDK::redlightHigh() {
    VXSDKHandler::instance().redlightHigh();
}
void VX_SDK::redlightLow() {
    VXSDKHandler::instance().redlightLow();
}
void VX_SDK::laserEnable() {
    VXSDKHandler::instance().laserEnable();
}
void VX_SDK::laserDisenable() {
    VXSDKHandler::instance().laserDisenable();
}
void VX_SDK::moHigh() {
    VXSDKHandler::instance().moHigh();
}
void VX_SDK::moLow() {
    VXSDKHandler::instance().moLow();
}
void VX_SDK::setFPKHigh(uint32_t value) {
    VXSDKHandler::instance().setFPKHigh(value);
}
void VX_SDK::setFPKLow(uint32_t value) {
    VXSDKHandler::instance().setFPKLow(value);
}
void VX_SDK::setLaserPower(uint16_t power) {
    VXSDKHandler::instance().setLaserPower(power);
}
void VX_SDK::powerLockHigh() {
    VXSDKHandler::instance().powerLockHigh();
}
void VX_SDK::powerLockLow() {
    VXSDKHandler::instance().powerLockLow();
}
void VX_SDK::paHigh(uint32_t value) {
    VXSDKHandler::instance().paHigh(value);
}
void VX_SDK::paLow(uint32_t value) {
    VXSDKHandler::instance().paLow(value);
}
void VX_SDK::setPulsewidth(uint16_t width) {
    VXSDKHandler::instance().setPulsewidth(width);
}
void VX_SDK::setPWMStartTime(uint32_t value) {
    VXSDKHandler::instance().setPWMStartTime(value);
}
void VX_SDK::setPWMAddTime(uint32_t value) {
    VXSDKHandler::instance().setPWMAddTime(value);
}
void VX_SDK::setPWMAddNumber(uint32_t value) {
    VXSDKHandler::instance().setPWMAddNumber(value);
}
void VX_SDK::setPWMCycleTime(uint32_t value) {
    VXSDKHandler::instance().setPWMCycleTime(value);
}
void VX_SDK::pwmOpen(uint32_t value) {
    VXSDKHandler::instance().pwmOpen(value);
}
void VX_SDK::pwmClose(uint32_t value) {
    VXSDKHandler::instance().pwmClose(value);
}
int16_t VX_SDK::setAxisPosition4Buffer(uint16_t axis, int32_t position) {
    return VXSDKHandler::instance().setAxisPosition4Buffer(axis, position);
}
int16_t VX_SDK::setInputTriggleAxisStop4Buffer(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    return VXSDKHandler::instance().setInputTriggleAxisStop4Buffer(a, b, c, d);
}
int16_t VX_SDK::setAxisSoftlimit4Buffer(uint16_t axis, int32_t first, int32_t second) {
    return VXSDKHandler::instance().setAxisSoftlimit4Buffer(axis, first, second);
}
int16_t VX_SDK::setAxisSoftlimitEnable4Buffer(uint16_t axis, uint16_t enable) {
    return VXSDKHandler::instance().setAxisSoftlimitEnable4Buffer(axis, enable);
}
int16_t VX_SDK::setAxisHometriggleStop4Buffer(uint16_t axis, uint16_t value) {
    return VXSDKHandler::instance().setAxisHometriggleStop4Buffer(axis, value);
}
int16_t VX_SDK::setAxisElptriggleStop4Buffer(uint16_t axis, uint16_t value) {
    return VXSDKHandler::instance().setAxisElptriggleStop4Buffer(axis, value);
}
int16_t VX_SDK::setAxisElntriggleStop4Buffer(uint16_t axis, uint16_t value) {
    return VXSDKHandler::instance().setAxisElntriggleStop4Buffer(axis, value);
}
int16_t VX_SDK::clearAxisStopState4Buffer(uint16_t axis) {
    return VXSDKHandler::instance().clearAxisStopState4Buffer(axis);
}
int16_t VX_SDK::setSearchAxisHome14Buffer(uint16_t axis, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    return VXSDKHandler::instance().setSearchAxisHome14Buffer(axis, a, b, c, d);
}
int16_t VX_SDK::setSearchAxisHome24Buffer(uint16_t axis, float a, float b) {
    return VXSDKHandler::instance().setSearchAxisHome24Buffer(axis, a, b);
}
int16_t VX_SDK::setSearchAxisHome34Buffer(uint16_t axis, int32_t value) {
    return VXSDKHandler::instance().setSearchAxisHome34Buffer(axis, value);
}
int16_t VX_SDK::setSearchAxisHomeDmaxATime4Buffer(uint16_t axis, uint16_t a, uint16_t b) {
    return VXSDKHandler::instance().setSearchAxisHomeDmaxATime4Buffer(axis, a, b);
}
int16_t VX_SDK::searchAxisHomeStart4Buffer(uint16_t axis) {
    return VXSDKHandler::instance().searchAxisHomeStart4Buffer(axis);
}
int16_t VX_SDK::setSearchAxisHomeStopTime4Buffer(uint16_t axis, uint16_t time) {
    return VXSDKHandler::instance().setSearchAxisHomeStopTime4Buffer(axis, time);
}
int16_t VX_SDK::setSearchAxisHomeKeepPositon4Buffer(uint16_t value) {
    return VXSDKHandler::instance().setSearchAxisHomeKeepPositon4Buffer(value);
}
int16_t VX_SDK::axisJog4Buffer(uint16_t axis, float speed, float b) {
    return VXSDKHandler::instance().axisJog4Buffer(axis, speed, b);
}
int16_t VX_SDK::setAxisProfile14Buffer(uint16_t axis, float a, float b) {
    return VXSDKHandler::instance().setAxisProfile14Buffer(axis, a, b);
}
int16_t VX_SDK::setAxisProfile24Buffer(uint16_t axis, float a, float b) {
    return VXSDKHandler::instance().setAxisProfile24Buffer(axis, a, b);
}
int16_t VX_SDK::setAxisProfile34Buffer(uint16_t axis, float a, uint16_t b) {
    return VXSDKHandler::instance().setAxisProfile34Buffer(axis, a, b);
}
int16_t VX_SDK::axisUniaxialMove4Buffer(uint16_t axis, int32_t distance, uint16_t c, uint16_t d) {
    return VXSDKHandler::instance().axisUniaxialMove4Buffer(axis, distance, c, d);
}
int16_t VX_SDK::setAxisStopProfile14Buffer(uint16_t axis, float a, float b) {
    return VXSDKHandler::instance().setAxisStopProfile14Buffer(axis, a, b);
}
int16_t VX_SDK::setAxisStopProfile24Buffer(uint16_t axis, uint16_t value) {
    return VXSDKHandler::instance().setAxisStopProfile24Buffer(axis, value);
}
int16_t VX_SDK::axisStop4Buffer(uint16_t axis, uint16_t b, uint16_t c) {
    return VXSDKHandler::instance().axisStop4Buffer(axis, b, c);
}
int16_t VX_SDK::setInterpolationProfile14Buffer(float a, float b) {
    return VXSDKHandler::instance().setInterpolationProfile14Buffer(a, b);
}
int16_t VX_SDK::setInterpolationProfile24Buffer(float a, float b) {
    return VXSDKHandler::instance().setInterpolationProfile24Buffer(a, b);
}
int16_t VX_SDK::setInterpolationProfile34Buffer(float a, uint16_t b) {
    return VXSDKHandler::instance().setInterpolationProfile34Buffer(a, b);
}
int16_t VX_SDK::setInterpolationAxisNum4Buffer(uint16_t a, uint16_t b) {
    return VXSDKHandler::instance().setInterpolationAxisNum4Buffer(a, b);
}
int16_t VX_SDK::startInterpolationLine24Buffer(int32_t x, int32_t y, uint16_t mode) {
    return VXSDKHandler::instance().startInterpolationLine24Buffer(x, y, mode);
}
int16_t VX_SDK::startInterpolationArc2Radius14Buffer(int32_t a, int32_t b, uint16_t c) {
    return VXSDKHandler::instance().startInterpolationArc2Radius14Buffer(a, b, c);
}
int16_t VX_SDK::startInterpolationArc2Radius24Buffer(int32_t a, uint16_t b, uint16_t c) {
    return VXSDKHandler::instance().startInterpolationArc2Radius24Buffer(a, b, c);
}
int16_t VX_SDK::setInterpolationStopProfile4Buffer(float a, float b, uint16_t c) {
    return VXSDKHandler::instance().setInterpolationStopProfile4Buffer(a, b, c);
}
int16_t VX_SDK::interpolationStopEnable4Buffer(uint16_t value) {
    return VXSDKHandler::instance().interpolationStopEnable4Buffer(value);
}
int16_t VX_SDK::startInterpolationArc2Center14Buffer(int32_t a, int32_t b, uint16_t c) {
    return VXSDKHandler::instance().startInterpolationArc2Center14Buffer(a, b, c);
}
int16_t VX_SDK::startInterpolationArc2Center24Buffer(int32_t a, int32_t b, uint16_t c) {
    return VXSDKHandler::instance().startInterpolationArc2Center24Buffer(a, b, c);
}
int16_t VX_SDK::startInterpolationArc2Center34Buffer(uint16_t a, uint16_t b) {
    return VXSDKHandler::instance().startInterpolationArc2Center34Buffer(a, b);
}
int16_t VX_SDK::aloneDACOutputEnable4Buffer(uint16_t channel, uint16_t value) {
    return VXSDKHandler::instance().aloneDACOutputEnable4Buffer(channel, value);
}
int16_t VX_SDK::aloneSetPWMStartTime4Buffer(uint32_t value) {
    return VXSDKHandler::instance().aloneSetPWMStartTime4Buffer(value);
}
int16_t VX_SDK::aloneSetPWMAdderTime4Buffer(uint32_t value) {
    return VXSDKHandler::instance().aloneSetPWMAdderTime4Buffer(value);
}
int16_t VX_SDK::aloneSetPWMAdderNumber4Buffer(uint32_t value) {
    return VXSDKHandler::instance().aloneSetPWMAdderNumber4Buffer(value);
}
int16_t VX_SDK::aloneSetPWMCycleTime4Buffer(uint32_t value) {
    return VXSDKHandler::instance().aloneSetPWMCycleTime4Buffer(value);
}
int16_t VX_SDK::alonePWMOpen4Buffer(uint32_t value) {
    return VXSDKHandler::instance().alonePWMOpen4Buffer(value);
}
int16_t VX_SDK::alonePWMClose4Buffer(uint32_t value) {
    return VXSDKHandler::instance().alonePWMClose4Buffer(value);
}
int16_t VX_SDK::aloneENHigh4Buffer() {
    return VXSDKHandler::instance().aloneENHigh4Buffer();
}
int16_t VX_SDK::aloneENLow4Buffer() {
    return VXSDKHandler::instance().aloneENLow4Buffer();
}
int16_t VX_SDK::aloneREDHigh4Buffer() {
    return VXSDKHandler::instance().aloneREDHigh4Buffer();
}
int16_t VX_SDK::aloneREDLow4Buffer() {
    return VXSDKHandler::instance().aloneREDLow4Buffer();
}
int16_t VX_SDK::getXY2State(uint16_t* state) {
    return VXSDKHandler::instance().getXY2State(state);
}
int16_t VX_SDK::getXY2Position(int16_t* x, int16_t* y, int16_t* z) {
    return VXSDKHandler::instance().getXY2Position(x, y, z);
}
int16_t VX_SDK::getHomeport(uint16_t axis, uint16_t* level) {
    return VXSDKHandler::instance().getHomeport(axis, level);
}
int16_t VX_SDK::getPositiveLimitport(uint16_t axis, uint16_t* level) {
    return VXSDKHandler::instance().getPositiveLimitport(axis, level);
}
int16_t VX_SDK::getNegativeLimitport(uint16_t axis, uint16_t* level) {
    return VXSDKHandler::instance().getNegativeLimitport(axis, level);
}
int16_t VX_SDK::getAxisPosition(uint16_t axis, int32_t* position) {
    return VXSDKHandler::instance().getAxisPosition(axis, position);
}
int16_t VX_SDK::getAxisVelocity(uint16_t axis, float* speed) {
    return VXSDKHandler::instance().getAxisVelocity(axis, speed);
}
int16_t VX_SDK::getInputTriggleAxisStop(uint16_t axis, uint16_t* a, uint16_t* b, uint16_t* c) {
    return VXSDKHandler::instance().getInputTriggleAxisStop(axis, a, b, c);
}
int16_t VX_SDK::getAxisSoftlimit(uint16_t axis, int32_t* first, int32_t* second) {
    return VXSDKHandler::instance().getAxisSoftlimit(axis, first, second);
}
int16_t VX_SDK::getAxisSoftlimitEnable(uint16_t axis, uint16_t* enable) {
    return VXSDKHandler::instance().getAxisSoftlimitEnable(axis, enable);
}
int16_t VX_SDK::getAxisHometriggleStop(uint16_t axis, uint16_t* value) {
    return VXSDKHandler::instance().getAxisHometriggleStop(axis, value);
}
int16_t VX_SDK::getAxisElptriggleStop(uint16_t axis, uint16_t* value) {
    return VXSDKHandler::instance().getAxisElptriggleStop(axis, value);
}
int16_t VX_SDK::getAxisElntriggleStop(uint16_t axis, uint16_t* value) {
    return VXSDKHandler::instance().getAxisElntriggleStop(axis, value);
}
int16_t VX_SDK::getAxisStopState(uint16_t axis, uint16_t* state) {
    return VXSDKHandler::instance().getAxisStopState(axis, state);
}
int16_t VX_SDK::getSearchAxisHomeState(uint16_t axis, uint16_t* state) {
    return VXSDKHandler::instance().getSearchAxisHomeState(axis, state);
}
int16_t VX_SDK::getAxisProfile1(uint16_t axis, float* a, float* b) {
    return VXSDKHandler::instance().getAxisProfile1(axis, a, b);
}
int16_t VX_SDK::getAxisProfile2(uint16_t axis, float* a, float* b) {
    return VXSDKHandler::instance().getAxisProfile2(axis, a, b);
}
int16_t VX_SDK::getAxisProfile3(uint16_t axis, float* a, uint16_t* b) {
    return VXSDKHandler::instance().getAxisProfile3(axis, a, b);
}
int16_t VX_SDK::getAxisStopProfile1(uint16_t axis, float* a, float* b) {
    return VXSDKHandler::instance().getAxisStopProfile1(axis, a, b);
}
int16_t VX_SDK::getAxisStopProfile2(uint16_t axis, uint16_t* value) {
    return VXSDKHandler::instance().getAxisStopProfile2(axis, value);
}
int16_t VX_SDK::getAxisPulseMode(uint16_t axis, uint16_t* mode) {
    return VXSDKHandler::instance().getAxisPulseMode(axis, mode);
}
int16_t VX_SDK::getInterpolationProfile1(float* a, float* b) {
    return VXSDKHandler::instance().getInterpolationProfile1(a, b);
}
int16_t VX_SDK::getInterpolationProfile2(float* a, float* b) {
    return VXSDKHandler::instance().getInterpolationProfile2(a, b);
}
int16_t VX_SDK::getInterpolationProfile3(float* a, uint16_t* b) {
    return VXSDKHandler::instance().getInterpolationProfile3(a, b);
}
int16_t VX_SDK::getInterpolationStopProfile(float* a, float* b, uint16_t* c) {
    return VXSDKHandler::instance().getInterpolationStopProfile(a, b, c);
}
int16_t VX_SDK::getfwversion(uint32_t* first, uint32_t* second) {
    return VXSDKHandler::instance().getfwversion(first, second);
}
int16_t VX_SDK::writeOutputIOPort(uint16_t value) {
    return VXSDKHandler::instance().writeOutputIOPort(value);
}
int16_t VX_SDK::setAxisPosition(uint16_t axis, int32_t position) {
    return VXSDKHandler::instance().setAxisPosition(axis, position);
}
int16_t VX_SDK::setInputTriggleAxisStop(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    return VXSDKHandler::instance().setInputTriggleAxisStop(a, b, c, d);
}
int16_t VX_SDK::setAxisSoftlimit(uint16_t axis, int32_t first, int32_t second) {
    return VXSDKHandler::instance().setAxisSoftlimit(axis, first, second);
}
int16_t VX_SDK::setAxisSoftlimitEnable(uint16_t axis, uint16_t enable) {
    return VXSDKHandler::instance().setAxisSoftlimitEnable(axis, enable);
}
int16_t VX_SDK::setAxisHometriggleStop(uint16_t axis, uint16_t value) {
    return VXSDKHandler::instance().setAxisHometriggleStop(axis, value);
}
int16_t VX_SDK::setAxisElptriggleStop(uint16_t axis, uint16_t value) {
    return VXSDKHandler::instance().setAxisElptriggleStop(axis, value);
}
int16_t VX_SDK::setAxisElntriggleStop(uint16_t axis, uint16_t value) {
    return VXSDKHandler::instance().setAxisElntriggleStop(axis, value);
}
int16_t VX_SDK::clearAxisStopState(uint16_t axis) {
    return VXSDKHandler::instance().clearAxisStopState(axis);
}
int16_t VX_SDK::setSearchAxisHome1(uint16_t axis, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    return VXSDKHandler::instance().setSearchAxisHome1(axis, a, b, c, d);
}
int16_t VX_SDK::setSearchAxisHome2(uint16_t axis, float a, float b) {
    return VXSDKHandler::instance().setSearchAxisHome2(axis, a, b);
}
int16_t VX_SDK::setSearchAxisHome3(uint16_t axis, int32_t value) {
    return VXSDKHandler::instance().setSearchAxisHome3(axis, value);
}
int16_t VX_SDK::setSearchAxisHomeDmaxATime(uint16_t axis, uint16_t a, uint16_t b) {
    return VXSDKHandler::instance().setSearchAxisHomeDmaxATime(axis, a, b);
}
int16_t VX_SDK::searchAxisHomeStart(uint16_t axis) {
    return VXSDKHandler::instance().searchAxisHomeStart(axis);
}
int16_t VX_SDK::searchAxisHomeStop(uint16_t axis) {
    return VXSDKHandler::instance().searchAxisHomeStop(axis);
}
int16_t VX_SDK::setSearchAxisHomeStopTime(uint16_t axis, uint16_t time) {
    return VXSDKHandler::instance().setSearchAxisHomeStopTime(axis, time);
}
int16_t VX_SDK::setSearchAxisHomeKeepPositon(uint16_t value) {
    return VXSDKHandler::instance().setSearchAxisHomeKeepPositon(value);
}
int16_t VX_SDK::axisJog(uint16_t axis, float speed, float b) {
    return VXSDKHandler::instance().axisJog(axis, speed, b);
}
int16_t VX_SDK::setAxisProfile1(uint16_t axis, float a, float b) {
    return VXSDKHandler::instance().setAxisProfile1(axis, a, b);
}
int16_t VX_SDK::setAxisProfile2(uint16_t axis, float a, float b) {
    return VXSDKHandler::instance().setAxisProfile2(axis, a, b);
}
int16_t VX_SDK::setAxisProfile3(uint16_t axis, float a, uint16_t b) {
    return VXSDKHandler::instance().setAxisProfile3(axis, a, b);
}
int16_t VX_SDK::axisUniaxialMove(uint16_t axis, int32_t distance, uint16_t mode) {
    return VXSDKHandler::instance().axisUniaxialMove(axis, distance, mode);
}
int16_t VX_SDK::setAxisStopProfile1(uint16_t axis, float a, float b) {
    return VXSDKHandler::instance().setAxisStopProfile1(axis, a, b);
}
int16_t VX_SDK::setAxisStopProfile2(uint16_t axis, uint16_t value) {
    return VXSDKHandler::instance().setAxisStopProfile2(axis, value);
}
int16_t VX_SDK::axisStop(uint16_t axis, uint16_t mode) {
    return VXSDKHandler::instance().axisStop(axis, mode);
}
int16_t VX_SDK::setAxisPulseMode(uint16_t axis, uint16_t mode) {
    return VXSDKHandler::instance().setAxisPulseMode(axis, mode);
}
int16_t VX_SDK::setInterpolationProfile1(float a, float b) {
    return VXSDKHandler::instance().setInterpolationProfile1(a, b);
}
int16_t VX_SDK::setInterpolationProfile2(float a, float b) {
    return VXSDKHandler::instance().setInterpolationProfile2(a, b);
}
int16_t VX_SDK::setInterpolationProfile3(float a, uint16_t b) {
    return VXSDKHandler::instance().setInterpolationProfile3(a, b);
}
int16_t VX_SDK::setInterpolationAxisNum(uint16_t a, uint16_t b) {
    return VXSDKHandler::instance().setInterpolationAxisNum(a, b);
}
int16_t VX_SDK::startInterpolationLine2(int32_t x, int32_t y, uint16_t mode) {
    return VXSDKHandler::instance().startInterpolationLine2(x, y, mode);
}
int16_t VX_SDK::startInterpolationArc2Radius1(int32_t a, int32_t b, uint16_t c) {
    return VXSDKHandler::instance().startInterpolationArc2Radius1(a, b, c);
}
int16_t VX_SDK::startInterpolationArc2Radius2(int32_t a, uint16_t b) {
    return VXSDKHandler::instance().startInterpolationArc2Radius2(a, b);
}
int16_t VX_SDK::setInterpolationStopProfile(float a, float b, uint16_t c) {
    return VXSDKHandler::instance().setInterpolationStopProfile(a, b, c);
}
int16_t VX_SDK::interpolationStopEnable(uint16_t value) {
    return VXSDKHandler::instance().interpolationStopEnable(value);
}
int16_t VX_SDK::startInterpolationArc2Center1(int32_t a, int32_t b, uint16_t c) {
    return VXSDKHandler::instance().startInterpolationArc2Center1(a, b, c);
}
int16_t VX_SDK::startInterpolationArc2Center2(int32_t a, int32_t b, uint16_t c) {
    return VXSDKHandler::instance().startInterpolationArc2Center2(a, b, c);
}
int16_t VX_SDK::startInterpolationArc2Center3(uint16_t value) {
    return VXSDKHandler::instance().startInterpolationArc2Center3(value);
}
