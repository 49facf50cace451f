/*
 * Declares the barcode dialog as a QDialog that also publicly inherits its form class, so every
 * widget pointer of Ui_PW_DlgLineCodeConfig is a member of the dialog itself. setupUi builds those
 * widgets on the dialog and retranslateUi writes their texts, so each pointer stays null until
 * setupUi has run. The dialog is then bound to one text, and optionally a hatch, through setData.
 * Its font lists sit next to a PW_FontChooser pointer that fontChooser hands out.
 */
#pragma once
// "barcode": the dialog of one barcode text. It edits the content, the type, the barcode
// parameter record and the human-readable line; Confirm and Apply write all of it into the
// text, rebuild it and store the same values in group "barcode" of the machine ini, where the
// tool placing new barcodes reads its defaults.

#include <QDialog>

class DV_Hatch;
class DV_MText;
class PW_FontChooser;
class PW_ToolTipsCombox;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;

// Form half of the dialog: one pointer per widget, each initialised to null.
class Ui_PW_DlgLineCodeConfig {
public:
    QTextEdit* teEdit = nullptr;
    QComboBox* cb_linecodefont = nullptr;
    QGroupBox* gb_margin = nullptr;
    QDoubleSpinBox* dsb_top = nullptr;
    QDoubleSpinBox* dsb_bottom = nullptr;
    QDoubleSpinBox* dsb_left = nullptr;
    QDoubleSpinBox* dsb_right = nullptr;
    QTabWidget* tabWidget = nullptr;
    // one-dimensional page
    QCheckBox* cb_reverse_1st = nullptr;
    QCheckBox* cb_fixedsize_1st = nullptr;
    QDoubleSpinBox* spinBox_fixedwidth_1st = nullptr;
    QDoubleSpinBox* spinBox_fixedheight_1st = nullptr;
    QDoubleSpinBox* spinBox_basewidth_1st = nullptr;
    QDoubleSpinBox* spinBox_height_1st = nullptr;
    QCheckBox* cb_colorreverse_1st = nullptr;
    QGroupBox* gb_scale = nullptr;
    QLineEdit* le_tiao1 = nullptr;
    QLineEdit* le_tiao2 = nullptr;
    QLineEdit* le_tiao3 = nullptr;
    QLineEdit* le_tiao4 = nullptr;
    QLineEdit* le_kong1 = nullptr;
    QLineEdit* le_kong2 = nullptr;
    QLineEdit* le_kong3 = nullptr;
    QLineEdit* le_kong4 = nullptr;
    QSpinBox* spinBox_midletterspacing = nullptr;
    // two-dimensional page
    QCheckBox* cb_reverse_2rd = nullptr;
    QCheckBox* cb_colorreverse_2rd = nullptr;
    QCheckBox* cb_margin_2rd = nullptr;
    QLabel* lb_marginwidth_2rd = nullptr;
    QDoubleSpinBox* spinBox_marginwidth_2rd = nullptr;
    QCheckBox* cb_fixedsize_2rd = nullptr;
    QDoubleSpinBox* spinBox_fixedwidth_2rd = nullptr;
    QDoubleSpinBox* spinBox_fixedheight_2rd = nullptr;
    QComboBox* cb_codec = nullptr;
    QComboBox* cb_matrixsize = nullptr;
    QComboBox* cb_errorlevel = nullptr;
    QDoubleSpinBox* spinBox_basewidth_2rd = nullptr;
    QComboBox* cb_filltype = nullptr;
    QSpinBox* spinBox_moduleratio = nullptr;
    QLabel* lb_ecc = nullptr;
    QComboBox* cb_errorlevel_pdf417 = nullptr;
    QLabel* lb_col = nullptr;
    QComboBox* cb_pdf417_col = nullptr;
    QLabel* lb_row = nullptr;
    QComboBox* cb_pdf417_row = nullptr;
    // human-readable line
    QCheckBox* cb_showtext = nullptr;
    QGroupBox* gb_showtext = nullptr;
    QRadioButton* rb_ttf = nullptr;
    QRadioButton* rb_shx = nullptr;
    QRadioButton* rb_pointarray = nullptr;
    PW_ToolTipsCombox* cb_textfont = nullptr;
    QDoubleSpinBox* dsb_hoffset = nullptr;
    QDoubleSpinBox* dsb_voffset = nullptr;
    QCheckBox* cb_custotextfixedwidthenable = nullptr;
    QDoubleSpinBox* dsb_fixedwidth = nullptr;
    QDoubleSpinBox* dsb_fixedheight = nullptr;
    QLabel* lb_textheight = nullptr;
    QDoubleSpinBox* dsb_textheight = nullptr;
    QLabel* lb_textwidth = nullptr;
    QDoubleSpinBox* dsb_textwidth = nullptr;
    QLabel* lb_textspacing = nullptr;
    QDoubleSpinBox* dsb_textspacing = nullptr;
    QCheckBox* cb_customtext = nullptr;
    QLineEdit* le_customtext = nullptr;
    QLabel* label_tooltips = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // Both take the dialog as form; setupUi must run before retranslateUi, since retranslateUi
    // writes into the widgets that setupUi creates.
    void setupUi(QDialog* form);
    void retranslateUi(QDialog* form);

private:
    // Pairs of a label and the C string it shows; only the pointer to the string is kept, not a
    // copy, so the string must outlive the form, as a literal does.
    QList<QPair<QLabel*, const char*>> m_labels;
    QLabel* label(QWidget* parent, const char* text);
};

// Public inheritance lets callers reach every widget pointer straight through the dialog object.
class PW_DlgLineCodeConfig : public QDialog, public Ui_PW_DlgLineCodeConfig {
    Q_OBJECT
public:
    // Modal unless told otherwise; an empty flag set keeps the default window decorations of
    // QDialog.
    PW_DlgLineCodeConfig(QWidget* parent = nullptr, bool modal = true, Qt::WindowFlags f = Qt::WindowFlags());
    ~PW_DlgLineCodeConfig() override;

    // Binds the dialog to one text; the hatch may be left out, and it is then null.
    void setData(DV_MText* text, DV_Hatch* hatch = nullptr);
    void initLineCodeFontComboBox(QComboBox* combo);
    // Hands out the held chooser pointer without passing ownership; it is null until m_fonts is
    // set.
    PW_FontChooser* fontChooser() const { return m_fonts; }
    // Returns a copy of m_type, so later changes inside the dialog do not reach the caller's
    // string.
    QString currentType() const { return m_type; }

    // The font chooser's operations.
    void initTTFFontComboBox(QComboBox* combo);
    void initSHXFontComboBox(QComboBox* combo);
    void initPointArrayFontComboBox(QComboBox* combo);
    // plain defaults to false, so a call with only a name adds the non-plain form of the item.
    void addFontItem(const QString& name, bool plain = false);

public slots:
    void updateData();
    // Slots named on_<object>_<signal> follow the pattern QMetaObject::connectSlotsByName matches
    // against child object names; this one takes the QString overload of currentIndexChanged.
    void on_cb_linecodefont_currentIndexChanged(const QString& type);
    void on_cb_margin_2rd_toggled(bool checked);
    void on_cb_filltype_currentIndexChanged(int position);
    void on_cb_custotextfixedwidthenable_toggled(bool checked);
    void onFontTypeButtonClicked(QAbstractButton* button);
    void slotFontitemEntered(QListWidgetItem* item);
    void slotHidePopup();
    // Virtual, so a subclass can replace how texts are refreshed after a language change.
    virtual void languageChange();

private:
    void showPage(bool twoD);

    // Both stay null until setData; the hatch also stays null when setData gets only a text.
    DV_MText* m_text = nullptr;
    DV_Hatch* m_hatch = nullptr;
    QString m_type;
    QListWidget* m_typeList = nullptr;
    PW_FontChooser* m_fonts = nullptr;
};
