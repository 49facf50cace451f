#pragma once
// The records one marking run is made of: the options the control-card manager hands to the
// laser manager, and what the run reads of the user interface, copied on the GUI thread when
// the run starts so that the marking threads never touch a widget.

#include <QtGlobal>

#include "engine/base/dv_vector.h"

class DV_EntityContainer;

namespace DW_RunKind {
enum : quint8 {
    Mark = 0,
    RedlightOnce = 1,
    RedlightKeep = 2,
    DocumentBatch = 3,
    RedlightControl = 4,
    RedlightStretch = 5,
    MarkProcess = 6,
    DedevoMark = 8
};
// Runs that trace the job with the red pointer and never switch the laser on.
inline bool isPreview(int kind) {
    return kind == RedlightOnce || kind == RedlightKeep || kind == RedlightControl || kind == RedlightStretch;
}
} // namespace DW_RunKind

// The marking panel's mode box.
namespace DW_MarkMode {
enum { Single = 0, Trigger = 1, Intermittent = 2, Continuous = 3, RedlightKeep = 4 };
}

// The options of one run, in the order the laser manager keeps them.
struct MarkRunOptions {
    quint8 runKind = 0;
    quint8 markMode = 0;
    quint8 selectedOnly = 0;
    quint8 singleClosedContour = 0;
    quint8 canvasCheck = 1;
    quint8 correctionMode = 0; // the processing-parameter dialog shows: mark its test pattern
    quint8 redlightContour = 0;
    quint8 remark = 0;
    quint8 rectanglePreview = 0;
    DV_EntityContainer* container = nullptr;
    double fieldSize = 100.0;
};

// The correction test pattern of the processing-parameter dialog.
struct DW_TestPattern {
    int kind = 0; // 0 square, 1 crosses, 2 filled circles
    int pointCount = 9;
    int squareSize = 100;
    double crossSize = 5;
    double circleDiameter = 2;
    double hatchSpacing = 0.1;
    bool ownField = false;
    double ownFieldSize = 100;
};

// What a marking thread reads of the user interface during one run.
struct DW_MarkRunView {
    // The mark offset: a rotation about the origin by angleDeg, then a move.
    double offsetX = 0.0;
    double offsetY = 0.0;
    double angleDeg = 0.0;
    // After each pass, jump back to the first marked point.
    bool returnJump = false;
    // Each entity is marked once (a production dialog repeats the run instead).
    bool repetitionOverride = false;
    DW_TestPattern testPattern;

    DV_Vector applyMarkOffset(const DV_Vector& point) const;
};
