#pragma once
// One drawing with a production target, a count already finished and a delay in seconds; its
// owner fills it through the setters, runs it and reads the values back once it is accepted.

#include <QDialog>

class QDoubleSpinBox;
class QLineEdit;

class AddDedevoDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddDedevoDialog(QWidget* parent = nullptr);

    QString filePath() const;
    void setFilePath(const QString& path);
    // The spin boxes' values, truncated.
    int targetCount() const;
    void setTargetCount(int n);
    int finishedCount() const;
    void setFinishedCount(int n);
    int rowDelay() const;
    void setRowDelay(int seconds);

public slots:
    void validate();
    void cancel();
    void on_pb_openfile_clicked();

private:
    QLineEdit* le_cadfile = nullptr;
    QDoubleSpinBox* dsb_targetnum = nullptr;
    QDoubleSpinBox* dsb_finishednum = nullptr;
    QDoubleSpinBox* dsb_rowdelay = nullptr;
};
