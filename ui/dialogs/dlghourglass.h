#pragma once
// A small frameless notice shown while a longer operation runs.

#include <QDialog>

class QLabel;

class DlgHourglass : public QDialog {
    Q_OBJECT
public:
    explicit DlgHourglass(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

private:
    QLabel* label;
};
