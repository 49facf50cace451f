#pragma once
// The axis-sweep executor: a drawing wider than the field (or travelling past it) is cut into
// strips across the axis's travel; each strip is marked at the same place of the field while the
// axis carries the workpiece by one strip, every point shifted by the distance the axis covers
// meanwhile, so the strips join on the workpiece.

#include <functional>
#include <vector>

#include "marking/control/baseexcuter.h"

struct HeightMap;
class DV_Combine;

struct SweepBatch {
    std::vector<PointPath> paths; // strip coordinates; freed once sampled
    std::vector<MarkSample> samples;
    int edge = 0;                 // the strip's far boundary in grid cells
    quint32 ticks = 0;
    double placeOffset = 0.0;
    double stripShift = 0.0;
};

class BzbdExcuter : public BaseExcuter {
    Q_OBJECT
public:
    explicit BzbdExcuter(QObject* parent = nullptr) : BaseExcuter(parent) {}

    void setContinueCheck(std::function<bool()> check) { continueCheck = std::move(check); }
    bool rasterise(const DV_Combine& drawing, double pitch, bool alongX, HeightMap& grid, bool singlePoints);
    bool buildBatches(double crossOffset, bool reverse, HeightMap& grid, bool equalTime);
    bool buildSamples(DV_Combine* preview);
    // The period of one strip when the whole drawing is marked with continuous motion: the
    // total ticks shared out over the strips, a third of a tick and more rounded up.
    static qint64 equalPeriod(quint64 totalTicks, int strips);
    // Period, velocity and batch ticks; the axis speed in mm/s (0 when there is nothing to mark).
    double computeTiming(bool equalTime);
    void runBatches(double leadSeconds, double radius);
    void previewArrow(double crossOffset);
    // Queues the red-light arrow as a traced outline.
    void addArrow(double crossOffset);
    // The red-light arrow's outline in drawing coordinates.
    PointPath arrowOutline(double crossOffset) const;
    void runWithHooks(bool redLight);
    bool reset();

    // The recipe's only step: every strip pushed one period after the one before.
    bool pushBatches(double leadSeconds, double radius);

    const std::vector<SweepBatch>& sweepBatches() const { return batches; }
    int gridCols() const { return cols; }
    int gridRows() const { return rows; }
    qint64 sweepPeriod() const { return period; }
    DV_Vector sweepVelocity() const { return velocity; }
    DV_Vector sweepStart() const { return startPoint; }

private:
    bool keepGoing() const { return !continueCheck || continueCheck(); }
    bool traceBatch(std::size_t i, const HeightMap& grid, double crossOffset);

    std::function<bool()> continueCheck;
    int cols = 0, rows = 0;
    bool alongX = true;
    bool reverse = false;
    bool equalTime = false;
    bool singlePoints = false;
    double pitch = 1.0;
    DV_Vector velocity{0.0, 0.0};
    DV_Vector startPoint{false};
    std::vector<SweepBatch> batches;
    qint64 period = 0;
};
