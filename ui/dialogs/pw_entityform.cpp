/*
 * Builds the shared part of the entity dialogs and the helpers their accept code uses. The form
 * must be built in order. setupEntityForm lays out the layer row, the pen widget and the optional
 * geometry group. addField and addCheck append rows to that group and record each label or box.
 * finishEntityForm adds the hidden message line and OK/Cancel, and retranslateEntityForm then sets
 * the recorded texts in that order. PW_NumberFields remembers for each edit the loaded value and
 * the text shown, so accept can tell untouched fields from changed ones. PW_EntityDialogs moves
 * pen and layer between an entity and the widgets.
 */
#include "ui/dialogs/pw_entityform.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_entity.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "ui/widgets/pw_layerbox.h"
#include "ui/widgets/pw_widgetpen.h"

void Ui::PW_EntityForm::setupEntityForm(QDialog* dialog, const char* objectName, bool withGeometry) {
    // A name already set by the caller is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QString::fromLatin1(objectName));
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(11, 11, 11, 11);
    auto* layerRow = new QHBoxLayout();
    lLayer = new QLabel(dialog);
    lLayer->setObjectName("lLayer");
    cbLayer = new PW_LayerBox(dialog);
    cbLayer->setObjectName("cbLayer");
    layerRow->addWidget(lLayer);
    layerRow->addWidget(cbLayer, 1);
    vboxLayout->addLayout(layerRow);
    wPen = new ::PW_WidgetPen(dialog);
    wPen->setObjectName("wPen");
    vboxLayout->addWidget(wPen);
    // Without geometry, buttonGroup8 and geometryGrid stay null. addField and addCheck must then
    // not be called, and retranslation skips the group title.
    if (withGeometry) {
        buttonGroup8 = new QGroupBox(dialog);
        buttonGroup8->setObjectName("buttonGroup8");
        geometryGrid = new QGridLayout(buttonGroup8);
        geometryGrid->setSpacing(6);
        vboxLayout->addWidget(buttonGroup8);
    }
}

QLineEdit* Ui::PW_EntityForm::addField(QLabel*& label, const char* labelName, const char* editName) {
    // Each call takes the next free row, so fields appear in the order they are added.
    const int row = geometryGrid->rowCount();
    label = new QLabel(buttonGroup8);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* edit = new QLineEdit(buttonGroup8);
    edit->setObjectName(QString::fromLatin1(editName));
    // A mnemonic in the label's text then focuses the edit.
    label->setBuddy(edit);
    geometryGrid->addWidget(label, row, 0);
    geometryGrid->addWidget(edit, row, 1);
    // The label's place in fieldLabels is its place in the texts list of retranslateEntityForm.
    fieldLabels << label;
    return edit;
}

QCheckBox* Ui::PW_EntityForm::addCheck(const char* name) {
    auto* box = new QCheckBox(buttonGroup8);
    box->setObjectName(QString::fromLatin1(name));
    geometryGrid->addWidget(box, geometryGrid->rowCount(), 0, 1, 2);
    fieldLabels << box;
    return box;
}

void Ui::PW_EntityForm::finishEntityForm(QDialog* dialog) {
    lMessage = new QLabel(dialog);
    lMessage->setObjectName("lMessage");
    lMessage->setStyleSheet("color: rgb(255, 0, 0);");
    lMessage->setWordWrap(true);
    lMessage->hide();
    vboxLayout->addWidget(lMessage);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName("buttonBox");
    vboxLayout->addWidget(buttonBox);
    // String-based connections call accept() and reject() virtually, so a dialog's own accept
    // override decides whether OK closes it.
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(accept()));
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
}

void Ui::PW_EntityForm::retranslateEntityForm(QDialog* dialog, const char* context, const char* title,
                                              std::initializer_list<const char*> texts) {
    dialog->setWindowTitle(QCoreApplication::translate(context, title));
    lLayer->setText(QCoreApplication::translate(context, "Layer:"));
    if (buttonGroup8)
        buttonGroup8->setTitle(QCoreApplication::translate(context, "Geometry"));
    // Texts beyond the recorded widgets are ignored, and widgets beyond the texts keep their
    // current text.
    int i = 0;
    for (const char* t : texts) {
        if (i >= fieldLabels.size())
            break;
        QWidget* w = fieldLabels.at(i++);
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(QCoreApplication::translate(context, t));
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setText(QCoreApplication::translate(context, t));
    }
}

// ---- number fields ----

QString PW_NumberFields::text(double value) {
    return QString::number(value, 'g', 6);
}

void PW_NumberFields::show(QLineEdit* edit, double value, Kind kind) {
    Field f;
    f.value = value;
    f.kind = kind;
    // Count shows a rounded integer (2.6 as "3") and Angle shows radians in degrees (pi/2 as
    // "90"). Other kinds show the value as given, e.g. 1234567 as "1.23457e+06".
    f.shown = kind == Count ? QString::number(qRound(value))
                            : text(kind == Angle ? DV_Math::rad2deg(value) : value);
    // order keeps the first position of each edit, so showing it again replaces its record without
    // adding a duplicate.
    if (!fields.contains(edit))
        order << edit;
    fields.insert(edit, f);
    edit->setText(f.shown);
}

bool PW_NumberFields::changed(QLineEdit* edit) const {
    const auto it = fields.constFind(edit);
    // An edit that was never shown counts as changed.
    return it == fields.constEnd() || edit->text() != it->shown;
}

double PW_NumberFields::parsed(const QString& t, bool* ok) const {
    if (expressions)
        return DV_Math::eval(t, ok);
    return t.trimmed().toDouble(ok);
}

double PW_NumberFields::value(QLineEdit* edit) const {
    const auto it = fields.constFind(edit);
    // Untouched text returns the loaded value exactly: a field loaded with 1234567 and showing
    // "1.23457e+06" gives 1234567, not the rounded text.
    if (it != fields.constEnd() && edit->text() == it->shown)
        return it->value;
    bool ok = false;
    double v = parsed(edit->text(), &ok);
    // Unparsable text falls back to the loaded value, or to 0 for an edit that was never shown.
    if (!ok)
        return it != fields.constEnd() ? it->value : 0.0;
    // A typed "90" in an Angle field gives about 1.5708, and "2.6" in a Count field gives 3.
    if (it != fields.constEnd()) {
        if (it->kind == Angle)
            v = DV_Math::deg2rad(v);
        else if (it->kind == Count)
            v = std::nearbyint(v);
    }
    return v;
}

QString PW_NumberFields::check() const {
    for (QLineEdit* edit : order) {
        // Only changed fields are checked, in the order they were first shown, and the first
        // failure is returned.
        if (!changed(edit))
            continue;
        bool ok = false;
        const double v = parsed(edit->text(), &ok);
        // A parse that yields an infinite or NaN value is refused like unparsable text.
        if (!ok || !std::isfinite(v))
            return QCoreApplication::translate("PW_NumberFields", "\"%1\" is not a number.")
                .arg(edit->text());
        if (fields.value(edit).kind == Positive && !(v > 0.0))
            return QCoreApplication::translate("PW_NumberFields", "The value must be above 0 (%1).")
                .arg(edit->text());
    }
    return QString();
}

// ---- pen and layer ----

void PW_EntityDialogs::loadPenAndLayer(DV_Entity& entity, PW_WidgetPen* pen, PW_LayerBox* layers) {
    pen->setPen(entity.getPen(false), true, false, "Pen");
    // Without a drawing, the layer box is left as it was.
    if (DV_Graphic* graphic = entity.getGraphic()) {
        layers->init(graphic->getLayerList(), false, false);
        layers->setLayer(entity.getLayer());
    }
}

void PW_EntityDialogs::writePenAndLayer(DV_Entity& entity, PW_WidgetPen* pen, PW_LayerBox* layers) {
    DV_Pen p = pen->getPen();
    // The widget shows no screen width; the entity keeps its own.
    p.setScreenWidth(entity.getPen(false).getScreenWidth());
    entity.setPen(p);
    // An entity outside any drawing shows no layers; it keeps the one it has.
    if (layers->count() > 0 && layers->currentIndex() >= 0)
        entity.setLayerByName(layers->currentText());
}

bool PW_EntityDialogs::refuse(QLabel* message, const QString& text) {
    message->setText(text);
    message->show();
    return false;
}
