#pragma once
// One marking-list entry on whichever device marks: a laser board of the VXLib family (any
// model flag of VXCoreLib set) or, when none answered, the AXCTL_NET controller's marking list
// on station 0. The family is decided at every call, as the board may be reconnected between
// runs. Each laser command is also written to the debug log at debugging level under the name
// of the call that carries it.
//
// Sequences whose board and controller forms differ branch on board() themselves; these are
// the entries both families have, plus the few that only one of them knows.

#include <QtGlobal>

namespace DW_DeviceList {

// A board of the VXLib family takes the list.
bool board();

void blockDelay(quint32 ticks);
// A timed move: board markXY2 (returns the entries queued in the board library), controller
// 2DW_XYZ (its time field carries at most 255; returns the status). z is always 1000.
qint32 markXY2(quint16 ticks, quint16 x, quint16 y);

void redlightHigh();
void redlightLow();
void laserEnable();
void laserDisenable();
void moHigh();
void moLow();
void setFPKHigh(quint32 time);
void setLaserPower(quint16 power); // controller: the power bus
void powerLockHigh();
void powerLockLow();
void paHigh(quint32 value);
void paLow(quint32 value);
void setPWMStartTime(quint32 ticks);
void setPWMAddTime(quint32 ticks);
void setPWMAddNumber(quint32 count);
void setPWMCycleTime(quint32 ticks);
void pwmOpen(quint32 value);
void pwmClose(quint32 value);

// Board only.
void setPulsewidth(quint16 width);
void aloneDACOutputEnable4Buffer(quint16 channel, quint16 value);
void aloneSetPWMStartTime4Buffer(quint32 ticks);
void aloneSetPWMAdderTime4Buffer(quint32 ticks);
void aloneSetPWMAdderNumber4Buffer(quint32 count);
void aloneSetPWMCycleTime4Buffer(quint32 ticks);
void alonePWMOpen4Buffer(quint32 value);
void alonePWMClose4Buffer(quint32 value);
void aloneENHigh4Buffer();
void aloneENLow4Buffer();
void aloneREDHigh4Buffer();
void aloneREDLow4Buffer();

// Controller only: the SPI power word (a MOPA source's pulse width).
void powerSPI(quint16 value);

} // namespace DW_DeviceList
