/*
 * Default answers for the marking host when no shell has installed its own. Dialogs report hidden,
 * questions return false, notices and log lines go to the debug log, and production, document and
 * stitch queries return empty results. installed() hands out the host given to install(), or a
 * default built on first use when none is set or after install(nullptr). Only isBackgroundRun and
 * runView read laser parameters; DW_MarkRunView::applyMarkOffset then rotates and shifts points by
 * what runView copied.
 */
#include "marking/control/dw_markinghost.h"

#include <atomic>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"

namespace {
// A function-local static, so the default is built on first use and never destroyed before exit.
DW_MarkingHost& mhDefault() {
    static DW_MarkingHost host;
    return host;
}
// Atomic, so marking threads can read the pointer while the GUI thread replaces it.
std::atomic<DW_MarkingHost*> mhInstalled{nullptr};
} // namespace

DW_MarkingHost::~DW_MarkingHost() = default;

DW_MarkingHost* DW_MarkingHost::installed() {
    DW_MarkingHost* h = mhInstalled.load();
    // A null pointer falls back to the default host.
    return h ? h : &mhDefault();
}

void DW_MarkingHost::install(DW_MarkingHost* host) {
    // No ownership is taken; the caller keeps the host alive while it is installed.
    mhInstalled = host;
}

bool DW_MarkingHost::isWorkingDlgVisible() const {
    return false;
}
int DW_MarkingHost::workingDlgMode() const {
    return 0;
}
void DW_MarkingHost::showWorkingDlg(const QString&, int, bool, bool, const QString&) {}
void DW_MarkingHost::setWorkingDlgTitle(const QString&) {}
void DW_MarkingHost::acceptWorkingDlg() {}
void DW_MarkingHost::showWorkingContent(int, const QString&) {}
bool DW_MarkingHost::isBackgroundRun() const {
    // Background run holds only for the value 1; a missing setting reads as "0".
    return DV_System::instance()->getLaserParam("log", "backgroundrun", "0").toInt() == 1;
}

MarkPanelState DW_MarkingHost::markPanelState() const {
    return MarkPanelState();
}
bool DW_MarkingHost::isCorrectionDlgVisible() const {
    return false;
}
bool DW_MarkingHost::isPortConfigDlgVisible() const {
    return false;
}
bool DW_MarkingHost::isRedlightConfigDlgVisible() const {
    return false;
}
bool DW_MarkingHost::productionDialogTakesMark() {
    return false;
}
// Returns true, so without a shell no production target ever ends a run.
bool DW_MarkingHost::checkMarkCondition() {
    return true;
}
void DW_MarkingHost::saveCorrectionSettings() {}
void DW_MarkingHost::refreshRedlightOffsets() {}
// Returns 1, so the pen panel count defaults to a single mark.
int DW_MarkingHost::markTimesValue() const {
    return 1;
}
void DW_MarkingHost::addMarkCount(int) {}
void DW_MarkingHost::resetCurrentCount() {}
void DW_MarkingHost::setMarkTimeCost(const QString&) {}
bool DW_MarkingHost::isAxisStitchDlgVisible() const {
    return false;
}
bool DW_MarkingHost::isAxisEntitysDlgVisible() const {
    return false;
}
bool DW_MarkingHost::isBartenderDlgVisible() const {
    return false;
}
bool DW_MarkingHost::hasBartenderJob() const {
    return false;
}
void DW_MarkingHost::bartenderPrint(bool) {}
bool DW_MarkingHost::isProcessModuleActive() const {
    return false;
}

// The offset and angle are read from the zazuziviz group, defaulting to 0. A return jump is
// requested only for Mark runs whose panel mark mode is above 1.
DW_MarkRunView DW_MarkingHost::runView(int runKind) {
    DW_MarkRunView v;
    DV_System* sys = DV_System::instance();
    v.offsetX = sys->getLaserParam("zazuziviz", "mark_offsetx", "0").toDouble();
    v.offsetY = sys->getLaserParam("zazuziviz", "mark_offsety", "0").toDouble();
    v.angleDeg = sys->getLaserParam("zazuziviz", "mark_angle", "0").toDouble();
    v.returnJump = runKind == DW_RunKind::Mark && markPanelState().markMode > 1;
    return v;
}

DV_EntityContainer* DW_MarkingHost::currentDocument() {
    return nullptr;
}
void DW_MarkingHost::notifyDocUpdate() {}
void DW_MarkingHost::redrawAll() {}
void DW_MarkingHost::highlightBatch(int) {}
void DW_MarkingHost::documentsMarkFinished() {}

DW_MarkingHost::RecordCheck DW_MarkingHost::checkMarkRecord(const QString&) {
    return RecordCheck::Unavailable; // no store without a shell
}
bool DW_MarkingHost::addMarkRecord(int, const QString&, const QString&) {
    return false;
}

void DW_MarkingHost::flashNotice(const QString& text, int) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s", qPrintable(text));
}

void DW_MarkingHost::notice(Icon, const QString& title, const QString& text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s: %s", qPrintable(title), qPrintable(text));
}

// Always false, so every question is taken as Cancel.
bool DW_MarkingHost::ask(Icon, const QString& title, const QString& text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s: %s (declined: nobody to answer)", qPrintable(title),
                                qPrintable(text));
    return false;
}

// Rotates about the origin first, then shifts. For example, 90° turns (1,0) into (0,1), and an
// offset of (2,0) then gives (2,1). Angles and offsets within 1e-6 are skipped, leaving the point
// exactly as given. The result is marked valid whatever the input was.
DV_Vector DW_MarkRunView::applyMarkOffset(const DV_Vector& point) const {
    DV_Vector p = point;
    if (std::fabs(angleDeg) > 1e-6) {
        const double r = angleDeg * DV_Math::Pi / 180.0;
        const double c = std::cos(r), s = std::sin(r);
        const double x = p.x * c - p.y * s;
        p.y = p.x * s + p.y * c;
        p.x = x;
    }
    if (std::fabs(offsetX) > 1e-6 || std::fabs(offsetY) > 1e-6) {
        p.x += offsetX;
        p.y += offsetY;
    }
    p.valid = true;
    return p;
}

bool DW_MarkingHost::isShutdownPeerAllowed(const QString&) {
    // No peer is ever allowed to shut this PC down.
    return false;
}
void DW_MarkingHost::shutdownPc() {}
void DW_MarkingHost::appendBigareaLog(const QString& text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s", qPrintable(text));
}

bool DW_MarkingHost::openDocumentFile(const QString&) {
    return false;
}
QList<AxisEntityRow> DW_MarkingHost::axisEntitysRows(int) {
    return {};
}
// -1, the value that stands for the current axis.
int DW_MarkingHost::axisEntitysAxis() {
    return -1;
}
void DW_MarkingHost::setAxisEntitysRunning(bool) {}
void DW_MarkingHost::endProductionRun() {}
std::vector<DW_MarkingHost::TwoAxisRunSegment> DW_MarkingHost::axisTwoStitchOrder(int, QString*) {
    return {};
}
DV_Entity* DW_MarkingHost::axisTwoStitchSegmentEntity(int, bool) {
    return nullptr;
}
void DW_MarkingHost::setAxisTwoStitchRunning(bool) {}
void DW_MarkingHost::resegmentAxisTwoStitch(const QString&) {}
DW_MarkingHost::AxisStitchRun DW_MarkingHost::axisStitchRun() {
    return {};
}
DV_Entity* DW_MarkingHost::axisStitchBatchEntity(int, bool) {
    return nullptr;
}
void DW_MarkingHost::setAxisStitchRunning(bool) {}
void DW_MarkingHost::prepareAxisStitch(const QString&) {}
bool DW_MarkingHost::isDocmentsMarkDlgVisible() const {
    return false;
}
void DW_MarkingHost::docmentMarkFinished(int) {}
bool DW_MarkingHost::isDocmentsBatchRunning() const {
    return false;
}
void DW_MarkingHost::stopDocmentsBatch() {}
std::vector<DW_MarkingHost::BigareaCell> DW_MarkingHost::bigareaCells(DV_EntityContainer*, double, double, int,
                                                                       int) {
    return {};
}

bool DW_MarkingHost::bigareaHoldsRun() {
    return false;
}

void DW_MarkingHost::bigareaMarkFailed() {}
