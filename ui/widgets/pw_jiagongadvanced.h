#pragma once
// "Advanced features" of the marking strip: a form of delays, serial-number buttons and
// switches. Nothing in it is loaded, stored or acted on yet; Confirm and Cancel just close it.

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSpinBox;

class PW_JiagongAdvanced : public QDialog {
    Q_OBJECT
public:
    PW_JiagongAdvanced(QWidget* parent = nullptr, bool modal = false,
                       Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    virtual void languageChange();

private:
    QLabel* lInsertX;
    QLabel* lInsertY;
    QLabel* lWidth;
    QLabel* lHeight;
    QSpinBox* spinBox;
    QSpinBox* spinBox_2;
    QSpinBox* spinBox_3;
    QSpinBox* spinBox_4;
    QPushButton* pushButton;
    QPushButton* pushButton_2;
    QPushButton* pushButton_3;
    QPushButton* pushButton_4;
    QCheckBox* checkBox;
    QCheckBox* checkBox_2;
    QCheckBox* checkBox_3;
    QCheckBox* checkBox_4;
    QDialogButtonBox* buttonBox;
};
