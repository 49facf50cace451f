#pragma once
// Property dialog of a block reference: insertion point, scale, angle, rows, columns and
// spacing, with pen and layer. The referenced block is not shown.

#include <QDialog>

#include "ui/dialogs/pw_entityform.h"

class DV_Insert;

namespace Ui {
class PW_DlgInsert : public PW_EntityForm {
public:
    QLabel *lInsertionPointX = nullptr, *lInsertionPointY = nullptr, *lScaleX = nullptr, *lScaleY = nullptr,
           *lAngle = nullptr, *lRows = nullptr, *lCols = nullptr, *lRowSpacing = nullptr,
           *lColSpacing = nullptr;
    QLineEdit *leInsertionPointX = nullptr, *leInsertionPointY = nullptr, *leScaleX = nullptr,
              *leScaleY = nullptr, *leAngle = nullptr, *leRows = nullptr, *leCols = nullptr,
              *leRowSpacing = nullptr, *leColSpacing = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgInsert : public QDialog, public Ui::PW_DlgInsert {
    Q_OBJECT
public:
    explicit PW_DlgInsert(QWidget* parent = nullptr, bool modal = false,
                          Qt::WindowFlags fl = Qt::WindowFlags());
public slots:
    virtual void setInsert(DV_Insert& insert);
    // Writes what changed; the factory then rebuilds the insert.
    virtual void updateInsert();
    void accept() override;
protected slots:
    virtual void languageChange();

private:
    DV_Insert* insert = nullptr;
    PW_NumberFields numbers;
};
