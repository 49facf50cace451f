#pragma once
// Property dialog of a placed image: pen, layer, insertion point, size (width, height, scale
// or resolution, one uniform scale behind all four) and angle. A size of 0 or one that is no
// number is refused and the last usable scale kept.

#include <QDialog>

#include "ui/dialogs/pw_entityform.h"

class DV_Image;
class QDoubleValidator;

namespace Ui {
class PW_DlgImage : public PW_EntityForm {
public:
    QLabel *lInsertX = nullptr, *lInsertY = nullptr, *lWidth = nullptr, *lHeight = nullptr, *lScale = nullptr,
           *lAngle = nullptr, *lPath = nullptr, *lSize = nullptr, *lDPI = nullptr;
    QLineEdit *leInsertX = nullptr, *leInsertY = nullptr, *leWidth = nullptr, *leHeight = nullptr,
              *leScale = nullptr, *leAngle = nullptr, *lePath = nullptr, *leSize = nullptr, *leDPI = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgImage : public QDialog, public Ui::PW_DlgImage {
    Q_OBJECT
public:
    explicit PW_DlgImage(QWidget* parent = nullptr, bool modal = false,
                         Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgImage() override;

    double getScale() const { return scale; }

public slots:
    virtual void setImage(DV_Image& image);
    virtual void changeWidth();
    virtual void changeHeight();
    virtual void changeScale();
    virtual void changeDPI();
    virtual void updateImage();
    void accept() override;

protected slots:
    virtual void languageChange();

private:
    // Takes a new scale when it is finite and above 0, else says why and shows the old one.
    bool takeScale(double candidate);
    void showSizes(bool withDpi);

    DV_Image* image = nullptr;
    double scale = 0.0;
    QDoubleValidator* validator = nullptr;
    PW_NumberFields numbers{false};
};
