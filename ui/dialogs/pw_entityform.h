#pragma once
// What the entity dialogs share: the layer row, the pen widget and the "Geometry" group of
// their forms, the loading and writing of pen and layer, and the number fields that keep an
// untouched value exactly and refuse a changed text that is no number.

#include <initializer_list>

#include <QHash>
#include <QList>
#include <QString>

class DV_Entity;
class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;
class PW_LayerBox;
class PW_WidgetPen;

namespace Ui {
// The common part of the entity forms, built top to bottom: layer row, pen, geometry group,
// the refusal line and the buttons.
class PW_EntityForm {
public:
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* lLayer = nullptr;
    PW_LayerBox* cbLayer = nullptr;
    ::PW_WidgetPen* wPen = nullptr;
    QGroupBox* buttonGroup8 = nullptr;
    QGridLayout* geometryGrid = nullptr;
    QLabel* lMessage = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

protected:
    // withGeometry false leaves out the group (the dimension dialog has none).
    void setupEntityForm(QDialog* dialog, const char* objectName, bool withGeometry = true);
    // Appends a labelled line edit (or a check box when label is null) to the geometry group.
    QLineEdit* addField(QLabel*& label, const char* labelName, const char* editName);
    QCheckBox* addCheck(const char* name);
    void finishEntityForm(QDialog* dialog);
    // Sets the texts of the labels in the order they were added.
    void retranslateEntityForm(QDialog* dialog, const char* context, const char* title,
                               std::initializer_list<const char*> texts);

    QList<QWidget*> fieldLabels;
};
} // namespace Ui

// Number fields: remember what was shown, so that an untouched field gives back the exact
// value it was loaded with and a changed one is evaluated.
class PW_NumberFields {
public:
    enum Kind { Length, Angle, Positive, Count };

    // expressions false: plain decimal numbers, as the text and image dialogs read them.
    explicit PW_NumberFields(bool expressions = true) : expressions(expressions) {}

    // Shows value (radians shown in degrees for Angle) in format 'g' with 6 digits.
    void show(QLineEdit* edit, double value, Kind kind = Length);
    bool changed(QLineEdit* edit) const;
    // The value in its held unit: the loaded one while the text is untouched.
    double value(QLineEdit* edit) const;
    // Empty when every changed text is usable, else the refusal for the first that is not.
    QString check() const;

    static QString text(double value);

private:
    double parsed(const QString& text, bool* ok) const;
    struct Field {
        double value = 0.0;
        QString shown;
        Kind kind = Length;
    };
    QHash<QLineEdit*, Field> fields;
    QList<QLineEdit*> order;
    bool expressions = true;
};

namespace PW_EntityDialogs {
// The entity's own pen with the by-layer entries; the drawing's layers with its layer chosen.
void loadPenAndLayer(DV_Entity& entity, PW_WidgetPen* pen, PW_LayerBox* layers);
// The pen (keeping the entity's screen width) and, when the box lists layers, the layer.
void writePenAndLayer(DV_Entity& entity, PW_WidgetPen* pen, PW_LayerBox* layers);
// Shows a refusal in the dialog's message line; false so that accept() can return it.
bool refuse(QLabel* message, const QString& text);
} // namespace PW_EntityDialogs
