#pragma once
// The file filter of the native vxq format: documents to exchange records and back. The record
// level (sections, group codes, binary layout) is vxqRW's; this class only converts.

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/dv_laserparams.h"
#include "engine/base/dv_vector.h"
#include "engine/base/dv2.h"
#include "engine/entities/dv_fileio.h"
#include "exchange/drw_base.h"
#include "exchange/drw_interface.h"

class DV_Color;
class DV_Combine;
class DV_Document;
class DV_Entity;
class DV_EntityContainer;
class DV_Graphic;
class DV_MText;
class DV_Spline;
class NQ_SplinePoints;
class DRW_Entity;
class DRW_HatchLoop;
class vxqRW;

// What the filter needs of a document's graphic view; the interaction layer installs it. A
// document without a view (or without hooks) keeps its view as it is.
struct DV_FilterVXQViewHooks {
    struct ViewState {
        double factorX = 1.0;
        double factorY = 1.0;
        int width = 0;
        int height = 0;
        int offsetX = 0;
        int offsetY = 0;
    };
    std::function<bool(DV_Document* doc, ViewState* state)> viewState;
    std::function<void(DV_Document* doc, int offsetX, int offsetY, double factor)> setView;
};

class DV_FilterVXQ : public DV_FilterInterface, public DRW_Interface {
public:
    DV_FilterVXQ();
    ~DV_FilterVXQ() override;
    DV_FilterVXQ(const DV_FilterVXQ&) = delete;
    DV_FilterVXQ& operator=(const DV_FilterVXQ&) = delete;

    static DV_FilterInterface* createFilter() { return new DV_FilterVXQ(); }
    // Registers the filter with the file front end once.
    static void registerWithFileIO();
    static DV_FilterVXQViewHooks& viewHooks();
    // Asked before an image path from a file that reaches another machine or a device is used.
    // Without one such paths are not opened.
    static void setPathConfirmation(std::function<bool(const QString& storedPath)> confirm);

    // --- file filter ---
    bool canImport(const QString& fileName, DV2::FormatType type) const override;
    bool canExport(const QString& fileName, DV2::FormatType type) const override;
    bool fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
    bool fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
    QString lastErrorText() const override { return m_errorText; }
    // Sets up the import state for `graphic`, as fileImport does before its reader runs; for
    // readers that hand records to the callbacks themselves.
    void startImport(DV_Graphic& graphic, const QString& fileName);
    // Problems met that did not stop the job (pens out of range, unreadable parameters...).
    const QStringList& warnings() const { return m_warnings; }

    // --- import: header, tables, blocks ---
    void addHeader(const DRW_HeaderVars& data) override;
    void addLType(const DRW_LType& data) override;
    void addLayer(const DRW_Layer& data) override;
    void addDimStyle(const DRW_Dimstyle& data) override;
    void addVport(const DRW_Vport& data) override;
    void addTextStyle(const DRW_Textstyle& data) override;
    void addAppId(const DRW_AppId& data) override;
    void addBlock(const DRW_Block& data) override;
    void setBlock(const int handle) override;
    void endBlock() override;
    void addComment(const char* comment) override;
    void addPlotSettings(const DRW_PlotSettings& data) override;

    // --- import: geometric entities ---
    void addPoint(const DRW_Point& data) override;
    void addLine(const DRW_Line& data) override;
    void addRay(const DRW_Ray& data) override;
    void addXline(const DRW_Xline& data) override;
    void addArc(const DRW_Arc& data) override;
    void addCircle(const DRW_Circle& data) override;
    void addMultiArc(const DRW_MultiArc& data) override;
    void addEllipse(const DRW_Ellipse& data) override;
    void addLWPolyline(const DRW_LWPolyline& data) override;
    void addPolyline(const DRW_Polyline& data) override;
    void addSpline(const DRW_Spline& data) override;
    void addReserved() override {}
    void addTrace(const DRW_Trace& data) override;
    void add3dFace(const DRW_3Dface& data) override;
    void addSolid(const DRW_Solid& data) override;
    void addDimAligned(const DRW_DimAligned& data) override;
    void addDimLinear(const DRW_DimLinear& data) override;
    void addDimRadial(const DRW_DimRadial& data) override;
    void addDimDiametric(const DRW_DimDiametric& data) override;
    void addDimAngular(const DRW_DimAngular& data) override;
    void addDimAngular3P(const DRW_DimAngular3p& data) override;
    void addDimOrdinate(const DRW_DimOrdinate& data) override;
    void addDimLeader(const DRW_Leader& data) override;
    void addViewport(const DRW_Viewport& data) override {}

    // --- import: marking entities, text, hatches, images ---
    void addIOControl(const DRW_IOControl& data) override;
    void addScrew(const DRW_Screw& data) override;
    void addScalePlate(const DRW_ScalePlate& data) override;
    void addClock(const DRW_Clock& data) override;
    void addInsertVxq(const DRW_InsertVxq& data) override;
    void addInsert(const DRW_Insert& data) override;
    void addMTextVxq(const DRW_MTextVxq& data) override;
    void addMText(const DRW_MText& data) override {}
    void addCombine(const DRW_Combine& data) override;
    void addText(const DRW_Text& data) override;
    void addHatchVxq(const DRW_HatchVxq& data) override;
    void addHatch(const DRW_Hatch& data) override {}
    void addLuoxuanxian(const DRW_Luoxuanxian& data) override;
    void addImageVxq(const DRW_ImageVxq& data) override;
    void addImage(const DRW_Image& data) override;
    void linkImage(const DRW_ImageDef& data) override;
    void addLaserParam(const DRW_LaserParam& data) override;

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
    void writeLaserParam() override;

    void writeEntity(DV_Entity* entity);

    // --- attribute conversions ---
    // Hidden (62), locked (420), laser pen (10082) and name (11001) of an entity into a record.
    static void attributesFromEntity(const DV_Entity* entity, DRW_Entity* record);
    // The same four back; a pen number outside 0..99 becomes pen 0 with a warning.
    void setEntityAttributes(DV_Entity* entity, const DRW_Entity* record);
    static DV_Color numberToColor(int number, int color24);
    static void colorToNumber(const DV_Color& color, int* number, int* color24);
    // Every header variable of a file into the drawing, with its group code.
    static void headerIntoGraphic(const DRW_HeaderVars& data, DV_Graphic* graphic);
    static DV2::LineType nameToLineType(const QString& name);
    static QString lineTypeToName(DV2::LineType type);
    static DV2::LineWidth numberToWidth(DRW_LineWidth number);
    static DRW_LineWidth widthToNumber(DV2::LineWidth width);
    // Text as stored in the file (inline format groups, \P, %%c...) to plain text and back.
    static QString toNativeString(const QString& fileText);
    static QString toFileString(const QString& text);
    // Shortest decimal text that reads back as exactly this double.
    static QString numberText(double value);

    // --- nested records and fills shared by the writers ---
    void fillScrew(DV_Entity* entity, DRW_Screw* record);
    bool fillClock(DV_Entity* entity, DRW_Clock* record);
    bool fillIOControl(DV_Entity* entity, DRW_IOControl* record);
    void fillScalePlate(DV_Entity* entity, DRW_ScalePlate* record);
    bool writeSpline(DV_Spline* spline, DRW_Spline* record);
    void fillSplinePoints(NQ_SplinePoints* spline, DRW_Spline* record);
    void fillMText(DV_MText* text, DRW_MTextVxq* record);
    void fillCombineChildren(DRW_Combine* record, DV_Entity* combine);
    void writeNestedEntity(DV_Entity* entity, DRW_HatchLoop* list);

private:
    struct ImportSnapshot;

    void warn(const QString& text);
    DV_EntityContainer* parentForNew() const;
    void addToContainer(DV_Entity* entity);
    // Child records of a combine (combine = true) or of a hatch or spiral.
    DV_Entity* entityFromChild(const DRW_Entity* child, bool forCombine);
    DV_Entity* combineFromRecord(const DRW_Combine& record);
    DV_Entity* screwFromRecord(const DRW_Screw& record);
    DV_Entity* scalePlateFromRecord(const DRW_ScalePlate& record);
    DV_Entity* splineFromRecord(const DRW_Spline& record, bool allowPointSpline);
    DV_Entity* mtextFromRecord(const DRW_MTextVxq& record);
    DV_Entity* insertFromRecord(const DRW_Insert& record);
    QString styleFor(const std::string& recordStyle) const;

    void writeLWPolyline(DV_Entity* entity, DRW_LWPolyline* record);
    void writeText(DV_Entity* entity);
    void writeDimension(DV_Entity* entity);
    void writeLeader(DV_Entity* entity);
    void writeImage(DV_Entity* entity);
    void writeInsert(DV_Entity* entity, DRW_InsertVxq* record);
    void writeMText(DV_Entity* entity);
    void writeCombine(DV_Entity* entity);
    void writeHatch(DV_Entity* entity);
    void writeLuoxuanxian(DV_Entity* entity);
    void fillNestedLoop(const QList<DV_Entity*>& sources, DRW_HatchLoop* loop);
    DV_PenParamsList penListForFile(const DV_PenParamsList& list);

    DV_Graphic* m_graphic = nullptr;
    QString m_fileName;
    DV_EntityContainer* m_currentContainer = nullptr;
    QString m_codePage;
    QString m_versionText;
    int m_version = 1021;
    bool m_libraryWritten = false;
    int m_libraryVersion = 0;
    bool m_oldMText = false;
    QString m_dimensionStyle;
    QString m_textStyle;
    QHash<DV_Entity*, QString> m_unnamedBlocks;
    QList<DV_Entity*> m_unnamedOrder;
    QHash<QString, QString> m_fontSubstitutions;
    vxqRW* m_writer = nullptr;
    QHash<int, DV_EntityContainer*> m_blockMap;
    std::unique_ptr<DV_EntityContainer> m_dummyContainer;
    QString m_errorText;
    QStringList m_warnings;
    bool m_sawLaserParams = false;
};
