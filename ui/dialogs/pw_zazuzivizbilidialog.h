#pragma once
// "Calculate proportion": the ratio of a target marking size to the measured size, by which
// the processing-parameter dialog corrects one axis scale.

#include <QDialog>

class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;

class PW_ZazuzivizbiliDialog : public QDialog {
    Q_OBJECT
public:
    PW_ZazuzivizbiliDialog(QWidget* parent = nullptr, bool modal = false,
                           Qt::WindowFlags flags = Qt::WindowFlags());

    void setTargetSize(const QString& text);
    // Target / actual with six significant digits; empty for an actual size of 0.
    QString ratioText() const;

public slots:
    virtual void validate();
    virtual void cancel();
    virtual void languageChange();

private:
    QLabel* label_target;
    QLabel* label_actual;
    QDoubleSpinBox* painter_range;
    QDoubleSpinBox* mark_range;
    QDialogButtonBox* buttonBox;
};
