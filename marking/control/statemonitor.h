#pragma once
// The worker of the step executors: a recipe of small steps (open the list, set the laser, write
// points, close and start the list, wait), framed by a start hook, an end hook and an optional
// cycle check, run on a thread of its own a given number of times (below 1: until stopped).
// Steps, hooks and cycles change only while the monitor is idle.

#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>
#include <vector>

class StateMonitor : public QThread {
public:
    using Step = std::function<bool()>;

    StateMonitor();
    ~StateMonitor() override;

    // False (the functions dropped) while running; otherwise starts the recipe.
    bool start(int cycles, Step startHook, Step endHook, Step cycleHook);
    // The number of steps; 0 (the step dropped) while running.
    int addStep(Step step);
    // False while running; otherwise drops hooks and steps, cycles 1.
    bool clear();
    // Sets the stop flag, joins the thread and clears the flag; what the join returned.
    bool stop();
    bool isStopRequested() const { return m_stop.load(); }
    int finishedCycles() const { return m_count.load(); }

protected:
    void run() override;

private:
    mutable QMutex m_lock;
    Step m_startHook;
    Step m_endHook;
    Step m_cycleHook;
    std::vector<Step> m_steps;
    int m_cycles = 1;
    std::atomic<int> m_count{0};
    std::atomic<bool> m_stop{false};
};
