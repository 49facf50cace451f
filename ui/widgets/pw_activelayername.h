#pragma once
// A small label widget that shows the name of the active layer.

#include <QString>
#include <QWidget>

#include "ui/widgets/pw_activelayername_ui.h"

class PW_ActiveLayerName : public QWidget, public Ui::PW_ActiveLayerName {
    Q_OBJECT
public:
    explicit PW_ActiveLayerName(QWidget* parent = nullptr);

    void setLayerName(const QString& name);
};
