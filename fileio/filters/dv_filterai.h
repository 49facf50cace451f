/*
 * Declares an import-only filter: canImport accepts only the Illustrator format type, while
 * canExport and fileExport always return false. createFilter returns a new heap instance for the
 * caller to hold. The private helpers and fields hold the state of one import: the target graphic,
 * the unit factor, the current point and the path being collected.
 */
#pragma once
// Illustrator files (.ai): the path geometry after the setup section becomes open polylines in
// millimetres; curves are sampled through the spline entity.

#include <QString>

#include "engine/base/dv_vector.h"
#include "engine/entities/dv_fileio.h"

class DV_EntityContainer;
class DV_Graphic;
class QTextStream;

class DV_FilterAI : public DV_FilterInterface {
public:
    DV_FilterAI() = default;

    static DV_FilterInterface* createFilter() { return new DV_FilterAI(); }

    bool canImport(const QString& fileName, DV2::FormatType type) const override;
    bool canExport(const QString&, DV2::FormatType) const override { return false; }
    bool fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
    bool fileExport(DV_Graphic&, const QString&, DV2::FormatType) override { return false; }

private:
    void readHeader(QTextStream& in);
    DV_VectorSolutions readPoints(const QString& text) const;
    void appendBezier(const DV_Vector& p0, const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3);
    void flushPath();

    DV_Graphic* m_target = nullptr;
    int m_entityCount = 0;
    // Millimetres per file unit; readHeader changes it.
    double m_unitFactor = 25.4 / 72.0;
    // Starts invalid, so curves are skipped and no start point is added for a line-to until a
    // move-to sets it.
    DV_Vector m_current{false};
    // Points of the open path being collected; it is emptied by each flushPath.
    DV_VectorSolutions m_path;
};
