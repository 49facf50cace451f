#pragma once
// Single-line text: string, font, height, angle, width factor and one of fifteen alignments,
// with symbols, Unicode characters and text files; pen and layer for a text already in a
// drawing. A new text starts from the "/Draw" settings and stores them when accepted.

#include <QDialog>

#include "ui/dialogs/pw_entityform.h"
#include "ui/dialogs/pw_textform.h"

class DV_Text;
class QAbstractButton;
class QGroupBox;
class QRadioButton;
class QToolButton;

namespace Ui {
class PW_DlgText : public PW_TextFormParts {
public:
    QLineEdit* teText = nullptr;
    QLabel *lFont = nullptr, *lAngle = nullptr, *lOblique = nullptr, *lWidthFactor = nullptr;
    QLineEdit *leOblique = nullptr, *leWidthRel = nullptr;
    QToolButton *bLL = nullptr, *bLC = nullptr, *bLR = nullptr;
    QRadioButton *rbFit = nullptr, *rbAligned = nullptr, *rbMiddle = nullptr;
    // The fifteen alignment controls in value order 1..15.
    QList<QAbstractButton*> alignments;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgText : public QDialog, public Ui::PW_DlgText {
    Q_OBJECT
public:
    explicit PW_DlgText(QWidget* parent = nullptr, bool modal = false,
                        Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgText() override;

    virtual int getAlignment();

    // Answers the file dialogs of loadText and saveText in tests; empty means cancelled.
    using FileNameHook = QString (*)(bool save);
    static void setFileNameHook(FileNameHook hook);

public slots:
    void reject() override;
    // Numbers that are no decimal numbers are refused; the dialog stays open.
    void accept() override;
    virtual void updateUniCharComboBox(int index = 0);
    virtual void setText(DV_Text& text, bool isNew);
    virtual void updateText();
    virtual void setAlignmentTL();
    virtual void setAlignmentTC();
    virtual void setAlignmentTR();
    virtual void setAlignmentML();
    virtual void setAlignmentMC();
    virtual void setAlignmentMR();
    virtual void setAlignmentLL();
    virtual void setAlignmentLC();
    virtual void setAlignmentLR();
    virtual void setAlignmentBL();
    virtual void setAlignmentBC();
    virtual void setAlignmentBR();
    virtual void setAlignmentFit();
    virtual void setAlignmentAlign();
    virtual void setAlignmentMiddle();
    virtual void setAlignment(int a);
    // A font the box does not list is added, so the text keeps its font.
    virtual void setFont(const QString& f);
    virtual void loadText();
    virtual void load(const QString& fn);
    virtual void saveText();
    virtual void save(const QString& fn);
    virtual void insertSymbol(int index = 0);
    virtual void updateUniCharButton(int index = 0);
    virtual void insertChar();

protected slots:
    virtual void languageChange();

private:
    DV_Text* text = nullptr;
    bool isNew = false;
    bool saveSettings = true;
    PW_NumberFields numbers{false};
};
