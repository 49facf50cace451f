#pragma once
// The running dialog shown while a job marks or a red-light preview runs: what runs (its mode
// and a content line), Cancel (Esc), a mark trigger (F2), and during previews four arrow
// buttons that nudge the traced frame by the step the operator sets.
//
// Modes: 0 mark, 1 red-light preview nudging the drawing, 2 red-light preview while the
// red-light settings dialog is open (the nudges move that dialog's offsets), 3 a marking
// thread's message, 4 re-mark of one record.

#include <QDialog>

class QDoubleSpinBox;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;
class DV_Line;

class PW_DlgWorking : public QDialog {
    Q_OBJECT
public:
    PW_DlgWorking(QWidget* parent = nullptr, bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());

    int getMode() const { return mode; }
    void setMode(int m) { mode = m; }
    void showContent(const QString& text);
    QString content() const;
    void setLineVisible(bool on);
    void setNudgeControlsVisible(bool on);
    bool nudgeControlsVisible() const;
    double step() const;

signals:
    // type 1: x offset, 2: y offset; value is the new offset of the red-light settings.
    void updateRedlightDlgSignal(int type, double value);
    void moveEntitysPosition(double dx, double dy);
    void f2Triggle();

public slots:
    virtual void setLine(DV_Line& line);
    virtual void updateLine();
    virtual void languageChange();
    void on_cancel_toolButton_clicked();
    void on_toolButton_up_clicked();
    void on_toolButton_down_clicked();
    void on_toolButton_left_clicked();
    void on_toolButton_right_clicked();
    void on_dsb_buju_valueChanged(double value);
    void on_f2_toolButton_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // One arrow: by mode, a move of the drawing or of the red-light offset.
    void nudge(int dx, int dy);

    int mode = 0;
    QToolButton* cancel_toolButton;
    QLabel* label;
    QFrame* line;
    QWidget* nudgeBox;
    QToolButton* toolButton_up;
    QToolButton* toolButton_down;
    QToolButton* toolButton_left;
    QToolButton* toolButton_right;
    QDoubleSpinBox* dsb_buju;
    QToolButton* f2_toolButton;
};
