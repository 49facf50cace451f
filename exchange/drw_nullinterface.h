/*
 * DRW_NullInterface overrides every pure virtual of DRW_Interface with an empty body, which makes
 * it concrete: it can be instantiated and passed wherever a DRW_Interface is expected. The
 * overrides are not final, so a subclass replaces only the operations it cares about and inherits
 * silence for the rest. Parameters are left unnamed, which keeps compilers from warning about
 * unused ones.
 */
#pragma once
// A receiver that takes every record and keeps nothing, and writes nothing when asked: for
// passes where the reader or writer alone is measured or tested. Override what you need.

#include "exchange/drw_interface.h"

class DRW_NullInterface : public DRW_Interface {
public:
    // Nothing is copied or read here, so the header's get methods are never called and no variable
    // is consumed.
    void addHeader(const DRW_HeaderVars&) override {}
    void addLType(const DRW_LType&) override {}
    void addLayer(const DRW_Layer&) override {}
    void addDimStyle(const DRW_Dimstyle&) override {}
    void addVport(const DRW_Vport&) override {}
    void addTextStyle(const DRW_Textstyle&) override {}
    void addAppId(const DRW_AppId&) override {}
    void addBlock(const DRW_Block&) override {}
    // The handle is ignored and no block becomes current.
    void setBlock(const int) override {}
    void endBlock() override {}
    void addPoint(const DRW_Point&) override {}
    void addLine(const DRW_Line&) override {}
    void addRay(const DRW_Ray&) override {}
    void addXline(const DRW_Xline&) override {}
    void addArc(const DRW_Arc&) override {}
    void addCircle(const DRW_Circle&) override {}
    void addMultiArc(const DRW_MultiArc&) override {}
    void addIOControl(const DRW_IOControl&) override {}
    void addScrew(const DRW_Screw&) override {}
    void addScalePlate(const DRW_ScalePlate&) override {}
    void addClock(const DRW_Clock&) override {}
    void addEllipse(const DRW_Ellipse&) override {}
    void addLWPolyline(const DRW_LWPolyline&) override {}
    void addPolyline(const DRW_Polyline&) override {}
    void addSpline(const DRW_Spline&) override {}
    // Takes no record, so even an overriding subclass receives nothing here but the call itself.
    void addReserved() override {}
    void addInsertVxq(const DRW_InsertVxq&) override {}
    void addInsert(const DRW_Insert&) override {}
    void addTrace(const DRW_Trace&) override {}
    void add3dFace(const DRW_3Dface&) override {}
    void addSolid(const DRW_Solid&) override {}
    void addMTextVxq(const DRW_MTextVxq&) override {}
    void addMText(const DRW_MText&) override {}
    void addCombine(const DRW_Combine&) override {}
    void addLaserParam(const DRW_LaserParam&) override {}
    void addText(const DRW_Text&) override {}
    void addDimAligned(const DRW_DimAligned&) override {}
    void addDimLinear(const DRW_DimLinear&) override {}
    void addDimRadial(const DRW_DimRadial&) override {}
    void addDimDiametric(const DRW_DimDiametric&) override {}
    void addDimAngular(const DRW_DimAngular&) override {}
    void addDimAngular3P(const DRW_DimAngular3p&) override {}
    void addDimOrdinate(const DRW_DimOrdinate&) override {}
    void addDimLeader(const DRW_Leader&) override {}
    void addHatchVxq(const DRW_HatchVxq&) override {}
    void addHatch(const DRW_Hatch&) override {}
    void addLuoxuanxian(const DRW_Luoxuanxian&) override {}
    void addViewport(const DRW_Viewport&) override {}
    void addImageVxq(const DRW_ImageVxq&) override {}
    void addImage(const DRW_Image&) override {}
    void linkImage(const DRW_ImageDef&) override {}
    // Dropped; for DXF input the comments travel inside the header, so a subclass gets them by
    // overriding addHeader and reading getComments() there.
    void addComment(const char*) override {}
    void addPlotSettings(const DRW_PlotSettings&) override {}
    // Adds no variables to the header; the write operations below likewise produce no records of
    // their own.
    void writeHeader(DRW_HeaderVars&) override {}
    void writeBlocks() override {}
    void writeBlockRecords() override {}
    void writeEntities() override {}
    void writeLTypes() override {}
    void writeLayers() override {}
    void writeTextstyles() override {}
    void writeVports() override {}
    void writeDimstyles() override {}
    void writeObjects() override {}
    void writeAppId() override {}
    void writeLaserParam() override {}
};
