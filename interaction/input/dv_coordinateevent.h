#pragma once
// Event records handed to tools: a point given by a click or typed, and a typed text.

#include <QString>

#include "engine/base/dv_vector.h"

class DV_CoordinateEvent {
public:
    explicit DV_CoordinateEvent(const DV_Vector& pos) : pos(pos) {}
    DV_Vector getCoordinate() const { return pos; }

private:
    DV_Vector pos;
};
