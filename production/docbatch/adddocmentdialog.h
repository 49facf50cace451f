#pragma once
// One row of a document batch: the drawing, the input word that starts it and the outputs
// driven after it, turned into the row's trigger and output codes.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class AddDocmentDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddDocmentDialog(QWidget* parent = nullptr);

    QString cadFile() const;
    void setCadFile(const QString& path);
    QString triggleCode() const;
    void setTriggleCode(const QString& code);
    QString outputCode() const;
    void setOutputCode(const QString& code);

    QCheckBox* inputBox(int n) const { return cb_io[n]; }
    QCheckBox* outputBox(int n) const { return cb_iooutput[n]; }
    QComboBox* outputModeBox() const { return cb_outputmode; }
    QSpinBox* holdTimeBox() const { return sb_keeptime; }

public slots:
    void validate();
    void cancel();
    void on_pb_openfile_clicked();
    void slotOutputmodeChanged(int index);

private:
    void initControls();

    QLineEdit* le_cadfile = nullptr;
    QPushButton* pb_openfile = nullptr;
    QCheckBox* cb_io[8] = {};
    QCheckBox* cb_iooutput[8] = {};
    QComboBox* cb_outputmode = nullptr;
    QSpinBox* sb_keeptime = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
