/*
 * Counts, in one public field, each entity callback a reader makes. A benchmark can then compare
 * the number read with the number written, and time reading without building anything from the
 * records.
 */
#pragma once
// A receiver of the exchange readers that accepts every record and keeps only the count of
// entities; the other callbacks do nothing unless a benchmark overrides them.

#include "exchange/drw_nullinterface.h"

// The DWG benchmark uses it as it is. The DXF benchmark derives from it to add the write
// callbacks.
class RecordSink : public DRW_NullInterface {
public:
    // Starts at 0 for each new sink, so one sink per read gives that read's total, which is read
    // after read() returns.
    long records = 0;

    // Each override adds one, so records is the total over all the kinds listed. Any callback not
    // overridden here leaves it unchanged.
    void addPoint(const DRW_Point&) override { ++records; }
    void addLine(const DRW_Line&) override { ++records; }
    void addRay(const DRW_Ray&) override { ++records; }
    void addXline(const DRW_Xline&) override { ++records; }
    void addArc(const DRW_Arc&) override { ++records; }
    void addCircle(const DRW_Circle&) override { ++records; }
    void addMultiArc(const DRW_MultiArc&) override { ++records; }
    void addEllipse(const DRW_Ellipse&) override { ++records; }
    void addLWPolyline(const DRW_LWPolyline&) override { ++records; }
    void addPolyline(const DRW_Polyline&) override { ++records; }
    void addSpline(const DRW_Spline&) override { ++records; }
    void addInsert(const DRW_Insert&) override { ++records; }
    void addTrace(const DRW_Trace&) override { ++records; }
    void add3dFace(const DRW_3Dface&) override { ++records; }
    void addSolid(const DRW_Solid&) override { ++records; }
    void addMText(const DRW_MText&) override { ++records; }
    void addText(const DRW_Text&) override { ++records; }
    void addDimAligned(const DRW_DimAligned&) override { ++records; }
    void addDimLinear(const DRW_DimLinear&) override { ++records; }
    void addDimRadial(const DRW_DimRadial&) override { ++records; }
    void addDimDiametric(const DRW_DimDiametric&) override { ++records; }
    void addDimAngular(const DRW_DimAngular&) override { ++records; }
    void addDimAngular3P(const DRW_DimAngular3p&) override { ++records; }
    void addDimOrdinate(const DRW_DimOrdinate&) override { ++records; }
    void addDimLeader(const DRW_Leader&) override { ++records; }
    void addHatch(const DRW_Hatch&) override { ++records; }
    void addImage(const DRW_Image&) override { ++records; }
};
