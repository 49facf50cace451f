#pragma once
// Status-bar hint of what the left and the right mouse button do in the running tool.

#include <QWidget>

class QGridLayout;
class QLabel;

namespace Ui {
class PW_MouseWidget {
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* lLeftButton = nullptr;
    QLabel* lMousePixmap = nullptr;
    QLabel* lRightButton = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};
} // namespace Ui

class PW_MouseWidget : public QWidget, public Ui::PW_MouseWidget {
    Q_OBJECT
public:
    explicit PW_MouseWidget(QWidget* parent = nullptr, const char* name = nullptr,
                            Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_MouseWidget() override = default;

public slots:
    // Shown as given; an empty text empties its label.
    virtual void setHelp(const QString& left, const QString& right);
    virtual void languageChange();
};
