#pragma once
// The file filter for SVG drawings: import through the SVG reader's shape collection. It
// answers for SVG export too, but writes nothing: SVG is written by the export tool.

#include "engine/entities/dv_fileio.h"

class DV_EntityContainer;

class DV_FilterSVG : public DV_FilterInterface {
public:
    DV_FilterSVG();

    static DV_FilterInterface* createFilter() { return new DV_FilterSVG(); }
    // Registers the filter with the file front end, once.
    static void registerWithFileIO();

    bool canImport(const QString& fileName, DV2::FormatType type) const override;
    bool canExport(const QString& fileName, DV2::FormatType type) const override;
    // True when at least one entity was added.
    bool fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
    // Always false; no file is written.
    bool fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;

private:
    DV_EntityContainer* m_target = nullptr;
};
