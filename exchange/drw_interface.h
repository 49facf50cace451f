/*
 * DRW_Interface is purely abstract: every operation is pure virtual, so a receiver must override
 * all of them, even the ones no reader calls (DRW_NullInterface supplies an all-empty base). The
 * add operations take const references, and every write operation except writeHeader takes
 * nothing, so a receiver answers writes from state it keeps itself. Only forward declarations are
 * needed because every record travels by reference, and the defaulted virtual destructor lets a
 * receiver be deleted through a base pointer.
 */
#pragma once
// Callback interface between the exchange readers/writers and a drawing. Readers deliver
// each finished record through an add operation, in file order; writers ask for a drawing's
// content section by section through the write operations. Records passed to add operations
// are the reader's locals: an implementation copies what it keeps.

class DRW_HeaderVars;
class DRW_LType;
class DRW_Layer;
class DRW_Dimstyle;
class DRW_Vport;
class DRW_Textstyle;
class DRW_AppId;
class DRW_Block;
class DRW_Point;
class DRW_Line;
class DRW_Ray;
class DRW_Xline;
class DRW_Arc;
class DRW_Circle;
class DRW_MultiArc;
class DRW_IOControl;
class DRW_Screw;
class DRW_ScalePlate;
class DRW_Clock;
class DRW_Ellipse;
class DRW_LWPolyline;
class DRW_Polyline;
class DRW_Spline;
class DRW_InsertVxq;
class DRW_Insert;
class DRW_Trace;
class DRW_3Dface;
class DRW_Solid;
class DRW_MTextVxq;
class DRW_MText;
class DRW_Combine;
class DRW_LaserParam;
class DRW_Text;
class DRW_DimAligned;
class DRW_DimLinear;
class DRW_DimRadial;
class DRW_DimDiametric;
class DRW_DimAngular;
class DRW_DimAngular3p;
class DRW_DimOrdinate;
class DRW_Leader;
class DRW_HatchVxq;
class DRW_Hatch;
class DRW_Luoxuanxian;
class DRW_Viewport;
class DRW_ImageVxq;
class DRW_Image;
class DRW_ImageDef;
class DRW_PlotSettings;

class DRW_Interface {
public:
    virtual ~DRW_Interface() = default;

    // The header arrives const, but DRW_HeaderVars' get methods consume variables and are
    // non-const, so a receiver that reads values through them must work on its own copy, made with
    // the declared copy constructor.
    virtual void addHeader(const DRW_HeaderVars& data) = 0;
    virtual void addLType(const DRW_LType& data) = 0;
    virtual void addLayer(const DRW_Layer& data) = 0;
    virtual void addDimStyle(const DRW_Dimstyle& data) = 0;
    virtual void addVport(const DRW_Vport& data) = 0;
    virtual void addTextStyle(const DRW_Textstyle& data) = 0;
    virtual void addAppId(const DRW_AppId& data) = 0;
    virtual void addBlock(const DRW_Block& data) = 0;
    // Makes the block of this handle current; no reader of this system calls it.
    virtual void setBlock(const int handle) = 0;
    // Takes no argument, so the receiver itself has to know which block is being closed.
    virtual void endBlock() = 0;
    virtual void addPoint(const DRW_Point& data) = 0;
    virtual void addLine(const DRW_Line& data) = 0;
    virtual void addRay(const DRW_Ray& data) = 0;
    virtual void addXline(const DRW_Xline& data) = 0;
    virtual void addArc(const DRW_Arc& data) = 0;
    virtual void addCircle(const DRW_Circle& data) = 0;
    virtual void addMultiArc(const DRW_MultiArc& data) = 0;
    virtual void addIOControl(const DRW_IOControl& data) = 0;
    virtual void addScrew(const DRW_Screw& data) = 0;
    virtual void addScalePlate(const DRW_ScalePlate& data) = 0;
    virtual void addClock(const DRW_Clock& data) = 0;
    virtual void addEllipse(const DRW_Ellipse& data) = 0;
    virtual void addLWPolyline(const DRW_LWPolyline& data) = 0;
    virtual void addPolyline(const DRW_Polyline& data) = 0;
    virtual void addSpline(const DRW_Spline& data) = 0;
    // Reserved slot; no reader of this system calls it.
    virtual void addReserved() = 0;
    virtual void addInsertVxq(const DRW_InsertVxq& data) = 0;
    virtual void addInsert(const DRW_Insert& data) = 0;
    virtual void addTrace(const DRW_Trace& data) = 0;
    virtual void add3dFace(const DRW_3Dface& data) = 0;
    virtual void addSolid(const DRW_Solid& data) = 0;
    virtual void addMTextVxq(const DRW_MTextVxq& data) = 0;
    virtual void addMText(const DRW_MText& data) = 0;
    virtual void addCombine(const DRW_Combine& data) = 0;
    virtual void addLaserParam(const DRW_LaserParam& data) = 0;
    virtual void addText(const DRW_Text& data) = 0;
    virtual void addDimAligned(const DRW_DimAligned& data) = 0;
    virtual void addDimLinear(const DRW_DimLinear& data) = 0;
    virtual void addDimRadial(const DRW_DimRadial& data) = 0;
    virtual void addDimDiametric(const DRW_DimDiametric& data) = 0;
    virtual void addDimAngular(const DRW_DimAngular& data) = 0;
    virtual void addDimAngular3P(const DRW_DimAngular3p& data) = 0;
    virtual void addDimOrdinate(const DRW_DimOrdinate& data) = 0;
    virtual void addDimLeader(const DRW_Leader& data) = 0;
    virtual void addHatchVxq(const DRW_HatchVxq& data) = 0;
    virtual void addHatch(const DRW_Hatch& data) = 0;
    virtual void addLuoxuanxian(const DRW_Luoxuanxian& data) = 0;
    virtual void addViewport(const DRW_Viewport& data) = 0;
    virtual void addImageVxq(const DRW_ImageVxq& data) = 0;
    virtual void addImage(const DRW_Image& data) = 0;
    // The DRW_ImageDef carries its own handle (group 5) and file name (group 1), as its parseCode
    // stores them; pixel counts and sizes arrive as doubles.
    virtual void linkImage(const DRW_ImageDef& data) = 0;
    // Comment text; the DXF reader passes comments inside the header instead.
    virtual void addComment(const char* comment) = 0;
    // DRW_PlotSettings holds only a handle, a page name and four margins; its parseCode drops
    // every other group.
    virtual void addPlotSettings(const DRW_PlotSettings& data) = 0;

    // The header is passed mutable so the receiver can add or replace variables with the add
    // methods; DRW_HeaderVars::write then consumes each variable it writes, so afterwards those
    // variables are gone from the object.
    virtual void writeHeader(DRW_HeaderVars& data) = 0;
    // These operations take no arguments: what each one emits depends only on state the receiver
    // holds.
    virtual void writeBlocks() = 0;
    virtual void writeBlockRecords() = 0;
    virtual void writeEntities() = 0;
    virtual void writeLTypes() = 0;
    virtual void writeLayers() = 0;
    virtual void writeTextstyles() = 0;
    virtual void writeVports() = 0;
    virtual void writeDimstyles() = 0;
    virtual void writeObjects() = 0;
    virtual void writeAppId() = 0;
    virtual void writeLaserParam() = 0;
};
