#pragma once
// Entry point of the remote commands: channel data is cut into frames (ended by "\n" or by a
// closing "]") and handed on as commands; an asynchronous command stays pending until
// onAsyncFinished answers it on the channel it came from.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class VX_Device;

class ParsController : public QObject {
    Q_OBJECT
public:
    static ParsController* instance();

    // Error code of an asynchronous command ended without success (the running dialog closed).
    static constexpr int asyncAbortedCode = 12;
    // Frames longer than this without an end are dropped, so a stream of junk cannot grow
    // the buffer without bound.
    static constexpr int maxFrameLength = 4096;

    // Marks the channel's last command as asynchronous: its answer comes from onAsyncFinished.
    void beginAsync(VX_Device* channel, const QString& command);
    bool hasPendingAsync() const { return !pendingCommand.isEmpty(); }
    int framesReceived() const { return frameCount; }
    // Whether a channel may carry commands: 0, or the refusal code. A serial port needs serial
    // mode 1 (2 passes sensor frames), a TCP server network mode 1, any other channel is
    // refused (16); in command mode the switch "commandparseenable" of "serialnetport" must be
    // "1" (else 15).
    static int checkChannel(VX_Device* channel);

public slots:
    // Data from a channel that checkChannel refuses is answered "[ERR,<code>]" and dropped.
    void onDataReceived(QByteArray data);
    // Answers the pending asynchronous command: "<command>,0\r\n" or "<command>,12\r\n".
    void onAsyncFinished(bool ok);

signals:
    void commandReceived(QString command, VX_Device* channel);

private:
    ParsController() = default;
    QByteArray buffer;
    int frameCount = 0;
    QPointer<VX_Device> pendingChannel;
    QString pendingCommand;
};
