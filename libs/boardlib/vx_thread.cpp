/*
 * Runs a subclass's run() on its own std::thread and lets the owner stop it by request and wait
 * for it, with or without a time limit. start() first joins any earlier thread and then sets the
 * flags. The new thread may change its nice value, calls run(), and then, under m_doneLock, clears
 * m_running and notifies m_done, which is what wait() watches to honour a time-out before joining.
 * Each subclass destructor requests interruption and waits, so run() has ended before the subclass
 * part is destroyed.
 */
#include "vx_thread.h"

#include "vxsdkhandler.h"

#include <system_error>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vxlib {

WorkerThread::~WorkerThread() {
    requestInterruption();
    wait();
}

bool WorkerThread::start(int niceValue) {
    // Assigning a new thread to a joinable std::thread terminates the process, so an earlier
    // thread is joined first.
    wait();
    m_interrupt = false;
    m_running = true;
    try {
        m_thread = std::thread([this, niceValue] {
            if (niceValue < 0) {
                // Refused without CAP_SYS_NICE; the thread then runs at normal priority.
                (void)setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), niceValue);
            }
            run();
            {
                std::lock_guard<std::mutex> lock(m_doneLock);
                m_running = false;
            }
            m_done.notify_all();
        });
    } catch (const std::system_error&) {
        m_running = false;
        return false;
    }
    return true;
}

bool WorkerThread::wait(int timeoutMs) {
    if (!m_thread.joinable())
        return true;
    // A thread joining itself would throw; waiting from inside run() returns false instead.
    if (m_thread.get_id() == std::this_thread::get_id())
        return false;
    if (timeoutMs >= 0) {
        std::unique_lock<std::mutex> lock(m_doneLock);
        if (!m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_running; }))
            return false;
    }
    // Reached with no limit, or once m_running is false: the join then returns promptly.
    m_thread.join();
    return true;
}

PcapRunThread::~PcapRunThread() {
    requestInterruption();
    wait();
}

void PcapRunThread::run() {
    try {
        if (engine)
            engine->startMonitor();
    } catch (const std::exception& e) {
        VXSDKHandler::reportFailure("startMonitor", e.what());
    } catch (...) {
        VXSDKHandler::reportFailure("startMonitor", "unknown exception");
    }
}

bufferMsgRunThread::~bufferMsgRunThread() {
    requestInterruption();
    wait();
}

void bufferMsgRunThread::run() {
    if (engine)
        engine->slotHandleMsg();
}

} // namespace vxlib
