#pragma once
// The CAD family's old single-file DXF dialect (format 1), read line by line: a few header
// variables and the records LAYER, POINT, LINE, ARC, CIRCLE, TEXT and DIMENSION. Import only.

#include <QByteArray>
#include <QString>

#include "engine/base/dv_pen.h"
#include "engine/base/dv_vector.h"
#include "engine/entities/dv_fileio.h"

class DV_Graphic;

class DV_FilterDXF1 : public DV_FilterInterface {
public:
    DV_FilterDXF1();
    static DV_FilterInterface* createFilter() { return new DV_FilterDXF1(); }

    bool canImport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatDXF1; }
    bool canExport(const QString&, DV2::FormatType) const override { return false; }
    bool fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;
    bool fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) override;

    static int widthFromNumber(int number);
    static QString convertSpecialChars(const QString& text);

private:
    bool loadBuffer();
    bool parseBuffer();
    // The next line, simplified; a null string at the end of the text.
    QString nextLine();
    void readHeaderVariable(const QString& name);
    void readLayer();
    void readGeometry(const QString& keyword);
    void readText();
    void readDimension();
    // One code/value pair of a record: false at its end. *code and *value receive the pair.
    bool nextPair(int* code, QString* value, bool keepEmptyValue = false);
    bool sharedCode(int code, const QString& value);
    void addWithPen(DV_Entity* entity);

    DV_Graphic* m_graphic = nullptr;
    QByteArray m_buffer;
    int m_position = 0;
    bool m_hadCarriageReturns = false;
    QString m_fileName;

    DV_Pen m_pen;
    DV_Vector m_first{0.0, 0.0};
    DV_Vector m_end{0.0, 0.0};
    DV_Vector m_centre{0.0, 0.0};
    double m_radius = 0.0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    QString m_currentLine;
};
