#pragma once
// Galvanometer field correction: canvas millimetres (origin at the field centre, y up) to the
// board's unsigned 16-bit deflection values, 32767 at the centre and 51200 units across the
// field. On the way the measured correction grids or the parametric distortion model, the
// red-light pointer's own alignment and the installation's axis reversal and swap apply.
//
// Threads: the GUI thread builds offset maps aside and swaps them into DW_CorrectionStore
// under its lock; a marking run takes one snapshot at its start (DW_FieldCorrection::beginRun)
// and corrects every point of the run against it without locking or allocating.

#include <QMap>
#include <QtGlobal>

#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/dv_vector.h"

class DV_System;

using DW_OffsetMap = QMap<int, DV_Vector>;

// The five correction tables, in the order their stages run.
enum class DW_OffsetTable { Points9 = 0, Points25 = 1, Points = 2, Points2 = 3, Points3 = 4 };
constexpr int DW_OffsetTableCount = 5;

// The five offset maps: key = grid point k (1..n*n, row by row from the top-left of the field),
// value = the (dx, dy) in mm added to a point lying on that grid point.
class CorrectionMaps {
public:
    DW_OffsetMap offset9pointmap;
    DW_OffsetMap offset25pointmap;
    DW_OffsetMap offsetpointsmap;
    DW_OffsetMap offsetpoints2map;
    DW_OffsetMap offsetpoints3map;

    DW_OffsetMap& map(DW_OffsetTable table);
    const DW_OffsetMap& map(DW_OffsetTable table) const;

    // Rebuilds the dense copies the per-point interpolation reads; call after changing a map.
    void compile();

    // Adds the interpolated correction of one table: n points per side over the field of
    // side S; n = 3 and 5 use the 3 x 3 and 5 x 5 maps, n >= 6 the n x n map of kind 1..3.
    // Points outside the field extrapolate the nearest edge cell.
    void gridCorrect(double& x, double& y, int n, double S, int kind) const;

    // Points per side of an n x n map: the integer part of the square root of its size.
    static int sideOf(const DW_OffsetMap& map);

private:
    struct Dense {
        std::vector<double> dx, dy; // index = key; keys beyond the vector read from the map
    };
    const DW_OffsetMap* mapFor(int n, int kind, const Dense** dense) const;
    Dense dense[DW_OffsetTableCount];
};

// The correction settings of one run, read from "zazuziviz" and "redlight".
struct CorrectionParams {
    qint32 gridEnable = 0; // 1 grid tables, 0 parametric model, other: neither
    qint32 point9Enable = 0;
    qint32 point25Enable = 0;
    qint32 pointsEnable = 0;
    qint32 points2Enable = 0;
    qint32 points3Enable = 0;
    double markScope = 100.0; // field size S, mm
    bool swapXY = false;
    bool reverseX = false;
    bool reverseY = false;
    double scaleX = 1.0; // stored in percent
    double scaleY = 1.0;
    double barrelX = 1.0;
    double barrelY = 1.0;
    double tiltX = 1.0;
    double tiltY = 1.0;
    double trapezoidX = 1.0;
    double trapezoidY = 1.0;
    double markOffsetX = 0.0; // carried for the run; no correction step applies them
    double markOffsetY = 0.0;
    double markAngle = 0.0; // radians
    double redScaleX = 1.0;
    double redScaleY = 1.0;
    double redOffsetX = 0.0;
    double redOffsetY = 0.0;
    qint32 redShowPosition = 0;
    qint32 endPositionMode = 0;
    qint32 redKeepShow = 0;
    qint32 redKeepShowMode = 0;

    // Reads every key through the machine ini store and logs the grid switches. Absent or
    // empty keys give the neutral value (scales 100 %, terms 1, offsets 0, switches off); a
    // field size that is not positive gives 100.
    void load(DV_System* system);

    // Steps 1 and 2: the grid stages (gridEnable 1) and the red-light alignment.
    void applyGridTables(double& x, double& y, bool redLight, const CorrectionMaps& maps) const;
    // The parametric model: axis scale, barrel, tilt and trapezoid terms.
    void applyDistortionModel(DV_Vector& p) const;
    // Steps 4 to 7: the model (gridEnable 0), reversal, swap and the scale to galvanometer
    // units around 0; the caller adds the centre.
    void toGalvoUnits(DV_Vector& p) const;
    // The executors' form: every step except the red-light preview offset, each result clamped
    // to 0..65535 before it is truncated (a point far off the field stops at the edge of the
    // range instead of wrapping around).
    void toBoardWords(double x, double y, quint16& outX, quint16& outY, bool redLight,
                      const CorrectionMaps& maps) const;

    // One corrected coordinate as the board takes it: clamped to 0..65535, then truncated;
    // NaN gives the centre. The marking threads use it on correctPoint's results.
    static quint16 toBoardWord(double galvo);

    static constexpr double galvoSpan = 51200.0;
    static constexpr double galvoCentre = 32767.0;
};

// The process's offset maps. Writers build a new set aside and swap it in; readers take a
// snapshot that stays unchanged for as long as they hold it.
class DW_CorrectionStore {
public:
    static DW_CorrectionStore& instance();

    std::shared_ptr<const CorrectionMaps> snapshot() const;
    DW_OffsetMap offsetMap(DW_OffsetTable table) const;
    void setOffsetMap(DW_OffsetTable table, const DW_OffsetMap& map);
    void clear();

private:
    DW_CorrectionStore();
    mutable std::mutex lock;
    std::mutex writer; // one rebuild at a time
    std::shared_ptr<const CorrectionMaps> current;
};

// One run's correction: the settings and the offset maps as they stood when the run began,
// and the red-light preview offset that the running dialog's nudges move.
class DW_FieldCorrection {
public:
    DW_FieldCorrection();

    // Reloads the settings and takes the current offset maps; done before a run's first point.
    void beginRun(DV_System* system);
    // For tests and the executors: explicit settings and maps.
    void setup(const CorrectionParams& params, std::shared_ptr<const CorrectionMaps> maps);

    const CorrectionParams& params() const { return jzParam; }
    const CorrectionMaps& maps() const { return *offsets; }

    // Added to every point while a nudged red-light preview runs (the running dialog's mode 1).
    void setPreviewOffset(double dx, double dy, bool active);

    // Replaces x and y by galvanometer units (not truncated); z is untouched.
    void correctPoint(DV_Vector& p, bool redLight) const;

private:
    CorrectionParams jzParam;
    std::shared_ptr<const CorrectionMaps> offsets;
    double previewX = 0.0;
    double previewY = 0.0;
    bool previewActive = false;
};
