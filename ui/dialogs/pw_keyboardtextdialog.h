#pragma once
// The keyboard-text dialog of a variable text's keyboard part: the operator types the text a
// waiting evaluation reads; a required length (-1: any) refuses other lengths.

#include <QDialog>

class QLineEdit;
class QPushButton;

class PW_KeyboardTextDialog : public QDialog {
    Q_OBJECT
public:
    PW_KeyboardTextDialog(QWidget* parent = nullptr, bool modal = true,
                          Qt::WindowFlags flags = Qt::WindowFlags());

    QString text() const;
    void setText(const QString& text);
    void setRequiredLength(int length) { requiredLength = length; }
    int getRequiredLength() const { return requiredLength; }
    QPushButton* okButton() const { return ok; }
    QLineEdit* input() const { return edit; }
    // The notice of the last refused text (empty when none was refused).
    QString lastRefusal() const { return refusal; }

public slots:
    void accept() override;

private:
    QLineEdit* edit;
    QPushButton* ok;
    int requiredLength = -1;
    QString refusal;
};
