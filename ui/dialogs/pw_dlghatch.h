#pragma once
// Fill of an existing hatch: solid or patterned, pattern, scale and angle, with a live
// preview on a square of the dialog's own drawing. Pen and layer are not edited here.

#include <QDialog>

class DV_EntityContainer;
class DV_Hatch;
class DV_Pattern;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class PW_PatternBox;
class PW_PreviewView;

namespace Ui {
class PW_DlgHatch {
public:
    QGroupBox* bgParameter = nullptr;
    QCheckBox* cbSolid = nullptr;
    PW_PatternBox* cbPattern = nullptr;
    QLabel* lScale = nullptr;
    QLineEdit* leScale = nullptr;
    QLabel* lAngle = nullptr;
    QLineEdit* leAngle = nullptr;
    QGroupBox* bgPreview = nullptr;
    QCheckBox* cbEnablePreview = nullptr;
    PW_PreviewView* gvPreview = nullptr;
    QLabel* lMessage = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgHatch : public QDialog, public Ui::PW_DlgHatch {
    Q_OBJECT
public:
    explicit PW_DlgHatch(QWidget* parent = nullptr, bool modal = false,
                         Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgHatch() override;

    // The preview drawing (tests look at what it holds).
    DV_EntityContainer* previewDrawing() const { return preview; }

public slots:
    virtual void polish();
    virtual void setHatch(DV_Hatch& hatch, bool isNew);
    virtual void updateHatch();
    virtual void setPattern(const QString& name);
    virtual void updatePreview();
    // A scale that is no number or not above 0 is refused; the dialog stays open.
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

protected slots:
    virtual void languageChange();

private:
    DV_Hatch* hatch = nullptr;
    bool isNew = false;
    DV_Pattern* pattern = nullptr;
    DV_EntityContainer* preview = nullptr;
};
