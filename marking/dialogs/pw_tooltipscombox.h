#pragma once
// A combo box that reports every closing of its drop-down list (a choice, Escape or a click
// outside), so that the font chooser can hide its hover preview.

#include <QComboBox>

class PW_ToolTipsCombox : public QComboBox {
    Q_OBJECT
public:
    explicit PW_ToolTipsCombox(QWidget* parent = nullptr);

    void hidePopup() override;

signals:
    void popupStateChange();
};
