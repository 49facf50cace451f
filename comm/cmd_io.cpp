/*
 * Remote commands on the digital IO bits, the pen marking parameters and the marking field offset.
 * Each command splits comma-separated fields in parse and acts through the installed IO host in
 * execute. Parse clamps out-of-range integers and records a valid flag rather than rejecting, so
 * execute returns 9 for bad parameters. Changing pens or the field offset also needs the
 * allowsettings option.
 */
#include "comm/cmd_io.h"

#include <cmath>

#include "engine/base/dv_system.h"

namespace {

RemoteIoHost* installedIoHost = nullptr;

// Integer fields read in order; reading stops at the first that is no number.
int readInts(const QList<QByteArray>& parts, int count, qint64* out) {
    // Returns how many leading fields parsed. With fields "3", "x", "5" it stores 3 and returns 1,
    // and the later slots keep the caller's defaults.
    int read = 0;
    for (; read < count && read < parts.size(); ++read) {
        bool ok = false;
        out[read] = parts.at(read).toLongLong(&ok);
        if (!ok)
            break;
    }
    return read;
}

bool readDouble(const QByteArray& text, double& out) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Rejects inf and nan as well as text that is no number, so callers only ever store finite
    // values.
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

} // namespace

void RemoteIoHost::install(RemoteIoHost* host) {
    installedIoHost = host;
}

RemoteIoHost* RemoteIoHost::host() {
    return installedIoHost;
}

bool remoteSettingsChangesAllowed() {
    return DV_System::instance()->getLaserParam("remote", "allowsettings", "0").trimmed() == "1";
}

QString penParamKey(int type) {
    static const char* const keys[] = {"laser_power",     "laser_frequency", "pulse_width",    "openlight_delay",
                                       "closelight_delay", "mark_speed",     "finish_delay",   "corner_delay",
                                       "skip_speed",      "minskip_delay",   "maxskip_delay",  "maxskip_distance",
                                       "mark_times"};
    // Type numbers are 1-based: type 1 is "laser_power" and type 13 is "mark_times". Zero,
    // negative numbers and anything above 13 give an empty key.
    return type >= 1 && type <= 13 ? QString::fromLatin1(keys[type - 1]) : QString();
}

// ---- bits ----

int CommandRDIP::parse() {
    values.clear();
    selector = params();
    return 0;
}

int CommandRDIP::execute() {
    values.clear();
    RemoteIoHost* h = RemoteIoHost::host();
    const bool wide = h && h->wideIo();
    QList<int> bits;
    if (selector == "A") {
        // "A" reads bits 0 to 3, or 0 to 7 on wide IO.
        for (int b = 0; b < (wide ? 8 : 4); ++b)
            bits << b;
    } else if (selector.size() == 1 && selector.at(0) >= '0' && selector.at(0) <= '7') {
        const int b = selector.at(0) - '0';
        // A bit above 3 on a narrow board is answered with "100" without touching the device.
        if (b > 3 && !wide) {
            values << "100";
            return 0;
        }
        bits << b;
    } else {
        return 9;
    }
    if (!h)
        return 1;
    quint16 level = 100;
    for (int b : bits) {
        // A failed read is reported, not answered with a stale value.
        if (!readBit(h, b, level))
            return 1;
        values << QByteArray::number(level);
    }
    return 0;
}

bool CommandRDIP::sendReply() {
    // The reply echoes the selector and then one value per bit read, for example four values after
    // "A" on a narrow board.
    return writeBack(formatReply(QList<QByteArray>{code(), selector} + values));
}

int CommandSDOP::parse() {
    valid = false;
    bit = -1;
    const QList<QByteArray> parts = params().split(',');
    if (parts.size() == 3) {
        qint64 v[3] = {-1, 0, 0};
        const int n = readInts(parts, 3, v);
        // Clamping to [-1, 1000] before the int cast stops huge numbers from wrapping into a valid
        // bit. A missing or bad first field gives -1, which execute refuses.
        bit = n >= 1 ? int(qBound<qint64>(-1, v[0], 1000)) : -1;
        // Any level other than 1 counts as low.
        level = v[1] == 1;
        time = v[2];
        valid = n == 3;
    }
    return 0;
}

int CommandSDOP::execute() {
    RemoteIoHost* h = RemoteIoHost::host();
    const int last = h && h->wideIo() ? 7 : 3;
    // The device counts the time in 16 bits: a longer one would silently wrap.
    if (!valid || bit < 0 || bit > last || time > 65535)
        return 9;
    if (!h)
        return 1;
    // A time of 0 or less simply sets the bit and leaves it. A positive time uses the timed call.
    const bool ok = time > 0 ? h->setOutputBitFor(bit, level, quint16(time)) : h->setOutputBit(bit, level);
    return ok ? 0 : 1;
}

// ---- pens ----

int CommandRPAN::parse() {
    pen = type = -1;
    valid = false;
    const QList<QByteArray> parts = params().split(',');
    if (parts.size() == 2) {
        qint64 v[2] = {-1, -1};
        const int n = readInts(parts, 2, v);
        pen = n >= 1 ? int(qBound<qint64>(-1, v[0], 1000000)) : -1;
        type = n >= 2 ? int(qBound<qint64>(-1, v[1], 1000000)) : -1;
        valid = n == 2;
    }
    return 0;
}

int CommandRPAN::execute() {
    // pen must lie in 0..penCount()-1. type only has to be non-negative here, because an unknown
    // type is handled below.
    if (!valid || pen < 0 || pen > DV_System::penCount() - 1 || type < 0)
        return 9;
    RemoteIoHost* h = RemoteIoHost::host();
    if (!h || !h->hasActiveDrawing())
        return 8;
    const QString key = penParamKey(type);
    // An unknown type succeeds with value left as it stood.
    if (key.isEmpty())
        return 0;
    bool ok = false;
    const double v = h->penParam(pen, key).toDouble(&ok);
    if (!ok)
        return 9;
    value = v;
    return 0;
}

bool CommandRPAN::sendReply() {
    return writeBack(formatReply(
        {code(), QByteArray::number(pen), QByteArray::number(type), QByteArray::number(value, 'g', 6)}));
}

int CommandSPAN::parse() {
    pen = type = -1;
    value = -1;
    valid = false;
    const QList<QByteArray> parts = params().split(',');
    if (parts.size() == 3) {
        qint64 v[2] = {-1, -1};
        const int n = readInts(parts, 2, v);
        pen = n >= 1 ? int(qBound<qint64>(-1, v[0], 1000000)) : -1;
        type = n >= 2 ? int(qBound<qint64>(-1, v[1], 1000000)) : -1;
        valid = n == 2 && readDouble(parts.at(2), value);
    }
    return 0;
}

int CommandSPAN::execute() {
    // Negative values are refused for every type except 4, which penParamKey maps to
    // "openlight_delay".
    if (!valid || type < 0 || pen < 0 || pen > DV_System::penCount() - 1 || (value < 0 && type != 4))
        return 9;
    if (!remoteSettingsChangesAllowed())
        return channelRefused;
    RemoteIoHost* h = RemoteIoHost::host();
    if (!h || !h->hasActiveDrawing())
        return 8;
    const QString key = penParamKey(type);
    // A type with no key is accepted and nothing is written.
    if (!key.isEmpty())
        h->setPenParam(pen, key, QString::number(value, 'g', 6));
    return 0;
}

// ---- marking field ----

int CommandSMAR::parse() {
    valid = false;
    const QList<QByteArray> parts = params().split(',');
    if (parts.size() == 3 && readDouble(parts.at(0), x)) {
        valid = true;
        // Only x must be a number. An unreadable y or angle is taken as 0, so "5,a,b" moves the
        // field 5 along x only.
        if (!readDouble(parts.at(1), y))
            y = 0;
        if (!readDouble(parts.at(2), angle))
            angle = 0;
    }
    return 0;
}

int CommandSMAR::execute() {
    if (!valid)
        return 9;
    if (!remoteSettingsChangesAllowed())
        return channelRefused;
    if (RemoteIoHost* h = RemoteIoHost::host())
        h->setMarkOffset(x, y, angle);
    return 0;
}
