#pragma once
// Multi-line text: font, height, line spacing, nine alignments, angle and the text, with
// symbols, Unicode characters and text files; pen and layer for a text already in a drawing.
// A new text starts from the "/Draw" settings and stores them when accepted.

#include <QDialog>

#include "ui/dialogs/pw_entityform.h"
#include "ui/dialogs/pw_textform.h"

class DV_Font;
class DV_MText;
class QFont;
class QTextEdit;
class QToolButton;

namespace Ui {
class PW_DlgMText : public PW_TextFormParts {
public:
    QLabel* lLineSpacingFactor = nullptr;
    QLineEdit* leLineSpacingFactor = nullptr;
    QCheckBox* cbDefault = nullptr;
    QGroupBox* bgShape = nullptr;
    QTextEdit* teText = nullptr;
    QList<QToolButton*> alignments;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgMText : public QDialog, public Ui::PW_DlgMText {
    Q_OBJECT
public:
    explicit PW_DlgMText(QWidget* parent = nullptr, bool modal = false,
                         Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgMText() override;

    virtual int getAlignment();

    using FileNameHook = QString (*)(bool save);
    static void setFileNameHook(FileNameHook hook);

public slots:
    void reject() override;
    void accept() override;
    virtual void updateUniCharComboBox(int index = 0);
    virtual void setText(DV_MText& t, bool isNew);
    virtual void updateText();
    virtual void setAlignmentTL();
    virtual void setAlignmentTC();
    virtual void setAlignmentTR();
    virtual void setAlignmentML();
    virtual void setAlignmentMC();
    virtual void setAlignmentMR();
    virtual void setAlignmentBL();
    virtual void setAlignmentBC();
    virtual void setAlignmentBR();
    virtual void setAlignment(int a);
    virtual void setFont(const QString& f);
    virtual void defaultChanged(bool);
    virtual void loadText();
    virtual void load(const QString& fn);
    virtual void saveText();
    virtual void save(const QString& fn);
    virtual void insertSymbol(int index = 0);
    virtual void updateUniCharButton(int index = 0);
    virtual void insertChar();

protected slots:
    virtual void languageChange();
    void slotMTextFontChanged(QFont* f);

private:
    DV_MText* text = nullptr;
    DV_Font* font = nullptr;
    bool isNew = false;
    bool saveSettings = true;
    PW_NumberFields numbers{false};
};
