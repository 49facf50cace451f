#pragma once
// A status-bar frame of two labels side by side; the shell shows the grid caption in the
// first and the grid spacing of the active view in the second.

#include <QFrame>

class QLabel;
class QString;

class TwoStackedLabels : public QFrame {
public:
    explicit TwoStackedLabels(QWidget* parent = nullptr);

    void setFirstText(const QString& text);
    void setSecondText(const QString& text);
    QString firstText() const;
    QString secondText() const;

private:
    QLabel* first;
    QLabel* second;
};
