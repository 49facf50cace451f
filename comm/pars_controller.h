#pragma once
// Entry point of the remote commands. Channel bytes are checked and handed to a parser thread,
// which cuts "[" + four-letter code + optional "," + parameters + "]" frames, looks the code up
// and lets the command parse; the GUI thread then executes it and answers on the channel (and
// for a TCP server on the client socket) the bytes came from. Asynchronous commands answer a
// second time when the run ends.

#include <QAtomicInt>
#include <QByteArray>
#include <QIODevice>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>
#include <functional>

#include "comm/vx_device.h"
#include <functional>

class CommandBase;

// Modes of the parser thread: bracket commands, or the fixed frames of a focus sensor.
enum ParsWorkerMode { ModeL200 = 0, ModeCD22 = 1, ModeHG12 = 2, ModeHG14 = 3, ModeCommand = 100 };

// Where bytes came from: the channel, and for a TCP server the client socket.
struct ParsSource {
    QPointer<VX_Device> channel;
    QPointer<QIODevice> client;
};

// One framing pass over the held bytes of one source. Kept apart from the thread so that the
// cutting can be driven byte by byte in tests.
class CommandFramer {
public:
    // Looks a code up; null when it is not registered.
    using Lookup = std::function<CommandBase*(const QByteArray& code)>;
    // Receives a framed command after its parse.
    using Ready = std::function<void(CommandBase*)>;

    // Held bytes beyond this with no complete frame are dropped, so that junk or a payload
    // that never completes cannot grow without bound.
    static constexpr qint64 maxHeldBytes = 1 << 20;

    // Cuts at most one frame from the front of held; true when held changed or a command was
    // handed on (call again at once), false when it waits for more bytes.
    static bool pass(QByteArray& held, const ParsSource& source, const Lookup& lookup, const Ready& ready);
};

class ParsWorker : public QThread {
    Q_OBJECT
public:
    ParsWorker();
    ~ParsWorker() override;

    void registerCommand(const char* code, CommandBase* command);
    CommandBase* findCommand(const QByteArray& code);
    void appendShared(const QByteArray& bytes, VX_Device* channel, QIODevice* client);
    void setMode(int mode) { workerMode.storeRelaxed(mode); }
    int mode() const { return workerMode.loadRelaxed(); }
    // Stops the loop; a command waiting for the GUI thread is let go.
    void stop();
    // The GUI thread has answered the command handed over last.
    void markDone();

signals:
    void commandReady(CommandBase* command);

protected:
    void run() override;

private:
    struct Pending {
        ParsSource source;
        QByteArray bytes;
    };
    struct Held {
        ParsSource source;
        QByteArray bytes;
    };
    void handOver(CommandBase* command);
    // One fixed-length sensor frame from the front of held; true when held changed.
    bool sensorPass(QByteArray& held, const ParsSource& source, int family);

    QMutex sharedMutex;
    QWaitCondition bytesCame;
    QList<Pending> shared;
    QAtomicInt workerMode{ModeCommand};
    QMutex lookupMutex;
    QList<CommandBase*> registry;
    CommandBase* cache = nullptr;
    // Set by the GUI thread once a handed-over command has been answered.
    QMutex doneMutex;
    QWaitCondition doneCond;
    bool done = false;
};

class ParsController : public QObject {
    Q_OBJECT
public:
    static ParsController* instance();

    void registerCommand(const char* code, CommandBase* command);
    CommandBase* findCommand(const QByteArray& code);
    CommandBase* command(const char* code) { return findCommand(QByteArray(code)); }
    void setWorkerMode(int mode);
    int workerMode() const;
    // 0 when the channel may carry commands now, else the refusal code (15 or 16).
    static int checkChannel(VX_Device* channel);
    bool hasPendingAsync() const { return pending != nullptr; }
    // Commands answered since start, for diagnostics and tests.
    int commandsExecuted() const { return executedCount.loadRelaxed(); }

public slots:
    // Bytes from a channel's readReady.
    void onDataReceived(QByteArray data);
    // Runs a framed command on the GUI thread and answers it.
    void executeCommand(CommandBase* command);
    // Ends the pending asynchronous command: the mark-end sign, or the error 12.
    void onAsyncFinished(bool ok);
    // A process module started the preview that a pending APRV asked for.
    void onPreviewStarted(bool started);

private:
    ParsController();
    ParsWorker* worker;
    CommandBase* pending = nullptr;
    QAtomicInt executedCount{0};
    friend class ParsWorker;
};
