#pragma once
// Line-type chooser: optional "- Unchanged -", "By Layer" and "By Block", then "No Pen",
// "Continuous" and the dash patterns; each entry carries its line type as data.

#include <QComboBox>

#include "engine/base/dv2.h"

class PW_LineTypeBox : public QComboBox {
    Q_OBJECT
public:
    explicit PW_LineTypeBox(QWidget* parent = nullptr);
    PW_LineTypeBox(bool showByLayer, bool showUnchanged, QWidget* parent = nullptr,
                   const char* name = nullptr);
    ~PW_LineTypeBox() override = default;

    virtual void init(bool showByLayer, bool showUnchanged);

    DV2::LineType getLineType() const { return currentLineType; }
    void setLineType(DV2::LineType type);
    void setLayerLineType(DV2::LineType type);
    bool isUnchanged() const { return unchanged; }

signals:
    void lineTypeChanged(DV2::LineType type);

private slots:
    void slotLineTypeChanged(int index);

private:
    DV2::LineType currentLineType = DV2::SolidLine;
    bool showByLayer = false;
    bool showUnchanged = false;
    bool unchanged = false;
};
