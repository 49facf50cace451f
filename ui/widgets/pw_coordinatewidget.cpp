/*
 * Shows the absolute point of the attached drawing in one label inside a fixed 185 by 25 widget,
 * formatted with the drawing's unit and linear format. setupUi builds the layout and retranslateUi
 * writes a placeholder, which the constructor then clears so the field stays blank until a drawing
 * is attached. setGraphic stores the drawing and at once shows the origin with a freshly read
 * format. Later setCoordinates calls reuse the cached format unless told to refresh it.
 */
#include "ui/widgets/pw_coordinatewidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/base/dv_units.h"
#include "engine/base/dv_vector.h"
#include "engine/entities/dv_graphic.h"

void Ui::PW_CoordinateWidget::setupUi(QWidget* form) {
    if (form->objectName().isEmpty())
        form->setObjectName("PW_CoordinateWidget");
    // Equal minimum and maximum sizes pin the field to exactly 185 by 25, so a longer coordinate
    // text cannot change the widget's size.
    form->resize(185, 25);
    form->setMinimumSize(185, 25);
    form->setMaximumSize(185, 25);
    form->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    hboxLayout = new QHBoxLayout(form);
    hboxLayout->setObjectName("hboxLayout");
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    vboxLayout = new QVBoxLayout();
    vboxLayout->setObjectName("vboxLayout");
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(4, 0, 0, 0);
    lCoord1 = new QLabel(form);
    lCoord1->setObjectName("lCoord1");
    lCoord1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    lCoord1->setFrameShape(QFrame::NoFrame);
    lCoord1->setFrameShadow(QFrame::Plain);
    lCoord1->setWordWrap(false);
    vboxLayout->addWidget(lCoord1);
    hboxLayout->addLayout(vboxLayout);
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui::PW_CoordinateWidget::retranslateUi(QWidget* form) {
    form->setWindowTitle(QCoreApplication::translate("PW_CoordinateWidget", "Coordinates"));
    lCoord1->setText(QCoreApplication::translate("PW_CoordinateWidget", "Coordinates"));
}

PW_CoordinateWidget::PW_CoordinateWidget(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl) {
    setObjectName(QString::fromLatin1(name));
    setupUi(this);
    // setupUi has just written the translated placeholder; clearing it keeps the label empty until
    // setGraphic shows a point.
    lCoord1->setText(QString());
}

void PW_CoordinateWidget::setGraphic(DV_Graphic* g) {
    graphic = g;
    setCoordinates(DV_Vector(0.0, 0.0), DV_Vector(0.0, 0.0), true);
}

void PW_CoordinateWidget::setCoordinates(const DV_Vector& abs, const DV_Vector& rel, bool updateFormat) {
    setCoordinates(abs.x, abs.y, rel.x, rel.y, updateFormat);
}

// The relative pair is accepted but never displayed. Without a drawing this returns before
// touching the label, so the last text stays.
void PW_CoordinateWidget::setCoordinates(double x, double y, double, double, bool updateFormat) {
    if (!graphic)
        return;
    // The format is read from the drawing only on request, and the precision returns to 3 on each
    // refresh; otherwise the cached pair from the last refresh is used.
    if (updateFormat) {
        linearFormat = graphic->getLinearFormat();
        linearPrecision = 3;
    }
    const int unit = graphic->getUnit();
    lCoord1->setText(QCoreApplication::translate("PW_CoordinateWidget", "coordinate: ") +
                     DV_Units::formatLinear(x, unit, linearFormat, linearPrecision, false) + ", " +
                     DV_Units::formatLinear(y, unit, linearFormat, linearPrecision, false));
}

void PW_CoordinateWidget::languageChange() { retranslateUi(this); }
