#pragma once
// Single-line text: one block reference per character to the letter blocks of its font,
// laid out in the 9-unit letter cell, aligned, scaled to the text height, then rotated
// and moved to the insertion point. The references are rebuilt by update().

#include <QString>

#include <iosfwd>

#include "engine/entities/dv_entitycontainer.h"

class DV_TextData {
public:
    DV_TextData() = default;
    DV_TextData(const DV_Vector& insertionPoint, const DV_Vector& secondPoint, double height,
                double widthFactor, int valign, int halign, int textGeneration, const QString& text,
                const QString& style, double angle, int updateMode)
        : insertionPoint(insertionPoint), secondPoint(secondPoint), height(height), widthFactor(widthFactor),
          valign(valign), halign(halign), textGeneration(textGeneration), text(text), style(style),
          angle(angle), updateMode(updateMode) {}

    enum VAlign { VABaseline = 0, VABottom = 1, VAMiddle = 2, VATop = 3 };
    enum HAlign { HALeft = 0, HACenter = 1, HARight = 2, HAAligned = 3, HAMiddle = 4, HAFit = 5 };

    DV_Vector insertionPoint;
    // Aligned and fit: the other end of the baseline; otherwise computed by the layout.
    DV_Vector secondPoint;
    double height = 0.0;
    double widthFactor = 1.0;
    int valign = VABaseline;
    int halign = HALeft;
    int textGeneration = 0; // kept for the file formats; the layout ignores it
    QString text;
    QString style;      // font name asked of the font list
    double angle = 0.0; // radians
    int updateMode = 1; // 1: construction and setText update at once
};

std::ostream& operator<<(std::ostream& os, const DV_TextData& d);

class DV_Text : public DV_EntityContainer {
public:
    // A text below this many pixels high is drawn as its box.
    static constexpr double minDrawPixels = 4.0;

    DV_Text(DV_EntityContainer* parent, const DV_TextData& data);
    DV_Text(const DV_Text& other) = default;
    ~DV_Text() override;

    // ---- data ----
    const DV_TextData& getData() const { return m_data; }
    DV_TextData& getData() { return m_data; }
    DV_Vector getInsertionPoint() const { return m_data.insertionPoint; }
    DV_Vector getSecondPoint() const { return m_data.secondPoint; }
    double getHeight() const { return m_data.height; }
    void setHeight(double h) { m_data.height = h; }
    double getWidthFactor() const { return m_data.widthFactor; }
    void setWidthFactor(double f) { m_data.widthFactor = f; }
    int getVAlign() const { return m_data.valign; }
    void setVAlign(int v) { m_data.valign = v; }
    int getHAlign() const { return m_data.halign; }
    void setHAlign(int h) { m_data.halign = h; }
    QString getText() const { return m_data.text; }
    // Applies the "\A0;".."\A2;" prefix rule; updates when the update mode is 1.
    void setText(const QString& text);
    QString getStyle() const { return m_data.style; }
    void setStyle(const QString& s) { m_data.style = s; }
    double getAngle() const { return m_data.angle; }
    void setAngle(double a) { m_data.angle = a; }
    double getUsedTextWidth() const { return m_usedTextWidth; }
    double getUsedTextHeight() const { return m_usedTextHeight; }
    // Dialog numbers 1..15 (see the alignment table of the text dialog).
    int getAlignment() const;
    void setAlignment(int n);
    int getNumberOfLines() const;

    // ---- entity slots ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityText; }
    bool hasEndpointInWindow(const DV_Vector&, const DV_Vector&) const override { return false; }
    void update() override;
    DV_VectorSolutions referencePoints() const override;
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) override;
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;

private:
    void applyAlignmentPrefix();

    DV_TextData m_data;
    double m_usedTextWidth = 0.0;
    double m_usedTextHeight = 0.0;
};

std::ostream& operator<<(std::ostream& os, const DV_Text& t);
