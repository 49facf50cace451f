/*
 * Declares the line drawing tools. Each one is a DV_ActionDrawBase subclass that plugs into the
 * base through a small set of overrides. stepCount says how many inputs a tool takes, stepKind and
 * acceptedTypes say whether a step wants a clicked point or a picked entity and which entity types
 * count, and build turns the gathered input, plus the mouse position when forPreview is set, into
 * new entities. Options reach a tool as words: optionWords lists them, and optionNeedsValue
 * decides whether a word carries a number, which then arrives in setOption, or stands alone and
 * goes to applyOption.
 */
#pragma once
// Line drawing tools: lines and chains, polylines, rectangles, horizontal/vertical and
// angled lines, parallels, bisectors, tangents, regular polygons and freehand lines.

#include <QStack>

#include <cmath>
#include <functional>

#include "engine/base/dv_math.h"
#include "interaction/actions/dv_actiondrawbase.h"

// Only named here as the parameter type of the callback handed to dv_createDetached.
class DV_Creation;

// Runs a creation step into a scratch container and hands the results to the caller.
QList<DV_Entity*> dv_createDetached(const std::function<void(DV_Creation&)>& make);

// Two point steps give one line; close, undo and redo are public so an option bar can call them
// directly, beside the option words handled in applyOption.
class DV_ActionDrawLine : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawLine(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void close();
    void undo();
    void redo();

protected:
    // Two point steps, one for each end of the line.
    int stepCount() const override { return 2; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    void stepDone() override;
    void stepBack() override;
    QStringList optionWords() const override;
    bool applyOption(const QString& word) override;
    QString stepHint(int status) const override;

private:
    // Held as a stack, so the most recently stored point is the first one a pop returns.
    QStack<DV_Vector> redoPoints;
};

// Collects vertices over two-step clicks but keeps them as one polyline, with a bulge per segment
// chosen by the current segment mode.
class DV_ActionDrawPolyline : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawPolyline(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Adds what has been given so far as one polyline and starts a new one.
    void finishPolyline(bool closed);
    // Closing is finishing with the closed flag set, so the polyline that is added joins its last
    // vertex back to its first.
    void close() { finishPolyline(true); }
    void undo();

    // Segment modes of the option bar: 0 line, 1 tangential arc, 2 tangential arc of the
    // given radius, 3 arc of the given angle (degrees).
    enum SegmentMode { Line = 0, Tangential = 1, TanRadius = 2, Ang = 3 };
    int getMode() const { return mode; }
    // Any value outside Line..Ang, for example 4 or -1, is replaced by Line rather than stored.
    void setMode(int m) { mode = (m >= Line && m <= Ang) ? m : Line; }
    double getRadius() const { return radius; }
    // Radius used by the TanRadius mode; the setter stores any value as given, with no range
    // check.
    void setRadius(double r) { radius = r; }
    double getAngle() const { return angle; }
    // Arc angle in degrees for the Ang mode; the default of 180 asks for a half circle.
    void setAngle(double a) { angle = a; }
    bool getReversed() const { return reversed; }
    void setReversed(bool on) { reversed = on; }

protected:
    int stepCount() const override { return 2; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    void stepDone() override;
    QStringList optionWords() const override;
    bool applyOption(const QString& word) override;

private:
    // The bulge of the segment that ends at the given vertex, by the segment mode.
    double segmentBulge(const QVector<DV_Vector>& pts, const QVector<double>& bulges, int end) const;

    bool closed = false;
    int mode = Line;
    double radius = 1.0;
    double angle = 180.0;
    bool reversed = false;
    QVector<double> bulges;  // bulge of the segment starting at each given point
};

// Two point steps define the rectangle; only build is overridden, so it offers no options of its
// own.
class DV_ActionDrawLineRectangle : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawLineRectangle(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 2; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

// Two point steps and no options of its own.
class DV_ActionDrawLineHorVert : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawLineHorVert(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 2; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

// One click places a line whose direction and length come from the stored angle and length rather
// than from a second point; snapPoint chooses which point of the line lands on the click.
class DV_ActionDrawLineAngle : public DV_ActionDrawBase {
    Q_OBJECT
public:
    // The action type is passed in so one class can serve several tool entries; fixedAngle is set
    // at construction and afterwards only readable.
    DV_ActionDrawLineAngle(DV_EntityContainer& container, DV_GraphicView& graphicView,
                           double angle = 0.0, bool fixedAngle = false, int actionType = 88);
    ~DV_ActionDrawLineAngle() override;
    double getAngle() const { return angle; }
    void setAngle(double a) { angle = a; }
    double getLength() const { return length; }
    void setLength(double l) { length = l; }
    // Which point of the line sits on the clicked position: 0 start, 1 middle, 2 end.
    int getSnapPoint() const { return snapPoint; }
    // Values outside 0..2 fall back to 0, so the line then starts at the click.
    void setSnapPoint(int p) { snapPoint = (p >= 0 && p <= 2) ? p : 0; }
    bool hasFixedAngle() const { return fixedAngle; }

protected:
    bool optionsShowToolValues() const override { return true; }
    int stepCount() const override { return 1; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override;
    // Every option word expects a number, so all of them arrive through setOption.
    bool optionNeedsValue(const QString&) const override { return true; }
    void setOption(const QString& word, double value) override;

private:
    double angle;
    // Used until changed; setLength accepts any value without a check.
    double length = 10.0;
    int snapPoint = 0;
    bool fixedAngle;
};

// First step picks an entity, second step a point; the angle defaults to HalfPi, a right angle in
// radians.
class DV_ActionDrawLineRelAngle : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawLineRelAngle(DV_EntityContainer& container, DV_GraphicView& graphicView,
                              double angle = DV_Math::HalfPi, bool fixedAngle = false);
    double getAngle() const { return angle; }
    void setAngle(double a) { angle = a; }
    double getLength() const { return length; }
    void setLength(double l) { length = l; }
    bool hasFixedAngle() const { return fixedAngle; }

protected:
    int stepCount() const override { return 2; }
    StepKind stepKind(int status) const override { return status == 0 ? EntityStep : PointStep; }
    // Takes the status, so the accepted types can differ between the entity step and the point
    // step.
    QList<DV2::EntityType> acceptedTypes(int status) const override;
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override;
    bool optionNeedsValue(const QString&) const override { return true; }
    void setOption(const QString& word, double value) override;

private:
    double angle;
    double length = 10.0;
    bool fixedAngle;
};

// A single entity pick; distance and number set how far and how many copies are made.
class DV_ActionDrawLineParallel : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawLineParallel(DV_EntityContainer& container, DV_GraphicView& graphicView);
    double getDistance() const { return distance; }
    void setDistance(double d) { distance = d; }
    int getNumber() const { return number; }
    void setNumber(int n) { number = n; }
    // Also receives raw command input besides the option words.
    void commandEvent(DV_CommandEvent* e) override;

protected:
    int stepCount() const override { return 1; }
    StepKind stepKind(int) const override { return EntityStep; }
    QList<DV2::EntityType> acceptedTypes(int status) const override;
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override;
    // Depends on the word: some options carry a number into setOption, the rest act at once
    // through applyOption.
    bool optionNeedsValue(const QString& word) const override;
    void setOption(const QString& word, double value) override;
    bool applyOption(const QString& word) override;

private:
    double distance = 1.0;
    int number = 1;
};

// First step picks the entity to copy, second step a point; number gives the count of copies.
class DV_ActionDrawLineParallelThrough : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawLineParallelThrough(DV_EntityContainer& container, DV_GraphicView& graphicView);
    int getNumber() const { return number; }
    void setNumber(int n) { number = n; }

protected:
    int stepCount() const override { return 2; }
    StepKind stepKind(int status) const override { return status == 0 ? EntityStep : PointStep; }
    QList<DV2::EntityType> acceptedTypes(int status) const override;
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override;
    bool optionNeedsValue(const QString&) const override { return true; }
    void setOption(const QString& word, double value) override;

private:
    int number = 1;
};

// Both steps pick entities, and only lines are accepted for either of them.
class DV_ActionDrawLineBisector : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawLineBisector(DV_EntityContainer& container, DV_GraphicView& graphicView);
    double getLength() const { return length; }
    void setLength(double l) { length = l; }
    int getNumber() const { return number; }
    void setNumber(int n) { number = n; }

protected:
    int stepCount() const override { return 2; }
    StepKind stepKind(int) const override { return EntityStep; }
    QList<DV2::EntityType> acceptedTypes(int) const override { return {DV2::EntityLine}; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override;
    bool optionNeedsValue(const QString&) const override { return true; }
    void setOption(const QString& word, double value) override;

private:
    double length = 10.0;
    int number = 1;
};

// A point first, then an entity.
class DV_ActionDrawLineTangent1 : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawLineTangent1(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 2; }
    StepKind stepKind(int status) const override { return status == 0 ? PointStep : EntityStep; }
    QList<DV2::EntityType> acceptedTypes(int) const override;
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

// Two entity steps; the status argument is unnamed, so both picks accept the same types.
class DV_ActionDrawLineTangent2 : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawLineTangent2(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 2; }
    StepKind stepKind(int) const override { return EntityStep; }
    QList<DV2::EntityType> acceptedTypes(int) const override;
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

// Both steps pick entities, but the accepted types may differ between the first and the second
// pick.
class DV_ActionDrawLineOrthTan : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawLineOrthTan(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 2; }
    StepKind stepKind(int) const override { return EntityStep; }
    QList<DV2::EntityType> acceptedTypes(int status) const override;
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

// Regular polygons: centre and corner, two corners, or centre and the middle of a side.
class DV_ActionDrawLinePolygonBase : public DV_ActionDrawBase {
    Q_OBJECT
public:
    // Takes the tool name so each subclass passes its own while sharing the side count option.
    DV_ActionDrawLinePolygonBase(const char* name, DV_EntityContainer& container,
                                 DV_GraphicView& graphicView);
    int getNumber() const { return number; }
    void setNumber(int n) { number = n; }

protected:
    int stepCount() const override { return 2; }
    QStringList optionWords() const override;
    bool optionNeedsValue(const QString&) const override { return true; }
    void setOption(const QString& word, double value) override;
    // Number of sides, six by default; protected so each subclass's build can read it.
    int number = 6;
};

class DV_ActionDrawLinePolygonCenCor : public DV_ActionDrawLinePolygonBase {
    Q_OBJECT
public:
    DV_ActionDrawLinePolygonCenCor(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

class DV_ActionDrawLinePolygonCorCor : public DV_ActionDrawLinePolygonBase {
    Q_OBJECT
public:
    DV_ActionDrawLinePolygonCorCor(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

class NQ_ActionDrawLinePolygonCenTan : public DV_ActionDrawLinePolygonBase {
    Q_OBJECT
public:
    NQ_ActionDrawLinePolygonCenTan(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

// Freehand: press, drag and release draws one polyline through the mouse positions.
class DV_ActionDrawLineFree : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawLineFree(DV_EntityContainer& container, DV_GraphicView& graphicView);
    // Press, move and release are overridden together so a stroke is gathered while the button is
    // held rather than by separate clicks.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Typed coordinates reach this tool as well.
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Ends the current stroke; public so it can be called outside the mouse handlers.
    void finishStroke();

protected:
    int stepCount() const override { return 2; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;

private:
    // Set while a stroke is in progress between press and release.
    bool drawing = false;
};
