/*
 * Watches /proc/self/mountinfo through a QSocketNotifier and reports when one folder, fixed at
 * construction as a cleaned absolute path, becomes or stops being a mount point. The constructor
 * reads the table once to set the starting state. Each notification rereads the table through
 * readTable, and check emits mounted or unmounted only when the result differs from the last one.
 */
#include "platform/mountwatcher.h"

#include <QDir>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Fields of mountinfo escape blank, tab, newline and backslash as \ooo.
QByteArray mwUnescape(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // An escape is decoded only when all three octal digits are present. Example: "my\040disk"
        // becomes "my disk".
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int v = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

} // namespace

VX_MountWatcher::VX_MountWatcher(const QString& path, QObject* parent)
    : QObject(parent), watched(QDir::cleanPath(QDir(path).absolutePath())) {
    fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    mountedNow = listsMountPoint(readTable(), watched);
    notifier = new QSocketNotifier(fd, QSocketNotifier::Exception, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { check(); });
}

VX_MountWatcher::~VX_MountWatcher() {
    delete notifier;
    if (fd >= 0)
        ::close(fd);
}

QByteArray VX_MountWatcher::readTable() {
    // Reading the table from its start again is what clears the pending change.
    QByteArray all;
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return all;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // Reading stops at end of file or on an error, and whatever was read up to that point is
        // returned.
        if (n <= 0)
            break;
        all.append(buf, int(n));
    }
    return all;
}

void VX_MountWatcher::check() {
    const bool now = listsMountPoint(readTable(), watched);
    if (now == mountedNow)
        return;
    mountedNow = now;
    if (now)
        emit mounted();
    else
        emit unmounted();
}

bool VX_MountWatcher::listsMountPoint(const QByteArray& mountinfo, const QString& path) {
    const QByteArray want = path.toLocal8Bit();
    for (const QByteArray& line : mountinfo.split('\n')) {
        // id parent major:minor root mount-point options ...
        const QList<QByteArray> fields = line.split(' ');
        // Field 4 is the mount point, as in "36 35 98:0 / /mnt/usb rw". Comparing the whole field
        // means /mnt/usb does not match /mnt/usb2.
        if (fields.size() > 4 && mwUnescape(fields[4]) == want)
            return true;
    }
    return false;
}
