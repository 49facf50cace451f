#pragma once
// Line-width chooser: optional "- Unchanged -", "By Layer" and "By Block", then "Default" and
// the 24 fixed widths. The value follows from the entry's position.

#include <QComboBox>

#include "engine/base/dv2.h"

class PW_WidthBox : public QComboBox {
    Q_OBJECT
public:
    PW_WidthBox(QWidget* parent = nullptr, const char* name = nullptr);
    PW_WidthBox(bool showByLayer, bool showUnchanged, QWidget* parent = nullptr, const char* name = nullptr);
    ~PW_WidthBox() override = default;

    virtual void init(bool showByLayer, bool showUnchanged);

    DV2::LineWidth getWidth() const { return currentWidth; }
    void setWidth(DV2::LineWidth width);
    void setLayerWidth(DV2::LineWidth width);
    bool isUnchanged() const { return unchanged; }

signals:
    void widthChanged(DV2::LineWidth width);

private slots:
    void slotWidthChanged(int index);

private:
    DV2::LineWidth currentWidth = DV2::Width000;
    bool showByLayer = false;
    bool showUnchanged = false;
    bool unchanged = false;
};
