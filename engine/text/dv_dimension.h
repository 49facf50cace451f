#pragma once
// Common base of the dimensions. A dimension is a container whose children (lines, arrow
// heads or ticks, arcs and one multi-line text label) are generated: every update throws
// them away and builds them again from a few definition points and the drawing's $DIM
// variables. Editing code changes the definition points, never the children.

#include <QString>

#include <iosfwd>
#include <vector>

#include "engine/base/dv_color.h"
#include "engine/base/dv_flags.h"
#include "engine/base/dv_pen.h"
#include "engine/entities/dv_entitycontainer.h"

class DV_AtomicEntity;
class DV_MText;

// The record shared by every kind. The alignment, spacing and style fields are kept only
// for the file formats; the builders take their values from the drawing variables.
class DV_DimensionData : public DV_Flags {
public:
    DV_DimensionData();
    DV_DimensionData(const DV_Vector& definitionPoint, const DV_Vector& middleOfText, int valign, int halign,
                     int lineSpacingStyle, double lineSpacingFactor, const QString& text,
                     const QString& style, double angle);
    ~DV_DimensionData() override = default;
    DV_DimensionData(const DV_DimensionData&) = default;
    DV_DimensionData& operator=(const DV_DimensionData&) = default;

    DV_Vector definitionPoint; // role depends on the kind
    DV_Vector middleOfText;    // label position; invalid: place automatically
    int valign = 2;
    int halign = 0;
    int lineSpacingStyle = 1;
    double lineSpacingFactor = 0.0;
    QString text;  // label template: "" measured value, " " nothing, "<>" stands for the value
    QString style; // style name for the file formats
    double angle = 0.0;
};

std::ostream& operator<<(std::ostream& os, const DV_DimensionData& d);

class DV_Dimension : public DV_EntityContainer {
public:
    DV_Dimension(DV_EntityContainer* parent, const DV_DimensionData& d);
    DV_Dimension(const DV_Dimension& other) = default;
    ~DV_Dimension() override = default;

    // ---- entity slots ----
    void update() override; // update(false)
    DV_Vector closestReferencePoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector closestSelectedReferencePoint(const DV_Vector& coord, double* dist = nullptr) const override;
    // These move only the common points; the kinds call them, transform their own points
    // and then update. An invalid label position stays invalid (automatic placement).
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;

    // ---- slots added by the dimension ----
    virtual QString getMeasuredLabel() const = 0; // 78
    // Clears and rebuilds the children; autoText re-places the label even when
    // middleOfText is valid.
    virtual void update(bool autoText) = 0; // 79
    // The name the container's dimension refresh calls.
    void updateDim(bool autoText) { update(autoText); }

    // ---- record ----
    const DV_DimensionData& getData() const { return data; }
    DV_DimensionData& getData() { return data; }
    DV_Vector getDefinitionPoint() const { return data.definitionPoint; }
    DV_Vector getMiddleOfText() const { return data.middleOfText; }
    void setMiddleOfText(const DV_Vector& p) { data.middleOfText = p; }
    QString getStyle() const { return data.style; }
    // resolve false: the stored template; true: the text shown.
    QString getLabel(bool resolve = true) const;
    // Stores the template only; the caller updates.
    void setLabel(const QString& text) { data.text = text; }

    // ---- drawing variables (sizes in drawing units; a missing size is added to the drawing) ----
    double arrowSize() const;
    double textGap() const;
    double extLineExtension() const;
    double extLineOffset() const;
    double fixedExtLength() const;
    double textHeight() const;
    double tickSize() const;
    double dimScale() const;
    double lengthFactor() const;
    DV_Color dimLineColor() const;
    DV_Color extLineColor() const;
    DV_Color textColor() const;
    DV2::LineWidth dimLineWidth() const;
    DV2::LineWidth extLineWidth() const;
    bool fixedExtLengthOn() const;
    bool textInsideHorizontal() const;
    QString textStyle() const;

    // Pens of the children.
    DV_Pen dimLinePen() const;
    DV_Pen extLinePen() const;
    DV_Pen labelPen() const;

    // ---- helpers ----
    static QString stripLengthZeros(const QString& s, int zin);
    static QString stripAngleZeros(const QString& s, int azin);
    // DXF colour number: 0 by block, 256 by layer, 1..255 the standard colour table.
    static DV_Color numberToColor(int number);
    // Crossings of the unbounded line through `line`'s ends with the children of `box`,
    // sorted along the line. sidesOnly false keeps only points that also lie on `line`.
    static DV_VectorSolutions lineCrossings(const DV_AtomicEntity* line, const DV_EntityContainer* box,
                                            bool sidesOnly);

protected:
    // Adds the dimension line p1 -> p2, arrows or ticks and the label (aligned or
    // horizontal layout after $DIMTIH).
    void addDimensionLine(const DV_Vector& p1, const DV_Vector& p2, bool arrow1, bool arrow2, bool autoText);
    // Measured length as label text (length factor, unit format, zero suppression).
    QString formatLength(double distance) const;
    // A new label at the origin (not yet laid out or added).
    DV_MText* createLabel(int valign);
    // An arrow head (tip at p, pointing along angle) or, with a tick size, a tick line
    // parallel to tickAngle + pi/4. Added as a child.
    void addArrowOrTick(const DV_Vector& p, double angle, double tickAngle);
    DV_Entity* addLine(const DV_Vector& a, const DV_Vector& b, const DV_Pen& pen);
    void addArrowHead(const DV_Vector& tip, double angle, double size);
    // Clears the children; false when the dimension is undone and nothing should be built.
    bool beginUpdate(const char* name);

    DV_DimensionData data;

private:
    double readSize(const char* key, double defaultMm) const;
    double readFactor(const char* key) const;
    bool readFlag(const char* key, int def, bool exactlyOne) const;
    void alignedLabelLayout(const DV_Vector& p1, const DV_Vector& p2, bool arrow1, bool arrow2,
                            bool autoText);
    void horizontalLabelLayout(const DV_Vector& p1, const DV_Vector& p2, bool arrow1, bool arrow2,
                               bool autoText);
};

std::ostream& operator<<(std::ostream& os, const DV_Dimension& d);
