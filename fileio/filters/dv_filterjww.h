/*
 * Declares the JWW import filter, which is both a file filter for the front end and the receiver
 * of the adapter's callbacks. During an import each adapter record arrives as one add call. The
 * inherited attributes and extrusion are already set for that record, so each call can build one
 * entity from its data plus those attributes. The string variables are reported before any entity.
 */
#pragma once
// JWW drawings (format 10) into a drawing: the adapter reads the file and reports through the
// creation interface, which this filter implements. JWW export always fails: there is no writer.

#include <QString>

#include "engine/base/dv_pen.h"
#include "engine/base/dv_variabledict.h"
#include "engine/entities/dv_fileio.h"
#include "fileio/jww/dl_creationinterface.h"
#include "fileio/jww/dl_jwwadapter.h"

class DV_Entity;
class DV_EntityContainer;
class DV_Graphic;

class DV_FilterJWW : public DV_FilterInterface, public DL_CreationInterface {
public:
    DV_FilterJWW();
    ~DV_FilterJWW() override;
    // Each call builds a new filter on the heap; the front end registers this factory rather than
    // an instance.
    static DV_FilterInterface* createFilter() { return new DV_FilterJWW(); }

    // Both answers ignore the file name and depend only on the format type, so export requests for
    // JWW are routed to this filter.
    bool canImport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatJWW; }
    bool canExport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatJWW; }
    bool fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
    bool fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;

    // The adapter may report the same layer name many times, once per record, so addLayer must
    // tolerate duplicates.
    void addLayer(const DL_LayerData& data) override;
    void addPoint(const DL_PointData& data) override;
    void addLine(const DL_LineData& data) override;
    void addArc(const DL_ArcData& data) override;
    void addCircle(const DL_CircleData& data) override;
    void addEllipse(const DL_EllipseData& data) override;
    void addMText(const DL_MTextData& data) override;
    void addText(const DL_TextData& data) override;
    // The adapter calls this only with $DWGCODEPAGE and $TEXTSTYLE, both before the first entity,
    // and always with code 7.
    void setVariableString(const char* key, const char* value, int code) override;

    void setEntityAttributes(DV_Entity* entity, const DL_Attributes& attributes);
    DV_Pen penFromAttributes(const DL_Attributes& attributes) const;
    static DV_Color numberToColor(int number);
    static int nameToLineType(const QString& name);
    static int numberToWidth(int number);
    QString textEncoding() const;
    static QString toNativeString(const QByteArray& bytes, const QString& encoding);

private:
    void addToCurrent(DV_Entity* entity);

    DV_Graphic* m_graphic = nullptr;
    DV_EntityContainer* m_currentContainer = nullptr;
    QString m_fileName;
    QByteArray m_mtextBuffer;
    // Held by value; it keeps its own copy of the last record's attributes between callbacks.
    DL_JwwAdapter m_adapter;
    DV_VariableDict m_variables;
};
