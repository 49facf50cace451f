#pragma once
// Tells when something is mounted on, or unmounted from, one folder. The kernel marks
// /proc/self/mountinfo exceptional whenever the process's mount table changes; the table is
// then read again and the folder looked up in it.

#include <QObject>
#include <QString>

class QSocketNotifier;

class VX_MountWatcher : public QObject {
    Q_OBJECT
public:
    explicit VX_MountWatcher(const QString& path, QObject* parent = nullptr);
    ~VX_MountWatcher() override;

    QString path() const { return watched; }
    // Whether the folder was a mount point at the last look.
    bool isMounted() const { return mountedNow; }
    // True when the mount table could be opened and is being watched.
    bool isWatching() const { return notifier != nullptr; }

    // Whether mountinfo text names path as a mount point (octal escapes undone).
    static bool listsMountPoint(const QByteArray& mountinfo, const QString& path);

signals:
    void mounted();
    void unmounted();

private:
    void check();
    QByteArray readTable();

    QString watched;
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
    bool mountedNow = false;
};
