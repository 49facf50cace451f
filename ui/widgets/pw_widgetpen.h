#pragma once
// The small pen editor of the layer, attributes and entity dialogs: colour, width and line
// type, optionally with the by-layer, by-block and unchanged entries.

#include <QWidget>

#include "engine/base/dv_pen.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QSpacerItem;
class PW_ColorBox;
class PW_LineTypeBox;
class PW_WidthBox;

namespace Ui {
class PW_WidgetPen {
public:
    QGridLayout* gridLayout = nullptr;
    QGroupBox* bgPen = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QLabel* lColor = nullptr;
    PW_ColorBox* cbColor = nullptr;
    QLabel* lWidth = nullptr;
    PW_WidthBox* cbWidth = nullptr;
    QLabel* lLineType = nullptr;
    PW_LineTypeBox* cbLineType = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};
} // namespace Ui

class PW_WidgetPen : public QWidget, public Ui::PW_WidgetPen {
    Q_OBJECT
public:
    explicit PW_WidgetPen(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_WidgetPen() override = default;

    virtual bool isColorUnchanged();
    virtual bool isLineTypeUnchanged();
    virtual bool isWidthUnchanged();

public slots:
    // Fills the boxes (once per widget); with showUnchanged the pen is not shown.
    virtual void setPen(DV_Pen pen, bool showByLayer, bool showUnchanged, const QString& title);
    virtual DV_Pen getPen();

protected slots:
    virtual void languageChange();
};
