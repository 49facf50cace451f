/*
 * Moves remote bytes from the channels through a parser thread to the GUI thread. onDataReceived
 * checks the channel and queues the bytes in the worker's shared list. The worker's run loop sorts
 * the bytes into one buffer per channel and client, then cuts bracket frames with
 * CommandFramer::pass or fixed sensor frames with sensorPass, depending on the mode. Each parsed
 * command is handed over by a queued signal, and the worker blocks until executeCommand on the GUI
 * thread calls markDone. The registry holds one object per code, reused for every frame and
 * deleted with the worker.
 */
#include "comm/pars_controller.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "comm/cmd_commandbase.h"
#include "comm/cmd_registry.h"
#include "comm/cmd_sensors.h"
#include "comm/vx_device.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

// ---- framing ----

bool CommandFramer::pass(QByteArray& held, const ParsSource& source, const Lookup& lookup, const Ready& ready) {
    const int open = held.indexOf('[');
    if (open < 0) {
        // No frame has begun: nothing here can become part of one.
        if (held.isEmpty())
            return false;
        held.clear();
        return true;
    }
    // For "xy[MARK]", one pass drops "xy" and returns true, and the next pass finds the '[' at
    // index 0.
    if (open > 0) {
        held.remove(0, open);
        return true;
    }
    // An unknown code discards everything up to and including the next ']', so an unregistered
    // "[ABCD,1]" is dropped whole. With no ']' yet, the pass waits for more bytes.
    CommandBase* cmd = lookup(held.mid(1, 4));
    if (!cmd) {
        const int close = held.indexOf(']', 1);
        if (close < 0)
            return false;
        held.remove(0, close + 1);
        return true;
    }
    // Parameters begin after "[" and the four code bytes, or one byte later when a ',' follows.
    // Both "[MARK,ab]" and "[MARKab]" give "ab".
    qint64 paramStart = 5;
    if (held.size() > 5 && held.at(5) == ',')
        paramStart = 6;
    // "[MARK," waits here, but "[MARK]" passes and is parsed with empty parameters.
    if (paramStart >= held.size())
        return false;
    qint64 searchFrom = paramStart;
    for (;;) {
        const int close = held.indexOf(']', int(searchFrom));
        if (close < 0)
            return false;
        // Each attempt gives parse the text up to the current ']' candidate and resets accepted to
        // true.
        cmd->setRequest(held.mid(int(paramStart), int(close - paramStart)), source.channel.data(),
                        source.client.data());
        cmd->setAccepted(true);
        // n == 0 means the frame ended at this ']'. n < 0 still consumes the frame and hands it
        // on, but marked not accepted.
        const int n = cmd->parse();
        if (n <= 0) {
            held.remove(0, close + 1);
            if (n < 0)
                cmd->setAccepted(false);
            ready(cmd);
            return true;
        }
        // The "]" found was a payload byte; the frame ends n bytes further on.
        searchFrom = qint64(close) + n;
        // For "[MARKa]b]", the first ']' is at index 6 and parse returns 2, so the search resumes
        // at index 8 and finds the closing ']' there. If the held bytes end too soon, the next
        // call starts again from the beginning and parses afresh.
        if (searchFrom >= held.size())
            return false;
    }
}

// ---- parser thread ----

ParsWorker::ParsWorker() = default;

// The thread is stopped before the registry is deleted, so it no longer uses the command objects
// when they go.
ParsWorker::~ParsWorker() {
    stop();
    qDeleteAll(registry);
}

// Both condition variables are woken under their own mutexes, so neither the loop nor a blocked
// handOver misses the interruption or sits out its timeout. wait() then joins the thread.
void ParsWorker::stop() {
    requestInterruption();
    {
        QMutexLocker lock(&sharedMutex);
        bytesCame.wakeAll();
    }
    {
        QMutexLocker lock(&doneMutex);
        doneCond.wakeAll();
    }
    wait();
}

// A later registration of an already registered code is appended but never found, because
// findCommand returns the first match.
void ParsWorker::registerCommand(const char* code, CommandBase* command) {
    if (!code || !command)
        return;
    command->setCode(QByteArray(code));
    QMutexLocker lock(&lookupMutex);
    registry.append(command);
}

// cache holds the last command found, so repeated frames of one code skip the list walk. The GUI
// thread also looks codes up through ParsController, hence lookupMutex.
CommandBase* ParsWorker::findCommand(const QByteArray& code) {
    QMutexLocker lock(&lookupMutex);
    if (cache && cache->code() == code)
        return cache;
    for (CommandBase* c : registry) {
        if (c->code() == code) {
            cache = c;
            return c;
        }
    }
    return nullptr;
}

// wakeAll lets run leave its 10 ms wait as soon as bytes arrive.
void ParsWorker::appendShared(const QByteArray& bytes, VX_Device* channel, QIODevice* client) {
    if (bytes.isEmpty())
        return;
    QMutexLocker lock(&sharedMutex);
    shared.append(Pending{ParsSource{channel, client}, bytes});
    bytesCame.wakeAll();
}

// done is cleared before the emit, so a markDone that the GUI thread sends right after receiving
// the signal cannot be overwritten. While the worker waits, it does not reuse this command object.
void ParsWorker::handOver(CommandBase* command) {
    {
        QMutexLocker lock(&doneMutex);
        done = false;
    }
    emit commandReady(command);
    // The command object is shared with the GUI thread until it has answered.
    QMutexLocker lock(&doneMutex);
    while (!done && !isInterruptionRequested())
        doneCond.wait(&doneMutex, 50);
}

// No bytes are taken until a whole frame length is held. For a resynchronising family, bytes
// before the first 01 04 02 header are dropped, and with no header every held byte is dropped.
bool ParsWorker::sensorPass(QByteArray& held, const ParsSource& source, int family) {
    const int len = focusSensor::frameLength(family);
    if (held.size() < len)
        return false;
    CommandBase* cmd = findCommand(focusSensor::code(family));
    auto* sensor = dynamic_cast<CommandSensorFrame*>(cmd);
    if (!sensor)
        return false;
    const int heldAtStart = held.size();
    if (focusSensor::resynchronises(family)) {
        int start = 0;
        while (start < held.size() && !held.mid(start, 3).startsWith(QByteArray("\x01\x04\x02", 3)))
            ++start;
        held.remove(0, start);
        if (held.size() < len) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "$$ReTUrn focusDataLen2:%d", held.size());
            return false;
        }
    }
    sensor->setRequest(held.left(len), source.channel.data(), source.client.data());
    sensor->setAccepted(true);
    // A negative parse result means the frame failed its checks.
    if (sensor->parse() < 0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "***focusDataLen2:%d", heldAtStart);
        // One byte at a time, so that a frame starting inside the bad one is still found.
        held.remove(0, 1);
        return true;
    }
    const double h = sensor->height;
    // HG12 heights, and HG14 heights above zero, go straight to the height sink on the GUI thread
    // without waiting. L200, CD22 and the other HG14 frames are handed over and executed like
    // commands.
    if (family == ModeHG12 || (family == ModeHG14 && h > 0)) {
        QMetaObject::invokeMethod(ParsController::instance(), [h] { focusSensor::deliverHeight(h); },
                                  Qt::QueuedConnection);
    } else {
        handOver(sensor);
    }
    held.remove(0, len);
    return true;
}

void ParsWorker::markDone() {
    QMutexLocker lock(&doneMutex);
    done = true;
    doneCond.wakeAll();
}

// held is used only by this thread and needs no lock. Only shared is swapped under sharedMutex,
// which keeps that lock short.
void ParsWorker::run() {
    QList<Held> held;
    const CommandFramer::Lookup lookup = [this](const QByteArray& code) { return findCommand(code); };
    const CommandFramer::Ready ready = [this](CommandBase* c) { handOver(c); };
    while (!isInterruptionRequested()) {
        QList<Pending> taken;
        {
            QMutexLocker lock(&sharedMutex);
            taken.swap(shared);
        }
        // Bytes whose channel was destroyed after queueing are skipped. Each channel and client
        // pair keeps its own buffer, so two clients of one TCP server cannot split each other's
        // frames.
        for (const Pending& p : taken) {
            if (!p.source.channel)
                continue;
            Held* h = nullptr;
            for (Held& x : held)
                if (x.source.channel == p.source.channel && x.source.client == p.source.client)
                    h = &x;
            if (!h) {
                held.append(Held{p.source, QByteArray()});
                h = &held.last();
            }
            h->bytes.append(p.bytes);
        }
        bool progressed = false;
        // The mode is read once per round, so a change takes effect in the next round. In any
        // other mode, held bytes are discarded.
        const int m = mode();
        for (Held& h : held) {
            if (m == ModeCommand) {
                while (!isInterruptionRequested() && CommandFramer::pass(h.bytes, h.source, lookup, ready))
                    progressed = true;
            } else if (m >= ModeL200 && m <= ModeHG14) {
                while (!isInterruptionRequested() && sensorPass(h.bytes, h.source, m))
                    progressed = true;
            } else {
                h.bytes.clear();
            }
            // The limit is 1 << 20, which is 1048576 bytes per source.
            if (h.bytes.size() > CommandFramer::maxHeldBytes) {
                DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                            "ParsWorker: %lld bytes without a complete frame dropped",
                                            qint64(h.bytes.size()));
                h.bytes.clear();
            }
        }
        // Removes entries backwards so the remaining indexes stay valid.
        for (int i = held.size() - 1; i >= 0; --i)
            if (held.at(i).bytes.isEmpty() || !held.at(i).source.channel)
                held.removeAt(i);
        // The thread sleeps only when no pass changed anything and nothing new is queued.
        // appendShared wakes it early.
        if (!progressed) {
            QMutexLocker lock(&sharedMutex);
            if (shared.isEmpty() && !isInterruptionRequested())
                bytesCame.wait(&sharedMutex, 10);
        }
    }
}

// ---- controller ----

ParsController::ParsController() : worker(new ParsWorker()) {
    // The lambda runs on the controller's thread. Its markDone releases the worker blocked in
    // handOver.
    connect(
        worker, &ParsWorker::commandReady, this,
        [this](CommandBase* c) {
            executeCommand(c);
            worker->markDone();
        },
        Qt::QueuedConnection);
    registerBuiltinCommands(this);
}

ParsController* ParsController::instance() {
    // The controller is created on the first call, and the post routine stops the worker while
    // QCoreApplication shuts down.
    static ParsController* controller = [] {
        auto* c = new ParsController();
        // The parser thread must not outlive the application it hands commands to.
        qAddPostRoutine([] { ParsController::instance()->worker->stop(); });
        return c;
    }();
    return controller;
}

void ParsController::registerCommand(const char* code, CommandBase* command) {
    worker->registerCommand(code, command);
}

CommandBase* ParsController::findCommand(const QByteArray& code) {
    return worker->findCommand(code);
}

void ParsController::setWorkerMode(int mode) {
    worker->setMode(mode);
}

int ParsController::workerMode() const {
    return worker->mode();
}

// A serial port in mode 2 is accepted only in a sensor mode, and in mode 1 in either worker mode.
// A TCP server needs net mode 1 and command mode. Every other channel is refused. Finally,
// "commandparseenable" must read 1 after trimming.
int ParsController::checkChannel(VX_Device* channel) {
    if (!channel)
        return CommandBase::channelRefused;
    const bool sensorMode = instance()->workerMode() != ModeCommand;
    if (qobject_cast<VX_SerialPort*>(channel)) {
        const int mode = serialMode();
        // A sensor line carries sensor frames while autofocus reads them, and never commands.
        if (mode == 2)
            return sensorMode ? 0 : CommandBase::channelRefused;
        if (mode != 1)
            return CommandBase::channelRefused;
    } else if (qobject_cast<VX_TCPServer*>(channel)) {
        if (netMode() != 1 || sensorMode)
            return CommandBase::channelRefused;
    } else {
        return CommandBase::channelRefused;
    }
    const QString enable = DV_System::instance()->getLaserParam("serialnetport", "commandparseenable");
    return enable.trimmed().toInt() == 1 ? 0 : CommandBase::parseSwitchedOff;
}

void ParsController::onDataReceived(QByteArray data) {
    VX_Device* channel = qobject_cast<VX_Device*>(sender());
    if (!channel || data.isEmpty())
        return;
    const int refusal = checkChannel(channel);
    // A sensor line outside autofocus: its bytes are no commands, and an answer would only
    // provoke the sensor to answer again.
    if (refusal != 0 && qobject_cast<VX_SerialPort*>(channel) && serialMode() == 2)
        return;
    // Any other refusal is answered on the channel as "[ERR," followed by the refusal code and
    // "]".
    if (refusal != 0) {
        channel->write(QByteArray("[ERR,") + QByteArray::number(refusal) + ']');
        return;
    }
    // Only a TCP server supplies a client socket, so replies reach the client that sent the bytes.
    QIODevice* client = qobject_cast<VX_TCPServer*>(channel) ? channel->ioDevice() : nullptr;
    worker->appendShared(data, channel, client);
    // The parser thread is started on the first accepted bytes.
    if (!worker->isRunning())
        worker->start(QThread::InheritPriority);
}

void ParsController::executeCommand(CommandBase* command) {
    if (!command)
        return;
    VX_Device* channel = command->source();
    QString peer;
    if (channel) {
        peer = channel->name();
        if (auto* server = qobject_cast<VX_TCPServer*>(channel))
            peer += " " + server->peerOf(command->client());
    }
    // Every remote command is logged with its peer; sensor frames, many a second, are not.
    if (workerMode() == ModeCommand)
        DV_DEBUG::instance()->print(DV_DEBUG::D_NOTICE, "ParsController: %s (%d bytes) from %s",
                                    command->code().constData(), int(command->params().size()), qPrintable(peer));
    // A successful async command becomes pending. A successful APRV gets no reply here;
    // onPreviewStarted sends it. The counter also counts sensor frames.
    const int c = command->executeIfEnabled();
    if (command->isAsync() && c == 0)
        pending = command;
    if (!(command->code() == "APRV" && c == 0))
        command->sendReplyOrError(c);
    executedCount.ref();
}

// pending is cleared before the answer, so a second call does nothing.
void ParsController::onAsyncFinished(bool ok) {
    CommandBase* c = pending;
    pending = nullptr;
    if (c)
        c->sendMarkEndOrError(ok ? 0 : CommandBase::asyncAbandoned);
}

// pending is kept, so onAsyncFinished still sends the end sign or error later.
void ParsController::onPreviewStarted(bool started) {
    if (started && pending && pending->code() == "APRV")
        pending->sendReplyOrError(0);
}
