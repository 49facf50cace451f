#pragma once
// Name, default pen and construction flag of a layer (a new one or a copy of the active one).
// A name that another layer has, or an empty one, is refused and the dialog stays open.

#include <QDialog>

class DV_Layer;
class DV_LayerList;
class QCheckBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class PW_WidgetPen;

namespace Ui {
class PW_LayerDialog {
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* lName = nullptr;
    QLineEdit* leName = nullptr;
    QCheckBox* cbConstructionLayer = nullptr;
    ::PW_WidgetPen* wPen = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_LayerDialog : public QDialog, public Ui::PW_LayerDialog {
    Q_OBJECT
public:
    PW_LayerDialog(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                   Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_LayerDialog() override;

public slots:
    virtual void setLayer(DV_Layer* layer);
    virtual void updateLayer();
    virtual void validate();
    virtual void setLayerList(DV_LayerList* list);
    virtual void setEditLayer(bool edit);
    virtual QLineEdit* getQLineEdit();

protected slots:
    virtual void languageChange();

private:
    DV_Layer* layer = nullptr;
    DV_LayerList* layerList = nullptr;
    QString layerName;
    bool editLayer = false;
};
