#pragma once
// Clock step: a pause of the marking run, standing in the entity order. It marks nothing and
// shows as a clock icon at its position.

#include <cstdint>

#include "marking/objects/dv_markstep.h"

struct DV_ClockData {
    DV_ClockData() = default;
    DV_ClockData(const DV_Vector& position, std::int32_t delay) : position(position), delay(delay) {}

    DV_Vector position;     // z is kept but not drawn
    std::int32_t delay = 0; // milliseconds
};

class DV_Clock : public DV_MarkStep {
public:
    static const char* const iconResource;

    // Builds the step as a child of `parent` (the caller adds it there).
    DV_Clock(DV_EntityContainer* parent, const DV_ClockData& d);
    DV_Clock(const DV_Clock& other) = default;
    ~DV_Clock() override;

    const DV_ClockData& getData() const { return data; }
    int delay() const { return data.delay; }
    void setDelay(int ms) { data.delay = ms; }

    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityClock; }

    // The process-wide icon, loaded on the first construction; empty when the resource is missing.
    static const QImage& clockIcon();

protected:
    DV_Vector& pos() override { return data.position; }
    const DV_Vector& pos() const override { return data.position; }
    const QImage* icon() const override;

private:
    DV_ClockData data;
};
