#pragma once
// Shared set-up of the channel and remote command tests: the machine ini in a private folder,
// a clean registry, and loopback helpers.

#include <QByteArray>
#include <QTcpSocket>
#include <functional>

class VX_TCPServer;

namespace comm_test {

// Deletes every channel and the groups "Communication" and "serialnetport" of the ini.
void resetChannels();
// Processes events until cond() holds or ms pass; cond()'s final value.
bool waitFor(const std::function<bool()>& cond, int ms = 3000);
// Reads what the socket receives until nothing more comes for quietMs (at most limitMs).
QByteArray readQuiet(QTcpSocket& s, int quietMs = 150, int limitMs = 3000);

// "DefaultNetServer" on 127.0.0.1 (a free port) in network mode 1 with command parsing on,
// wired to the controller, and one connected peer playing the PLC.
class PlcLink {
public:
    PlcLink();
    ~PlcLink();
    // Writes the pieces one after another (each flushed) and returns what came back.
    QByteArray exchange(const QList<QByteArray>& pieces, int quietMs = 150);
    QByteArray exchange(const QByteArray& bytes) { return exchange(QList<QByteArray>{bytes}); }
    VX_TCPServer* server = nullptr;
    QTcpSocket peer;
    bool ok = false;
};

} // namespace comm_test
