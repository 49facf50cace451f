/*
 * Shows the form with the name label centred and blank until setLayerName gives it text.
 */
#include "ui/widgets/pw_activelayername.h"

PW_ActiveLayerName::PW_ActiveLayerName(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    lActiveLayerName->setText(QString());
    lActiveLayerName->setAlignment(Qt::AlignCenter);
}

void PW_ActiveLayerName::setLayerName(const QString& name) {
    lActiveLayerName->setText(name);
}
