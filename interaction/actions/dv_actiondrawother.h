#pragma once
// Points, splines, texts, images, hatches and the boolean operations on two shapes.

#include <memory>

#include "interaction/actions/dv_actiondrawbase.h"

class DV_MText;
class DV_Text;

class DV_ActionDrawPoint : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawPoint(DV_EntityContainer& container, DV_GraphicView& graphicView);

protected:
    int stepCount() const override { return 1; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
};

// Control points (or fit points for the spline through points) one by one; Enter or a
// right click adds the curve, "close" adds it closed, "undo"/"redo" take back points.
class DV_ActionDrawSpline : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawSpline(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void finishCurve(bool closed);
    virtual int getDegree() const { return degree; }
    // Degrees 1 to 3; the curve being drawn follows at once.
    virtual void setDegree(int d);
    // Whether the curve is added closed when it is finished.
    virtual bool isClosed() const { return closedOption; }
    virtual void setClosed(bool on);
    virtual void undo();

protected:
    int stepCount() const override { return 2; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    void stepDone() override;
    QStringList optionWords() const override;
    bool applyOption(const QString& word) override;
    virtual DV_Entity* makeCurve(const QVector<DV_Vector>& pts, bool closed) const;
    virtual int minimumPoints() const { return 4; }

    bool closed = false;
    bool closedOption = false;
    int degree = 3;
    QVector<DV_Vector> redoPoints;
};

class NQ_ActionDrawSplinePoints : public DV_ActionDrawSpline {
    Q_OBJECT
public:
    NQ_ActionDrawSplinePoints(DV_EntityContainer& container, DV_GraphicView& graphicView);
    // A curve through points has no degree.
    void setDegree(int) override {}

protected:
    QStringList optionWords() const override;
    DV_Entity* makeCurve(const QVector<DV_Vector>& pts, bool closed) const override;
    int minimumPoints() const override { return 3; }
};

// Asks the text dialog for the content, then places the text at the clicked point.
class DV_ActionDrawText : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawText(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionDrawText() override;
    void init(int status = 0) override;
    QString getText() const;
    void setText(const QString& t);
    // Radians.
    double getAngle() const;
    void setAngle(double a);

protected:
    bool optionsShowToolValues() const override { return true; }
    int stepCount() const override { return 1; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override { return {QStringLiteral("text")}; }
    bool applyOption(const QString& word) override;
    bool askText();

private:
    std::unique_ptr<DV_Text> text;
};

// Multi-line text, line-code text or UDI code text, placed at the clicked point.
class DV_ActionDrawMText : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawMText(DV_EntityContainer& container, DV_GraphicView& graphicView, bool lineCode = false,
                       bool udi = false);
    ~DV_ActionDrawMText() override;
    void init(int status = 0) override;
    QString getText() const;
    void setText(const QString& t);
    // A multi-line text keeps no angle of its own here.
    double getAngle() const { return 0.0; }
    void setAngle(double) {}

protected:
    bool optionsShowToolValues() const override { return true; }
    int stepCount() const override { return 1; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override { return {QStringLiteral("text")}; }
    bool applyOption(const QString& word) override;
    bool askText();

private:
    std::unique_ptr<DV_MText> text;
    bool lineCode;
    bool udi;
};

// Asks for an image file, then places the picture centred on the clicked point.
class DV_ActionDrawImage : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawImage(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    // For callers that already know the file.
    void setFile(const QString& path);

protected:
    int stepCount() const override { return 1; }
    QList<DV_Entity*> build(const DV_Vector& mouse, bool forPreview) override;
    QStringList optionWords() const override;
    bool optionNeedsValue(const QString&) const override { return true; }
    void setOption(const QString& word, double value) override;

private:
    QString file;
    DV_Vector pixels{false};
    double angle = 0.0;
    double factor = 1.0;
};

// Fills the selected closed shapes: the hatch takes them as its boundary and they are
// hidden in the same undo step.
class DV_ActionDrawHatch : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionDrawHatch(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;

protected:
    int stepCount() const override { return 1; }
    QList<DV_Entity*> build(const DV_Vector&, bool) override { return {}; }
    void trigger() override;
};

// Union, intersection, difference or symmetric difference of two picked shapes; the
// result replaces both in one undo step.
class DV_ActionOpionsBoolean : public DV_ActionDrawBase {
    Q_OBJECT
public:
    DV_ActionOpionsBoolean(DV_EntityContainer& container, DV_GraphicView& graphicView, int operation);

protected:
    int stepCount() const override { return 2; }
    StepKind stepKind(int) const override { return EntityStep; }
    bool acceptEntity(DV_Entity* e, int status) const override;
    QList<DV_Entity*> build(const DV_Vector&, bool) override { return {}; }
    void trigger() override;

private:
    int operation;
};
