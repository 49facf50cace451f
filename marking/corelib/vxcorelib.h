#pragma once
// VX-CAD's one road to the laser board library: every board operation of the program goes
// through this process-wide wrapper to the single VX_SDK object, and the wrapper records which
// board model answered the connection. Any of the four model flags set means a board of the
// VXLib family is in use; none means the motion controller's marking list (AXCTL_NET).
//
// The flags are plain bytes written on the GUI thread while connecting and read afterwards
// from every thread; the forwarders add nothing (no lock, no test, no log): serialising board
// requests is the library's job.

#include <QObject>

#include <cstdint>

class VXCoreLib : public QObject {
public:
    static VXCoreLib& instance();
    ~VXCoreLib() override;

    // Connects through VX_SDK::connectCard and sets the model flags by the card type it
    // reports: 0 when a known model answered, -1 otherwise. Every flag is cleared first, so
    // a reconnect that finds another model never leaves the old model's flags behind.
    int16_t connectCard(uint16_t count, uint16_t* numbers, uint16_t* types);
    // Leaves the flags as they are.
    void disconnectCard();

    // Any model flag set: the laser board is the marking device.
    bool anyBoard() const { return card440 || card441 || card884 || card2692; }
    // For a reconnect after a lost link: the board is gone until it answers again.
    void clearBoardFlags() { card440 = card441 = card884 = card2692 = false; }

    bool card440 = false;  // card type 440 or 0
    bool card441 = false;  // 441, 884 and 2692: axes through the board
    bool card884 = false;  // 884 and 2692: interpolated axis moves
    bool card2692 = false; // 2692

    // Link state and the last failure
    bool getLinkState();
    const char* lastError();
    // List control
    int16_t startBuffer(bool repeat);
    void closeBuffer(bool repeat);
    int16_t execBuffer();
    bool execBufferLoop();
    int16_t stopBuffer();
    int32_t getBufferListSize();
    bool getBufferListStat();
    // List entries: appended to the marking list, never sent at once
    void blockDelay(uint32_t time);
    int32_t markXY2(uint16_t time, int16_t x, int16_t y, int16_t z);
    void redlightHigh();
    void redlightLow();
    void laserEnable();
    void laserDisenable();
    void moHigh();
    void moLow();
    void setFPKHigh(uint32_t value);
    void setFPKLow(uint32_t value);
    void setLaserPower(uint16_t power);
    void powerLockHigh();
    void powerLockLow();
    void paHigh(uint32_t value);
    void paLow(uint32_t value);
    void setPulsewidth(uint16_t width);
    void setPWMStartTime(uint32_t value);
    void setPWMAddTime(uint32_t value);
    void setPWMAddNumber(uint32_t value);
    void setPWMCycleTime(uint32_t value);
    void pwmOpen(uint32_t value);
    void pwmClose(uint32_t value);
    int16_t setAxisPosition4Buffer(uint16_t axis, int32_t position);
    int16_t setInputTriggleAxisStop4Buffer(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    int16_t setAxisSoftlimit4Buffer(uint16_t axis, int32_t first, int32_t second);
    int16_t setAxisSoftlimitEnable4Buffer(uint16_t axis, uint16_t enable);
    int16_t setAxisHometriggleStop4Buffer(uint16_t axis, uint16_t value);
    int16_t setAxisElptriggleStop4Buffer(uint16_t axis, uint16_t value);
    int16_t setAxisElntriggleStop4Buffer(uint16_t axis, uint16_t value);
    int16_t clearAxisStopState4Buffer(uint16_t axis);
    int16_t setSearchAxisHome14Buffer(uint16_t axis, uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    int16_t setSearchAxisHome24Buffer(uint16_t axis, float a, float b);
    int16_t setSearchAxisHome34Buffer(uint16_t axis, int32_t value);
    int16_t setSearchAxisHomeDmaxATime4Buffer(uint16_t axis, uint16_t a, uint16_t b);
    int16_t searchAxisHomeStart4Buffer(uint16_t axis);
    int16_t setSearchAxisHomeStopTime4Buffer(uint16_t axis, uint16_t time);
    int16_t setSearchAxisHomeKeepPositon4Buffer(uint16_t value);
    int16_t axisJog4Buffer(uint16_t axis, float speed, float b);
    int16_t setAxisProfile14Buffer(uint16_t axis, float a, float b);
    int16_t setAxisProfile24Buffer(uint16_t axis, float a, float b);
    int16_t setAxisProfile34Buffer(uint16_t axis, float a, uint16_t b);
    int16_t axisUniaxialMove4Buffer(uint16_t axis, int32_t distance, uint16_t c, uint16_t d);
    int16_t setAxisStopProfile14Buffer(uint16_t axis, float a, float b);
    int16_t setAxisStopProfile24Buffer(uint16_t axis, uint16_t value);
    int16_t axisStop4Buffer(uint16_t axis, uint16_t b, uint16_t c);
    int16_t setInterpolationProfile14Buffer(float a, float b);
    int16_t setInterpolationProfile24Buffer(float a, float b);
    int16_t setInterpolationProfile34Buffer(float a, uint16_t b);
    int16_t setInterpolationAxisNum4Buffer(uint16_t a, uint16_t b);
    int16_t startInterpolationLine24Buffer(int32_t x, int32_t y, uint16_t mode);
    int16_t startInterpolationArc2Radius14Buffer(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Radius24Buffer(int32_t a, uint16_t b, uint16_t c);
    int16_t setInterpolationStopProfile4Buffer(float a, float b, uint16_t c);
    int16_t interpolationStopEnable4Buffer(uint16_t value);
    int16_t startInterpolationArc2Center14Buffer(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Center24Buffer(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Center34Buffer(uint16_t a, uint16_t b);
    int16_t aloneDACOutputEnable4Buffer(uint16_t channel, uint16_t value);
    int16_t aloneSetPWMStartTime4Buffer(uint32_t value);
    int16_t aloneSetPWMAdderTime4Buffer(uint32_t value);
    int16_t aloneSetPWMAdderNumber4Buffer(uint32_t value);
    int16_t aloneSetPWMCycleTime4Buffer(uint32_t value);
    int16_t alonePWMOpen4Buffer(uint32_t value);
    int16_t alonePWMClose4Buffer(uint32_t value);
    int16_t aloneENHigh4Buffer();
    int16_t aloneENLow4Buffer();
    int16_t aloneREDHigh4Buffer();
    int16_t aloneREDLow4Buffer();
    // Immediate queries and port reads
    int16_t getAlarm(uint16_t* alarm);
    int16_t readInputIOPort(uint16_t* value);
    int16_t readInputIOBitPort(uint16_t bit, uint16_t* level);
    int16_t readOutputIOPort(uint16_t* value);
    int16_t readOutputIOBitPort(uint16_t bit, uint16_t* level);
    int16_t getMarkCostTime(uint64_t* ms);
    int16_t getXY2State(uint16_t* state);
    int16_t getXY2Position(int16_t* x, int16_t* y, int16_t* z);
    int16_t getHomeport(uint16_t axis, uint16_t* level);
    int16_t getPositiveLimitport(uint16_t axis, uint16_t* level);
    int16_t getNegativeLimitport(uint16_t axis, uint16_t* level);
    int16_t getAxisPosition(uint16_t axis, int32_t* position);
    int16_t getAxisVelocity(uint16_t axis, float* speed);
    int16_t getInputTriggleAxisStop(uint16_t axis, uint16_t* a, uint16_t* b, uint16_t* c);
    int16_t getAxisSoftlimit(uint16_t axis, int32_t* first, int32_t* second);
    int16_t getAxisSoftlimitEnable(uint16_t axis, uint16_t* enable);
    int16_t getAxisHometriggleStop(uint16_t axis, uint16_t* value);
    int16_t getAxisElptriggleStop(uint16_t axis, uint16_t* value);
    int16_t getAxisElntriggleStop(uint16_t axis, uint16_t* value);
    int16_t getAxisStopState(uint16_t axis, uint16_t* state);
    int16_t getSearchAxisHomeState(uint16_t axis, uint16_t* state);
    int16_t getAxisProfile1(uint16_t axis, float* a, float* b);
    int16_t getAxisProfile2(uint16_t axis, float* a, float* b);
    int16_t getAxisProfile3(uint16_t axis, float* a, uint16_t* b);
    int16_t getAxisStopProfile1(uint16_t axis, float* a, float* b);
    int16_t getAxisStopProfile2(uint16_t axis, uint16_t* value);
    int16_t getAxisPulseMode(uint16_t axis, uint16_t* mode);
    int16_t getInterpolationProfile1(float* a, float* b);
    int16_t getInterpolationProfile2(float* a, float* b);
    int16_t getInterpolationProfile3(float* a, uint16_t* b);
    int16_t getInterpolationStopProfile(float* a, float* b, uint16_t* c);
    int16_t getfwversion(uint32_t* first, uint32_t* second);
    // Immediate settings, motion and outputs
    int16_t writeOutputIOBitTime(uint16_t bit, uint16_t level, uint16_t time);
    int16_t writeOutputIOBitPort(uint16_t bit, uint16_t level);
    int16_t writeOutputIOPort(uint16_t value);
    int16_t setAxisPosition(uint16_t axis, int32_t position);
    int16_t setInputTriggleAxisStop(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    int16_t setAxisSoftlimit(uint16_t axis, int32_t first, int32_t second);
    int16_t setAxisSoftlimitEnable(uint16_t axis, uint16_t enable);
    int16_t setAxisHometriggleStop(uint16_t axis, uint16_t value);
    int16_t setAxisElptriggleStop(uint16_t axis, uint16_t value);
    int16_t setAxisElntriggleStop(uint16_t axis, uint16_t value);
    int16_t clearAxisStopState(uint16_t axis);
    int16_t setSearchAxisHome1(uint16_t axis, uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    int16_t setSearchAxisHome2(uint16_t axis, float a, float b);
    int16_t setSearchAxisHome3(uint16_t axis, int32_t value);
    int16_t setSearchAxisHomeDmaxATime(uint16_t axis, uint16_t a, uint16_t b);
    int16_t searchAxisHomeStart(uint16_t axis);
    int16_t searchAxisHomeStop(uint16_t axis);
    int16_t setSearchAxisHomeStopTime(uint16_t axis, uint16_t time);
    int16_t setSearchAxisHomeKeepPositon(uint16_t value);
    int16_t axisJog(uint16_t axis, float speed, float b);
    int16_t setAxisProfile1(uint16_t axis, float a, float b);
    int16_t setAxisProfile2(uint16_t axis, float a, float b);
    int16_t setAxisProfile3(uint16_t axis, float a, uint16_t b);
    int16_t axisUniaxialMove(uint16_t axis, int32_t distance, uint16_t mode);
    int16_t setAxisStopProfile1(uint16_t axis, float a, float b);
    int16_t setAxisStopProfile2(uint16_t axis, uint16_t value);
    int16_t axisStop(uint16_t axis, uint16_t mode);
    int16_t setAxisPulseMode(uint16_t axis, uint16_t mode);
    int16_t setInterpolationProfile1(float a, float b);
    int16_t setInterpolationProfile2(float a, float b);
    int16_t setInterpolationProfile3(float a, uint16_t b);
    int16_t setInterpolationAxisNum(uint16_t a, uint16_t b);
    int16_t startInterpolationLine2(int32_t x, int32_t y, uint16_t mode);
    int16_t startInterpolationArc2Radius1(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Radius2(int32_t a, uint16_t b);
    int16_t setInterpolationStopProfile(float a, float b, uint16_t c);
    int16_t interpolationStopEnable(uint16_t value);
    int16_t startInterpolationArc2Center1(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Center2(int32_t a, int32_t b, uint16_t c);
    int16_t startInterpolationArc2Center3(uint16_t value);

private:
    VXCoreLib();
};
