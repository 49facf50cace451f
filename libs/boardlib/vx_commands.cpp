// Every list-entry member and every immediate command with a plain layout: each packs its arguments in
// order and runs one exchange (or one append). The status readers and the bit masks are in vx_ports.cpp.
#include "board_frame.h"
#include "vxsdkhandler.h"

namespace vxlib {

// Entry 0x01 packs time as an unsigned 32-bit value, high byte first, into entry bytes 2-5; the
// other six parameter bytes are not written here.
void VXSDKHandler::blockDelay(uint32_t time) {
    eth_pkgmsg* e = newEntry(0x01);
    Packer(e->data + 2, 10).u32(time);
    append(e);
}

// The only entry member that returns append's result; the four 16-bit values fill entry bytes 2-9,
// so time 100 becomes 0x00 0x64 and x = -1 becomes 0xFF 0xFF.
int32_t VXSDKHandler::markXY2(uint16_t time, int16_t x, int16_t y, int16_t z) {
    eth_pkgmsg* e = newEntry(0x02);
    // Packer drops any value that would pass the ten parameter bytes, so a fifth 16-bit argument
    // would still fit at bytes 10-11 but nothing larger would.
    Packer(e->data + 2, 10).u16(time).i16(x).i16(y).i16(z);
    return append(e);
}

// Argument-free entries hand only the opcode to newEntry and append it; 0x03-0x08, 0x0C, 0x0D and
// 0x57-0x5A share this shape.
void VXSDKHandler::redlightHigh() {
    eth_pkgmsg* e = newEntry(0x03);
    append(e);
}

void VXSDKHandler::redlightLow() {
    eth_pkgmsg* e = newEntry(0x04);
    append(e);
}

void VXSDKHandler::laserEnable() {
    eth_pkgmsg* e = newEntry(0x05);
    append(e);
}

void VXSDKHandler::laserDisenable() {
    eth_pkgmsg* e = newEntry(0x06);
    append(e);
}

void VXSDKHandler::moHigh() {
    eth_pkgmsg* e = newEntry(0x07);
    append(e);
}

void VXSDKHandler::moLow() {
    eth_pkgmsg* e = newEntry(0x08);
    append(e);
}

// Opcodes 0x09 and 0x0A share one layout: value 0x00010000 lands as entry bytes 2-5 = 00 01 00 00.
void VXSDKHandler::setFPKHigh(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x09);
    Packer(e->data + 2, 10).u32(value);
    append(e);
}

void VXSDKHandler::setFPKLow(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x0A);
    Packer(e->data + 2, 10).u32(value);
    append(e);
}

// Power is 16 bits, so only entry bytes 2-3 are packed; 1000 gives 0x03 0xE8.
void VXSDKHandler::setLaserPower(uint16_t power) {
    eth_pkgmsg* e = newEntry(0x0B);
    Packer(e->data + 2, 10).u16(power);
    append(e);
}

void VXSDKHandler::powerLockHigh() {
    eth_pkgmsg* e = newEntry(0x0C);
    append(e);
}

void VXSDKHandler::powerLockLow() {
    eth_pkgmsg* e = newEntry(0x0D);
    append(e);
}

// Same 32-bit layout as setFPKHigh, under opcodes 0x0E and 0x0F.
void VXSDKHandler::paHigh(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x0E);
    Packer(e->data + 2, 10).u32(value);
    append(e);
}

void VXSDKHandler::paLow(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x0F);
    Packer(e->data + 2, 10).u32(value);
    append(e);
}

// A 16-bit width in entry bytes 2-3, like setLaserPower.
void VXSDKHandler::setPulsewidth(uint16_t width) {
    eth_pkgmsg* e = newEntry(0x10);
    Packer(e->data + 2, 10).u16(width);
    append(e);
}

// Opcodes 0x11 through 0x16 each carry one unsigned 32-bit value in entry bytes 2-5.
void VXSDKHandler::setPWMStartTime(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x11);
    Packer(e->data + 2, 10).u32(value);
    append(e);
}

void VXSDKHandler::setPWMAddTime(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x12);
    Packer(e->data + 2, 10).u32(value);
    append(e);
}

void VXSDKHandler::setPWMAddNumber(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x13);
    Packer(e->data + 2, 10).u32(value);
    append(e);
}

void VXSDKHandler::setPWMCycleTime(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x14);
    Packer(e->data + 2, 10).u32(value);
    append(e);
}

void VXSDKHandler::pwmOpen(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x15);
    Packer(e->data + 2, 10).u32(value);
    append(e);
}

void VXSDKHandler::pwmClose(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x16);
    Packer(e->data + 2, 10).u32(value);
    append(e);
}

// Opcode 0x17, kEndOfListOpcode, is skipped between pwmClose (0x16) and this member (0x18).
// Members named ...4Buffer return 0 without looking at append's result.
int16_t VXSDKHandler::setAxisPosition4Buffer(uint16_t axis, int32_t position) {
    eth_pkgmsg* e = newEntry(0x18);
    // Axis lands in entry bytes 2-3 and position in 4-7 as two's complement, so -2 is FF FF FF FE.
    Packer(e->data + 2, 10).u16(axis).i32(position);
    append(e);
    return 0;
}

// Four 16-bit values at entry bytes 2, 4, 6 and 8.
int16_t VXSDKHandler::setInputTriggleAxisStop4Buffer(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    eth_pkgmsg* e = newEntry(0x19);
    Packer(e->data + 2, 10).u16(a).u16(b).u16(c).u16(d);
    append(e);
    return 0;
}

// Fills all ten parameter bytes: axis 2-3, first 4-7, second 8-11; swapping the Packer calls would
// change the layout the board reads.
int16_t VXSDKHandler::setAxisSoftlimit4Buffer(uint16_t axis, int32_t first, int32_t second) {
    eth_pkgmsg* e = newEntry(0x1A);
    Packer(e->data + 2, 10).u16(axis).i32(first).i32(second);
    append(e);
    return 0;
}

// Axis then a 16-bit flag; 0x1C-0x1E below use the same two-value layout.
int16_t VXSDKHandler::setAxisSoftlimitEnable4Buffer(uint16_t axis, uint16_t enable) {
    eth_pkgmsg* e = newEntry(0x1B);
    Packer(e->data + 2, 10).u16(axis).u16(enable);
    append(e);
    return 0;
}

int16_t VXSDKHandler::setAxisHometriggleStop4Buffer(uint16_t axis, uint16_t value) {
    eth_pkgmsg* e = newEntry(0x1C);
    Packer(e->data + 2, 10).u16(axis).u16(value);
    append(e);
    return 0;
}

int16_t VXSDKHandler::setAxisElptriggleStop4Buffer(uint16_t axis, uint16_t value) {
    eth_pkgmsg* e = newEntry(0x1D);
    Packer(e->data + 2, 10).u16(axis).u16(value);
    append(e);
    return 0;
}

int16_t VXSDKHandler::setAxisElntriggleStop4Buffer(uint16_t axis, uint16_t value) {
    eth_pkgmsg* e = newEntry(0x1E);
    Packer(e->data + 2, 10).u16(axis).u16(value);
    append(e);
    return 0;
}

// Only the axis, in entry bytes 2-3.
int16_t VXSDKHandler::clearAxisStopState4Buffer(uint16_t axis) {
    eth_pkgmsg* e = newEntry(0x1F);
    Packer(e->data + 2, 10).u16(axis);
    append(e);
    return 0;
}

// Five 16-bit values fill the ten parameter bytes exactly.
int16_t VXSDKHandler::setSearchAxisHome14Buffer(uint16_t axis, uint16_t a, uint16_t b, uint16_t c,
                                                uint16_t d) {
    eth_pkgmsg* e = newEntry(0x20);
    Packer(e->data + 2, 10).u16(axis).u16(a).u16(b).u16(c).u16(d);
    append(e);
    return 0;
}

// Floats go low half first: a = 1.0f (bits 0x3F800000) lands at entry bytes 4-7 as 00 00 3F 80,
// and b at 8-11.
int16_t VXSDKHandler::setSearchAxisHome24Buffer(uint16_t axis, float a, float b) {
    eth_pkgmsg* e = newEntry(0x21);
    Packer(e->data + 2, 10).u16(axis).f32(a).f32(b);
    append(e);
    return 0;
}

// Axis then a signed 32-bit value in entry bytes 4-7.
int16_t VXSDKHandler::setSearchAxisHome34Buffer(uint16_t axis, int32_t value) {
    eth_pkgmsg* e = newEntry(0x22);
    Packer(e->data + 2, 10).u16(axis).i32(value);
    append(e);
    return 0;
}

// Three 16-bit values at entry bytes 2-7; bytes 8-11 are not written here.
int16_t VXSDKHandler::setSearchAxisHomeDmaxATime4Buffer(uint16_t axis, uint16_t a, uint16_t b) {
    eth_pkgmsg* e = newEntry(0x23);
    Packer(e->data + 2, 10).u16(axis).u16(a).u16(b);
    append(e);
    return 0;
}

int16_t VXSDKHandler::searchAxisHomeStart4Buffer(uint16_t axis) {
    eth_pkgmsg* e = newEntry(0x24);
    Packer(e->data + 2, 10).u16(axis);
    append(e);
    return 0;
}

// Axis then a 16-bit time at entry bytes 4-5.
int16_t VXSDKHandler::setSearchAxisHomeStopTime4Buffer(uint16_t axis, uint16_t time) {
    eth_pkgmsg* e = newEntry(0x25);
    Packer(e->data + 2, 10).u16(axis).u16(time);
    append(e);
    return 0;
}

// No axis: the single 16-bit value sits at entry bytes 2-3.
int16_t VXSDKHandler::setSearchAxisHomeKeepPositon4Buffer(uint16_t value) {
    eth_pkgmsg* e = newEntry(0x26);
    Packer(e->data + 2, 10).u16(value);
    append(e);
    return 0;
}

// Same layout as setSearchAxisHome24Buffer under opcode 0x27: axis, then two floats with halves
// swapped.
int16_t VXSDKHandler::axisJog4Buffer(uint16_t axis, float speed, float b) {
    eth_pkgmsg* e = newEntry(0x27);
    Packer(e->data + 2, 10).u16(axis).f32(speed).f32(b);
    append(e);
    return 0;
}

// Same axis-plus-two-floats layout as 0x21 and 0x27, under opcode 0x28; 0x29 and 0x2C below match
// it too.
int16_t VXSDKHandler::setAxisProfile14Buffer(uint16_t axis, float a, float b) {
    eth_pkgmsg* e = newEntry(0x28);
    Packer(e->data + 2, 10).u16(axis).f32(a).f32(b);
    append(e);
    return 0;
}

int16_t VXSDKHandler::setAxisProfile24Buffer(uint16_t axis, float a, float b) {
    eth_pkgmsg* e = newEntry(0x29);
    Packer(e->data + 2, 10).u16(axis).f32(a).f32(b);
    append(e);
    return 0;
}

// Axis 2-3, float 4-7, b 8-9; bytes 10-11 are not written.
int16_t VXSDKHandler::setAxisProfile34Buffer(uint16_t axis, float a, uint16_t b) {
    eth_pkgmsg* e = newEntry(0x2A);
    Packer(e->data + 2, 10).u16(axis).f32(a).u16(b);
    append(e);
    return 0;
}

// Axis, a 32-bit distance and two trailing 16-bit values fill all ten bytes, where the immediate
// axisUniaxialMove packs only one 16-bit value after the distance.
int16_t VXSDKHandler::axisUniaxialMove4Buffer(uint16_t axis, int32_t distance, uint16_t c, uint16_t d) {
    eth_pkgmsg* e = newEntry(0x2B);
    Packer(e->data + 2, 10).u16(axis).i32(distance).u16(c).u16(d);
    append(e);
    return 0;
}

int16_t VXSDKHandler::setAxisStopProfile14Buffer(uint16_t axis, float a, float b) {
    eth_pkgmsg* e = newEntry(0x2C);
    Packer(e->data + 2, 10).u16(axis).f32(a).f32(b);
    append(e);
    return 0;
}

// Axis and one 16-bit value at entry bytes 4-5.
int16_t VXSDKHandler::setAxisStopProfile24Buffer(uint16_t axis, uint16_t value) {
    eth_pkgmsg* e = newEntry(0x2D);
    Packer(e->data + 2, 10).u16(axis).u16(value);
    append(e);
    return 0;
}

// Three 16-bit values here, while the immediate axisStop sends two.
int16_t VXSDKHandler::axisStop4Buffer(uint16_t axis, uint16_t b, uint16_t c) {
    eth_pkgmsg* e = newEntry(0x2E);
    Packer(e->data + 2, 10).u16(axis).u16(b).u16(c);
    append(e);
    return 0;
}

// Interpolation entries carry no axis, so the first float starts at entry byte 2 and the second at
// 6.
int16_t VXSDKHandler::setInterpolationProfile14Buffer(float a, float b) {
    eth_pkgmsg* e = newEntry(0x2F);
    Packer(e->data + 2, 10).f32(a).f32(b);
    append(e);
    return 0;
}

int16_t VXSDKHandler::setInterpolationProfile24Buffer(float a, float b) {
    eth_pkgmsg* e = newEntry(0x30);
    Packer(e->data + 2, 10).f32(a).f32(b);
    append(e);
    return 0;
}

// Float at entry bytes 2-5, then b at 6-7.
int16_t VXSDKHandler::setInterpolationProfile34Buffer(float a, uint16_t b) {
    eth_pkgmsg* e = newEntry(0x31);
    Packer(e->data + 2, 10).f32(a).u16(b);
    append(e);
    return 0;
}

// Two 16-bit values with no axis prefix, at entry bytes 2-5.
int16_t VXSDKHandler::setInterpolationAxisNum4Buffer(uint16_t a, uint16_t b) {
    eth_pkgmsg* e = newEntry(0x32);
    Packer(e->data + 2, 10).u16(a).u16(b);
    append(e);
    return 0;
}

// x at entry bytes 2-5, y at 6-9, mode at 10-11; x = 1000 is 00 00 03 E8.
int16_t VXSDKHandler::startInterpolationLine24Buffer(int32_t x, int32_t y, uint16_t mode) {
    eth_pkgmsg* e = newEntry(0x33);
    Packer(e->data + 2, 10).i32(x).i32(y).u16(mode);
    append(e);
    return 0;
}

int16_t VXSDKHandler::startInterpolationArc2Radius14Buffer(int32_t a, int32_t b, uint16_t c) {
    eth_pkgmsg* e = newEntry(0x34);
    Packer(e->data + 2, 10).i32(a).i32(b).u16(c);
    append(e);
    return 0;
}

// A 32-bit value then two 16-bit values, eight bytes in all; the immediate
// startInterpolationArc2Radius2 packs only one 16-bit value.
int16_t VXSDKHandler::startInterpolationArc2Radius24Buffer(int32_t a, uint16_t b, uint16_t c) {
    eth_pkgmsg* e = newEntry(0x35);
    Packer(e->data + 2, 10).i32(a).u16(b).u16(c);
    append(e);
    return 0;
}

// Two floats and a 16-bit value use all ten bytes.
int16_t VXSDKHandler::setInterpolationStopProfile4Buffer(float a, float b, uint16_t c) {
    eth_pkgmsg* e = newEntry(0x36);
    Packer(e->data + 2, 10).f32(a).f32(b).u16(c);
    append(e);
    return 0;
}

int16_t VXSDKHandler::interpolationStopEnable4Buffer(uint16_t value) {
    eth_pkgmsg* e = newEntry(0x37);
    Packer(e->data + 2, 10).u16(value);
    append(e);
    return 0;
}

// Opcodes 0x38 and 0x39 share one layout: two signed 32-bit values and a 16-bit one.
int16_t VXSDKHandler::startInterpolationArc2Center14Buffer(int32_t a, int32_t b, uint16_t c) {
    eth_pkgmsg* e = newEntry(0x38);
    Packer(e->data + 2, 10).i32(a).i32(b).u16(c);
    append(e);
    return 0;
}

int16_t VXSDKHandler::startInterpolationArc2Center24Buffer(int32_t a, int32_t b, uint16_t c) {
    eth_pkgmsg* e = newEntry(0x39);
    Packer(e->data + 2, 10).i32(a).i32(b).u16(c);
    append(e);
    return 0;
}

// Two 16-bit values, while the immediate startInterpolationArc2Center3 sends one.
int16_t VXSDKHandler::startInterpolationArc2Center34Buffer(uint16_t a, uint16_t b) {
    eth_pkgmsg* e = newEntry(0x3A);
    Packer(e->data + 2, 10).u16(a).u16(b);
    append(e);
    return 0;
}

// Opcodes jump from 0x3A to 0x50 here; channel and value sit at entry bytes 2-3 and 4-5.
int16_t VXSDKHandler::aloneDACOutputEnable4Buffer(uint16_t channel, uint16_t value) {
    eth_pkgmsg* e = newEntry(0x50);
    Packer(e->data + 2, 10).u16(channel).u16(value);
    append(e);
    return 0;
}

// Opcodes 0x51 through 0x56 repeat the 0x11-0x16 layout, one unsigned 32-bit value in entry bytes
// 2-5.
int16_t VXSDKHandler::aloneSetPWMStartTime4Buffer(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x51);
    Packer(e->data + 2, 10).u32(value);
    append(e);
    return 0;
}

int16_t VXSDKHandler::aloneSetPWMAdderTime4Buffer(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x52);
    Packer(e->data + 2, 10).u32(value);
    append(e);
    return 0;
}

int16_t VXSDKHandler::aloneSetPWMAdderNumber4Buffer(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x53);
    Packer(e->data + 2, 10).u32(value);
    append(e);
    return 0;
}

int16_t VXSDKHandler::aloneSetPWMCycleTime4Buffer(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x54);
    Packer(e->data + 2, 10).u32(value);
    append(e);
    return 0;
}

int16_t VXSDKHandler::alonePWMOpen4Buffer(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x55);
    Packer(e->data + 2, 10).u32(value);
    append(e);
    return 0;
}

int16_t VXSDKHandler::alonePWMClose4Buffer(uint32_t value) {
    eth_pkgmsg* e = newEntry(0x56);
    Packer(e->data + 2, 10).u32(value);
    append(e);
    return 0;
}

int16_t VXSDKHandler::aloneENHigh4Buffer() {
    eth_pkgmsg* e = newEntry(0x57);
    append(e);
    return 0;
}

int16_t VXSDKHandler::aloneENLow4Buffer() {
    eth_pkgmsg* e = newEntry(0x58);
    append(e);
    return 0;
}

int16_t VXSDKHandler::aloneREDHigh4Buffer() {
    eth_pkgmsg* e = newEntry(0x59);
    append(e);
    return 0;
}

int16_t VXSDKHandler::aloneREDLow4Buffer() {
    eth_pkgmsg* e = newEntry(0x5A);
    append(e);
    return 0;
}

// Immediate reads fill a ten-byte parameter block, run call with the command code, and decode the
// reply only when call succeeds; on failure they return -1 and leave every output untouched. Here
// the state is the single reply byte at index 1, so it ranges 0-255.
int16_t VXSDKHandler::getXY2State(uint16_t* state) {
    uint8_t p[10] = {};
    ReplyValues r;
    if (!call("getXY2State", 0x02, p, &r))
        return -1;
    *state = r[1];
    return 0;
}

// Three signed 16-bit values from reply bytes 0-5, high byte first; bytes FF 38 give -200.
int16_t VXSDKHandler::getXY2Position(int16_t* x, int16_t* y, int16_t* z) {
    uint8_t p[10] = {};
    ReplyValues r;
    if (!call("getXY2Position", 0x03, p, &r))
        return -1;
    *x = getI16(&r[0]);
    *y = getI16(&r[2]);
    *z = getI16(&r[4]);
    return 0;
}

// Axis-addressed reads send the axis in parameter bytes 0-1 and take their values from reply byte
// 2 onward, skipping the first two reply bytes.
int16_t VXSDKHandler::getHomeport(uint16_t axis, uint16_t* level) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getHomeport", 0x14, p, &r))
        return -1;
    *level = getU16(&r[2]);
    return 0;
}

// Same exchange as getHomeport under command 0x15; getNegativeLimitport uses 0x16 and reads the
// same reply bytes.
int16_t VXSDKHandler::getPositiveLimitport(uint16_t axis, uint16_t* level) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getPositiveLimitport", 0x15, p, &r))
        return -1;
    *level = getU16(&r[2]);
    return 0;
}

int16_t VXSDKHandler::getNegativeLimitport(uint16_t axis, uint16_t* level) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getNegativeLimitport", 0x16, p, &r))
        return -1;
    *level = getU16(&r[2]);
    return 0;
}

// Position is read high byte first from reply bytes 2-5: 00 01 86 A0 gives 100000.
int16_t VXSDKHandler::getAxisPosition(uint16_t axis, int32_t* position) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisPosition", 0x18, p, &r))
        return -1;
    *position = getI32(&r[2]);
    return 0;
}

// Floats come back low half first: reply bytes 2-5 = 00 00 42 C8 rebuild bits 0x42C80000, which is
// 100.0f.
int16_t VXSDKHandler::getAxisVelocity(uint16_t axis, float* speed) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisVelocity", 0x19, p, &r))
        return -1;
    *speed = getFloat(&r[2]);
    return 0;
}

// Three 16-bit values from reply bytes 2-7, one fewer than setInputTriggleAxisStop packs.
int16_t VXSDKHandler::getInputTriggleAxisStop(uint16_t axis, uint16_t* a, uint16_t* b, uint16_t* c) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getInputTriggleAxisStop", 0x1B, p, &r))
        return -1;
    *a = getU16(&r[2]);
    *b = getU16(&r[4]);
    *c = getU16(&r[6]);
    return 0;
}

// first from reply bytes 2-5 and second from 6-9, both signed.
int16_t VXSDKHandler::getAxisSoftlimit(uint16_t axis, int32_t* first, int32_t* second) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisSoftlimit", 0x1D, p, &r))
        return -1;
    *first = getI32(&r[2]);
    *second = getI32(&r[6]);
    return 0;
}

// Reads one 16-bit value from reply bytes 2-3, as do commands 0x21, 0x23, 0x25, 0x27, 0x30, 0x3C
// and 0x3F below.
int16_t VXSDKHandler::getAxisSoftlimitEnable(uint16_t axis, uint16_t* enable) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisSoftlimitEnable", 0x1F, p, &r))
        return -1;
    *enable = getU16(&r[2]);
    return 0;
}

int16_t VXSDKHandler::getAxisHometriggleStop(uint16_t axis, uint16_t* value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisHometriggleStop", 0x21, p, &r))
        return -1;
    *value = getU16(&r[2]);
    return 0;
}

int16_t VXSDKHandler::getAxisElptriggleStop(uint16_t axis, uint16_t* value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisElptriggleStop", 0x23, p, &r))
        return -1;
    *value = getU16(&r[2]);
    return 0;
}

int16_t VXSDKHandler::getAxisElntriggleStop(uint16_t axis, uint16_t* value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisElntriggleStop", 0x25, p, &r))
        return -1;
    *value = getU16(&r[2]);
    return 0;
}

int16_t VXSDKHandler::getAxisStopState(uint16_t axis, uint16_t* state) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisStopState", 0x27, p, &r))
        return -1;
    *state = getU16(&r[2]);
    return 0;
}

int16_t VXSDKHandler::getSearchAxisHomeState(uint16_t axis, uint16_t* state) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getSearchAxisHomeState", 0x30, p, &r))
        return -1;
    *state = getU16(&r[2]);
    return 0;
}

// Two floats at reply bytes 2-5 and 6-9, each rebuilt low half first by getFloat.
int16_t VXSDKHandler::getAxisProfile1(uint16_t axis, float* a, float* b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisProfile1", 0x35, p, &r))
        return -1;
    *a = getFloat(&r[2]);
    *b = getFloat(&r[6]);
    return 0;
}

int16_t VXSDKHandler::getAxisProfile2(uint16_t axis, float* a, float* b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisProfile2", 0x36, p, &r))
        return -1;
    *a = getFloat(&r[2]);
    *b = getFloat(&r[6]);
    return 0;
}

// A float at reply bytes 2-5, then a 16-bit value at 6-7.
int16_t VXSDKHandler::getAxisProfile3(uint16_t axis, float* a, uint16_t* b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisProfile3", 0x37, p, &r))
        return -1;
    *a = getFloat(&r[2]);
    *b = getU16(&r[6]);
    return 0;
}

// Same reply layout as getAxisProfile1, under command 0x3B.
int16_t VXSDKHandler::getAxisStopProfile1(uint16_t axis, float* a, float* b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisStopProfile1", 0x3B, p, &r))
        return -1;
    *a = getFloat(&r[2]);
    *b = getFloat(&r[6]);
    return 0;
}

int16_t VXSDKHandler::getAxisStopProfile2(uint16_t axis, uint16_t* value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisStopProfile2", 0x3C, p, &r))
        return -1;
    *value = getU16(&r[2]);
    return 0;
}

int16_t VXSDKHandler::getAxisPulseMode(uint16_t axis, uint16_t* mode) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    ReplyValues r;
    if (!call("getAxisPulseMode", 0x3F, p, &r))
        return -1;
    *mode = getU16(&r[2]);
    return 0;
}

// Interpolation reads send an all-zero parameter block and, with no axis sent, take values from
// reply byte 0.
int16_t VXSDKHandler::getInterpolationProfile1(float* a, float* b) {
    uint8_t p[10] = {};
    ReplyValues r;
    if (!call("getInterpolationProfile1", 0x43, p, &r))
        return -1;
    *a = getFloat(&r[0]);
    *b = getFloat(&r[4]);
    return 0;
}

int16_t VXSDKHandler::getInterpolationProfile2(float* a, float* b) {
    uint8_t p[10] = {};
    ReplyValues r;
    if (!call("getInterpolationProfile2", 0x44, p, &r))
        return -1;
    *a = getFloat(&r[0]);
    *b = getFloat(&r[4]);
    return 0;
}

// Float at reply bytes 0-3 and b at 4-5.
int16_t VXSDKHandler::getInterpolationProfile3(float* a, uint16_t* b) {
    uint8_t p[10] = {};
    ReplyValues r;
    if (!call("getInterpolationProfile3", 0x45, p, &r))
        return -1;
    *a = getFloat(&r[0]);
    *b = getU16(&r[4]);
    return 0;
}

// Two floats and a 16-bit value read from reply bytes 0-9.
int16_t VXSDKHandler::getInterpolationStopProfile(float* a, float* b, uint16_t* c) {
    uint8_t p[10] = {};
    ReplyValues r;
    if (!call("getInterpolationStopProfile", 0x4B, p, &r))
        return -1;
    *a = getFloat(&r[0]);
    *b = getFloat(&r[4]);
    *c = getU16(&r[8]);
    return 0;
}

// Two unsigned 32-bit values from reply bytes 0-3 and 4-7, high byte first.
int16_t VXSDKHandler::getfwversion(uint32_t* first, uint32_t* second) {
    uint8_t p[10] = {};
    ReplyValues r;
    if (!call("getfwversion", 0x58, p, &r))
        return -1;
    *first = getU32(&r[0]);
    *second = getU32(&r[4]);
    return 0;
}

// Returns 1 when call succeeds and 0 when it fails, unlike the setters below, which return 0 and
// -1; a caller testing for 0 would read success as failure.
int16_t VXSDKHandler::writeOutputIOPort(uint16_t value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(value);
    return call("writeOutputIOPort", 0x09, p) ? 1 : 0;
}

// Uses callWithText with a message text that holds a {0:d} placeholder instead of a bare name, and
// passes no reply buffer; the immediate code is 0x17 while the list form uses opcode 0x18.
int16_t VXSDKHandler::setAxisPosition(uint16_t axis, int32_t position) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).i32(position);
    return callWithText("setAxisPosition::Timeout while waiting for respond  resendTimes:{0:d}", 0x17, p,
                        nullptr)
               ? 0
               : -1;
}

// Immediate setters pack like their ...4Buffer counterparts but from parameter byte 0, send
// through call without a reply buffer, and map success to 0 and failure to -1.
int16_t VXSDKHandler::setInputTriggleAxisStop(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(a).u16(b).u16(c).u16(d);
    return call("setInputTriggleAxisStop", 0x1A, p) ? 0 : -1;
}

// Axis 0-1, first 2-5, second 6-9 fill the block.
int16_t VXSDKHandler::setAxisSoftlimit(uint16_t axis, int32_t first, int32_t second) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).i32(first).i32(second);
    return call("setAxisSoftlimit", 0x1C, p) ? 0 : -1;
}

int16_t VXSDKHandler::setAxisSoftlimitEnable(uint16_t axis, uint16_t enable) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).u16(enable);
    return call("setAxisSoftlimitEnable", 0x1E, p) ? 0 : -1;
}

// Axis then one 16-bit value; 0x22 and 0x24 below share this layout.
int16_t VXSDKHandler::setAxisHometriggleStop(uint16_t axis, uint16_t value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).u16(value);
    return call("setAxisHometriggleStop", 0x20, p) ? 0 : -1;
}

int16_t VXSDKHandler::setAxisElptriggleStop(uint16_t axis, uint16_t value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).u16(value);
    return call("setAxisElptriggleStop", 0x22, p) ? 0 : -1;
}

int16_t VXSDKHandler::setAxisElntriggleStop(uint16_t axis, uint16_t value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).u16(value);
    return call("setAxisElntriggleStop", 0x24, p) ? 0 : -1;
}

int16_t VXSDKHandler::clearAxisStopState(uint16_t axis) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    return call("clearAxisStopState", 0x26, p) ? 0 : -1;
}

// Five 16-bit values fill the whole block; the immediate code 0x28 differs from the list opcode
// 0x20.
int16_t VXSDKHandler::setSearchAxisHome1(uint16_t axis, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).u16(a).u16(b).u16(c).u16(d);
    return call("setSearchAxisHome1", 0x28, p) ? 0 : -1;
}

// b = -2.0f (bits 0xC0000000) becomes 00 00 C0 00 at parameter bytes 6-9, low half first.
int16_t VXSDKHandler::setSearchAxisHome2(uint16_t axis, float a, float b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).f32(a).f32(b);
    return call("setSearchAxisHome2", 0x29, p) ? 0 : -1;
}

int16_t VXSDKHandler::setSearchAxisHome3(uint16_t axis, int32_t value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).i32(value);
    return call("setSearchAxisHome3", 0x2A, p) ? 0 : -1;
}

// Three 16-bit values take parameter bytes 0-5; bytes 6-9 stay zero.
int16_t VXSDKHandler::setSearchAxisHomeDmaxATime(uint16_t axis, uint16_t a, uint16_t b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).u16(a).u16(b);
    return call("setSearchAxisHomeDmaxATime", 0x2B, p) ? 0 : -1;
}

int16_t VXSDKHandler::searchAxisHomeStart(uint16_t axis) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    return call("searchAxisHomeStart", 0x2C, p) ? 0 : -1;
}

// Has no list counterpart among the entry members above.
int16_t VXSDKHandler::searchAxisHomeStop(uint16_t axis) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis);
    return call("searchAxisHomeStop", 0x2D, p) ? 0 : -1;
}

int16_t VXSDKHandler::setSearchAxisHomeStopTime(uint16_t axis, uint16_t time) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).u16(time);
    return call("setSearchAxisHomeStopTime", 0x2E, p) ? 0 : -1;
}

int16_t VXSDKHandler::setSearchAxisHomeKeepPositon(uint16_t value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(value);
    return call("setSearchAxisHomeKeepPositon", 0x2F, p) ? 0 : -1;
}

// speed = 2.5f (bits 0x40200000) goes out as 00 00 40 20 in parameter bytes 2-5.
int16_t VXSDKHandler::axisJog(uint16_t axis, float speed, float b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).f32(speed).f32(b);
    return call("axisJog", 0x31, p) ? 0 : -1;
}

// Same packing as setSearchAxisHome2 and axisJog, under command 0x32.
int16_t VXSDKHandler::setAxisProfile1(uint16_t axis, float a, float b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).f32(a).f32(b);
    return call("setAxisProfile1", 0x32, p) ? 0 : -1;
}

int16_t VXSDKHandler::setAxisProfile2(uint16_t axis, float a, float b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).f32(a).f32(b);
    return call("setAxisProfile2", 0x33, p) ? 0 : -1;
}

int16_t VXSDKHandler::setAxisProfile3(uint16_t axis, float a, uint16_t b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).f32(a).u16(b);
    return call("setAxisProfile3", 0x34, p) ? 0 : -1;
}

// Axis, distance and mode take eight bytes; parameter bytes 8-9 stay zero from the initialiser.
int16_t VXSDKHandler::axisUniaxialMove(uint16_t axis, int32_t distance, uint16_t mode) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).i32(distance).u16(mode);
    return call("axisUniaxialMove", 0x38, p) ? 0 : -1;
}

int16_t VXSDKHandler::setAxisStopProfile1(uint16_t axis, float a, float b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).f32(a).f32(b);
    return call("setAxisStopProfile1", 0x39, p) ? 0 : -1;
}

int16_t VXSDKHandler::setAxisStopProfile2(uint16_t axis, uint16_t value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).u16(value);
    return call("setAxisStopProfile2", 0x3A, p) ? 0 : -1;
}

// Two 16-bit values, one fewer than axisStop4Buffer.
int16_t VXSDKHandler::axisStop(uint16_t axis, uint16_t mode) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).u16(mode);
    return call("axisStop", 0x3D, p) ? 0 : -1;
}

// No list counterpart; its code 0x3E sits beside the 0x3F that getAxisPulseMode sends.
int16_t VXSDKHandler::setAxisPulseMode(uint16_t axis, uint16_t mode) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(axis).u16(mode);
    return call("setAxisPulseMode", 0x3E, p) ? 0 : -1;
}

// No axis: the two floats take parameter bytes 0-3 and 4-7.
int16_t VXSDKHandler::setInterpolationProfile1(float a, float b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).f32(a).f32(b);
    return call("setInterpolationProfile1", 0x40, p) ? 0 : -1;
}

int16_t VXSDKHandler::setInterpolationProfile2(float a, float b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).f32(a).f32(b);
    return call("setInterpolationProfile2", 0x41, p) ? 0 : -1;
}

// Float at parameter bytes 0-3, b at 4-5, the rest zero.
int16_t VXSDKHandler::setInterpolationProfile3(float a, uint16_t b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).f32(a).u16(b);
    return call("setInterpolationProfile3", 0x42, p) ? 0 : -1;
}

// Two 16-bit values with no axis, at parameter bytes 0-3.
int16_t VXSDKHandler::setInterpolationAxisNum(uint16_t a, uint16_t b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(a).u16(b);
    return call("setInterpolationAxisNum", 0x46, p) ? 0 : -1;
}

// x = -5 packs as FF FF FF FB in parameter bytes 0-3, y follows at 4-7, mode at 8-9.
int16_t VXSDKHandler::startInterpolationLine2(int32_t x, int32_t y, uint16_t mode) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).i32(x).i32(y).u16(mode);
    return call("startInterpolationLine2", 0x47, p) ? 0 : -1;
}

int16_t VXSDKHandler::startInterpolationArc2Radius1(int32_t a, int32_t b, uint16_t c) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).i32(a).i32(b).u16(c);
    return call("startInterpolationArc2Radius1", 0x48, p) ? 0 : -1;
}

// A 32-bit value and one 16-bit value use six bytes; bytes 6-9 stay zero.
int16_t VXSDKHandler::startInterpolationArc2Radius2(int32_t a, uint16_t b) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).i32(a).u16(b);
    return call("startInterpolationArc2Radius2", 0x49, p) ? 0 : -1;
}

// Two floats and a 16-bit value fill all ten bytes.
int16_t VXSDKHandler::setInterpolationStopProfile(float a, float b, uint16_t c) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).f32(a).f32(b).u16(c);
    return call("setInterpolationStopProfile", 0x4A, p) ? 0 : -1;
}

// Value at parameter bytes 0-1; the rest stay zero.
int16_t VXSDKHandler::interpolationStopEnable(uint16_t value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(value);
    return call("interpolationStopEnable", 0x4C, p) ? 0 : -1;
}

// Codes 0x4D and 0x4E share one layout: two signed 32-bit values and a 16-bit one, eight bytes.
int16_t VXSDKHandler::startInterpolationArc2Center1(int32_t a, int32_t b, uint16_t c) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).i32(a).i32(b).u16(c);
    return call("startInterpolationArc2Center1", 0x4D, p) ? 0 : -1;
}

int16_t VXSDKHandler::startInterpolationArc2Center2(int32_t a, int32_t b, uint16_t c) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).i32(a).i32(b).u16(c);
    return call("startInterpolationArc2Center2", 0x4E, p) ? 0 : -1;
}

// Sends a single 16-bit value, while startInterpolationArc2Center34Buffer packs two.
int16_t VXSDKHandler::startInterpolationArc2Center3(uint16_t value) {
    uint8_t p[10] = {};
    Packer(p, sizeof p).u16(value);
    return call("startInterpolationArc2Center3", 0x4F, p) ? 0 : -1;
}

} // namespace vxlib
