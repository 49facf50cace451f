/*
 * Reads and writes the communication and autofocus settings through the DV_System parameter store,
 * and rebuilds the DeviceRegistry channels from it. Channels are stored one group per channel
 * under "Communication/<link type name>/<channel name>", beside the "SerialServer" and "NetServer"
 * reply groups. loadChannels registers each stored channel and sets it with applyStored, and
 * saveChannels writes the registered channels back according to their device class. Numeric reads
 * fall back to a default when the stored text is not a number, and every write function ends with
 * sync. Autofocus keys are read from "AutoFocus" with a per-key fallback to "autofocus", then
 * clamped into working ranges.
 */
#include "comm/mst_settingsio.h"

#include <QHostAddress>

#include <cmath>

#include "comm/vx_device.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

namespace {

const QString kCommGroup = QStringLiteral("Communication");

// A serial side gives "Communication/SerialServer" and a network side gives
// "Communication/NetServer".
QString replyGroup(bool serial) {
    return kCommGroup + (serial ? QStringLiteral("/SerialServer") : QStringLiteral("/NetServer"));
}

// Builds the same path that loadChannels reads a channel's values from, with the link type turned
// into its group name by linkTypeNames::nameOf.
QString channelGroup(int type, const QString& name) {
    return kCommGroup + "/" + linkTypeNames::nameOf(type) + "/" + name;
}

// The default also goes to getLaserParam as text. Stored text that does not convert to an int,
// such as "abc" or "1.5", gives def rather than 0.
int storedInt(const QString& group, const QString& key, int def) {
    bool ok = false;
    const int v = DV_System::instance()->getLaserParam(group, key, QString::number(def)).toInt(&ok);
    return ok ? v : def;
}

void warnIgnored(const QString& group, const QString& key, const QString& value) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                "MSTSettingsIO::loadChannels: %s/%s = \"%s\" is not valid, ignored",
                                qPrintable(group), qPrintable(key), qPrintable(value));
}

// Called only for a channel that AddDevice has just accepted. Type 0 is a serial port, 1 a TCP
// client, 2 a TCP server and 3 UDP, and any other type is skipped. The qobject_cast means a type
// number that does not match the created device sets nothing.
void applyStored(VX_Device* device, int type, const QString& group) {
    DV_System* sys = DV_System::instance();
    switch (type) {
    case 0:
        if (auto* sp = qobject_cast<VX_SerialPort*>(device)) {
            // Missing keys read as an empty name or 0; values the port cannot take keep the
            // port's own setting.
            sp->setPortName(sys->getLaserParam(group, "PortName"));
            // "BautRate" is the key that saveChannels writes, so both places must keep the same
            // spelling.
            sp->setBaudRate(sys->getLaserParam(group, "BautRate").toInt());
            sp->setDataBits(sys->getLaserParam(group, "DataBits").toInt());
            sp->setStopBits(sys->getLaserParam(group, "StopBits").toInt());
            sp->setParity(sys->getLaserParam(group, "Parity").toInt());
            sp->setStation(sys->getLaserParam(group, "Station").toInt());
        }
        break;
    case 1:
        if (auto* c = qobject_cast<VX_TCPClient*>(device)) {
            const QString addr = sys->getLaserParam(group, "DstAddr", "127.0.0.1");
            // Only the setter's false result is checked. The value is logged with warnIgnored and
            // loading goes on with the next key.
            if (!c->setRemoteAddress(addr))
                warnIgnored(group, "DstAddr", addr);
            const QString port = sys->getLaserParam(group, "DstPort", "8080");
            if (!c->setRemotePort(port.toInt()))
                warnIgnored(group, "DstPort", port);
        }
        break;
    case 2:
        if (auto* s = qobject_cast<VX_TCPServer*>(device)) {
            const QString port = sys->getLaserParam(group, "SrcPort", "8080");
            bool ok = false;
            const int p = port.toInt(&ok);
            // The ok flag is checked here, so a port text such as "80a" is reported without
            // reaching setPort. For the client and UDP ports, the toInt result (0 for such text)
            // goes to the setter unchanged.
            if (!ok || !s->setPort(p))
                warnIgnored(group, "SrcPort", port);
            const QString addr = sys->getLaserParam(group, "SrcAddr", "0.0.0.0");
            if (!s->setAddress(addr))
                warnIgnored(group, "SrcAddr", addr);
            // The peer allow-list and the client limit; absent keys keep every peer allowed.
            s->setAllowedPeers(sys->getLaserParam(group, "AllowedPeers").split(',', Qt::SkipEmptyParts));
            s->setMaxClients(sys->getLaserParam(group, "MaxClients", "0").toInt());
        }
        break;
    case 3:
        if (auto* u = qobject_cast<VX_UdpNet*>(device)) {
            const QString addr = sys->getLaserParam(group, "DstAddr");
            if (!u->setRemoteAddress(addr))
                warnIgnored(group, "DstAddr", addr);
            const QString dst = sys->getLaserParam(group, "DstPort");
            if (!u->setRemotePort(dst.toInt()))
                warnIgnored(group, "DstPort", dst);
            const QString src = sys->getLaserParam(group, "SrcPort");
            if (!u->setLocalPort(src.toInt()))
                warnIgnored(group, "SrcPort", src);
        }
        break;
    default:
        break;
    }
}

} // namespace

// Gives 0 when the key is absent or is not a number.
int MSTSettingsIO::readLinkMode(bool serial) {
    return storedInt(kCommGroup, serial ? "SerialMode" : "NetMode", 0);
}

// Synced at once instead of waiting for a later save.
void MSTSettingsIO::writeLinkMode(bool serial, int mode) {
    DV_System::instance()->setLaserParam(kCommGroup, serial ? "SerialMode" : "NetMode",
                                         QString::number(mode));
    DV_System::instance()->sync();
}

void MSTSettingsIO::readServerReplySettings(bool serial, CommServerSettings& settings) {
    DV_System* sys = DV_System::instance();
    const QString g = replyGroup(serial);
    // These values overwrite whatever the caller's struct held. Absent keys give 1, 1, 0, "UTF-8"
    // and empty texts, not the struct's previous contents.
    settings.errAction = storedInt(g, "action_err", 1);
    settings.signAction = storedInt(g, "action_sign", 1);
    settings.protocol = storedInt(g, "protocol", 0);
    settings.encode = sys->getLaserParam(g, "encode", "UTF-8");
    settings.userErr = sys->getLaserParam(g, "user_err", "");
    settings.userSign = sys->getLaserParam(g, "user_sign", "");
}

void MSTSettingsIO::writeServerReplySettings(bool serial, const CommServerSettings& settings) {
    DV_System* sys = DV_System::instance();
    const QString g = replyGroup(serial);
    sys->setLaserParam(g, "action_err", QString::number(settings.errAction));
    sys->setLaserParam(g, "action_sign", QString::number(settings.signAction));
    sys->setLaserParam(g, "protocol", QString::number(settings.protocol));
    sys->setLaserParam(g, "encode", settings.encode);
    sys->setLaserParam(g, "user_sign", settings.userSign);
    sys->setLaserParam(g, "user_err", settings.userErr);
    sys->sync();
}

// Walks two levels of groups: the link-type groups, then one group per channel inside each. When
// AddDevice refuses a name, for example one already registered, the stored values are not applied
// either, so a live channel keeps its settings.
void MSTSettingsIO::loadChannels() {
    DV_System* sys = DV_System::instance();
    DeviceRegistry* reg = DeviceRegistry::instance();
    for (const QString& typeGroup : sys->getLaserParamGroups(kCommGroup)) {
        // Reply settings share the group; only the link-type groups hold channels.
        if (typeGroup == "SerialServer" || typeGroup == "NetServer")
            continue;
        const int type = linkTypeNames::typeOf(typeGroup);
        for (const QString& name : sys->getLaserParamGroups(kCommGroup + "/" + typeGroup)) {
            if (!reg->AddDevice(type, name))
                continue;
            applyStored(reg->GetDevice(name), type, kCommGroup + "/" + typeGroup + "/" + name);
        }
    }
    // Added after the stored channels, so a stored group with either name has already claimed it
    // with its stored type and values.
    reg->AddDevice(2, "DefaultNetServer");
    reg->AddDevice(0, "DefaultSirialPort");
}

// Each channel is written to the group of its own deviceType, and a device of none of the four
// classes gets nothing written. Groups of channels that are no longer registered stay in the
// store.
void MSTSettingsIO::saveChannels() {
    DV_System* sys = DV_System::instance();
    DeviceRegistry* reg = DeviceRegistry::instance();
    for (const QString& name : reg->names()) {
        VX_Device* d = reg->GetDevice(name);
        if (!d)
            continue;
        const QString g = channelGroup(d->deviceType(), name);
        if (auto* sp = qobject_cast<VX_SerialPort*>(d)) {
            sys->setLaserParam(g, "PortName", sp->portName());
            sys->setLaserParam(g, "BautRate", QString::number(sp->baudRate()));
            sys->setLaserParam(g, "DataBits", QString::number(sp->dataBits()));
            sys->setLaserParam(g, "StopBits", QString::number(sp->stopBits()));
            sys->setLaserParam(g, "Parity", QString::number(sp->parity()));
            sys->setLaserParam(g, "Station", QString::number(sp->station()));
        } else if (auto* c = qobject_cast<VX_TCPClient*>(d)) {
            sys->setLaserParam(g, "DstAddr", c->remoteAddress());
            sys->setLaserParam(g, "DstPort", QString::number(c->remotePort()));
        } else if (auto* s = qobject_cast<VX_TCPServer*>(d)) {
            sys->setLaserParam(g, "SrcPort", QString::number(s->port()));
            sys->setLaserParam(g, "SrcAddr", s->address());
        } else if (auto* u = qobject_cast<VX_UdpNet*>(d)) {
            sys->setLaserParam(g, "DstAddr", u->remoteAddress());
            sys->setLaserParam(g, "DstPort", QString::number(u->remotePort()));
            sys->setLaserParam(g, "SrcPort", QString::number(u->localPort()));
        }
    }
    // Unlike writeLinkMode and writeServerReplySettings, this function reports a failed sync.
    if (!sys->sync())
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "MSTSettingsIO::saveChannels: settings file not written");
}

namespace {

const QString kAutoFocusGroup = QStringLiteral("AutoFocus");
const QString kOldAutoFocusGroup = QStringLiteral("autofocus");

// The key of group "AutoFocus", or of the older "autofocus" group when the new one lacks it.
QString autoFocusValue(const QString& key) {
    DV_System* sys = DV_System::instance();
    // The fallback is per key: if "AutoFocus" holds only "target", "tolerance" is still read from
    // "autofocus". Values are trimmed, so " 1 " reads as "1".
    if (sys->getLaserParamKeys(kAutoFocusGroup).contains(key))
        return sys->getLaserParam(kAutoFocusGroup, key).trimmed();
    return sys->getLaserParam(kOldAutoFocusGroup, key).trimmed();
}

bool autoFocusBool(const QString& key, bool def) {
    // The comparison ignores case: "TRUE" and "1" give true, and "False" and "0" give false.
    // Anything else, including empty text, keeps def.
    const QString v = autoFocusValue(key).toLower();
    if (v == "1" || v == "true")
        return true;
    if (v == "0" || v == "false")
        return false;
    return def;
}

int autoFocusInt(const QString& key, int def) {
    bool ok = false;
    const int v = autoFocusValue(key).toInt(&ok);
    return ok ? v : def;
}

// Non-finite results are refused as well, so "inf" or "nan" keep the default.
double autoFocusDouble(const QString& key, double def) {
    bool ok = false;
    const double v = autoFocusValue(key).toDouble(&ok);
    return ok && std::isfinite(v) ? v : def;
}

} // namespace

// Each field starts at its AutoFocusSettings default and is replaced only by a readable stored
// value. The range checks below then run on the combined result.
AutoFocusSettings MSTSettingsIO::readAutoFocus() {
    AutoFocusSettings s;
    s.autoFocus = autoFocusBool("autoFocus", s.autoFocus);
    s.start = autoFocusBool("start", s.start);
    s.device = autoFocusInt("device", s.device);
    s.port = autoFocusValue("port");
    s.baudRate = autoFocusInt("baud", s.baudRate);
    s.target = autoFocusDouble("target", s.target);
    s.tolerance = autoFocusDouble("tolerance", s.tolerance);
    s.maxSteps = autoFocusInt("maxsteps", s.maxSteps);
    s.intervalMs = autoFocusInt("interval", s.intervalMs);
    // For example, a stored device "7" reads as 7, is logged, and becomes 0.
    if (s.device < 0 || s.device > 3) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "MSTSettingsIO::readAutoFocus: unknown device %d, sensor 0 used",
                                    s.device);
        s.device = 0;
    }
    // A tolerance of zero or less could never be met and a run would only time out.
    if (s.tolerance <= 0.0)
        s.tolerance = AutoFocusSettings().tolerance;
    // A maxsteps of "0" becomes 1, so at least one step is allowed. A negative interval becomes 0.
    if (s.maxSteps < 1)
        s.maxSteps = 1;
    if (s.intervalMs < 0)
        s.intervalMs = 0;
    // A baud rate of zero or less returns to 115200, the struct default.
    if (s.baudRate <= 0)
        s.baudRate = AutoFocusSettings().baudRate;
    return s;
}

// Writes only to "AutoFocus". After one write every key exists there, so the older "autofocus"
// group is no longer consulted.
void MSTSettingsIO::writeAutoFocus(const AutoFocusSettings& s) {
    DV_System* sys = DV_System::instance();
    const QString g = kAutoFocusGroup;
    // Booleans are stored as "1" or "0", which autoFocusBool reads back.
    sys->setLaserParam(g, "autoFocus", s.autoFocus ? "1" : "0");
    sys->setLaserParam(g, "start", s.start ? "1" : "0");
    sys->setLaserParam(g, "device", QString::number(s.device));
    sys->setLaserParam(g, "port", s.port);
    sys->setLaserParam(g, "baud", QString::number(s.baudRate));
    sys->setLaserParam(g, "target", QString::number(s.target));
    sys->setLaserParam(g, "tolerance", QString::number(s.tolerance));
    sys->setLaserParam(g, "maxsteps", QString::number(s.maxSteps));
    sys->setLaserParam(g, "interval", QString::number(s.intervalMs));
    if (!sys->sync())
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "MSTSettingsIO::writeAutoFocus: settings file not written");
}

// Each call returns a fresh struct filled from the network side's group. serialServerSettings does
// the same for the serial side.
CommServerSettings netServerSettings() {
    CommServerSettings s;
    MSTSettingsIO::readServerReplySettings(false, s);
    return s;
}

CommServerSettings serialServerSettings() {
    CommServerSettings s;
    MSTSettingsIO::readServerReplySettings(true, s);
    return s;
}
