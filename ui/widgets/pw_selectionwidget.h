#pragma once
// Status-bar display of how many entities are selected and their total length.

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace Ui {
class PW_SelectionWidget {
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lLabel = nullptr;
    QLabel* lEntities = nullptr;
    QLabel* lLabelLength = nullptr;
    QLabel* lTotalLength = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};
} // namespace Ui

class PW_SelectionWidget : public QWidget, public Ui::PW_SelectionWidget {
    Q_OBJECT
public:
    explicit PW_SelectionWidget(QWidget* parent = nullptr, const char* name = nullptr,
                                Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_SelectionWidget() override = default;

public slots:
    virtual void setNumber(int n);
    // Six significant digits: 12.3456789 shows as 12.3457.
    virtual void setTotalLength(double length);
    virtual void languageChange();
};
