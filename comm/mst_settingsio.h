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
};

CommServerSettings netServerSettings();
CommServerSettings serialServerSettings();
