#pragma once
// The paper and print layout of a drawing: paper size and format, margins, page grid,
// print scale and the insertion base where the drawing's origin lands on the paper.
// Paper size, scale and base live in the drawing's variables ("$PLIMMIN", "$PLIMMAX",
// "$PSVPSCALE", "$PINSBASE"); margins, page counts and the fixed-scale switch are fields
// held here. The drawing owns one DV_PaperLayout and forwards its paper operations to it,
// handing in its own variables (and its extent where the drawing's size matters).
//
// Lengths are in the drawing unit ("$INSUNITS") unless named otherwise; margins are kept
// in millimetres. The settings "/PaperSizeX" and "/PaperSizeY" of group "/Print" remember
// the last paper in millimetres for new drawings.

#include <QString>

#include "engine/base/dv_vector.h"

class DV_VariableDict;

class DV_PaperLayout {
public:
    DV_PaperLayout() = default;

    // The drawing unit: "$INSUNITS", 0 when absent.
    static int unitOf(const DV_VariableDict& vars);

    // ---- paper size and format ----
    // "$PLIMMAX" - "$PLIMMIN"; without limits, the remembered paper (else A4 portrait).
    DV_Vector getPaperSize(const DV_VariableDict& vars) const;
    // Limits (0, 0) to size; the remembered paper becomes the size in millimetres.
    void setPaperSize(DV_VariableDict& vars, const DV_Vector& size) const;
    // The standard format of the paper (either orientation), 0 for none.
    int getPaperFormat(const DV_VariableDict& vars, bool* landscape = nullptr) const;
    // A standard format in the orientation asked for. Custom (0) and unknown formats have
    // no size of their own and leave the paper as it is.
    void setPaperFormat(DV_VariableDict& vars, int format, bool landscape) const;
    // Moves the drawing to another unit: the paper keeps its real size (converted into the
    // new unit), the remembered paper stays the same in millimetres, then "$INSUNITS".
    void changeUnit(DV_VariableDict& vars, int newUnit) const;

    // ---- margins (millimetres) ----
    double getMarginLeft() const { return m_marginLeft; }
    double getMarginTop() const { return m_marginTop; }
    double getMarginRight() const { return m_marginRight; }
    double getMarginBottom() const { return m_marginBottom; }
    double getMarginLeftInUnits(const DV_VariableDict& vars) const;
    double getMarginTopInUnits(const DV_VariableDict& vars) const;
    double getMarginRightInUnits(const DV_VariableDict& vars) const;
    double getMarginBottomInUnits(const DV_VariableDict& vars) const;
    // A negative value leaves its margin unchanged.
    void setMargins(double left, double top, double right, double bottom);
    void setMarginsInUnits(const DV_VariableDict& vars, double left, double top, double right,
                           double bottom);

    // ---- pages ----
    int getPagesNumH() const { return m_pagesH; }
    int getPagesNumV() const { return m_pagesV; }
    // Values below 1 are ignored.
    void setPagesNum(int h, int v);
    // "HxV" with each side an expression, as the exchange files write it; a text without
    // a lower-case x or with a side that does not evaluate changes nothing.
    void setPagesNumFromText(const QString& text);

    // Paper minus margins; with allPages, times the page grid.
    DV_Vector getPrintAreaSize(const DV_VariableDict& vars, bool allPages) const;

    // ---- scale and placement ----
    double getPaperScale(const DV_VariableDict& vars) const;
    // Ignored while the scale is fixed.
    void setPaperScale(DV_VariableDict& vars, double scale) const;
    bool isPaperScaleFixed() const { return m_scaleFixed; }
    void setPaperScaleFixed(bool fixed) { m_scaleFixed = fixed; }
    DV_Vector getPaperInsertionBase(const DV_VariableDict& vars) const;
    void setPaperInsertionBase(DV_VariableDict& vars, const DV_Vector& base) const;

    // Scales the drawing (extent drawingMin..drawingMax) to fill the printable area of all
    // pages and centres it. False when no scale fits (an empty drawing, margins wider than
    // the paper): the paper is then reset to A4 portrait and the scale is left alone.
    bool fitToPage(DV_VariableDict& vars, const DV_Vector& drawingMin, const DV_Vector& drawingMax) const;
    // Puts the drawing in the middle of the printable area of all pages at the current scale.
    void centerToPage(DV_VariableDict& vars, const DV_Vector& drawingMin, const DV_Vector& drawingMax) const;
    // Whether the drawing, at the print scale, overflows the printable area of all pages.
    bool isBiggerThanPaper(const DV_VariableDict& vars, const DV_Vector& drawingSize) const;

private:
    void storePaper(DV_VariableDict& vars, const DV_Vector& size, int sizeUnit) const;

    bool m_scaleFixed = false;
    double m_marginLeft = 0.0;
    double m_marginTop = 0.0;
    double m_marginRight = 0.0;
    double m_marginBottom = 0.0;
    int m_pagesH = 1;
    int m_pagesV = 1;
};
