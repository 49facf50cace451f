/*
 * Declares the dialog class and the option state that drives an axis-stitch run. Callers get
 * read-only access to the control pointers through widgets(), and read the split result through
 * stitchCells(), batchEntity() and batchImage(). They also query or set the run flags (running,
 * changed, imageFound, lastMarkType). The private members keep the split settings, the splitter
 * and its cells, and one owned entity, image and box per batch index. They also hold the preview
 * container, its outline lines, the pixmap and the static view that renders it, and a timer
 * pointer.
 */
#pragma once
// The axis-stitch marking dialog: a drawing longer than the field along X or Y is cut into
// batches; each batch is marked centred in the field after one axis (linear, or a roll) has
// moved the work to the batch's position. The dialog holds the drawing and the stitch options,
// saves ".vxas" templates, shows the batches and asks the control-card manager for runs.

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "production/core/stitchsplitter.h"

class DV_Combine;
class DV_Image;
class DV_StaticGraphicView;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class AxisStitchMarkConfig : public QDialog {
    Q_OBJECT
public:
    explicit AxisStitchMarkConfig(QWidget* parent = nullptr);
    ~AxisStitchMarkConfig() override;

    // Every control pointer starts null. widgets() returns a const reference, so callers cannot
    // reseat these pointers but can still call non-const methods on the widgets they point to.
    struct Widgets {
        QLineEdit* le_templateconfigfile = nullptr;
        QLineEdit* le_cadfile = nullptr;
        QPushButton* pb_openacdfile = nullptr;
        QPushButton* pb_markstop = nullptr;
        QGroupBox* groupBox_2 = nullptr;
        QGroupBox* groupBox_3 = nullptr;
        QLabel* label_axischoose = nullptr;
        QComboBox* cb_axischoose = nullptr;
        QComboBox* cb_axistype = nullptr;
        QDoubleSpinBox* dsb_axisoffset = nullptr;
        QDoubleSpinBox* dsb_verticaloffset = nullptr;
        QCheckBox* cb_roll = nullptr;
        QDoubleSpinBox* sb_roll = nullptr;
        QCheckBox* cb_sizestitch = nullptr;
        QDoubleSpinBox* dsb_stitchvalue = nullptr;
        QCheckBox* cb_textstitch = nullptr;
        QCheckBox* cb_entitystitch = nullptr;
        QComboBox* cb_marktype = nullptr;
        QSpinBox* sb_marktimes = nullptr;
        QCheckBox* cb_beforemark = nullptr;
        QCheckBox* cb_aftermark = nullptr;
        QCheckBox* cb_gozero = nullptr;
        QCheckBox* cb_goposition = nullptr;
        QDoubleSpinBox* dsb_position = nullptr;
        QCheckBox* cb_setcurzero = nullptr;
        QLabel* lb_cadprev = nullptr;
        QCheckBox* cb_triggleenable = nullptr;
        QCheckBox* cb_loadTemplate = nullptr;
        QPushButton* pb_redlight_position = nullptr;
        QPushButton* pb_redlight = nullptr;
        QCheckBox* cb_makrtargetenable = nullptr;
        QLineEdit* le_marktarget = nullptr;
        QPushButton* pb_currentreset = nullptr;
        QLineEdit* le_markcurrent = nullptr;
        QPushButton* pb_mark = nullptr;
        QPushButton* pb_cancel = nullptr;
    };
    const Widgets& widgets() const { return w; }

    int axisIndex() const;
    int axisType() const;
    int markType() const;
    int markTimes() const;
    // The reference refers to the cells member itself, so anything that refills cells also changes
    // what a held reference sees.
    const std::vector<StitchCell>& stitchCells() const { return cells; }
    DV_Combine* batchEntity(int batch) const;
    DV_Image* batchImage(int batch) const;
    // running starts false and is changed here from outside the class. Its only reader shown is
    // isRunning.
    void setRunning(bool on) { running = on; }
    bool isRunning() const { return running; }
    bool isChanged() const { return changed; }
    bool hasImage() const { return imageFound; }
    // lastMarkType starts at -1 until code outside this header assigns it.
    int lastTriggleMarkType() const { return lastMarkType; }

    bool loadTemplate(const QString& path);
    bool openDrawing(const QString& path);
    void refreshOnShow();
    void prepareStitch(const QString& path);
    void highlightBatchIfLoaded(int batch);
    bool runTemplate(const QString& path, int mode);
    void startMark();
    void startRedLight();
    void startRedLightFrame();
    void applyRollDiameter();

signals:
    // Carries the drawing path and a run type together with two flags of the same kind as the
    // changed and imageFound members.
    void axisStitchMark(QString path, int type, bool changed, bool hasImage);
    void openIOConfigDlgSignal();
    void openYDKZConfigDlgSignal();
    void syncOpenCadFile(QString path);
    void axisStopSignal();

public slots:
    void on_pb_opentemplatefile_clicked();
    void on_pb_savetemplatefile_clicked();
    void on_pb_newtemplatefile_clicked();
    void on_pb_openacdfile_clicked();
    void on_pb_portdlg_clicked();
    void on_pb_ydkzdlg_clicked();
    void on_pb_mark_clicked();
    void on_pb_redlight_clicked();
    void on_pb_redlight_position_clicked();
    void on_pb_markstop_clicked();
    void on_pb_cancel_clicked();
    void on_pb_currentreset_clicked();
    void on_cb_makrtargetenable_toggled(bool on);
    void on_cb_roll_toggled(bool on);
    void on_cb_triggleenable_toggled(bool on);
    void on_cb_loadTemplate_toggled(bool on);
    void on_cb_axistype_currentIndexChanged(int index);
    void on_dsb_axisoffset_valueChanged(double value);
    void on_dsb_stitchvalue_valueChanged(double value);
    void on_cb_sizestitch_stateChanged(int state);
    void on_cb_textstitch_stateChanged(int state);
    void onStitchTypeButtonClicked(QAbstractButton* button);
    void slotStopMarkProcess();
    void slotCheckAxisState();
    void slotHightlightBatch(int batchIndex);

private slots:
    void on_dsb_verticaloffset_valueChanged(double value);

private:
    void build();
    void readStartupOptions();
    void rePrepare();
    void clearBatches();
    void drawPreview();
    void request(int type);
    // beforeRun: starts the move or homing before returning (the run request follows at once);
    // otherwise 100 ms later.
    void returnAction(const char* homeOrMoveLog, const char* zeroLog, bool beforeRun);
    void waitAxisStopped();
    void buildCombines();
    bool measureTextSteps();
    void cutImageStrips(const DV_Image& image);

    Widgets w;
    QButtonGroup* stitchGroup = nullptr;
    QButtonGroup* timingGroup = nullptr;
    QButtonGroup* returnGroup = nullptr;
    QString drawingPath;
    // Starts true, so isChanged() reports a change before anything has been loaded.
    bool changed = true;
    bool imageFound = false;
    bool running = false;
    // Starts at -1, the value lastTriggleMarkType() returns until it is assigned.
    int lastMarkType = -1;
    // Holds the stitch settings as a value, separate from the splitter that is kept behind a
    // unique_ptr below.
    StitchSettings splitData;
    std::unique_ptr<StitchSplitter> splitter;
    std::vector<StitchCell> cells;
    // Keyed by batch index, and each map owns its objects through unique_ptr. Erasing an entry or
    // clearing the map destroys what it held, so any raw pointer obtained earlier must not be kept
    // past that.
    std::map<int, std::unique_ptr<DV_Combine>> batchEntities;
    std::map<int, std::unique_ptr<DV_Image>> batchImages;
    // A pair of DV_Vector per batch index, kept apart from the entity and image maps.
    std::map<int, std::pair<DV_Vector, DV_Vector>> batchBoxes;
    // Constructed with a null parent and false as its second argument. The DV_Line objects it
    // shows are owned separately by outlineLines.
    DV_EntityContainer previewContainer{nullptr, false};
    // The vector owns the outline lines; clearing it destroys them, so previewContainer must no
    // longer list them by then.
    std::vector<std::unique_ptr<DV_Line>> outlineLines;
    DV_Graphic privateDrawing;
    QPixmap preview;
    // Owned by unique_ptr and created outside the constructor's member initialisers, so it is null
    // until then.
    std::unique_ptr<DV_StaticGraphicView> view;
    // Raw pointer that starts null and is set outside this header.
    QTimer* axisStopTimer = nullptr;
};
