/*
 * Declares the text-settings dialog, which inherits both QDialog and its form class, so every
 * widget pointer of the form is reachable as a member of the dialog itself. All of the form's
 * pointers start null, and setupUi and retranslateUi take the dialog as their form. setData hands
 * in the DV_MText, and optionally a DV_Hatch, that the slots then work on. Font listing is passed
 * through to the PW_FontChooser that the dialog keeps. Four QButtonGroup pointers are kept
 * privately, next to the handlers that take a clicked button.
 */
#pragma once
// "Text Setting": the dialog of one multi-line marking text. It edits the content, font,
// size, spacing, direction, size mode, bold and italic and the curved-text settings in place
// (the callers hand it a working copy) and stores the same values in group "mtext" of the
// machine ini as the defaults of the next new text.

#include <QDialog>

class DV_Hatch;
class DV_MText;
class PW_FontChooser;
class PW_ToolTipsCombox;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidgetItem;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QToolButton;

// Widget pointers of the form, each null until set; the dialog inherits them publicly, so callers
// can reach any control, such as teText, directly.
class Ui_PW_DlgTextConfig {
public:
    QTabWidget* tabWidget = nullptr;
    QWidget* tab = nullptr;
    QWidget* tab_2 = nullptr;
    QTextEdit* teText = nullptr;
    QToolButton* bBold = nullptr;
    QToolButton* bItalic = nullptr;
    QToolButton* bLoad = nullptr;
    QToolButton* bSave = nullptr;
    QToolButton* bSymbol = nullptr;
    QGroupBox* bgFont = nullptr;
    QRadioButton* rb_ttf = nullptr;
    QRadioButton* rb_shx = nullptr;
    QRadioButton* rb_pointarray = nullptr;
    QToolButton* b_loaduserfont = nullptr;
    PW_ToolTipsCombox* cb_font = nullptr;
    QLabel* lWidth = nullptr;
    QDoubleSpinBox* sb_width = nullptr;
    QLabel* lHeight = nullptr;
    QDoubleSpinBox* sb_height = nullptr;
    QLabel* lSpacing = nullptr;
    QDoubleSpinBox* sb_spacing = nullptr;
    QLabel* lLineSpacing = nullptr;
    QDoubleSpinBox* sb_linespacing = nullptr;
    QLabel* label_tooltips = nullptr;
    QGroupBox* bgAlignment = nullptr;
    QRadioButton* tb_auto = nullptr;
    QRadioButton* tb_border = nullptr;
    QRadioButton* tb_center = nullptr;
    QGroupBox* bgAlignment_2 = nullptr;
    QRadioButton* rb_horizontal = nullptr;
    QRadioButton* rb_vertical = nullptr;
    QGroupBox* bgAlignment_3 = nullptr;
    QRadioButton* rb_extramode = nullptr;
    QRadioButton* rb_fixedmode = nullptr;
    QLabel* lFixedWidth = nullptr;
    QDoubleSpinBox* dsb_fixedwidth = nullptr;
    QGroupBox* bgAlignment_4 = nullptr;
    QToolButton* bML = nullptr;
    QToolButton* bMC = nullptr;
    QToolButton* bMR = nullptr;
    QCheckBox* cb_enablearctext = nullptr;
    QGroupBox* groupBox = nullptr;
    QLabel* lDiameter = nullptr;
    QDoubleSpinBox* sb_diameter = nullptr;
    QCheckBox* cb_outerarc = nullptr;
    QCheckBox* cb_innerarc = nullptr;
    QLabel* lRefAngle = nullptr;
    QDoubleSpinBox* sb_refrenceangle = nullptr;
    QCheckBox* cb_enableanglerange = nullptr;
    QLabel* lAngleRange = nullptr;
    QDoubleSpinBox* sb_anglerange = nullptr;
    QCheckBox* cb_enablecharmargin = nullptr;
    QLabel* lCharMargin = nullptr;
    QDoubleSpinBox* sb_anglerange_2 = nullptr;
    QLabel* lOriginal = nullptr;
    QCheckBox* cb_reversetext = nullptr;
    QCheckBox* cb_handstandtext = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* form);
    void retranslateUi(QDialog* form);
};

// The form's widgets become public members through the second base, while m_text and the other
// state stay private and are reached through text() and fontChooser().
class PW_DlgTextConfig : public QDialog, public Ui_PW_DlgTextConfig {
    Q_OBJECT
public:
    PW_DlgTextConfig(QWidget* parent = nullptr, bool modal = true, Qt::WindowFlags f = Qt::WindowFlags());
    ~PW_DlgTextConfig() override;

    // The hatch defaults to null, so a caller with a bare text passes one argument.
    void setData(DV_MText* text, DV_Hatch* hatch = nullptr);
    // Returns m_text as it stands, which is null until something sets it.
    DV_MText* text() const { return m_text; }
    // 4, 5 or 6 for the left, centre or right button; 1 when none is checked.
    int getAlignment() const;
    // Gives callers the dialog's own PW_FontChooser; this is null until one is assigned to
    // m_fonts.
    PW_FontChooser* fontChooser() const { return m_fonts; }
    QString currentFontName() const;

    // The font chooser's operations.
    void initTTFFontComboBox(QComboBox* combo);
    void initSHXFontComboBox(QComboBox* combo);
    void initPointArrayFontComboBox(QComboBox* combo);
    void addFontItem(const QString& name, bool plain = false);

    // The hidden file tools.
    void load(const QString& path);
    void save(const QString& path);

public slots:
    void updateText();
    void on_bBold_toggled(bool on);
    void on_bItalic_toggled(bool on);
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_cb_enablearctext_clicked(bool checked);
    void on_cb_enableanglerange_clicked(bool checked);
    void on_sb_diameter_valueChanged(double value);
    void on_sb_refrenceangle_valueChanged(double value);
    void on_b_loaduserfont_clicked();
    void onLetterSpacingModeButtonClicked(QAbstractButton* button);
    void onFixedTextWidthButtonClicked(QAbstractButton* button);
    void onFontTypeButtonClicked(QAbstractButton* button);
    void slotFontitemEntered(QListWidgetItem* item);
    void slotHidePopup();
    virtual void languageChange();
    // reject is overridden, so closing or cancelling the dialog runs this class's own code.
    void reject() override;
    // The nine setAlignment slots below name positions from top-left to bottom-right, but the form
    // only has bML, bMC and bMR: the middle row that getAlignment reports as 4 to 6.
    void setAlignment(int a);
    void setAlignmentTL();
    void setAlignmentTC();
    void setAlignmentTR();
    void setAlignmentML();
    void setAlignmentMC();
    void setAlignmentMR();
    void setAlignmentBL();
    void setAlignmentBC();
    void setAlignmentBR();
    void insertSymbols(QAction* action);
    void loadText();
    void saveText();
    // Declared for the form; they do nothing.
    void updateUniCharComboBox(int);
    void setFont(const QString&);
    void defaultChanged(bool);
    void insertSymbol(int);
    void updateUniCharButton(int);
    void insertChar();

private:
    // Null by default; the slots have nothing to edit until a text is set.
    DV_MText* m_text = nullptr;
    // Optional hatch handed in with the text, null when there is none.
    DV_Hatch* m_hatch = nullptr;
    PW_FontChooser* m_fonts = nullptr;
    // Groups named after the curved-text, fixed-width, spacing and alignment choices; each starts
    // null.
    QButtonGroup* m_arcGroup = nullptr;
    QButtonGroup* m_fixedGroup = nullptr;
    QButtonGroup* m_spacingGroup = nullptr;
    QButtonGroup* m_alignGroup = nullptr;
};
