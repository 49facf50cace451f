/*
 * Implements each VX_SDK member as a one-line forward to VXSDKHandler::instance(), run inside the
 * file's guarded helper. A member passes guarded its own name, the value to return if anything
 * throws, and a lambda that captures its arguments by reference and calls the handler member of
 * the same name, or getListSize and isBufferFree for the two list calls. Integer status members
 * use -1 as that value; startBuffer, execBuffer and stopBuffer use 0 after turning the handler's
 * bool into 1 or 0, and the bool members use false. lastError alone does not go through guarded.
 */
#include "vx_sdk.h"

#include "vxsdkhandler.h"

#include <exception>
#include <mutex>
#include <new>
#include <string>

using vxlib::VXSDKHandler;

namespace {
// Nothing leaves the library through its status-code face: a failure inside (no memory for an entry
// block, a thread that cannot start, ...) becomes the member's failure status, with the reason in
// lastError and one error line in the log.
template <class R, class F> R guarded(const char* who, R failed, F&& body) noexcept {
    try {
        // body runs inside the try, so a throw from instance() itself also lands in a catch below.
        return body();
    } catch (const std::bad_alloc&) {
        VXSDKHandler::reportFailure(who, "out of memory");
    } catch (const std::exception& e) {
        VXSDKHandler::reportFailure(who, e.what());
    } catch (...) {
        VXSDKHandler::reportFailure(who, "unknown exception");
    }
    // Reached only after a catch has reported the failure; failed is all the caller sees.
    return failed;
}

template <class F> void guarded(const char* who, F&& body) noexcept {
    // Form for void members: the lambda returns a dummy 0 so the value form can be reused, and
    // that 0 is discarded.
    guarded(who, 0, [&] {
        body();
        return 0;
    });
}
} // namespace

VX_SDK::VX_SDK() {}
// Assignment copies and moves nothing and leaves the target as it was, since all work goes through
// VXSDKHandler::instance().
VX_SDK& VX_SDK::operator=(const VX_SDK&) {
    return *this;
}
VX_SDK& VX_SDK::operator=(VX_SDK&&) {
    return *this;
}

// The count and the two out-values are accepted for the caller's sake and not used.
int16_t VX_SDK::connectCard(uint16_t, uint16_t*, uint16_t*) {
    // The handler's status comes back as is, and -1 also stands for a caught exception.
    return guarded("connectCard", int16_t(-1), [&] { return VXSDKHandler::instance().connectCard(); });
}
void VX_SDK::disconnectCard() {
    // Nothing is returned, so a failure here shows only through reportFailure.
    guarded("disconnectCard", [&] { VXSDKHandler::instance().disconnectCard(); });
}
bool VX_SDK::getLinkState() {
    // An exception gives false, which the caller cannot tell from a real false state.
    return guarded("getLinkState", false, [&] { return VXSDKHandler::instance().getLinkState(); });
}

const char* VX_SDK::lastError() {
    // One copy per thread, so the text stays valid until this thread asks again.
    thread_local std::string text;
    // Kept outside guarded: if copying the text throws, a fixed literal is returned instead, and a
    // literal has static storage, so that pointer never dangles.
    try {
        text = VXSDKHandler::instance().lastError();
    } catch (...) {
        return "out of memory";
    }
    return text.c_str();
}

int16_t VX_SDK::startBuffer(bool repeat) {
    // The handler's bool becomes 1 or 0 and an exception also gives 0, so a refusal and a failure
    // look alike.
    return guarded("startBuffer", int16_t(0),
                   [&] { return VXSDKHandler::instance().startBuffer(repeat) ? 1 : 0; });
}
void VX_SDK::closeBuffer(bool repeat) {
    // repeat is passed through to the handler; errors are only reported, never returned.
    guarded("closeBuffer", [&] { VXSDKHandler::instance().closeBuffer(repeat); });
}
int16_t VX_SDK::execBuffer() {
    // Same 1 or 0 mapping as startBuffer, with 0 for an exception.
    return guarded("execBuffer", int16_t(0), [&] { return VXSDKHandler::instance().execBuffer() ? 1 : 0; });
}
bool VX_SDK::execBufferLoop() {
    // Returns the handler's bool directly, unlike the 1 or 0 integer of execBuffer.
    return guarded("execBufferLoop", false, [&] { return VXSDKHandler::instance().execBufferLoop(); });
}
int16_t VX_SDK::stopBuffer() {
    // 0 covers both a false result and an exception.
    return guarded("stopBuffer", int16_t(0), [&] { return VXSDKHandler::instance().stopBuffer() ? 1 : 0; });
}
int32_t VX_SDK::getBufferListSize() {
    // This forwards to the handler's getListSize under a different name, and an exception yields
    // -1.
    return guarded("getBufferListSize", int32_t(-1), [&] { return VXSDKHandler::instance().getListSize(); });
}
bool VX_SDK::getBufferListStat() {
    // Forwards to isBufferFree, so true means free; an exception gives false.
    return guarded("getBufferListStat", false, [&] { return VXSDKHandler::instance().isBufferFree(); });
}

int16_t VX_SDK::getAlarm(uint16_t* alarm) {
    // The handler returns -1 on a board timeout too, with alarm then set from the cache, so -1
    // here means either that or a caught exception.
    return guarded("getAlarm", int16_t(-1), [&] { return VXSDKHandler::instance().getAlarm(alarm); });
}
int16_t VX_SDK::readInputIOPort(uint16_t* value) {
    // As with getAlarm, -1 can come with a cached value from a timeout.
    return guarded("readInputIOPort", int16_t(-1),
                   [&] { return VXSDKHandler::instance().readInputIOPort(value); });
}
int16_t VX_SDK::readInputIOBitPort(uint16_t bit, uint16_t* level) {
    // A bit above the device's range also returns -1, and level is then left unwritten.
    return guarded("readInputIOBitPort", int16_t(-1),
                   [&] { return VXSDKHandler::instance().readInputIOBitPort(bit, level); });
}
int16_t VX_SDK::readOutputIOPort(uint16_t* value) {
    // value is not checked for null at this layer; it reaches the handler as given.
    return guarded("readOutputIOPort", int16_t(-1),
                   [&] { return VXSDKHandler::instance().readOutputIOPort(value); });
}
int16_t VX_SDK::readOutputIOBitPort(uint16_t bit, uint16_t* level) {
    // Out-of-range bits and timeouts both give -1, as for the input bit read.
    return guarded("readOutputIOBitPort", int16_t(-1),
                   [&] { return VXSDKHandler::instance().readOutputIOBitPort(bit, level); });
}
int16_t VX_SDK::getMarkCostTime(uint64_t* ms) {
    // On success ms holds the combined reply value; when the board call fails the handler returns
    // -1 before writing it.
    return guarded("getMarkCostTime", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getMarkCostTime(ms); });
}
int16_t VX_SDK::writeOutputIOBitTime(uint16_t bit, uint16_t level, uint16_t time) {
    // Three outcomes: 1 when the board call succeeds, 0 when it fails, and -1 when an exception is
    // caught.
    return guarded("writeOutputIOBitTime", int16_t(-1),
                   [&] { return VXSDKHandler::instance().writeOutputIOBitTime(bit, level, time); });
}
int16_t VX_SDK::writeOutputIOBitPort(uint16_t bit, uint16_t level) {
    // Same 1, 0 and -1 results as writeOutputIOBitTime; the handler turns bits 0 to 7 into masks.
    return guarded("writeOutputIOBitPort", int16_t(-1),
                   [&] { return VXSDKHandler::instance().writeOutputIOBitPort(bit, level); });
}

void VX_SDK::blockDelay(uint32_t time) {
    // time goes straight to the handler; this layer neither blocks nor checks it.
    guarded("blockDelay", [&] { VXSDKHandler::instance().blockDelay(time); });
}
int32_t VX_SDK::markXY2(uint16_t time, int16_t x, int16_t y, int16_t z) {
    // The failure value is an int32_t -1 to match the wider return type.
    return guarded("markXY2", int32_t(-1), [&] { return VXSDKHandler::instance().markXY2(time, x, y, z); });
}
void VX_SDK::redlightHigh() {
    // Void forwarders like this one give the caller no result; failures appear only through
    // reportFailure.
    guarded("redlightHigh", [&] { VXSDKHandler::instance().redlightHigh(); });
}
void VX_SDK::redlightLow() {
    // Counterpart of redlightHigh, with the same silent failure handling.
    guarded("redlightLow", [&] { VXSDKHandler::instance().redlightLow(); });
}
void VX_SDK::laserEnable() {
    // No status is returned, so the caller cannot tell from the return whether the handler call
    // threw.
    guarded("laserEnable", [&] { VXSDKHandler::instance().laserEnable(); });
}
void VX_SDK::laserDisenable() {
    // Reported under the member's own name, like every forwarder here.
    guarded("laserDisenable", [&] { VXSDKHandler::instance().laserDisenable(); });
}
void VX_SDK::moHigh() {
    // Nothing is returned; an exception is reported and swallowed.
    guarded("moHigh", [&] { VXSDKHandler::instance().moHigh(); });
}
void VX_SDK::moLow() {
    // Like moHigh, a failure is swallowed after it is reported.
    guarded("moLow", [&] { VXSDKHandler::instance().moLow(); });
}
void VX_SDK::setFPKHigh(uint32_t value) {
    // value is forwarded unchanged, with no range check at this layer.
    guarded("setFPKHigh", [&] { VXSDKHandler::instance().setFPKHigh(value); });
}
void VX_SDK::setFPKLow(uint32_t value) {
    // Shares the handling of setFPKHigh: forwarded once, reported on a throw, no result.
    guarded("setFPKLow", [&] { VXSDKHandler::instance().setFPKLow(value); });
}
void VX_SDK::setLaserPower(uint16_t power) {
    // This layer checks no range on power.
    guarded("setLaserPower", [&] { VXSDKHandler::instance().setLaserPower(power); });
}
void VX_SDK::powerLockHigh() {
    // powerLockHigh and powerLockLow return nothing, so a thrown failure is visible only through
    // what reportFailure records.
    guarded("powerLockHigh", [&] { VXSDKHandler::instance().powerLockHigh(); });
}
void VX_SDK::powerLockLow() {
    guarded("powerLockLow", [&] { VXSDKHandler::instance().powerLockLow(); });
}
void VX_SDK::paHigh(uint32_t value) {
    // value goes through untouched; errors are reported, not returned.
    guarded("paHigh", [&] { VXSDKHandler::instance().paHigh(value); });
}
void VX_SDK::paLow(uint32_t value) {
    // Counterpart of paHigh; value passes through unchanged.
    guarded("paLow", [&] { VXSDKHandler::instance().paLow(value); });
}
void VX_SDK::setPulsewidth(uint16_t width) {
    // width is not checked here before forwarding.
    guarded("setPulsewidth", [&] { VXSDKHandler::instance().setPulsewidth(width); });
}
void VX_SDK::setPWMStartTime(uint32_t value) {
    // One of the PWM timing setters; each forwards its uint32_t as is.
    guarded("setPWMStartTime", [&] { VXSDKHandler::instance().setPWMStartTime(value); });
}
void VX_SDK::setPWMAddTime(uint32_t value) {
    // Forwarded to setPWMAddTime with no arithmetic on value here.
    guarded("setPWMAddTime", [&] { VXSDKHandler::instance().setPWMAddTime(value); });
}
void VX_SDK::setPWMAddNumber(uint32_t value) {
    // Forwarded once per call; nothing is cached at this layer.
    guarded("setPWMAddNumber", [&] { VXSDKHandler::instance().setPWMAddNumber(value); });
}
void VX_SDK::setPWMCycleTime(uint32_t value) {
    // Like the other PWM setters, a failure is reported and the call returns normally.
    guarded("setPWMCycleTime", [&] { VXSDKHandler::instance().setPWMCycleTime(value); });
}
void VX_SDK::pwmOpen(uint32_t value) {
    // pwmOpen and pwmClose take a value that is forwarded without interpretation here.
    guarded("pwmOpen", [&] { VXSDKHandler::instance().pwmOpen(value); });
}
void VX_SDK::pwmClose(uint32_t value) {
    // pwmClose mirrors pwmOpen, including the silent return after a caught exception.
    guarded("pwmClose", [&] { VXSDKHandler::instance().pwmClose(value); });
}
int16_t VX_SDK::setAxisPosition4Buffer(uint16_t axis, int32_t position) {
    // The 4Buffer setters below share one shape: the handler's status goes through, and -1 stands
    // for a caught exception.
    return guarded("setAxisPosition4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisPosition4Buffer(axis, position); });
}
int16_t VX_SDK::setInputTriggleAxisStop4Buffer(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    // The four values keep their order on the way to the handler.
    return guarded("setInputTriggleAxisStop4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInputTriggleAxisStop4Buffer(a, b, c, d); });
}
int16_t VX_SDK::setAxisSoftlimit4Buffer(uint16_t axis, int32_t first, int32_t second) {
    // first and second are forwarded in that order, with no check on how they compare.
    return guarded("setAxisSoftlimit4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisSoftlimit4Buffer(axis, first, second); });
}
int16_t VX_SDK::setAxisSoftlimitEnable4Buffer(uint16_t axis, uint16_t enable) {
    // enable is passed as a raw uint16_t, not reduced to 0 or 1.
    return guarded("setAxisSoftlimitEnable4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisSoftlimitEnable4Buffer(axis, enable); });
}
int16_t VX_SDK::setAxisHometriggleStop4Buffer(uint16_t axis, uint16_t value) {
    // value is forwarded as a plain uint16_t, unchecked.
    return guarded("setAxisHometriggleStop4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisHometriggleStop4Buffer(axis, value); });
}
int16_t VX_SDK::setAxisElptriggleStop4Buffer(uint16_t axis, uint16_t value) {
    // The Elp and Eln variants differ only in the handler member they call.
    return guarded("setAxisElptriggleStop4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisElptriggleStop4Buffer(axis, value); });
}
int16_t VX_SDK::setAxisElntriggleStop4Buffer(uint16_t axis, uint16_t value) {
    // Reported under its own name, so log lines tell Elp and Eln apart.
    return guarded("setAxisElntriggleStop4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisElntriggleStop4Buffer(axis, value); });
}
int16_t VX_SDK::clearAxisStopState4Buffer(uint16_t axis) {
    // Takes only the axis, and returns -1 if the handler throws.
    return guarded("clearAxisStopState4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().clearAxisStopState4Buffer(axis); });
}
int16_t VX_SDK::setSearchAxisHome14Buffer(uint16_t axis, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    // Four settings after the axis, forwarded in order.
    return guarded("setSearchAxisHome14Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHome14Buffer(axis, a, b, c, d); });
}
int16_t VX_SDK::setSearchAxisHome24Buffer(uint16_t axis, float a, float b) {
    // Float settings cross this layer without conversion.
    return guarded("setSearchAxisHome24Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHome24Buffer(axis, a, b); });
}
int16_t VX_SDK::setSearchAxisHome34Buffer(uint16_t axis, int32_t value) {
    // One signed int32_t setting per axis, passed through.
    return guarded("setSearchAxisHome34Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHome34Buffer(axis, value); });
}
int16_t VX_SDK::setSearchAxisHomeDmaxATime4Buffer(uint16_t axis, uint16_t a, uint16_t b) {
    // a and b keep their order into the handler.
    return guarded("setSearchAxisHomeDmaxATime4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHomeDmaxATime4Buffer(axis, a, b); });
}
int16_t VX_SDK::searchAxisHomeStart4Buffer(uint16_t axis) {
    // This layer does not wait for the search; the result is whatever the handler returns.
    return guarded("searchAxisHomeStart4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().searchAxisHomeStart4Buffer(axis); });
}
int16_t VX_SDK::setSearchAxisHomeStopTime4Buffer(uint16_t axis, uint16_t time) {
    // time is a uint16_t and goes through without unit conversion.
    return guarded("setSearchAxisHomeStopTime4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHomeStopTime4Buffer(axis, time); });
}
int16_t VX_SDK::setSearchAxisHomeKeepPositon4Buffer(uint16_t value) {
    // No axis argument, unlike the other home-search setters.
    return guarded("setSearchAxisHomeKeepPositon4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHomeKeepPositon4Buffer(value); });
}
int16_t VX_SDK::axisJog4Buffer(uint16_t axis, float speed, float b) {
    // The floats speed and b cross unchanged; -1 stands for a caught exception.
    return guarded("axisJog4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().axisJog4Buffer(axis, speed, b); });
}
int16_t VX_SDK::setAxisProfile14Buffer(uint16_t axis, float a, float b) {
    // Profile setters 1 and 2 both take two floats, so only the member name keeps them apart.
    return guarded("setAxisProfile14Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisProfile14Buffer(axis, a, b); });
}
int16_t VX_SDK::setAxisProfile24Buffer(uint16_t axis, float a, float b) {
    // Reported as setAxisProfile24Buffer, so its failures are not mixed with those of profile 1.
    return guarded("setAxisProfile24Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisProfile24Buffer(axis, a, b); });
}
int16_t VX_SDK::setAxisProfile34Buffer(uint16_t axis, float a, uint16_t b) {
    // The third profile setter takes a float and a uint16_t, unlike the two float pairs before it.
    return guarded("setAxisProfile34Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisProfile34Buffer(axis, a, b); });
}
int16_t VX_SDK::axisUniaxialMove4Buffer(uint16_t axis, int32_t distance, uint16_t c, uint16_t d) {
    // Takes two trailing uint16_t values where the direct axisUniaxialMove takes one mode, so the
    // two are not interchangeable.
    return guarded("axisUniaxialMove4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().axisUniaxialMove4Buffer(axis, distance, c, d); });
}
int16_t VX_SDK::setAxisStopProfile14Buffer(uint16_t axis, float a, float b) {
    // Two floats per axis, forwarded in order.
    return guarded("setAxisStopProfile14Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisStopProfile14Buffer(axis, a, b); });
}
int16_t VX_SDK::setAxisStopProfile24Buffer(uint16_t axis, uint16_t value) {
    // One uint16_t value per axis, unchecked here.
    return guarded("setAxisStopProfile24Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisStopProfile24Buffer(axis, value); });
}
int16_t VX_SDK::axisStop4Buffer(uint16_t axis, uint16_t b, uint16_t c) {
    // Two trailing values here, against one mode in the direct axisStop.
    return guarded("axisStop4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().axisStop4Buffer(axis, b, c); });
}
int16_t VX_SDK::setInterpolationProfile14Buffer(float a, float b) {
    // Interpolation setters carry no axis argument.
    return guarded("setInterpolationProfile14Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInterpolationProfile14Buffer(a, b); });
}
int16_t VX_SDK::setInterpolationProfile24Buffer(float a, float b) {
    // Like profile 1, two floats with no axis.
    return guarded("setInterpolationProfile24Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInterpolationProfile24Buffer(a, b); });
}
int16_t VX_SDK::setInterpolationProfile34Buffer(float a, uint16_t b) {
    // A float and a uint16_t, the same pair as the per-axis third profile without the axis.
    return guarded("setInterpolationProfile34Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInterpolationProfile34Buffer(a, b); });
}
int16_t VX_SDK::setInterpolationAxisNum4Buffer(uint16_t a, uint16_t b) {
    // a and b are forwarded in order, with no check that they differ.
    return guarded("setInterpolationAxisNum4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInterpolationAxisNum4Buffer(a, b); });
}
int16_t VX_SDK::startInterpolationLine24Buffer(int32_t x, int32_t y, uint16_t mode) {
    // x and y are signed 32-bit values and pass through unscaled.
    return guarded("startInterpolationLine24Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationLine24Buffer(x, y, mode); });
}
int16_t VX_SDK::startInterpolationArc2Radius14Buffer(int32_t a, int32_t b, uint16_t c) {
    // a and b are int32_t and c a uint16_t, forwarded in order.
    return guarded("startInterpolationArc2Radius14Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationArc2Radius14Buffer(a, b, c); });
}
int16_t VX_SDK::startInterpolationArc2Radius24Buffer(int32_t a, uint16_t b, uint16_t c) {
    // The arguments here are int32_t, uint16_t and uint16_t, one more than the direct Radius2
    // form.
    return guarded("startInterpolationArc2Radius24Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationArc2Radius24Buffer(a, b, c); });
}
int16_t VX_SDK::setInterpolationStopProfile4Buffer(float a, float b, uint16_t c) {
    // Two floats and a uint16_t, matching the out-values of getInterpolationStopProfile.
    return guarded("setInterpolationStopProfile4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInterpolationStopProfile4Buffer(a, b, c); });
}
int16_t VX_SDK::interpolationStopEnable4Buffer(uint16_t value) {
    // value goes through as given; -1 on a caught exception.
    return guarded("interpolationStopEnable4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().interpolationStopEnable4Buffer(value); });
}
int16_t VX_SDK::startInterpolationArc2Center14Buffer(int32_t a, int32_t b, uint16_t c) {
    // Forwarded in order; the result is the handler's status or -1.
    return guarded("startInterpolationArc2Center14Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationArc2Center14Buffer(a, b, c); });
}
int16_t VX_SDK::startInterpolationArc2Center24Buffer(int32_t a, int32_t b, uint16_t c) {
    // Same argument types as center form 1, with a different handler member.
    return guarded("startInterpolationArc2Center24Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationArc2Center24Buffer(a, b, c); });
}
int16_t VX_SDK::startInterpolationArc2Center34Buffer(uint16_t a, uint16_t b) {
    // Only two uint16_t values, unlike the int32_t pairs of the first two center calls.
    return guarded("startInterpolationArc2Center34Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationArc2Center34Buffer(a, b); });
}
int16_t VX_SDK::aloneDACOutputEnable4Buffer(uint16_t channel, uint16_t value) {
    // channel and value go to the handler unchecked.
    return guarded("aloneDACOutputEnable4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().aloneDACOutputEnable4Buffer(channel, value); });
}
int16_t VX_SDK::aloneSetPWMStartTime4Buffer(uint32_t value) {
    // The alone PWM setters each forward one uint32_t and return -1 on a caught exception.
    return guarded("aloneSetPWMStartTime4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().aloneSetPWMStartTime4Buffer(value); });
}
int16_t VX_SDK::aloneSetPWMAdderTime4Buffer(uint32_t value) {
    // Spelt Adder here and Add in the direct setPWMAddTime; both forward a uint32_t.
    return guarded("aloneSetPWMAdderTime4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().aloneSetPWMAdderTime4Buffer(value); });
}
int16_t VX_SDK::aloneSetPWMAdderNumber4Buffer(uint32_t value) {
    return guarded("aloneSetPWMAdderNumber4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().aloneSetPWMAdderNumber4Buffer(value); });
}
int16_t VX_SDK::aloneSetPWMCycleTime4Buffer(uint32_t value) {
    return guarded("aloneSetPWMCycleTime4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().aloneSetPWMCycleTime4Buffer(value); });
}
int16_t VX_SDK::alonePWMOpen4Buffer(uint32_t value) {
    return guarded("alonePWMOpen4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().alonePWMOpen4Buffer(value); });
}
int16_t VX_SDK::alonePWMClose4Buffer(uint32_t value) {
    // Open and close each take a uint32_t and report a failure as -1.
    return guarded("alonePWMClose4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().alonePWMClose4Buffer(value); });
}
int16_t VX_SDK::aloneENHigh4Buffer() {
    // No arguments; the result is the handler's status or -1.
    return guarded("aloneENHigh4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().aloneENHigh4Buffer(); });
}
int16_t VX_SDK::aloneENLow4Buffer() {
    // ENLow and ENHigh differ only in the handler member called.
    return guarded("aloneENLow4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().aloneENLow4Buffer(); });
}
int16_t VX_SDK::aloneREDHigh4Buffer() {
    return guarded("aloneREDHigh4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().aloneREDHigh4Buffer(); });
}
int16_t VX_SDK::aloneREDLow4Buffer() {
    // REDHigh and REDLow both take nothing and return the handler's status.
    return guarded("aloneREDLow4Buffer", int16_t(-1),
                   [&] { return VXSDKHandler::instance().aloneREDLow4Buffer(); });
}
int16_t VX_SDK::getXY2State(uint16_t* state) {
    // The read getters below pass their out-pointers as given, and this layer checks none of them
    // for null.
    return guarded("getXY2State", int16_t(-1), [&] { return VXSDKHandler::instance().getXY2State(state); });
}
int16_t VX_SDK::getXY2Position(int16_t* x, int16_t* y, int16_t* z) {
    // Three out-pointers, all handed to the handler unchecked.
    return guarded("getXY2Position", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getXY2Position(x, y, z); });
}
int16_t VX_SDK::getHomeport(uint16_t axis, uint16_t* level) {
    // axis and level go to the handler as given.
    return guarded("getHomeport", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getHomeport(axis, level); });
}
int16_t VX_SDK::getPositiveLimitport(uint16_t axis, uint16_t* level) {
    // Positive and negative limit reads differ only in the handler member used.
    return guarded("getPositiveLimitport", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getPositiveLimitport(axis, level); });
}
int16_t VX_SDK::getNegativeLimitport(uint16_t axis, uint16_t* level) {
    return guarded("getNegativeLimitport", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getNegativeLimitport(axis, level); });
}
int16_t VX_SDK::getAxisPosition(uint16_t axis, int32_t* position) {
    // This layer never writes position, even on failure.
    return guarded("getAxisPosition", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisPosition(axis, position); });
}
int16_t VX_SDK::getAxisVelocity(uint16_t axis, float* speed) {
    // speed is a float out-value; -1 for a caught exception.
    return guarded("getAxisVelocity", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisVelocity(axis, speed); });
}
int16_t VX_SDK::getInputTriggleAxisStop(uint16_t axis, uint16_t* a, uint16_t* b, uint16_t* c) {
    // Three out-values for one axis, forwarded in order.
    return guarded("getInputTriggleAxisStop", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getInputTriggleAxisStop(axis, a, b, c); });
}
int16_t VX_SDK::getAxisSoftlimit(uint16_t axis, int32_t* first, int32_t* second) {
    // first and second are handed over in that order, and any writing to them is the handler's.
    return guarded("getAxisSoftlimit", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisSoftlimit(axis, first, second); });
}
int16_t VX_SDK::getAxisSoftlimitEnable(uint16_t axis, uint16_t* enable) {
    return guarded("getAxisSoftlimitEnable", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisSoftlimitEnable(axis, enable); });
}
int16_t VX_SDK::getAxisHometriggleStop(uint16_t axis, uint16_t* value) {
    return guarded("getAxisHometriggleStop", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisHometriggleStop(axis, value); });
}
int16_t VX_SDK::getAxisElptriggleStop(uint16_t axis, uint16_t* value) {
    // Elp and Eln reads share one shape: axis in, one uint16_t out.
    return guarded("getAxisElptriggleStop", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisElptriggleStop(axis, value); });
}
int16_t VX_SDK::getAxisElntriggleStop(uint16_t axis, uint16_t* value) {
    return guarded("getAxisElntriggleStop", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisElntriggleStop(axis, value); });
}
int16_t VX_SDK::getAxisStopState(uint16_t axis, uint16_t* state) {
    // state is filled, if at all, by the handler.
    return guarded("getAxisStopState", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisStopState(axis, state); });
}
int16_t VX_SDK::getSearchAxisHomeState(uint16_t axis, uint16_t* state) {
    // The state out-pointer is forwarded unchecked like the others.
    return guarded("getSearchAxisHomeState", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getSearchAxisHomeState(axis, state); });
}
int16_t VX_SDK::getAxisProfile1(uint16_t axis, float* a, float* b) {
    // Profile getters mirror the argument types of the setters as pointers.
    return guarded("getAxisProfile1", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisProfile1(axis, a, b); });
}
int16_t VX_SDK::getAxisProfile2(uint16_t axis, float* a, float* b) {
    // Second profile read, with two floats out.
    return guarded("getAxisProfile2", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisProfile2(axis, a, b); });
}
int16_t VX_SDK::getAxisProfile3(uint16_t axis, float* a, uint16_t* b) {
    // The third profile read returns a float and a uint16_t, like its setter.
    return guarded("getAxisProfile3", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisProfile3(axis, a, b); });
}
int16_t VX_SDK::getAxisStopProfile1(uint16_t axis, float* a, float* b) {
    // Two float out-values, matching setAxisStopProfile1.
    return guarded("getAxisStopProfile1", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisStopProfile1(axis, a, b); });
}
int16_t VX_SDK::getAxisStopProfile2(uint16_t axis, uint16_t* value) {
    // One uint16_t out-value, matching setAxisStopProfile2.
    return guarded("getAxisStopProfile2", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisStopProfile2(axis, value); });
}
int16_t VX_SDK::getAxisPulseMode(uint16_t axis, uint16_t* mode) {
    // Pulse mode has a getter and a setter here but no 4Buffer form.
    return guarded("getAxisPulseMode", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getAxisPulseMode(axis, mode); });
}
int16_t VX_SDK::getInterpolationProfile1(float* a, float* b) {
    return guarded("getInterpolationProfile1", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getInterpolationProfile1(a, b); });
}
int16_t VX_SDK::getInterpolationProfile2(float* a, float* b) {
    return guarded("getInterpolationProfile2", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getInterpolationProfile2(a, b); });
}
int16_t VX_SDK::getInterpolationProfile3(float* a, uint16_t* b) {
    // A float and a uint16_t out, matching setInterpolationProfile3.
    return guarded("getInterpolationProfile3", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getInterpolationProfile3(a, b); });
}
int16_t VX_SDK::getInterpolationStopProfile(float* a, float* b, uint16_t* c) {
    // Three out-values, matching the float, float and uint16_t of setInterpolationStopProfile.
    return guarded("getInterpolationStopProfile", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getInterpolationStopProfile(a, b, c); });
}
int16_t VX_SDK::getfwversion(uint32_t* first, uint32_t* second) {
    // Both values come from the handler; neither is formatted at this layer.
    return guarded("getfwversion", int16_t(-1),
                   [&] { return VXSDKHandler::instance().getfwversion(first, second); });
}
int16_t VX_SDK::writeOutputIOPort(uint16_t value) {
    // Whole-port write, forwarded with its status as the handler returns it.
    return guarded("writeOutputIOPort", int16_t(-1),
                   [&] { return VXSDKHandler::instance().writeOutputIOPort(value); });
}
int16_t VX_SDK::setAxisPosition(uint16_t axis, int32_t position) {
    // The direct setters from here on match the 4Buffer ones above in their arguments, except
    // where noted.
    return guarded("setAxisPosition", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisPosition(axis, position); });
}
int16_t VX_SDK::setInputTriggleAxisStop(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    // Four uint16_t values in the same order as the 4Buffer form.
    return guarded("setInputTriggleAxisStop", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInputTriggleAxisStop(a, b, c, d); });
}
int16_t VX_SDK::setAxisSoftlimit(uint16_t axis, int32_t first, int32_t second) {
    // The soft-limit bounds go through in the order given.
    return guarded("setAxisSoftlimit", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisSoftlimit(axis, first, second); });
}
int16_t VX_SDK::setAxisSoftlimitEnable(uint16_t axis, uint16_t enable) {
    // enable is a uint16_t passed as given.
    return guarded("setAxisSoftlimitEnable", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisSoftlimitEnable(axis, enable); });
}
int16_t VX_SDK::setAxisHometriggleStop(uint16_t axis, uint16_t value) {
    return guarded("setAxisHometriggleStop", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisHometriggleStop(axis, value); });
}
int16_t VX_SDK::setAxisElptriggleStop(uint16_t axis, uint16_t value) {
    return guarded("setAxisElptriggleStop", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisElptriggleStop(axis, value); });
}
int16_t VX_SDK::setAxisElntriggleStop(uint16_t axis, uint16_t value) {
    // The Eln setter mirrors the Elp one above.
    return guarded("setAxisElntriggleStop", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisElntriggleStop(axis, value); });
}
int16_t VX_SDK::clearAxisStopState(uint16_t axis) {
    // Clears only through the handler; -1 on a caught exception.
    return guarded("clearAxisStopState", int16_t(-1),
                   [&] { return VXSDKHandler::instance().clearAxisStopState(axis); });
}
int16_t VX_SDK::setSearchAxisHome1(uint16_t axis, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    // Axis plus four uint16_t settings, as in the 4Buffer form.
    return guarded("setSearchAxisHome1", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHome1(axis, a, b, c, d); });
}
int16_t VX_SDK::setSearchAxisHome2(uint16_t axis, float a, float b) {
    // Two floats, forwarded without conversion.
    return guarded("setSearchAxisHome2", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHome2(axis, a, b); });
}
int16_t VX_SDK::setSearchAxisHome3(uint16_t axis, int32_t value) {
    // value is signed 32-bit and forwarded as is.
    return guarded("setSearchAxisHome3", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHome3(axis, value); });
}
int16_t VX_SDK::setSearchAxisHomeDmaxATime(uint16_t axis, uint16_t a, uint16_t b) {
    // a and b keep their order.
    return guarded("setSearchAxisHomeDmaxATime", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHomeDmaxATime(axis, a, b); });
}
int16_t VX_SDK::searchAxisHomeStart(uint16_t axis) {
    return guarded("searchAxisHomeStart", int16_t(-1),
                   [&] { return VXSDKHandler::instance().searchAxisHomeStart(axis); });
}
int16_t VX_SDK::searchAxisHomeStop(uint16_t axis) {
    // Stopping the home search has no 4Buffer counterpart in this file.
    return guarded("searchAxisHomeStop", int16_t(-1),
                   [&] { return VXSDKHandler::instance().searchAxisHomeStop(axis); });
}
int16_t VX_SDK::setSearchAxisHomeStopTime(uint16_t axis, uint16_t time) {
    // time passes through as a uint16_t.
    return guarded("setSearchAxisHomeStopTime", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHomeStopTime(axis, time); });
}
int16_t VX_SDK::setSearchAxisHomeKeepPositon(uint16_t value) {
    // No axis argument, like its 4Buffer form.
    return guarded("setSearchAxisHomeKeepPositon", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setSearchAxisHomeKeepPositon(value); });
}
int16_t VX_SDK::axisJog(uint16_t axis, float speed, float b) {
    // Same arguments as axisJog4Buffer.
    return guarded("axisJog", int16_t(-1), [&] { return VXSDKHandler::instance().axisJog(axis, speed, b); });
}
int16_t VX_SDK::setAxisProfile1(uint16_t axis, float a, float b) {
    return guarded("setAxisProfile1", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisProfile1(axis, a, b); });
}
int16_t VX_SDK::setAxisProfile2(uint16_t axis, float a, float b) {
    // Distinct reported names keep the failures of profile 1 and profile 2 apart.
    return guarded("setAxisProfile2", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisProfile2(axis, a, b); });
}
int16_t VX_SDK::setAxisProfile3(uint16_t axis, float a, uint16_t b) {
    return guarded("setAxisProfile3", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisProfile3(axis, a, b); });
}
int16_t VX_SDK::axisUniaxialMove(uint16_t axis, int32_t distance, uint16_t mode) {
    // One mode after the distance, against two values in the 4Buffer form.
    return guarded("axisUniaxialMove", int16_t(-1),
                   [&] { return VXSDKHandler::instance().axisUniaxialMove(axis, distance, mode); });
}
int16_t VX_SDK::setAxisStopProfile1(uint16_t axis, float a, float b) {
    return guarded("setAxisStopProfile1", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisStopProfile1(axis, a, b); });
}
int16_t VX_SDK::setAxisStopProfile2(uint16_t axis, uint16_t value) {
    // One uint16_t per axis, as in setAxisStopProfile24Buffer.
    return guarded("setAxisStopProfile2", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisStopProfile2(axis, value); });
}
int16_t VX_SDK::axisStop(uint16_t axis, uint16_t mode) {
    // Only axis and mode; compare the three-argument axisStop4Buffer.
    return guarded("axisStop", int16_t(-1), [&] { return VXSDKHandler::instance().axisStop(axis, mode); });
}
int16_t VX_SDK::setAxisPulseMode(uint16_t axis, uint16_t mode) {
    // mode is forwarded without being checked against any set of values.
    return guarded("setAxisPulseMode", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setAxisPulseMode(axis, mode); });
}
int16_t VX_SDK::setInterpolationProfile1(float a, float b) {
    return guarded("setInterpolationProfile1", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInterpolationProfile1(a, b); });
}
int16_t VX_SDK::setInterpolationProfile2(float a, float b) {
    return guarded("setInterpolationProfile2", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInterpolationProfile2(a, b); });
}
int16_t VX_SDK::setInterpolationProfile3(float a, uint16_t b) {
    // A float and a uint16_t, like its getter getInterpolationProfile3.
    return guarded("setInterpolationProfile3", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInterpolationProfile3(a, b); });
}
int16_t VX_SDK::setInterpolationAxisNum(uint16_t a, uint16_t b) {
    return guarded("setInterpolationAxisNum", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInterpolationAxisNum(a, b); });
}
int16_t VX_SDK::startInterpolationLine2(int32_t x, int32_t y, uint16_t mode) {
    // Same signature as startInterpolationLine24Buffer.
    return guarded("startInterpolationLine2", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationLine2(x, y, mode); });
}
int16_t VX_SDK::startInterpolationArc2Radius1(int32_t a, int32_t b, uint16_t c) {
    // Same argument types as the 4Buffer Radius1 form.
    return guarded("startInterpolationArc2Radius1", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationArc2Radius1(a, b, c); });
}
int16_t VX_SDK::startInterpolationArc2Radius2(int32_t a, uint16_t b) {
    // Two arguments only, one fewer than the 4Buffer Radius2 call.
    return guarded("startInterpolationArc2Radius2", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationArc2Radius2(a, b); });
}
int16_t VX_SDK::setInterpolationStopProfile(float a, float b, uint16_t c) {
    // Two floats and a uint16_t, matching the out-values of getInterpolationStopProfile.
    return guarded("setInterpolationStopProfile", int16_t(-1),
                   [&] { return VXSDKHandler::instance().setInterpolationStopProfile(a, b, c); });
}
int16_t VX_SDK::interpolationStopEnable(uint16_t value) {
    return guarded("interpolationStopEnable", int16_t(-1),
                   [&] { return VXSDKHandler::instance().interpolationStopEnable(value); });
}
int16_t VX_SDK::startInterpolationArc2Center1(int32_t a, int32_t b, uint16_t c) {
    return guarded("startInterpolationArc2Center1", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationArc2Center1(a, b, c); });
}
int16_t VX_SDK::startInterpolationArc2Center2(int32_t a, int32_t b, uint16_t c) {
    // Same types as center form 1; only the handler member differs.
    return guarded("startInterpolationArc2Center2", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationArc2Center2(a, b, c); });
}
int16_t VX_SDK::startInterpolationArc2Center3(uint16_t value) {
    // A single uint16_t here, where the 4Buffer form takes two.
    return guarded("startInterpolationArc2Center3", int16_t(-1),
                   [&] { return VXSDKHandler::instance().startInterpolationArc2Center3(value); });
}
