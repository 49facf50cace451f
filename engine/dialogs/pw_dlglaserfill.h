#pragma once
// The hatch fill dialog: edits the caller's three hatch sets in place and stores each set it
// takes over in groups "hatch1".."hatch3" of the machine ini. Preview lets the caller redraw
// the fill before the user confirms.

#include <QDialog>

#include <vector>

#include "engine/dialogs/pw_dlglaserfill_ui.h"

class DV_HatchData;

class PW_DlgLaserFill : public QDialog, public Ui::PW_DlgLaserFill {
    Q_OBJECT
public:
    // sets must hold three hatch sets; parent null: the application's active window.
    PW_DlgLaserFill(std::vector<DV_HatchData>* sets, bool isNew, QWidget* parent = nullptr);
    ~PW_DlgLaserFill() override = default;

    // Takes the inputs over into the sets and stores them when anything differs; true when it did.
    bool updateData();
    bool isNewFill() const { return newFill; }
    bool wasPreviewed() const { return previewed; }
    static int lastTab();
    // How long Preview stays disabled after it signalled (2000 ms).
    void setPreviewPause(int ms) { previewPauseMs = ms; }

public slots:
    virtual void languageChange();
    void slotDataApplied();
    void on_tabWidget_currentChanged(int index);
    void on_checkBox_hatch1_toggled(bool on) { setToggled(0, on); }
    void on_checkBox_hatch2_toggled(bool on) { setToggled(1, on); }
    void on_checkBox_hatch3_toggled(bool on) { setToggled(2, on); }
    void on_enable_contour1_toggled(bool on) { enableContourToggled(0, on); }
    void on_enable_contour2_toggled(bool on) { enableContourToggled(1, on); }
    void on_enable_contour3_toggled(bool on) { enableContourToggled(2, on); }
    void on_contour_first1_toggled(bool on) { contourFirstToggled(0, on); }
    void on_contour_first2_toggled(bool on) { contourFirstToggled(1, on); }
    void on_contour_first3_toggled(bool on) { contourFirstToggled(2, on); }

signals:
    void hatchDataChanged();

protected:
    void initWidgets();
    void setData();

private:
    void setToggled(int i, bool on);
    void enableContourToggled(int i, bool on);
    void contourFirstToggled(int i, bool on);
    int multigraphChoice(int i) const;
    // The fields page i edits. Kept apart from DV_HatchData, whose generated lines must
    // never be copied around.
    struct Inputs {
        bool enable, enableContour, contourFirst, edgeRound, crossFill, averageFill, rotateEnable;
        int coordinateMode, fillMode, crossMode, penNumber;
        double spacing, margin, angle, rotateAngle;
    };
    Inputs inputs(int i) const;

    std::vector<DV_HatchData>* sets = nullptr;
    bool newFill = false;
    bool previewed = false;
    int previewPauseMs = 2000;
};
