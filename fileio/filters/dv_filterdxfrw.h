/*
 * Declares a filter that is both a file filter and the exchange layer's record receiver.
 * fileImport, or startImport for callers that feed records themselves, resets the import state
 * before the reader calls back with the header, the tables, addBlock/setBlock/endBlock and the
 * entities, in the order the file holds them. m_currentContainer, which the block callbacks
 * switch, decides where entities go, and m_blockContainers maps owner handles to containers.
 * setEntityAttributes gives each entity its layer and pen, reusing the last layer, line type and
 * pen while records repeat them. Callbacks with empty bodies drop their records.
 */
#pragma once
// The DXF and DWG file filter: reads DXF (and, through the DWG reader, DWG) files into a drawing
// and writes drawings as DXF text of R12, R14, 2000, 2004 or 2007. The exchange layer's readers
// and writer own the files and call this class back record by record.

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "engine/base/dv_pen.h"
#include "engine/entities/dv_fileio.h"
#include "exchange/drw_interface.h"

class DV_Entity;
class DV_EntityContainer;
class DV_Graphic;
class DV_Layer;
class DV_MText;
class DRW_Entity;
class DRW_Layer;
class DRW_MText;
class dxfRW;

// fileImport passes this object itself as the receiver, so the object has to stay alive for the
// whole read.
class DV_FilterDXFRW : public DV_FilterInterface, public DRW_Interface {
public:
    // Reads a DWG file into the interface: returns false on failure; *version receives the
    // drawing version (1 AC1006 .. 9 AC1027, 0 unknown) and *error the reader's error code.
    using DwgReader = std::function<bool(const QByteArray& fileName, DRW_Interface* receiver, bool debug,
                                         int* version, int* error)>;

    DV_FilterDXFRW();
    ~DV_FilterDXFRW() override;
    // Copying is deleted because the object owns its discard container and caches pointers into
    // the drawing it is importing.
    DV_FilterDXFRW(const DV_FilterDXFRW&) = delete;
    DV_FilterDXFRW& operator=(const DV_FilterDXFRW&) = delete;

    static DV_FilterInterface* createFilter() { return new DV_FilterDXFRW(); }
    // The DWG reader is the exchange layer's dwgR; tests may put another in its place, and
    // null restores dwgR.
    static void setDwgReader(DwgReader reader);
    static bool isTwoDimensionalVariable(const QString& name);

    // --- file filter ---
    bool canImport(const QString& fileName, DV2::FormatType type) const override;
    bool canExport(const QString& fileName, DV2::FormatType type) const override;
    bool fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
    bool fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
    // Sets up the import state for `graphic`, as fileImport does before its reader runs; for
    // callers that hand records to the callbacks themselves.
    void startImport(DV_Graphic& graphic, const QString& fileName = QString());

    // --- import: header, tables, blocks ---
    void addHeader(const DRW_HeaderVars& data) override;
    void addLType(const DRW_LType&) override {}
    void addLayer(const DRW_Layer& data) override;
    void addDimStyle(const DRW_Dimstyle& data) override;
    void addVport(const DRW_Vport& data) override;
    void addTextStyle(const DRW_Textstyle&) override {}
    void addAppId(const DRW_AppId&) override {}
    void addBlock(const DRW_Block& data) override;
    // Looks up the container that addBlock registered for this owner handle. Unknown handles send
    // entities to the drawing.
    void setBlock(const int handle) override;
    // Removes anonymous blocks whose names start with *D when they end, and returns to the
    // drawing.
    void endBlock() override;

    // --- import: entities ---
    void addPoint(const DRW_Point& data) override;
    void addLine(const DRW_Line& data) override;
    void addRay(const DRW_Ray& data) override;
    void addXline(const DRW_Xline& data) override;
    void addArc(const DRW_Arc& data) override;
    void addCircle(const DRW_Circle& data) override;
    void addMultiArc(const DRW_MultiArc& data) override;
    void addIOControl(const DRW_IOControl&) override {}
    void addScrew(const DRW_Screw&) override {}
    void addScalePlate(const DRW_ScalePlate&) override {}
    void addClock(const DRW_Clock&) override {}
    void addEllipse(const DRW_Ellipse& data) override;
    void addLWPolyline(const DRW_LWPolyline& data) override;
    void addPolyline(const DRW_Polyline& data) override;
    void addSpline(const DRW_Spline& data) override;
    void addReserved() override {}
    void addInsertVxq(const DRW_InsertVxq&) override {}
    void addInsert(const DRW_Insert& data) override;
    void addTrace(const DRW_Trace& data) override;
    void add3dFace(const DRW_3Dface& data) override;
    void addSolid(const DRW_Solid& data) override;
    void addMTextVxq(const DRW_MTextVxq&) override {}
    void addMText(const DRW_MText& data) override;
    void addCombine(const DRW_Combine&) override {}
    void addLaserParam(const DRW_LaserParam&) override {}
    void addText(const DRW_Text& data) override;
    void addDimAligned(const DRW_DimAligned& data) override;
    void addDimLinear(const DRW_DimLinear& data) override;
    void addDimRadial(const DRW_DimRadial& data) override;
    void addDimDiametric(const DRW_DimDiametric& data) override;
    void addDimAngular(const DRW_DimAngular& data) override;
    void addDimAngular3P(const DRW_DimAngular3p& data) override;
    void addDimOrdinate(const DRW_DimOrdinate& data) override;
    void addDimLeader(const DRW_Leader& data) override;
    void addHatchVxq(const DRW_HatchVxq&) override {}
    void addHatch(const DRW_Hatch& data) override;
    void addLuoxuanxian(const DRW_Luoxuanxian&) override {}
    void addViewport(const DRW_Viewport&) override {}
    void addImageVxq(const DRW_ImageVxq&) override {}
    void addImage(const DRW_Image& data) override;
    void linkImage(const DRW_ImageDef& data) override;
    void addComment(const char* comment) override;
    void addPlotSettings(const DRW_PlotSettings& data) override;

    // --- export ---
    void writeHeader(DRW_HeaderVars& data) override;
    void writeBlocks() override;
    void writeBlockRecords() override;
    void writeEntities() override;
    void writeLTypes() override;
    void writeLayers() override;
    void writeTextstyles() override;
    void writeVports() override;
    void writeDimstyles() override;
    void writeObjects() override;
    void writeAppId() override;
    void writeLaserParam() override {}

    // --- attributes ---
    void setEntityAttributes(DV_Entity* entity, const DRW_Entity& record);
    // Builds a pen from a layer record's true colour or colour number, its line weight and its
    // line type name. It is static and needs no import state.
    static DV_Pen layerPen(const DRW_Layer& record);
    void getEntityAttributes(DRW_Entity* record, DV_Entity* entity);

    // --- multi-line texts ---
    DV_MText* buildMText(const DRW_MText& record);
    static std::string stripMTextCodes(const std::string& text);

    // --- what the header told (for tests and the dialects that share this class) ---
    int acadVersion() const { return m_acadVersion; }
    // True for files whose first marker line is dxflib, or drwlib below version 0x504.
    bool legacyMTextLayout() const { return m_legacyMTextLayout; }
    bool writtenByExchangeLibrary() const { return m_writtenByExchangeLibrary; }
    // Holds one byte per version part. It is 0 when the file names no library version.
    int exchangeLibraryVersion() const { return m_exchangeLibraryVersion; }
    // Stays ANSI_1252 until the header supplies $DWGCODEPAGE.
    const QString& codePage() const { return m_codePage; }

private:
    void printDwgError(int code);
    void addToCurrent(DV_Entity* entity);
    void writeEntity(DV_Entity* entity);
    void writeChildren(DV_EntityContainer* container);
    void writePoint(DV_Entity* entity);
    void writeLine(DV_Entity* entity);
    void writeArc(DV_Entity* entity);
    void writeCircle(DV_Entity* entity);
    void writeEllipse(DV_Entity* entity);
    void writeSolid(DV_Entity* entity);
    void writeMultiArc(DV_Entity* entity);
    void writeLWPolyline(DV_Entity* entity);
    void writePolyline(DV_Entity* entity);
    void writeSpline(DV_Entity* entity);
    void writeSplinePoints(DV_Entity* entity);
    void writeText(DV_Entity* entity);
    void writeMText(DV_Entity* entity);
    void writeDimension(DV_Entity* entity);
    void writeLeader(DV_Entity* entity);
    void writeHatch(DV_Entity* entity);
    void writeImage(DV_Entity* entity);
    void writeInsert(DV_Entity* entity);

    DV_Graphic* m_graphic = nullptr;
    QString m_fileName;
    // Where callbacks currently send entities: the drawing, a block, or the discard container.
    // addBlock, setBlock and endBlock switch it.
    DV_EntityContainer* m_currentContainer = nullptr;
    QString m_codePage;
    QString m_acadVersionText;
    int m_acadVersion = 1021;
    bool m_writtenByExchangeLibrary = false;
    int m_exchangeLibraryVersion = 0;
    QString m_dimensionStyle;
    QString m_textStyle;
    QHash<DV_Entity*, QString> m_anonymousBlockNames;
    QList<DV_Entity*> m_anonymousOrder;
    // Filled by the constructor with lowercase font names and the names they map to.
    QHash<QString, QString> m_fontNameMap;
    bool m_legacyMTextLayout = false;
    dxfRW* m_exportWriter = nullptr;
    // Maps the owner handle of each block, model space and paper space to the container that
    // receives its entities. startImport clears it.
    QHash<int, DV_EntityContainer*> m_blockContainers;
    // Receives entities that must not reach the drawing, namely paper space and repeated block
    // names. startImport creates it and fileImport releases it when the read ends.
    std::unique_ptr<DV_EntityContainer> m_discardContainer;
    bool m_recordInPaperSpace = false; // the record last given its attributes
    // Cache for setEntityAttributes: the layer found for m_lastLayerName, reused while records
    // keep the same layer name.
    DV_Layer* m_lastLayer = nullptr;
    std::string m_lastLayerName;
    int m_lastLineType = 0; // 0: none converted yet
    std::string m_lastLineTypeName;
    // The last pen built, valid while m_lastPenValid is true. The four fields below hold the
    // record values it was built from.
    DV_Pen m_lastPen;
    bool m_lastPenValid = false;
    int m_lastPenColor = 0;
    int m_lastPenColor24 = 0;
    int m_lastPenWeight = 0;
    int m_lastPenLineType = 0;
};
