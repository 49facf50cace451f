/*
 * Keeps the process-wide hooks, clock and input-wait bookkeeping used by the text sources, along
 * with the do-nothing default hooks. A static record guarded by a mutex holds the installed hooks
 * and an optional clock. hooks() and now() copy these out under the lock, so the calls themselves
 * run outside it. Input waits are ended through a generation counter: endAllInputWaits raises it,
 * and any wait that remembered an older value stops at its next poll. A separate counter of live
 * WaitScope objects answers inputWaitRunning.
 */
#include "engine/text/dv_textsources.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <mutex>

DV_TextSourceHooks::~DV_TextSourceHooks() = default;

QString DV_TextSourceHooks::operatorName() { return QStringLiteral("admin"); }

QByteArray DV_TextSourceHooks::requestOverDefaultChannel(int, const QString&, int,
                                                         const std::function<bool()>&) {
    return QByteArray();
}

void DV_TextSourceHooks::showWaitWindow(int) {}
void DV_TextSourceHooks::hideWaitWindow() {}
bool DV_TextSourceHooks::openKeyboardEntry(int) { return false; }
QString DV_TextSourceHooks::keyboardEntryText() { return QString(); }
void DV_TextSourceHooks::closeKeyboardEntry() {}

bool DV_TextSourceHooks::readDatabaseColumn(int, const QString&, const QString&, QStringList* values,
                                            QString* error) {
    if (values) values->clear();
    if (error) *error = QStringLiteral("no database layer");
    return false;
}

void DV_TextSourceHooks::processEvents() {
    // Qt events run only on the application's main thread. From any other thread this round just
    // sleeps. The 20 ms bound keeps a round short, so the wait loop rechecks its end conditions
    // often.
    if (QCoreApplication::instance() && QThread::currentThread() == qApp->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Without this a wait would spin a core at full load for its whole limit.
    QThread::msleep(2);
}

namespace {

struct SourceState {
    std::mutex mutex;
    DV_TextSourceHooks* installed = nullptr;
    DV_TextSources::Clock clock;
};

SourceState& state() {
    static SourceState s;
    return s;
}

DV_TextSourceHooks& defaultHooks() {
    static DV_TextSourceHooks h;
    return h;
}

std::atomic<int>& waitGeneration() {
    static std::atomic<int> g{0};
    return g;
}

std::atomic<int>& runningWaits() {
    static std::atomic<int> n{0};
    return n;
}

} // namespace

DV_TextSourceHooks* DV_TextSources::hooks() {
    std::lock_guard<std::mutex> lock(state().mutex);
    // Falls back to a static default instance, so callers never get null. The pointer is used
    // after the lock is released, so an installed object must outlive its use.
    return state().installed ? state().installed : &defaultHooks();
}

void DV_TextSources::installHooks(DV_TextSourceHooks* hooks) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().installed = hooks;
}

QDateTime DV_TextSources::now() {
    Clock clock;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        // The clock is copied under the lock and called outside it. A clock that itself calls
        // now() or setClock() would otherwise deadlock on the non-recursive mutex.
        clock = state().clock;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

void DV_TextSources::setClock(Clock clock) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().clock = std::move(clock);
}

// This is a counter, not a flag. Waits compare it with the value they took when they started, so
// waits that start after this call see the new value and run normally.
void DV_TextSources::endAllInputWaits() { ++waitGeneration(); }

bool DV_TextSources::inputWaitRunning() { return runningWaits().load() > 0; }

DV_TextSources::WaitScope::WaitScope() { ++runningWaits(); }

DV_TextSources::WaitScope::~WaitScope() { --runningWaits(); }

int DV_TextSources::inputWaitGeneration() { return waitGeneration().load(); }

QString DV_TextSources::waitForKeyboardText(int expectedLength, int limitMs,
                                            const std::function<bool()>& keepWaiting) {
    DV_TextSourceHooks* h = hooks();
    if (!h->openKeyboardEntry(expectedLength)) return QString();
    // Taken only after the window opened; an endAllInputWaits before this point does not end this
    // wait.
    const int generation = inputWaitGeneration();
    QElapsedTimer timer;
    timer.start();
    bool ended = false;
    while (!ended) {
        if (inputWaitGeneration() != generation || (keepWaiting && !keepWaiting())) {
            ended = true;
            break;
        }
        // Reaching the limit leaves ended false, so the text is discarded below.
        if (timer.elapsed() >= limitMs) break;
        h->processEvents();
    }
    // Only a confirmed (or cancelled, then emptied) entry counts; at the limit the window
    // may hold half a scan.
    const QString entered = ended ? h->keyboardEntryText() : QString();
    // Reached on every path after a successful open: ended, cut off by keepWaiting, or timed out.
    h->closeKeyboardEntry();
    return entered;
}
