#pragma once
// Dimension tools: aligned, linear (free, horizontal, vertical), radial, diametric and
// angular dimensions with a live preview, a typed label and the label, tolerance and
// diameter options of the dimension bar; leaders; and regenerating every dimension.

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "engine/entities/dv_line.h"
#include "engine/text/dv_dimaligned.h"
#include "engine/text/dv_dimangular.h"
#include "engine/text/dv_dimdiametric.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_dimradial.h"
#include "interaction/input/dv_previewactioninterface.h"

class DV_ActionDimension : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionDimension(const char* name, DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionDimension() override;

    void init(int status = 0) override;
    // A left click is the next point and a right click goes a step back; the tools that pick
    // entities answer clicks their own way.
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseCursor() override;
    void hideOptions() override;
    void showOptions() override;
    // Starts a new dimension: a fresh record and the diameter sign off.
    virtual void reset();

    QString getLabel() const { return label; }
    void setLabel(const QString& t) { label = t; }
    QString getTol1() const { return tol1; }
    void setTol1(const QString& t) { tol1 = t; }
    QString getTol2() const { return tol2; }
    void setTol2(const QString& t) { tol2 = t; }
    bool getDiameter() const { return diameter; }
    void setDiameter(bool on) { diameter = on; }
    void setText(const QString& t);
    // The label template the dimension gets: the typed text, or the label with the diameter
    // sign and the tolerances stacked after it.
    QString getText() const;
    static bool isDimensionAction(int actionType);

    const DV_DimensionData& getData() const { return *data; }

protected:
    // The shared steps of a finished dimension: add it with the active layer and pen in one
    // undo step and redraw, leaving the relative zero where it was.
    void addDimension(DV_Entity* dimension);
    bool helpCommand(DV_CommandEvent* e, const QString& c);
    // In the text status: the word becomes the label text and the tool returns.
    void takeText(const QString& c, int returnStatus);
    // Aligned and linear dimensions take the two extension-line origins and then the dimension
    // line, whose point adds the dimension. One such step at p:
    void extensionStep(const DV_Vector& p, DV_Vector* origin1, DV_Vector* origin2);
    // and their preview at the mouse: the line from the first origin, then the dimension
    // `build` makes once the definition point is at the mouse.
    void previewExtensionStep(const DV_Vector& mouse, const DV_Vector& origin1, const DV_Vector& origin2,
                              const std::function<DV_Entity*()>& build);

    std::unique_ptr<DV_DimensionData> data;
    QString label;
    QString tol1;
    QString tol2;
    bool diameter = false;
};

class DV_ActionDimAligned : public DV_ActionDimension {
    Q_OBJECT
public:
    DV_ActionDimAligned(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionDimAligned() override;
    void reset() override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void showOptions() override;
    void hideOptions() override;
    void placeDimensionLine();

private:
    std::unique_ptr<DV_DimAlignedData> edata;
    int lastStatus = 0;
};

class DV_ActionDimLinear : public DV_ActionDimension {
    Q_OBJECT
public:
    DV_ActionDimLinear(DV_EntityContainer& container, DV_GraphicView& graphicView, double angle = 0.0,
                       bool fixedAngle = false);
    ~DV_ActionDimLinear() override;
    void reset() override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void showOptions() override;
    void hideOptions() override;
    void placeDimensionLine();

    double getAngle() const;
    void setAngle(double a);
    bool hasFixedAngle() const { return fixedAngle; }

private:
    std::unique_ptr<DV_DimLinearData> edata;
    bool fixedAngle;
    int lastStatus = 0;
};

// Radial and diametric share their steps; the diametric form places both ends.
class DV_ActionDimRadial : public DV_ActionDimension {
    Q_OBJECT
public:
    DV_ActionDimRadial(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionDimRadial() override;
    void reset() override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void showOptions() override;
    void hideOptions() override;
    void placeDefinitionPoints();

protected:
    DV_ActionDimRadial(const char* name, DV_EntityContainer& container, DV_GraphicView& graphicView, bool diametric);
    virtual DV_Entity* build(DV_EntityContainer* parent) const;
    void finishOne();

    DV_Entity* entity = nullptr;
    std::unique_ptr<DV_Vector> pos;
    std::unique_ptr<DV_DimRadialData> radialData;
    std::unique_ptr<DV_DimDiametricData> diametricData;
    bool diametric;
    int lastStatus = 0;
};

class DV_ActionDimDiametric : public DV_ActionDimRadial {
    Q_OBJECT
public:
    DV_ActionDimDiametric(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void updateMouseButtonHints() override;

protected:
    DV_Entity* build(DV_EntityContainer* parent) const override;
};

class DV_ActionDimAngular : public DV_ActionDimension {
    Q_OBJECT
public:
    DV_ActionDimAngular(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionDimAngular() override;
    void reset() override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void showOptions() override;
    void hideOptions() override;

    bool updateAngularData(const DV_Vector& p, bool recompute);
    int quadrantOf(double angle) const;
    const DV_DimAngularData& getEData() const { return *edata; }

private:
    void orientLine(DV_Line& line, const DV_Vector& click) const;
    void orderLines(const DV_Vector& p);

    DV_Line line1{nullptr, DV_Vector(false), DV_Vector(false)};
    DV_Line line2{nullptr, DV_Vector(false), DV_Vector(false)};
    DV_Vector click1{false};
    DV_Vector click2{false};
    DV_Vector center{false};
    std::unique_ptr<DV_DimAngularData> edata;
    int lastStatus = 0;
    QList<double> angles;
    int quadrantOffset = 0;
};

class DV_ActionDimLeader : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionDimLeader(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionDimLeader() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    std::unique_ptr<QList<DV_Vector>> points;
};

class DV_ActionToolRegenerateDimensions : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionToolRegenerateDimensions(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
};
