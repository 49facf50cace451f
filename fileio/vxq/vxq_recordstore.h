#pragma once
// The records of one vxq file held as they were read, in file order, and written back from there:
// a DRW_Interface without a document behind it. Reading a file into a store and writing the store
// gives the file again, which makes it the tool for checking files, converting the text form to
// the binary form, and for tests of the format itself.

#include <memory>
#include <string>
#include <vector>

#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_interface.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_vxq_entities.h"

class vxqRW;

class vxqRecordStore : public DRW_Interface {
public:
    struct Block {
        DRW_Block block;
        std::vector<std::shared_ptr<DRW_Entity>> entities;
    };

    vxqRecordStore() = default;

    /// Writer whose record writers the write callbacks call; set before vxqRW::write.
    void setWriter(vxqRW* writer) { m_writer = writer; }
    /// Writes one record through the writer's record writer of its kind; false for the kinds that
    /// the native format reads but never writes (polylines, traces, faces, rays, viewports).
    static bool writeRecord(vxqRW* writer, DRW_Entity* ent, const std::vector<DRW_ImageDef>& imageDefs);

    DRW_HeaderVars header;
    bool hasHeader = false;
    std::vector<DRW_Vport> vports;
    std::vector<DRW_LType> lineTypes;
    std::vector<DRW_Layer> layers;
    std::vector<DRW_Textstyle> textStyles;
    std::vector<DRW_AppId> appIds;
    std::vector<DRW_Dimstyle> dimStyles;
    std::vector<Block> blocks;
    std::vector<std::shared_ptr<DRW_Entity>> entities;
    std::vector<DRW_ImageDef> imageDefs;
    std::vector<DRW_PlotSettings> plotSettings;
    std::vector<DRW_LaserParam> laserParams;
    int endBlockCalls = 0;

    // Reading.
    void addHeader(const DRW_HeaderVars& data) override;
    void addLType(const DRW_LType& data) override { lineTypes.push_back(data); }
    void addLayer(const DRW_Layer& data) override { layers.push_back(data); }
    void addDimStyle(const DRW_Dimstyle& data) override { dimStyles.push_back(data); }
    void addVport(const DRW_Vport& data) override { vports.push_back(data); }
    void addTextStyle(const DRW_Textstyle& data) override { textStyles.push_back(data); }
    void addAppId(const DRW_AppId& data) override { appIds.push_back(data); }
    void addBlock(const DRW_Block& data) override;
    void setBlock(const int) override {}
    void endBlock() override;
    void addPoint(const DRW_Point& data) override { keep(data); }
    void addLine(const DRW_Line& data) override { keep(data); }
    void addRay(const DRW_Ray& data) override { keep(data); }
    void addXline(const DRW_Xline& data) override { keep(data); }
    void addArc(const DRW_Arc& data) override { keep(data); }
    void addCircle(const DRW_Circle& data) override { keep(data); }
    void addMultiArc(const DRW_MultiArc& data) override { keep(data); }
    void addIOControl(const DRW_IOControl& data) override { keep(data); }
    void addScrew(const DRW_Screw& data) override { keep(data); }
    void addScalePlate(const DRW_ScalePlate& data) override { keep(data); }
    void addClock(const DRW_Clock& data) override { keep(data); }
    void addEllipse(const DRW_Ellipse& data) override { keep(data); }
    void addLWPolyline(const DRW_LWPolyline& data) override { keep(data); }
    void addPolyline(const DRW_Polyline& data) override { keep(data); }
    void addSpline(const DRW_Spline& data) override { keep(data); }
    void addReserved() override {}
    void addInsertVxq(const DRW_InsertVxq& data) override { keep(data); }
    void addInsert(const DRW_Insert& data) override { keep(data); }
    void addTrace(const DRW_Trace& data) override { keep(data); }
    void add3dFace(const DRW_3Dface& data) override { keep(data); }
    void addSolid(const DRW_Solid& data) override { keep(data); }
    void addMTextVxq(const DRW_MTextVxq& data) override { keep(data); }
    void addMText(const DRW_MText& data) override { keep(data); }
    void addCombine(const DRW_Combine& data) override { keep(data); }
    void addLaserParam(const DRW_LaserParam& data) override { laserParams.push_back(data); }
    void addText(const DRW_Text& data) override { keep(data); }
    void addDimAligned(const DRW_DimAligned& data) override { keep(data); }
    void addDimLinear(const DRW_DimLinear& data) override { keep(data); }
    void addDimRadial(const DRW_DimRadial& data) override { keep(data); }
    void addDimDiametric(const DRW_DimDiametric& data) override { keep(data); }
    void addDimAngular(const DRW_DimAngular& data) override { keep(data); }
    void addDimAngular3P(const DRW_DimAngular3p& data) override { keep(data); }
    void addDimOrdinate(const DRW_DimOrdinate& data) override { keep(data); }
    void addDimLeader(const DRW_Leader& data) override { keep(data); }
    void addHatchVxq(const DRW_HatchVxq& data) override { keep(data); }
    void addHatch(const DRW_Hatch& data) override { keep(data); }
    void addLuoxuanxian(const DRW_Luoxuanxian& data) override { keep(data); }
    void addViewport(const DRW_Viewport& data) override { keep(data); }
    void addImageVxq(const DRW_ImageVxq& data) override { keep(data); }
    void addImage(const DRW_Image& data) override { keep(data); }
    void linkImage(const DRW_ImageDef& data) override { imageDefs.push_back(data); }
    void addComment(const char*) override {}
    void addPlotSettings(const DRW_PlotSettings& data) override { plotSettings.push_back(data); }

    // Writing: each callback hands the kept records to the writer.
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

private:
    template <class R> void keep(const R& data) {
        std::shared_ptr<DRW_Entity> e = std::make_shared<R>(data);
        if (m_block >= 0)
            blocks[static_cast<std::size_t>(m_block)].entities.push_back(std::move(e));
        else
            entities.push_back(std::move(e));
    }
    static bool isSpaceBlock(const std::string& name);

    vxqRW* m_writer = nullptr;
    int m_block = -1; // index of the block being read, -1 for the drawing
};
