/*
 * Keeps a document's undo history as a vector of shared cycles, with m_position at the last cycle
 * in effect. startUndoCycle and endUndoCycle pairs nest through m_depth; only the outermost start
 * trims the redo tail and opens a fresh cycle, and only the outermost end inserts it, if it
 * recorded anything. undo and redo move the position, report the new state through the one static
 * hook, then have the cycle toggle its members. When cycles are discarded, members that no
 * remaining cycle holds go to the owner's removeUndoable.
 */
#include "engine/base/dv_undo.h"

#include <algorithm>
#include <ostream>

#include "engine/base/dv_debug.h"

namespace {

DV_UndoStateHook& stateHook() {
    // A single hook shared by every history, created on first use so it exists before any
    // setUndoStateHook call.
    static DV_UndoStateHook hook;
    return hook;
}

// Members of cycles [first, last), sorted and without duplicates.
std::vector<DV_Undoable*> collectMembers(const std::vector<std::shared_ptr<DV_UndoCycle>>& cycles,
                                         size_t first, size_t last) {
    std::vector<DV_Undoable*> out;
    for (size_t i = first; i < last && i < cycles.size(); ++i) {
        const auto& members = cycles[i]->getUndoables();
        out.insert(out.end(), members.begin(), members.end());
    }
    // Sorting lets the callers use binary_search; unique makes an object recorded in several
    // cycles appear only once, so it is handed over once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

DV_Undo::~DV_Undo() = default;

void DV_Undo::setUndoStateHook(DV_UndoStateHook hook) { stateHook() = std::move(hook); }

int DV_Undo::countUndoCycles() const {
    DV_DEBUG::instance()->printDebug("DV_Undo::countUndoCycles");
    // Position -1 means nothing to undo. With 3 cycles and position 1 there are 2 undo cycles and
    // 1 redo cycle.
    return m_position + 1;
}

int DV_Undo::countRedoCycles() const {
    DV_DEBUG::instance()->printDebug("DV_Undo::countRedoCycles");
    return static_cast<int>(m_cycles.size()) - m_position - 1;
}

bool DV_Undo::hasUndoable() const { return m_openCycle && m_openCycle->size() > 0; }

void DV_Undo::startUndoCycle() {
    if (++m_depth > 1) return;  // the open cycle absorbs nested ones
    trimRedoCycles();
    m_openCycle = DV_UndoCycle::create();
}

void DV_Undo::trimRedoCycles() {
    // n is the number of cycles still in effect: with 5 cycles and position 2, n is 3 and cycles 3
    // and 4 go.
    const size_t n = static_cast<size_t>(m_position + 1);
    if (m_cycles.size() <= n) return;

    const std::vector<DV_Undoable*> keep = collectMembers(m_cycles, 0, n);
    const std::vector<DV_Undoable*> obsolete = collectMembers(m_cycles, n, m_cycles.size());
    // Detach the discarded cycles before the owner deletes anything, so no cycle left in
    // the list can point at a deleted object.
    std::vector<std::shared_ptr<DV_UndoCycle>> dropped(m_cycles.begin() + n, m_cycles.end());
    m_cycles.resize(n);
    for (DV_Undoable* u : obsolete) {
        // An object that is also in a kept cycle stays, because undoing that cycle still toggles
        // it.
        if (!std::binary_search(keep.begin(), keep.end(), u)) removeUndoable(u);
    }
}

void DV_Undo::addUndoable(DV_Undoable* u) {
    // Without an open cycle the undoable is not recorded at all.
    if (!m_openCycle) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_CRITICAL,
                                    "DV_Undo::%s(): invalid currentCycle, possibly missing startUndoCycle()",
                                    "addUndoable");
        return;
    }
    m_openCycle->addUndoable(u);
}

void DV_Undo::endUndoCycle() {
    if (m_depth <= 0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "Warning: DV_Undo::endUndoCycle() called without previous startUndoCycle()  %d",
                                    m_depth);
        return;
    }
    // Inner ends only lower the depth; the outer end decides.
    if (--m_depth > 0) return;

    // A cycle that recorded nothing is not stored, though startUndoCycle has already trimmed the
    // redo tail.
    if (hasUndoable()) {
        DV_DEBUG::instance()->printDebug("DV_Undo::addUndoCycle");
        ++m_position;
        // After the trim in startUndoCycle this slot is the end of the list.
        m_cycles.insert(m_cycles.begin() + m_position, m_openCycle);
        DV_DEBUG::instance()->printDebug("DV_Undo::addUndoCycle: ok");
    }
    updateUndoState();
    m_openCycle.reset();
}

bool DV_Undo::undo() {
    DV_DEBUG::instance()->printDebug("DV_Undo::undo");
    if (m_position < 0) return false;
    // A local reference keeps the cycle alive while it toggles its members.
    const std::shared_ptr<DV_UndoCycle> cycle = m_cycles[m_position];
    --m_position;
    updateUndoState();
    cycle->changeUndoState();
    return true;
}

bool DV_Undo::redo() {
    DV_DEBUG::instance()->printDebug("DV_Undo::redo");
    if (m_position + 1 >= static_cast<int>(m_cycles.size())) return false;
    ++m_position;
    const std::shared_ptr<DV_UndoCycle> cycle = m_cycles[m_position];
    updateUndoState();
    cycle->changeUndoState();
    return true;
}

void DV_Undo::updateUndoState() {
    const int count = static_cast<int>(m_cycles.size());
    const bool redoEnabled = count > 0 && m_position + 1 < count;
    const bool undoEnabled = count > 0 && m_position >= 0;
    const DV_UndoStateHook& hook = stateHook();
    if (hook) hook(undoEnabled, redoEnabled);
}

void DV_Undo::clearHistory() {
    m_cycles.clear();
    m_position = -1;
    updateUndoState();
    m_openCycle.reset();
}

void DV_Undo::dropOldestCycles(int n) {
    // n larger than the number of undo cycles does nothing, so only applied cycles are dropped.
    // With 4 cycles at position 3 and n of 2, cycles 2 and 3 remain and the position becomes 1.
    if (n <= 0 || countUndoCycles() < n) return;
    const size_t count = static_cast<size_t>(n);
    // Keep everything the remaining cycles, redo part included, can still toggle.
    const std::vector<DV_Undoable*> keep = collectMembers(m_cycles, count, m_cycles.size());
    const std::vector<DV_Undoable*> obsolete = collectMembers(m_cycles, 0, count);
    std::vector<std::shared_ptr<DV_UndoCycle>> dropped(m_cycles.begin(), m_cycles.begin() + n);
    m_cycles.erase(m_cycles.begin(), m_cycles.begin() + n);
    m_position -= n;
    for (DV_Undoable* u : obsolete) {
        if (!std::binary_search(keep.begin(), keep.end(), u)) removeUndoable(u);
    }
    updateUndoState();
}

std::ostream& operator<<(std::ostream& os, const DV_Undo& undo) {
    os << "Undo List: " << "\n";
    os << " Pointer is at: " << undo.m_position << "\n";
    for (size_t i = 0; i < undo.m_cycles.size(); ++i) {
        // The arrow marks the cycle at the current position.
        os << (static_cast<int>(i) == undo.m_position ? " -->" : "    ");
        os << *undo.m_cycles[i] << "\n";
    }
    return os;
}

DV_UndoScope::DV_UndoScope(DV_Undo* document, bool active)
    : m_document(document), m_active(active && document) {
    if (!m_active) return;
    m_document->startUndoCycle();
    m_document->setKeepIdOrder(true);
}

DV_UndoScope::~DV_UndoScope() {
    if (!m_active) return;
    // Reverses the constructor's steps in the opposite order.
    m_document->setKeepIdOrder(false);
    m_document->endUndoCycle();
}

void DV_UndoScope::addUndoable(DV_Undoable* u) {
    if (m_active) m_document->addUndoable(u);
}
