#pragma once
// The motion-controller test dialog: the axes the motion manager knows, with their station,
// number on it and pulses per unit, for a service engineer checking the wiring. It changes
// nothing.

#include <QDialog>

class QTableWidget;

class ydkz_test : public QDialog {
    Q_OBJECT
public:
    explicit ydkz_test(QWidget* parent = nullptr);

    QTableWidget* axisTable() const { return m_axes; }

private:
    QTableWidget* m_axes = nullptr;
};
