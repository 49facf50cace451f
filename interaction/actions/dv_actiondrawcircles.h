#pragma once
// Circle, arc, multi-arc and ellipse drawing tools.

#include "engine/base/dv_math.h"
#include "interaction/actions/dv_actiondrawbase.h"

class DV_ActionDrawCircle : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawCircle(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 2; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

class DV_ActionDrawCircle2P : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawCircle2P(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 2; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

// Two points on the circle and a radius; a third click picks which of the two circles.
class NQ_ActionDrawCircle2PR : public DV_ActionDrawBase {
    Q_OBJECT
public:
    NQ_ActionDrawCircle2PR(DV_EntityContainer& container, DV_GraphicView& graphicView);
    double getRadius() const { return radius; }
    // Radii up to 1e-10 are refused with a command-line message; the old radius stays.
    void setRadius(double r);

protected:
    int stepCount() const override { return 3; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override { return {QStringLiteral("radius")}; }
    bool optionNeedsValue(const QString&) const override { return true; }
    void setOption(const QString& word, double value) override;

private:
    double radius = 10.0;
};

class DV_ActionDrawCircle3P : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawCircle3P(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 3; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

class DV_ActionDrawCircleCR : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawCircleCR(DV_EntityContainer& container, DV_GraphicView& graphicView);
    double getRadius() const { return radius; }
    // Radii up to 1e-10 are refused with a command-line message; the old radius stays.
    void setRadius(double r);

protected:
    int stepCount() const override { return 1; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override { return {QStringLiteral("radius")}; }
    bool optionNeedsValue(const QString&) const override { return true; }
    void setOption(const QString& word, double value) override;

private:
    double radius = 10.0;
};

// The circle inside three lines, on the side of the last pick.
class DV_ActionDrawCircleInscribe : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawCircleInscribe(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 3; }
    StepKind stepKind(int) const override { return EntityStep; }
    QList<DV2::EntityType> acceptedTypes(int) const override { return {DV2::EntityLine}; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

// Tangent circles: the candidate nearest the last click or the mouse is taken.
class DV_ActionDrawCircleTan2_1P : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawCircleTan2_1P(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 3; }
    StepKind stepKind(int status) const override { return status < 2 ? EntityStep : PointStep; }
    QList<DV2::EntityType> acceptedTypes(int) const override;
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

class DV_ActionDrawCircleTan1_2P : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawCircleTan1_2P(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 3; }
    StepKind stepKind(int status) const override { return status == 0 ? EntityStep : PointStep; }
    QList<DV2::EntityType> acceptedTypes(int) const override;
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    void stepDone() override;

private:
    DV_Vector chooser{false};
};

class DV_ActionDrawCircleTan2 : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawCircleTan2(DV_EntityContainer& container, DV_GraphicView& graphicView);
    double getRadius() const { return radius; }
    void setRadius(double r);

protected:
    int stepCount() const override { return 3; }
    StepKind stepKind(int status) const override { return status < 2 ? EntityStep : PointStep; }
    QList<DV2::EntityType> acceptedTypes(int) const override;
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override { return {QStringLiteral("radius")}; }
    bool optionNeedsValue(const QString&) const override { return true; }
    void setOption(const QString& word, double value) override;

private:
    double radius = 10.0;
};

class DV_ActionDrawCircleTan3 : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawCircleTan3(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 4; }
    StepKind stepKind(int status) const override { return status < 3 ? EntityStep : PointStep; }
    QList<DV2::EntityType> acceptedTypes(int) const override;
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

// Centre, a point giving radius and start angle, then the end angle; "angle" and
// "chord length" finish the arc from a typed value, "reversed" flips its direction.
class DV_ActionDrawArc : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawArc(DV_EntityContainer& container, DV_GraphicView& graphicView);
    bool isReversed() const { return reversed; }
    bool getReversed() const { return reversed; }
    void setReversed(bool on);

protected:
    int stepCount() const override { return 3; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override;
    bool optionNeedsValue(const QString& word) const override;
    void setOption(const QString& word, double value) override;
    bool applyOption(const QString& word) override;

private:
    bool reversed = false;
    double fixedEndAngle = 0.0;
    bool useFixedEnd = false;
};

class DV_ActionDrawArc3P : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawArc3P(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 3; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override { return {QStringLiteral("center")}; }
    bool applyOption(const QString& word) override;
};

// An arc that continues a line or arc from its nearer end, tangent to it, to a point.
class DV_ActionDrawArcTangential : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawArcTangential(DV_EntityContainer& container, DV_GraphicView& graphicView);
    double getRadius() const { return radius; }
    void setRadius(double r) { radius = r; }
    // Total angle of the arc in radians.
    double getAngle() const { return angle; }
    void setAngle(double a) { angle = a; }
    // True: the arc has the given radius and ends towards the mouse; false: it sweeps the
    // given angle and its end lies as far from the start as the mouse. Until one of the two
    // is chosen the arc ends exactly at the mouse.
    bool getByRadius() const { return byRadius; }
    void setByRadius(bool on) {
        byRadius = on;
        free = false;
    }

protected:
    int stepCount() const override { return 2; }
    StepKind stepKind(int status) const override { return status == 0 ? EntityStep : PointStep; }
    QList<DV2::EntityType> acceptedTypes(int) const override;
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    // Non-empty so that the tool asks for its option bar.
    QStringList optionWords() const override;
    bool optionNeedsValue(const QString&) const override { return true; }
    void setOption(const QString& word, double value) override;

private:
    double radius = 1.0;
    double angle = DV_Math::HalfPi;
    bool byRadius = true;
    bool free = true;
};

class DV_ActionDrawMultiArc : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawMultiArc(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 2; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

// Centre, end of the major axis, a point giving the minor axis; for an elliptic arc
// also the start and end angle.
class DV_ActionDrawEllipseAxis : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawEllipseAxis(DV_EntityContainer& container, DV_GraphicView& graphicView, bool isArc);

protected:
    int stepCount() const override { return isArc ? 5 : 3; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;

private:
    bool isArc;
};

class DV_ActionDrawEllipseFociPoint : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawEllipseFociPoint(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 3; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

class DV_ActionDrawEllipse4Points : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawEllipse4Points(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 4; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

class DV_ActionDrawEllipseCenter3Points : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawEllipseCenter3Points(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 4; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

class DV_ActionDrawEllipseInscribe : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawEllipseInscribe(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 4; }
    StepKind stepKind(int) const override { return EntityStep; }
    QList<DV2::EntityType> acceptedTypes(int) const override { return {DV2::EntityLine}; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};
