// Shared helpers of the axis-mode dialog tests: a machine ini of the test's own, drawings saved
// as vxq files with named lines, and a closer for the message boxes the dialogs run modally.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <utility>
#include <vector>

#include "engine/base/dv_laserparams.h"
#include "engine/base/dv_vector.h"

class AxisEntitysMarkConfig;

namespace axuitest {

struct NamedLine {
    QString name;
    DV_Vector from;
    DV_Vector to;
};

// Saves a drawing of the lines (default pens) as a vxq file; false when it could not be written.
bool saveDrawing(const QString& path, const std::vector<NamedLine>& lines);

// The pen the run tests mark with: defaults, 50 % power at 30 kHz, 1000 mm/s, one pass.
DV_LaserParams runPen();

// Opens the machine ini "dazivezurparam.ini" in dir for this process.
bool initSystem(const QTemporaryDir& dir);

// Answers every modal message box while it lives: the button given, and the texts kept.
class BoxCloser : public QObject {
public:
    explicit BoxCloser(QMessageBox::StandardButton answer = QMessageBox::Ok);
    QStringList texts; // "title|text"
    QMessageBox::StandardButton answer;

private:
    QTimer timer;
};

// The values of keys in a template, read by python's configparser in the given encoding;
// each entry "section/key" ("General" for the keys Qt writes without a group). Missing keys
// give "<missing>"; an empty list when python could not run.
QStringList pythonIniValues(const QString& path, const QString& encoding, const QStringList& keys);

} // namespace axuitest
