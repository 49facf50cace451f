#pragma once
// The two-axis stitch marking dialog: a drawing larger than the field (or made of separate
// entities, or of letters) is cut into segments that axes 0 and 1 bring under the field one
// after the other. The dialog holds the drawing, the stitch parameters, the zero reset, the
// counters and start-up options, shows the segments, saves ".vxas2" templates and asks the
// control-card manager for runs; the run reads the segments back through runOrder and
// segmentEntityCopy.

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <memory>
#include <vector>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "marking/control/dw_markinghost.h"
#include "production/core/twoaxissegments.h"

class DV_StaticGraphicView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

class AxisTwoStitchMarkConfig : public QDialog {
    Q_OBJECT
public:
    explicit AxisTwoStitchMarkConfig(QWidget* parent = nullptr);
    ~AxisTwoStitchMarkConfig() override;

    // The widgets, for the UI manager's and the tests' reads.
    struct Widgets {
        QLineEdit* templatePath = nullptr;
        QLineEdit* drawingPath = nullptr;
        QDoubleSpinBox* axisOffset = nullptr;
        QDoubleSpinBox* entityOffset = nullptr;
        QCheckBox* stitchSize = nullptr;
        QDoubleSpinBox* size = nullptr;
        QComboBox* direction = nullptr;
        QCheckBox* entityStitch = nullptr;
        QCheckBox* textStitch = nullptr;
        QCheckBox* preMarking = nullptr;
        QCheckBox* afterMarking = nullptr;
        QCheckBox* resetZero = nullptr;
        QCheckBox* specialPos = nullptr;
        QDoubleSpinBox* x = nullptr;
        QDoubleSpinBox* y = nullptr;
        QCheckBox* setCurrentZero = nullptr;
        QLabel* preview = nullptr;
        QCheckBox* startupOpen = nullptr;
        QCheckBox* loadTemplate = nullptr;
        QPushButton* redlightPosition = nullptr;
        QPushButton* redlightPreview = nullptr;
        QCheckBox* targetCheck = nullptr;
        QLineEdit* target = nullptr;
        QPushButton* reset = nullptr;
        QLineEdit* count = nullptr;
        QPushButton* marking = nullptr;
        QPushButton* exit = nullptr;
    };
    const Widgets& widgets() const { return w; }

    bool setDrawingFile(const QString& file);
    void refreshSegments();
    bool readTemplateFile(const QString& path);
    void segmentDocument(const QString& path);
    void highlightSegment(int index);
    void finishRun();
    bool resetAxesZero();

    // ---- for the run
    int direction() const;
    const std::vector<StitchCell>& segments() const { return seg.cells; }
    // The segments in the order the run visits them; empty with the reason when refused.
    std::vector<DW_MarkingHost::TwoAxisRunSegment> runOrder(int stitchType, QString* refusal) const;
    // A new copy of what the segment marks (its combine, or its image with hasImage); null
    // when it has none.
    DV_Entity* segmentEntityCopy(int index, bool hasImage) const;
    void setRunning(bool on) { running = on; }
    bool isRunning() const { return running; }
    int lastRunMode() const { return runMode; }
    bool hasImage() const { return seg.hasImage; }
    // Where the source drawing is taken from when it is not the main window's current one.
    DV_Graphic* privateDrawing() { return &ownDrawing; }

signals:
    void axisTwoStitchMark(QString path, int mode, int stitchType, bool hasImage);
    void openIOConfigDlgSignal();
    void openYDKZConfigDlgSignal();

public slots:
    void onNewTemplateFile();
    void _onOpenTemplateFile();
    void _onSaveTemplateFile();
    void _onPortSetting();
    void _onAxisSetting();
    void _onOpenCadFile();
    void _onRedlightPosition();
    void _onRedlight();
    void _onMarking();
    void _onExit();
    void _onTargetChecked(int state);
    void _onStartupOpenChecked(int state);
    void _onLoadTemplateChecked(int state);
    void _onR();
    void _onStitchTypeChanged(int id);
    void _onAxisOffset(double value);
    void _onEntityOffset(double value);
    void _onStitchSize(double value);

private:
    void build();
    void request(int mode);
    void resegment();
    void clearSegments();
    void drawPreview();
    void readStartupOptions();
    DV_EntityContainer* sourceFor(const QString& path);

    Widgets w;
    QButtonGroup* typeGroup = nullptr;
    QButtonGroup* whenGroup = nullptr;
    QButtonGroup* zeroGroup = nullptr;
    DV_Graphic ownDrawing;
    std::unique_ptr<DV_StaticGraphicView> view;
    QPixmap picture;
    DV_EntityContainer previewContainer{nullptr, false};
    std::vector<std::unique_ptr<DV_Line>> outlineLines;
    TwoAxisSegments seg;
    bool running = false;
    int runMode = -1;
};
