#pragma once
// A receiver of the exchange readers that accepts every record and keeps only the count of
// entities; the writer callbacks do nothing unless a benchmark overrides them.

#include "exchange/drw_interface.h"

class RecordSink : public DRW_Interface {
public:
    long records = 0;

    void addHeader(const DRW_HeaderVars&) override {}
    void addLType(const DRW_LType&) override {}
    void addLayer(const DRW_Layer&) override {}
    void addDimStyle(const DRW_Dimstyle&) override {}
    void addVport(const DRW_Vport&) override {}
    void addTextStyle(const DRW_Textstyle&) override {}
    void addAppId(const DRW_AppId&) override {}
    void addBlock(const DRW_Block&) override {}
    void setBlock(const int) override {}
    void endBlock() override {}
    void addPoint(const DRW_Point&) override { ++records; }
    void addLine(const DRW_Line&) override { ++records; }
    void addRay(const DRW_Ray&) override { ++records; }
    void addXline(const DRW_Xline&) override { ++records; }
    void addArc(const DRW_Arc&) override { ++records; }
    void addCircle(const DRW_Circle&) override { ++records; }
    void addMultiArc(const DRW_MultiArc&) override { ++records; }
    void addIOControl(const DRW_IOControl&) override {}
    void addScrew(const DRW_Screw&) override {}
    void addScalePlate(const DRW_ScalePlate&) override {}
    void addClock(const DRW_Clock&) override {}
    void addEllipse(const DRW_Ellipse&) override { ++records; }
    void addLWPolyline(const DRW_LWPolyline&) override { ++records; }
    void addPolyline(const DRW_Polyline&) override { ++records; }
    void addSpline(const DRW_Spline&) override { ++records; }
    void addReserved() override {}
    void addInsertVxq(const DRW_InsertVxq&) override {}
    void addInsert(const DRW_Insert&) override { ++records; }
    void addTrace(const DRW_Trace&) override { ++records; }
    void add3dFace(const DRW_3Dface&) override { ++records; }
    void addSolid(const DRW_Solid&) override { ++records; }
    void addMTextVxq(const DRW_MTextVxq&) override {}
    void addMText(const DRW_MText&) override { ++records; }
    void addCombine(const DRW_Combine&) override {}
    void addLaserParam(const DRW_LaserParam&) override {}
    void addText(const DRW_Text&) override { ++records; }
    void addDimAligned(const DRW_DimAligned&) override { ++records; }
    void addDimLinear(const DRW_DimLinear&) override { ++records; }
    void addDimRadial(const DRW_DimRadial&) override { ++records; }
    void addDimDiametric(const DRW_DimDiametric&) override { ++records; }
    void addDimAngular(const DRW_DimAngular&) override { ++records; }
    void addDimAngular3P(const DRW_DimAngular3p&) override { ++records; }
    void addDimOrdinate(const DRW_DimOrdinate&) override { ++records; }
    void addDimLeader(const DRW_Leader&) override { ++records; }
    void addHatchVxq(const DRW_HatchVxq&) override {}
    void addHatch(const DRW_Hatch&) override { ++records; }
    void addLuoxuanxian(const DRW_Luoxuanxian&) override {}
    void addViewport(const DRW_Viewport&) override {}
    void addImageVxq(const DRW_ImageVxq&) override {}
    void addImage(const DRW_Image&) override { ++records; }
    void linkImage(const DRW_ImageDef&) override {}
    void addComment(const char*) override {}
    void addPlotSettings(const DRW_PlotSettings&) override {}

    void writeHeader(DRW_HeaderVars&) override {}
    void writeBlocks() override {}
    void writeBlockRecords() override {}
    void writeLTypes() override {}
    void writeLayers() override {}
    void writeTextstyles() override {}
    void writeVports() override {}
    void writeDimstyles() override {}
    void writeObjects() override {}
    void writeAppId() override {}
    void writeLaserParam() override {}
    void writeEntities() override {}
};
