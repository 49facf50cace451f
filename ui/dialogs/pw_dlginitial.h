#pragma once
// First-start question for the default unit of new drawings and the languages of the user
// interface and of typed commands; stores the three choices. Nothing starts it yet.

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;

namespace Ui {
class PW_DlgInitial {
public:
    QLabel* lImage = nullptr;
    QLabel* lWelcome = nullptr;
    QLabel* lUnit = nullptr;
    QComboBox* cbUnit = nullptr;
    QLabel* lLanguage = nullptr;
    QComboBox* cbLanguage = nullptr;
    QLabel* lCmdLanguage = nullptr;
    QComboBox* cbLanguageCmd = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgInitial : public QDialog, public Ui::PW_DlgInitial {
    Q_OBJECT
public:
    explicit PW_DlgInitial(QWidget* parent = nullptr, bool modal = false,
                           Qt::WindowFlags fl = Qt::WindowFlags());

public slots:
    virtual void setText(const QString& text);
    virtual void setPixmap(const QPixmap& pixmap);
    virtual void ok();

protected slots:
    virtual void languageChange();
};
