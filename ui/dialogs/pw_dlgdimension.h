/*
 * Each widget here comes in two halves: a Ui struct that only holds widget pointers, all null
 * until its setupUi runs, and a Qt class that inherits that struct, so its slots reach the widgets
 * as plain members. Both dimension dialogs build on PW_EntityForm and embed one
 * PW_DimensionLabelEditor as wLabel. Only the linear dialog adds an angle field, a PW_NumberFields
 * helper and its own accept override; the plain one keeps QDialog::accept.
 */
#pragma once
// Dimension dialogs and their label editor: the label split into main text, diameter prefix
// and stacked tolerances and joined again; the linear dimension also edits its angle.

#include <QDialog>
#include <QWidget>

#include "ui/dialogs/pw_entityform.h"

class DV_DimLinear;
class DV_Dimension;
class QComboBox;
class QToolButton;

namespace Ui {
class PW_DimensionLabelEditor {
public:
    QGroupBox* bgLabel = nullptr;
    QLabel* lLabel = nullptr;
    QToolButton* bDiameter = nullptr;
    QLineEdit* leLabel = nullptr;
    QLineEdit* leTol1 = nullptr;
    QLineEdit* leTol2 = nullptr;
    QLabel* textLabel1 = nullptr;
    QComboBox* cbSymbol = nullptr;
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};
} // namespace Ui

class PW_DimensionLabelEditor : public QWidget, public Ui::PW_DimensionLabelEditor {
    Q_OBJECT
public:
    explicit PW_DimensionLabelEditor(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    virtual QString getLabel();
public slots:
    virtual void setLabel(const QString& label);
    // Inserts the first character of the text at the cursor of the label field.
    virtual void insertSign(const QString& text);
protected slots:
    virtual void languageChange();
};

namespace Ui {
class PW_DlgDimension : public PW_EntityForm {
public:
    ::PW_DimensionLabelEditor* wLabel = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
class PW_DlgDimLinear : public PW_EntityForm {
public:
    ::PW_DimensionLabelEditor* wLabel = nullptr;
    QGroupBox* bgGeometry = nullptr;
    QLabel* lAngle = nullptr;
    QLineEdit* leAngle = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgDimension : public QDialog, public Ui::PW_DlgDimension {
    Q_OBJECT
public:
    explicit PW_DlgDimension(QWidget* parent = nullptr, bool modal = false,
                             Qt::WindowFlags fl = Qt::WindowFlags());
public slots:
    virtual void setDim(DV_Dimension& dim);
    virtual void updateDim();
protected slots:
    virtual void languageChange();

private:
    // The dimension under edit, null at construction; the destructor is implicit, so the dialog
    // never deletes it.
    DV_Dimension* dim = nullptr;
};

class PW_DlgDimLinear : public QDialog, public Ui::PW_DlgDimLinear {
    Q_OBJECT
public:
    explicit PW_DlgDimLinear(QWidget* parent = nullptr, bool modal = false,
                             Qt::WindowFlags fl = Qt::WindowFlags());
public slots:
    virtual void setDim(DV_DimLinear& dim);
    virtual void updateDim();
    void accept() override;
protected slots:
    virtual void languageChange();

private:
    // Same rule as the plain dialog: a pointer that is null at construction and is never deleted
    // here.
    DV_DimLinear* dim = nullptr;
    // The helper the entity dialogs use to show values and to ask which fields changed; here it
    // serves the angle field.
    PW_NumberFields numbers;
};
