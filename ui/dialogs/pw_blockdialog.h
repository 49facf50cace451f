#pragma once
// Name of a new block, or a new name for the active block; a name a block already has is
// refused.

#include <QDialog>

#include "engine/entities/dv_block.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace Ui {
class PW_BlockDialog {
public:
    QVBoxLayout* vboxLayout = nullptr;
    QLabel* lName = nullptr;
    QLineEdit* leName = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_BlockDialog : public QDialog, public Ui::PW_BlockDialog {
    Q_OBJECT
public:
    explicit PW_BlockDialog(QWidget* parent = nullptr, bool modal = false,
                            Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_BlockDialog() override = default;

    // The typed name at the origin, not frozen.
    virtual DV_BlockData getBlockData();

public slots:
    virtual void setBlockList(DV_BlockList* list);
    virtual void validate();
    virtual void cancel();

protected slots:
    virtual void languageChange();

private:
    DV_BlockList* blockList = nullptr;
};
