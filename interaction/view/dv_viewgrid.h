#pragma once
// Grid of one graphic view: the spacing for the current zoom (a power-of-ten multiple of
// the configured spacing), the grid points and meta lines covering the visible area, and
// grid snapping.

#include <QList>
#include <QString>

#include <vector>

#include "engine/base/dv_vector.h"

class DV_GraphicView;

class DV_ViewGrid {
public:
    // Points per update beyond which the grid is not drawn at that zoom.
    static constexpr std::size_t maxPoints = 1000000;

    explicit DV_ViewGrid(DV_GraphicView* view);

    void update();

    const std::vector<DV_Vector>& getPoints() const { return points; }
    const std::vector<double>& getMetaX() const { return metaX; }
    const std::vector<double>& getMetaY() const { return metaY; }
    DV_Vector getMetaGridWidth() const { return metaGridWidth; }
    DV_Vector getCellVector() const { return cellVector; }
    DV_Vector getBaseGrid() const { return baseGrid; }
    double getSpacing() const { return spacing; }
    double getMetaSpacing() const { return metaSpacing; }

    bool isIsometric() const { return isometric; }
    void setIsometric(bool on) { isometric = on; }
    int getCrosshairType() const { return crosshairType; }
    void setCrosshairType(int type) { crosshairType = type; }

    // Nearest grid point of the last update; the point itself before any update.
    DV_Vector snapGrid(const DV_Vector& p) const;
    // "spacing / meta spacing"
    QString getInfo() const;

private:
    struct Area {
        double left, right, bottom, top;
    };
    void createOrthogonalGrid(const Area& area, const DV_Vector& sp);
    void createIsometricGrid(const Area& area, const DV_Vector& sp);

    DV_GraphicView* view;
    double spacing = 0.0;
    double metaSpacing = 0.0;
    std::vector<DV_Vector> points;
    DV_Vector baseGrid{false};
    DV_Vector cellVector{false};
    DV_Vector metaGridWidth{false};
    std::vector<double> metaX;
    std::vector<double> metaY;
    bool isometric = false;
    int crosshairType = 0;
};
