#pragma once
// Template files of the axis-entities (".vxae", INI in GBK) and two-axis stitch (".vxas2",
// INI in UTF-8) modes, as plain records the dialogs fill and read.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

struct AxisEntityTemplateRow {
    QVector<QPair<QString, bool>> entities; // item text, chosen
    QString position;                       // "positonv"
};

struct AxisEntityTemplate {
    int curAxis = 0;        // written and read on boards of the 884 family only
    QString drawing;        // "filepath/vxq"
    QString axisUnit;
    bool absolute = false;
    int positionMode = 0;   // 0 equal step, 1 evenly spread, 2 fixed
    double equalStart = 0;
    double equalAdd = 0;
    double averageStart = 0;
    double averageEnd = 0;
    bool afterMark = false; // return option after the run
    int zeroType = 0;       // 0 home, 1 position, 2 current as zero
    double zeroPosition = 0;
    QVector<AxisEntityTemplateRow> rows;

    bool write(const QString& path, bool card884, QString* error = nullptr) const;
    // Rows take their items from names (the drawing's entity names), chosen by the file.
    static AxisEntityTemplate read(const QString& path, bool card884, const QStringList& names);
};

struct AxisTwoStitchTemplate {
    QString drawing;          // "path/vxq"
    double axisOffset = 0;
    double entityOffset = 0;
    int stitchType = 0;       // file numbering: 0 size, 1 text, 2 entity
    double stitchValue = 0;
    int direction = 0;        // 0 X, 1 Y
    int afterMark = 0;
    int zeroType = 0;
    double zeroX = 0;
    double zeroY = 0;
    QString finishCounts;     // written only
    QString targetCounts;     // written only
    bool targetChecked = false;

    bool write(const QString& path) const;
    // Counters are not read back: they belong to the running production.
    static AxisTwoStitchTemplate read(const QString& path);
};

// ".vxdoc"-style extension checks: the path field is taken as it stands only with the exact
// extension; a chosen file name is accepted in any letter case.
bool templateHasExactSuffix(const QString& path, const QString& suffix);
bool templateHasSuffix(const QString& path, const QString& suffix);
