#pragma once
// Layer and pen for every selected entity, any part left on its unchanged entry; fills the
// attributes tool's record after OK.

#include <QDialog>

class DV_LayerList;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class PW_LayerBox;
class PW_WidgetPen;
struct DV_AttributesData;

namespace Ui {
class PW_DlgAttributes {
public:
    QLabel* lLayer = nullptr;
    PW_LayerBox* cbLayer = nullptr;
    ::PW_WidgetPen* wPen = nullptr;
    QCheckBox* cbBlockDeep = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgAttributes : public QDialog, public Ui::PW_DlgAttributes {
    Q_OBJECT
public:
    explicit PW_DlgAttributes(QWidget* parent = nullptr, bool modal = false,
                              Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgAttributes() override = default;

public slots:
    virtual void setData(DV_AttributesData* data, DV_LayerList& layerList);
    virtual void updateData();

protected slots:
    virtual void languageChange();

private:
    DV_AttributesData* data = nullptr;
};
