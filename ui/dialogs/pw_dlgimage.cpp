/*
 * Property dialog of a placed image, built with the shared entity-form helpers. setImage loads the
 * fields and one scale, the length of the image's u vector. Width, height, scale and DPI edits
 * each become a candidate scale for takeScale, which either keeps it and rewrites the other size
 * fields or refuses it and shows the kept scale again. updateImage later writes back a changed
 * insertion point, the scale as one uniform factor about the insertion point, and a changed angle.
 * The edit slots and updateImage do nothing until setImage has given them an image.
 */
#include "ui/dialogs/pw_dlgimage.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_image.h"

namespace {
// Six significant digits in 'g' form, so 0.5 shows as "0.5" and 1234567 as "1.23457e+06".
QString imageNumber(double v) {
    return QString::number(v, 'g', 6);
}
} // namespace

void Ui::PW_DlgImage::setupUi(QDialog* d) {
    setupEntityForm(d, "PW_DlgImage");
    leInsertX = addField(lInsertX, "lInsertX", "leInsertX");
    leInsertY = addField(lInsertY, "lInsertY", "leInsertY");
    leWidth = addField(lWidth, "lWidth", "leWidth");
    leHeight = addField(lHeight, "lHeight", "leHeight");
    leScale = addField(lScale, "lScale", "leScale");
    leAngle = addField(lAngle, "lAngle", "leAngle");
    lePath = addField(lPath, "lPath", "lePath");
    // Path and pixel size are only shown; updateImage never reads them back.
    lePath->setReadOnly(true);
    leSize = addField(lSize, "lSize", "leSize");
    leSize->setReadOnly(true);
    leDPI = addField(lDPI, "lDPI", "leDPI");
    finishEntityForm(d);
    // The size fields react on editingFinished, so a scale is worked out once per finished edit,
    // not on each keystroke.
    QObject::connect(leWidth, SIGNAL(editingFinished()), d, SLOT(changeWidth()));
    QObject::connect(leHeight, SIGNAL(editingFinished()), d, SLOT(changeHeight()));
    QObject::connect(leScale, SIGNAL(editingFinished()), d, SLOT(changeScale()));
    QObject::connect(leDPI, SIGNAL(editingFinished()), d, SLOT(changeDPI()));
    retranslateUi(d);
}

void Ui::PW_DlgImage::retranslateUi(QDialog* d) {
    retranslateEntityForm(d, "QObject", "Image",
                          {"insert (x):", "insert (y):", "Width:", "Height:", "Scale:", "Angle:", "path:",
                           "Size (px):", "DPI"});
}

PW_DlgImage::PW_DlgImage(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
}

PW_DlgImage::~PW_DlgImage() {
    delete validator;
}

void PW_DlgImage::setImage(DV_Image& i) {
    image = &i;
    // The validator is created once, on the first setImage, and then shared by the six numeric
    // fields; a later setImage reuses it.
    if (!validator)
        validator = new QDoubleValidator(leScale);
    PW_EntityDialogs::loadPenAndLayer(i, wPen, cbLayer);
    for (QLineEdit* e : {leInsertX, leInsertY, leWidth, leHeight, leScale, leAngle})
        e->setValidator(validator);
    // The scale is the u vector's length: an image 200 px wide with a u vector of length 0.5 shows
    // a width of 100.
    scale = i.getUVector().magnitude();
    numbers.show(leInsertX, i.getInsertionPoint().x);
    numbers.show(leInsertY, i.getInsertionPoint().y);
    numbers.show(leAngle, i.getUVector().angle(), PW_NumberFields::Angle);
    leWidth->setText(imageNumber(i.getWidth() * scale));
    leHeight->setText(imageNumber(i.getHeight() * i.getVVector().magnitude()));
    leScale->setText(imageNumber(scale));
    lePath->setText(i.getFile());
    leSize->setText(QString("%1 x %2").arg(i.getWidth()).arg(i.getHeight()));
    leDPI->setText(imageNumber(DV_Units::imageDpiFromScale(scale, i.getGraphicUnit())));
}

bool PW_DlgImage::takeScale(double candidate) {
    if (std::isfinite(candidate) && candidate > 0.0) {
        scale = candidate;
        lMessage->hide();
        return true;
    }
    // On refusal the message is shown and showSizes(true) rewrites all four size fields from the
    // kept scale, so the refused text does not stay in the field.
    PW_EntityDialogs::refuse(
        lMessage, QCoreApplication::translate("QObject", "The image size must be a number above 0."));
    showSizes(true);
    return false;
}

void PW_DlgImage::showSizes(bool withDpi) {
    if (!image)
        return;
    leWidth->setText(imageNumber(image->getWidth() * scale));
    leHeight->setText(imageNumber(image->getHeight() * scale));
    leScale->setText(imageNumber(scale));
    if (withDpi)
        leDPI->setText(imageNumber(DV_Units::imageDpiFromScale(scale, image->getGraphicUnit())));
}

void PW_DlgImage::changeWidth() {
    if (!image)
        return;
    bool ok = false;
    const double w = leWidth->text().toDouble(&ok);
    // The division runs only on a parsed number and a positive pixel width; typing 50 for a 200 px
    // image gives scale 0.25. In every failing case the call with NaN shows the refusal and
    // restores the fields.
    if (!ok || image->getWidth() <= 0 || !takeScale(w / image->getWidth())) {
        takeScale(qQNaN());
        return;
    }
    leHeight->setText(imageNumber(image->getHeight() * scale));
    leScale->setText(imageNumber(scale));
}

void PW_DlgImage::changeHeight() {
    if (!image)
        return;
    bool ok = false;
    const double h = leHeight->text().toDouble(&ok);
    if (!ok || image->getHeight() <= 0 || !takeScale(h / image->getHeight())) {
        takeScale(qQNaN());
        return;
    }
    leWidth->setText(imageNumber(image->getWidth() * scale));
    leScale->setText(imageNumber(scale));
}

void PW_DlgImage::changeScale() {
    if (!image)
        return;
    bool ok = false;
    const double s = leScale->text().toDouble(&ok);
    // Text that does not parse becomes NaN, so takeScale refuses it.
    if (!takeScale(ok ? s : qQNaN()))
        return;
    showSizes(true);
}

void PW_DlgImage::changeDPI() {
    if (!image)
        return;
    bool ok = false;
    const double dpi = leDPI->text().toDouble(&ok);
    // !(dpi > 0.0) also refuses a NaN resolution before it is turned into a scale through
    // DV_Units.
    if (!ok || !(dpi > 0.0) || !takeScale(DV_Units::imageScaleFromDpi(dpi, image->getGraphicUnit()))) {
        takeScale(qQNaN());
        return;
    }
    // The DPI field is not rewritten after a DPI edit, so the typed value stays as written.
    showSizes(false);
}

void PW_DlgImage::accept() {
    // numbers.check returns a non-empty refusal text while a managed field holds an unusable
    // value; the dialog then stays open.
    const QString refusal = numbers.check();
    if (!refusal.isEmpty()) {
        PW_EntityDialogs::refuse(lMessage, refusal);
        return;
    }
    lMessage->hide();
    QDialog::accept();
}

void PW_DlgImage::updateImage() {
    if (!image)
        return;
    PW_EntityDialogs::writePenAndLayer(*image, wPen, cbLayer);
    const DV_Vector insertion(numbers.value(leInsertX), numbers.value(leInsertY), 0.0, true);
    // The insertion point is applied only when one of its fields was edited.
    if (numbers.changed(leInsertX) || numbers.changed(leInsertY))
        image->setInsertionPoint(insertion);
    const DV_Vector base = image->getInsertionPoint();
    const double uLength = image->getUVector().magnitude();
    // Scaling is relative: the image is scaled about its insertion point by the wanted scale over
    // the current u length. A u length of 0.5 and a scale of 0.25 give a factor of 0.5; an
    // unchanged scale gives a zero difference and no call.
    if (uLength > 0.0 && std::isfinite(scale) && scale > 0.0 && std::fabs(scale - uLength) > 0.0) {
        const double factor = scale / uLength;
        image->scale(base, DV_Vector(factor, factor));
    }
    if (numbers.changed(leAngle)) {
        const double oldAngle = image->getUVector().angle();
        // The rotation is the typed angle minus the u vector's angle after scaling, about the same
        // base point.
        image->rotate(base, numbers.value(leAngle) - oldAngle);
    }
    image->update();
}

void PW_DlgImage::languageChange() {
    retranslateUi(this);
}
