/*
 * Runs a recipe of bool steps on a thread of its own. start stores the hooks and the cycle count
 * under the lock, and run copies them and the steps before calling the first hook, so a running
 * recipe never reads the shared fields again. Stopping goes only through the atomic m_stop, which
 * run checks before each step and after each cycle.
 */
#include "marking/control/statemonitor.h"

#include <QMutexLocker>

#include "marking/corelib/vxcorelib.h"

StateMonitor::StateMonitor() : QThread(nullptr) {}

// run() starts no event loop, so quit() does not end it; the stop flag does, between steps, and
// wait() blocks until the step in progress returns.
StateMonitor::~StateMonitor() {
    m_stop = true;
    quit();
    wait();
}

bool StateMonitor::start(int cycles, Step startHook, Step endHook, Step cycleHook) {
    if (isRunning())
        return false;
    {
        QMutexLocker lock(&m_lock);
        m_count = 0;
        m_cycles = cycles;
        m_startHook = std::move(startHook);
        m_endHook = std::move(endHook);
        m_cycleHook = std::move(cycleHook);
    }
    m_stop = false;
    QThread::start(VXCoreLib::instance().anyBoard() ? QThread::NormalPriority : QThread::InheritPriority);
    return true;
}

int StateMonitor::addStep(Step step) {
    if (isRunning())
        return 0;
    QMutexLocker lock(&m_lock);
    m_steps.push_back(std::move(step));
    return int(m_steps.size());
}

bool StateMonitor::clear() {
    if (isRunning())
        return false;
    QMutexLocker lock(&m_lock);
    m_startHook = nullptr;
    m_endHook = nullptr;
    m_cycleHook = nullptr;
    m_steps.clear();
    m_stop = false;
    m_cycles = 1;
    m_count = 0;
    return true;
}

bool StateMonitor::stop() {
    m_stop = true;
    const bool joined = wait();
    m_stop = false;
    return joined;
}

void StateMonitor::run() {
    Step startHook, endHook, cycleHook;
    std::vector<Step> steps;
    int cycles;
    {
        QMutexLocker lock(&m_lock);
        startHook = m_startHook;
        endHook = m_endHook;
        cycleHook = m_cycleHook;
        steps = m_steps;
        cycles = m_cycles;
    }
    if (startHook)
        startHook();
    const bool board = VXCoreLib::instance().anyBoard();
    // With cycles 3 the loop runs while m_count is 0, 1 and 2. A cycle whose step failed still
    // reaches the cycle hook and still counts. m_count is reset only by start and clear.
    while (cycles < 1 || m_count < cycles) {
        bool stopped = false;
        for (const Step& step : steps) {
            if (m_stop) {
                stopped = true;
                break;
            }
            // A step that fails skips the rest of this cycle only.
            if (!step())
                break;
        }
        if (stopped || m_stop)
            break;
        if (cycleHook && !cycleHook())
            break;
        ++m_count;
        if (board)
            msleep(1);
    }
    // The end hook runs on every exit, a stop included.
    if (endHook)
        endHook();
}
