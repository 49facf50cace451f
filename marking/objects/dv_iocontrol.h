#pragma once
// IO-control step: a machine step of the marking run (wait for an input, set an output, move
// one extension axis, move X and Y). The run first lets the list built so far run out, then
// carries the step out from these fields. Shown as an icon by its kind.

#include <QString>

#include <cstdint>

#include "marking/objects/dv_markstep.h"

struct DV_IOControlData {
    DV_IOControlData() = default;
    DV_IOControlData(const DV_Vector& position, std::int32_t portNum, std::int32_t controlType,
                     std::int32_t modeIndex, std::int32_t duration, const QString& text, double axisPos,
                     double axisPosY, std::int32_t motionType, std::int32_t moveMode, std::int32_t axisNum)
        : position(position), portNum(portNum), controlType(controlType), modeIndex(modeIndex),
          duration(duration), text(text), axisPos(axisPos), axisPosY(axisPosY), motionType(motionType),
          moveMode(moveMode), axisNum(axisNum) {}

    DV_Vector position;
    std::int32_t portNum = 1;     // 0 none, 1 the first port, ...
    std::int32_t controlType = 0; // 0 wait for input, 1 set output, 2 one axis, 3 X and Y
    std::int32_t modeIndex = 3;   // input: 0 high, 1 low pulse; output: 0/1 level, 2/3 pulse
    std::int32_t duration = 1000; // pulse length in ms, -1 for a level
    QString text;                 // prompt shown while waiting for the input
    double axisPos = 10.0;        // target or distance; the X value for kind 3
    double axisPosY = 10.0;       // the Y value for kind 3
    std::int32_t motionType = 2;  // 0 set zero, 1 home, 2 move
    std::int32_t moveMode = 1;    // 0 absolute, 1 relative
    std::int32_t axisNum = 4;     // 0 X, 1 Y, 2 Z, 3 R, 4 laser axis
};

class DV_IOControl : public DV_MarkStep {
public:
    enum Kind { Input = 0, Output = 1, Axis = 2, AxisXY = 3 };
    static const char* const inputIconResource;
    static const char* const outputIconResource;
    static const char* const axisIconResource;

    DV_IOControl(DV_EntityContainer* parent, const DV_IOControlData& d);
    DV_IOControl(const DV_IOControl& other) = default;
    ~DV_IOControl() override;

    const DV_IOControlData& getData() const { return data; }

    int portNum() const { return data.portNum; }
    void setPortNum(int v) { data.portNum = v; }
    int controlType() const { return data.controlType; }
    int modeIndex() const { return data.modeIndex; }
    void setModeIndex(int v) { data.modeIndex = v; }
    int duration() const { return data.duration; }
    void setDuration(int v) { data.duration = v; }
    QString text() const { return data.text; }
    void setText(const QString& t) { data.text = t; }
    double axisPos() const { return data.axisPos; }
    void setAxisPos(double v) { data.axisPos = v; }
    double axisPosY() const { return data.axisPosY; }
    void setAxisPosY(double v) { data.axisPosY = v; }
    int motionType() const { return data.motionType; }
    void setMotionType(int v) { data.motionType = v; }
    int moveMode() const { return data.moveMode; }
    void setMoveMode(int v) { data.moveMode = v; }
    int axisNum() const { return data.axisNum; }
    void setAxisNum(int v) { data.axisNum = v; }

    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityIOControl; }

    // The icon a step of this kind shows (input, output, or the axis icon for any other kind).
    static const QImage& iconForKind(int controlType);

protected:
    DV_Vector& pos() override { return data.position; }
    const DV_Vector& pos() const override { return data.position; }
    const QImage* icon() const override { return &iconForKind(data.controlType); }

private:
    DV_IOControlData data;
};
