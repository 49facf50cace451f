#pragma once
// Message boxes and the send-or-refuse step the laser dialogs share. Boxes run through the
// shell's dialog runner so that tests can answer them.

#include <QString>

class QWidget;
struct DW_LaserTestSettings;

namespace PW_LaserMessages {
// A question titled title with "Confirm" and "Cancel"; true only for Confirm.
bool ask(QWidget* parent, const QString& title, const QString& text);
void warn(QWidget* parent, const QString& text);
// The test emission at whole kilohertz and power percent; refused with a message when no
// board is connected, the safety door is open or the values give no defined emission. True
// when the list was sent.
bool runOpen(QWidget* parent, const DW_LaserTestSettings& settings, double kilohertz, int power);
// False, with a message, while the laser manager reports the safety door open.
bool safetyDoorClosed(QWidget* parent);
// Switches the source off; without a board there is nothing to switch off.
bool runClose(const DW_LaserTestSettings& settings);
} // namespace PW_LaserMessages
