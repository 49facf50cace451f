#pragma once
// The about box (software and firmware version) and a small busy indicator of eight dots
// whose sizes travel around a ring.

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <QWidget>

class QDialogButtonBox;
class QLabel;
class QTimer;

namespace Ui {
class PW_DlgAbout {
public:
    QLabel* label_2 = nullptr;
    QLabel* lb_swversion = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* lb_fwversion = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgAbout : public QDialog, public Ui::PW_DlgAbout {
    Q_OBJECT
public:
    PW_DlgAbout(QWidget* parent = nullptr, bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    // Re-applies the captions; the version texts stay as the constructor set them.
    virtual void languageChange();
};

class waitAnimation : public QWidget {
public:
    static constexpr int dotCount = 8;

    explicit waitAnimation(QWidget* parent = nullptr);

    void start();
    void stop();
    // One step: every dot takes the colour and size of the dot before it, the last wraps round.
    void advance();

    bool isRunning() const;
    QPoint dotCentre(int i) const { return centres[i]; }
    int dotRadius(int i) const { return radii[i]; }
    QColor dotColour(int i) const { return colours[i]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colours[dotCount];
    QPoint centres[dotCount];
    int radii[dotCount];
    int ringRadius = 30;
    int dotOffset = 5;
    QTimer* stepTimer = nullptr;
};
