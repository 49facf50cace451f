#pragma once
// The running dialog shown while a job marks or a red-light preview runs: a mode, a content
// line, a separator line ("line") and the nudge controls that move the red light or the
// entities by the step box's distance.

#include <QDialog>

class QDoubleSpinBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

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
    void f2Triggle();
    // type 1: x offset, 2: y offset; value is the new offset.
    void updateRedlightDlgSignal(int type, double value);
    void moveEntitysPosition(double dx, double dy);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void nudge(double dx, double dy);

    int mode = 0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    QLabel* label;
    QFrame* line;
    QWidget* nudgeBox;
    QDoubleSpinBox* stepBox;
};
