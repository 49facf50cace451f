#pragma once
// The communication part of the machine settings ("Communication" in dazivezurparam.ini):
// link modes, the reply settings of the two command sides and the stored channels, one
// group per channel below the group of its link type.

#include <QString>

// Reply settings of one side (serial or network) of the remote command protocol.
struct CommServerSettings {
    int protocol = 0;
    // 0 none, 1 default "[MRKE]", 2 custom text, 3 marking content.
    int signAction = 1;
    // 0 none, 1 default "[ERR,code]", 2 custom text.
    int errAction = 1;
    QString userSign;
    QString userErr;
    QString encode = QStringLiteral("UTF-8");
};

// Group "AutoFocus": the autofocus function and its measuring limits. Keys missing there are
// read from the older group "autofocus", so earlier machine ini files keep working.
struct AutoFocusSettings {
    bool autoFocus = false; // "autoFocus": autofocus in use
    bool start = false;     // "start": open the autofocus window at start-up
    int device = 0;         // "device": sensor 0 L200, 1 CD22, 2 HG12, 3 HG14
    QString port;           // "port": serial port for the sensor; empty keeps the channel's own
    int baudRate = 115200;  // "baud": only for line-protocol heads; sensors use their fixed rate
    double target = 0.0;     // "target": wanted height, millimetres
    double tolerance = 0.05; // "tolerance": accepted deviation, millimetres
    int maxSteps = 20;       // "maxsteps": axis moves before a run gives up
    int intervalMs = 100;    // "interval": settling time after a move, milliseconds
};

class MSTSettingsIO {
public:
    // "SerialMode" (serial) or "NetMode"; 0 when absent.
    static int readLinkMode(bool serial);
    static void writeLinkMode(bool serial, int mode);
    // Group "SerialServer" or "NetServer" inside "Communication"; missing keys keep the defaults.
    static void readServerReplySettings(bool serial, CommServerSettings& settings);
    static void writeServerReplySettings(bool serial, const CommServerSettings& settings);
    // Adds every stored channel that is not registered yet and applies its stored values, then
    // adds "DefaultNetServer" and "DefaultSirialPort" when missing. Opens nothing.
    static void loadChannels();
    // Writes the values of every registered channel.
    static void saveChannels();
    // Values that could never work (tolerance of zero or less, unknown device, ...) read as
    // the defaults.
    static AutoFocusSettings readAutoFocus();
    static void writeAutoFocus(const AutoFocusSettings& settings);
};

CommServerSettings netServerSettings();
CommServerSettings serialServerSettings();
