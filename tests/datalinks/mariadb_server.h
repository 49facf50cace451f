/*
 * Runs a throwaway MariaDB server for tests. start() initialises a data folder under the process's
 * temp path, launches mariadbd on a kernel-chosen loopback port with no option files, and polls
 * until a root query over the Unix socket succeeds. admin() talks to that socket with the mariadb
 * client and relies on the socket authentication chosen at install time, so it can only answer
 * after start() has succeeded. stop() asks the daemon to shut down and kills it if that fails; the
 * destructor calls stop(), so a Server that goes out of scope takes its daemon with it.
 */
#pragma once
// A private MariaDB server for one test process: its data folder and socket in the process's
// own TMPDIR, a free port on loopback only, started with no option files and stopped again.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vx_mariadb {

// A port the kernel just handed out on loopback; the server binds it right after.
inline int freeLoopbackPort() {
    // Returns 0 when no socket can be made; a failed bind or getsockname also leaves port at 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel to pick any free port, and getsockname then reads back the one it
    // chose.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

inline QString randomSecret() {
    QString s;
    const char* alphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (int i = 0; i < 24; ++i)
        s += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(56)]);
    return s;
}

class Server {
public:
    ~Server() { stop(); }

    // False with a reason when the server cannot be installed or does not come up.
    bool start(QString* why) {
        // Every path hangs off QDir::tempPath(), so processes with different TMPDIR values get
        // separate servers; log() rebuilds the same server.log path.
        const QString base = QDir::tempPath() + QStringLiteral("/mariadb");
        m_data = base + QStringLiteral("/data");
        m_socket = base + QStringLiteral("/s.sock");
        QDir().mkpath(m_data);
        const QString installer = QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db"));
        // The daemon is looked up only in /usr/sbin and /usr/bin, not on PATH; the installer is
        // looked up on PATH.
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("mariadbd"), {"/usr/sbin", "/usr/bin"});
        if (installer.isEmpty() || daemon.isEmpty())
            return fail(why, QStringLiteral("mariadb-server is not installed (scripts/deps.sh)"));
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        // Socket authentication for root lets admin() connect as root without a password, and
        // --no-defaults keeps system option files out.
        install.start(installer, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_data,
                                  QStringLiteral("--user=") + userName(), QStringLiteral("--skip-test-db"),
                                  QStringLiteral("--auth-root-authentication-method=socket")});
        // The installer gets up to two minutes; a timeout and a nonzero exit both fail, with its
        // merged output as the reason.
        if (!install.waitForFinished(120000) || install.exitCode() != 0)
            return fail(why, QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAll()));
        m_port = freeLoopbackPort();
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        // Daemon output goes to server.log, which log() reads back for failure reasons.
        m_daemon.setStandardOutputFile(base + QStringLiteral("/server.log"));
        m_daemon.start(daemon, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_data,
                                QStringLiteral("--socket=") + m_socket, QStringLiteral("--port=%1").arg(m_port),
                                QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--skip-name-resolve"),
                                QStringLiteral("--pid-file=") + base + QStringLiteral("/server.pid"),
                                QStringLiteral("--user=") + userName(), QStringLiteral("--skip-log-bin"),
                                QStringLiteral("--innodb-buffer-pool-size=16M")});
        // waitForStarted only shows that the process launched, not that the server accepts
        // connections; the loop below waits for that.
        if (!m_daemon.waitForStarted(10000))
            return fail(why, QStringLiteral("mariadbd did not start"));
        QElapsedTimer t;
        t.start();
        // Polls for up to 60 s in 100 ms steps, about 600 tries. A daemon that has exited fails at
        // once with the log tail instead of waiting out the timeout.
        while (t.elapsed() < 60000) {
            if (m_daemon.state() != QProcess::Running)
                return fail(why, QStringLiteral("mariadbd ended: ") + log());
            // The socket file alone is not enough; a trivial query must also succeed before the
            // server counts as up.
            if (QFile::exists(m_socket) && admin(QStringLiteral("SELECT 1"), nullptr))
                return true;
            QThread::msleep(100);
        }
        return fail(why, QStringLiteral("mariadbd did not answer: ") + log());
    }

    // Runs statements as the server's root over its socket.
    bool admin(const QString& sql, QString* out) {
        QProcess c;
        c.setProcessChannelMode(QProcess::SeparateChannels);
        c.start(QStandardPaths::findExecutable(QStringLiteral("mariadb")),
                {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_socket, QStringLiteral("-uroot"),
                 QStringLiteral("--batch"), QStringLiteral("--skip-column-names"), QStringLiteral("-e"), sql});
        // A timeout, a crash or a nonzero exit code all count as failure, and out is then left
        // untouched.
        if (!c.waitForFinished(30000) || c.exitStatus() != QProcess::NormalExit || c.exitCode() != 0)
            return false;
        if (out)
            *out = QString::fromUtf8(c.readAllStandardOutput());
        return true;
    }

    void stop() {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate(); // SIGTERM: an orderly shutdown
        // If the daemon has not exited after 30 s it is killed and given 5 more seconds.
        if (!m_daemon.waitForFinished(30000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    int port() const { return m_port; }

private:
    // Under euid 0 the daemon is told to run as root; otherwise the USER variable names the
    // account for both installer and daemon.
    static QString userName() { return ::geteuid() == 0 ? QStringLiteral("root") : QString::fromLocal8Bit(qgetenv("USER")); }
    QString log() const {
        QFile f(QDir::tempPath() + QStringLiteral("/mariadb/server.log"));
        // Only the last 2000 bytes are returned, which keeps failure messages short; an unreadable
        // log gives an empty string.
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(2000)) : QString();
    }
    // Stores the reason only when a target is given, so callers may pass nullptr.
    static bool fail(QString* why, const QString& text) {
        if (why)
            *why = text;
        return false;
    }

    QProcess m_daemon;
    QString m_data;
    QString m_socket;
    int m_port = 0;
};

} // namespace vx_mariadb
