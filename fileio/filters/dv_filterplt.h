#pragma once
// HPGL plot files (.plt) into a drawing: every pen-down run becomes a line or a polyline on the
// laser pen of the last pen selection; the drawing is then centred and scaled to millimetres.

#include <QString>

#include <vector>

#include "engine/base/dv_vector.h"
#include "engine/entities/dv_fileio.h"

class DV_Graphic;

class DV_FilterPLT : public DV_FilterInterface {
public:
    DV_FilterPLT() = default;

    static DV_FilterInterface* createFilter() { return new DV_FilterPLT(); }

    bool canImport(const QString& fileName, DV2::FormatType type) const override;
    bool canExport(const QString&, DV2::FormatType) const override { return false; }
    bool fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
    bool fileExport(DV_Graphic&, const QString&, DV2::FormatType) override { return false; }

    // One plotter unit is 0.025 mm.
    static constexpr double unitMillimetres = 0.025;

private:
    void flushPath();
    // Appends coordinate pairs to the current path; relative pairs count from the last point.
    void readPoints(const QByteArray& text, bool relative, bool penUp);

    std::vector<DV_Vector> m_path;
    int m_entityCount = 0;
    DV_Graphic* m_graphic = nullptr;
    DV_Vector m_min{99999999.0, 999999999.0};
    DV_Vector m_max{-99999999.0, -999999999.0};
    int m_pen = 0;
    DV_Vector m_last{0.0, 0.0};
};
