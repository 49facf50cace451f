#pragma once
// Behaviour both channel settings dialogs share: the reply section's settings, the receive
// log, sending and the error boxes.

#include <QByteArray>
#include <QString>

class QWidget;
class VX_Device;
namespace Ui {
class PW_ChannelSection;
}

namespace channelui {

// Shows the "SerialServer" or "NetServer" reply settings in the section.
void loadReplySettings(Ui::PW_ChannelSection& ui, bool serial);
// Stores the section's reply settings under "SerialServer" or "NetServer".
void storeReplySettings(const Ui::PW_ChannelSection& ui, bool serial);
// The custom texts are editable only while their list shows "Custom".
void updateReplyEditors(Ui::PW_ChannelSection& ui);

// One receive-log entry: the time, the client line when given, then the bytes as UTF-8 text
// or lower-case hexadecimal.
QString receiveLogEntry(const QByteArray& data, bool hex, const QString& client = QString());
// Appends the entry for data and, with "Autoreply" ticked and a reply text, answers the sender.
void logReceived(Ui::PW_ChannelSection& ui, VX_Device* sender, const QByteArray& data,
                 const QString& client = QString());
// Writes le_cmd to the channel: UTF-8 in Ascii format, decoded hexadecimal in Hex format.
// False when nothing was written.
bool sendCommandText(Ui::PW_ChannelSection& ui, VX_Device* channel);
// Unticks the debug window without running its toggled handler.
void untickDebug(Ui::PW_ChannelSection& ui);

// A critical message box, run through the shell's dialog runner.
void showCritical(QWidget* parent, const QString& title, const QString& text);

} // namespace channelui
