#pragma once
// "UDI码": the dialog of one UDI code, a two-dimensional code text whose content is a GS1
// string of up to five application-identifier fields. It edits the code type, the content
// line, the variable item behind each field, the reverse flag with its quiet zones and the
// human-readable text; in split display each field also gets a text of its own beside the code.

#include <QDialog>
#include <QMap>

#include <memory>

#include "engine/text/dv_variabletextitem.h"

class DV_Hatch;
class DV_MText;
class DV_MTextData;
class PW_FontChooser;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

// The editor of one UDI field's item (the variable-text subsystem provides the full one).
// The default edits a fixed text.
class PW_UDIItemEditor {
public:
    virtual ~PW_UDIItemEditor();
    // Runs modally over parent on `item` (the field's item, or a default one for a new field);
    // true with the item rebuilt from the form when the user confirms.
    virtual bool edit(QWidget* parent, const QString& tag, DV_VariableTextItem& item, bool isNew);

    static PW_UDIItemEditor* instance();
    // Not owned; null restores the default.
    static void install(PW_UDIItemEditor* editor);
};

class Ui_PW_DlgUDIConfig {
public:
    QTabWidget* tabWidget = nullptr;
    QRadioButton* rb_quanjushow = nullptr;
    QRadioButton* rb_sectionshow = nullptr;
    QCheckBox* cb_01 = nullptr;
    QCheckBox* cb_11 = nullptr;
    QCheckBox* cb_17 = nullptr;
    QCheckBox* cb_10 = nullptr;
    QCheckBox* cb_21 = nullptr;
    QLineEdit* le_text01 = nullptr;
    QLineEdit* le_text11 = nullptr;
    QLineEdit* le_text17 = nullptr;
    QLineEdit* le_text10 = nullptr;
    QLineEdit* le_text21 = nullptr;
    QToolButton* tb_01 = nullptr;
    QToolButton* tb_11 = nullptr;
    QToolButton* tb_17 = nullptr;
    QToolButton* tb_10 = nullptr;
    QToolButton* tb_21 = nullptr;
    QLineEdit* teEdit = nullptr;
    QComboBox* cb_linecodefont = nullptr;
    QCheckBox* checkBox_reverse = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QDoubleSpinBox* dsb_left = nullptr;
    QDoubleSpinBox* dsb_right = nullptr;
    QDoubleSpinBox* dsb_top = nullptr;
    QDoubleSpinBox* dsb_bottom = nullptr;
    QCheckBox* cb_showtext_2 = nullptr;
    QComboBox* comboBox = nullptr;
    QComboBox* comboBox_2 = nullptr;
    QComboBox* comboBox_3 = nullptr;
    QComboBox* comboBox_4 = nullptr;
    QDoubleSpinBox* spinBox_angle2_2 = nullptr;
    QSpinBox* spinBox_margin1 = nullptr;
    QCheckBox* checkBox_averagefill2_4 = nullptr;
    QDoubleSpinBox* spinBox_angle2_3 = nullptr;
    QDoubleSpinBox* spinBox_angle2_4 = nullptr;
    QCheckBox* checkBox_averagefill2_5 = nullptr;
    QDoubleSpinBox* spinBox_angle2_5 = nullptr;
    QDoubleSpinBox* spinBox_angle2_6 = nullptr;
    QCheckBox* cb_showtext = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QCheckBox* cb_customtext = nullptr;
    QLineEdit* le_customtext = nullptr;
    QRadioButton* rb_ttf = nullptr;
    QRadioButton* rb_shx = nullptr;
    QRadioButton* rb_pointarray = nullptr;
    QComboBox* cb_textfont = nullptr;
    QDoubleSpinBox* dsb_textwidth = nullptr;
    QDoubleSpinBox* dsb_textheight = nullptr;
    QDoubleSpinBox* dsb_textspacing = nullptr;
    QDoubleSpinBox* dsb_hoffset = nullptr;
    QDoubleSpinBox* dsb_voffset = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* form);
};

class PW_DlgUDIConfig : public QDialog, public Ui_PW_DlgUDIConfig {
    Q_OBJECT
public:
    // The five fields in their one order: keys "01", "11", "17", "10", "21".
    static const QStringList& fieldKeys();
    // The page the last dialog showed; the next one opens there.
    static int lastPage();

    PW_DlgUDIConfig(QWidget* parent = nullptr, bool modal = true, Qt::WindowFlags f = Qt::WindowFlags());
    ~PW_DlgUDIConfig() override;

    void setData(DV_MText* text, DV_Hatch* hatch = nullptr);
    void loadTextEntity();
    void initLineCodeFontComboBox(QComboBox* combo);
    PW_FontChooser* fontChooser() const { return m_fonts; }
    QString codeType() const { return m_type; }

    // Field state.
    QString displayPart(const QString& key) const { return m_parts.value(key); }
    bool hasFieldItem(const QString& key) const { return m_items.contains(key); }
    DV_VariableTextItem fieldItem(const QString& key) const { return m_items.value(key); }
    // The split-text record of the last split text created; null until one is made.
    const DV_MTextData* splitTextData() const { return m_splitData.get(); }

    // The font chooser's operations.
    void initTTFFontComboBox(QComboBox* combo);
    void initSHXFontComboBox(QComboBox* combo);
    void initPointArrayFontComboBox(QComboBox* combo);
    void addFontItem(const QString& name, bool plain = false);

public slots:
    void updateData();
    void on_tabWidget_currentChanged(int index);
    void onFontTypeButtonClicked(QAbstractButton* button);
    void on_tb_01_clicked();
    void on_tb_11_clicked();
    void on_tb_17_clicked();
    void on_tb_10_clicked();
    void on_tb_21_clicked();
    virtual void languageChange();

private:
    QCheckBox* fieldCheck(const QString& key) const;
    QLineEdit* fieldLine(const QString& key) const;
    void editField(const QString& key);
    void loadFields();
    DV_VariableTextItemList itemList();
    void makeSplitTexts();

    DV_MText* m_text = nullptr;
    DV_Hatch* m_hatch = nullptr;
    QString m_type;
    QListWidget* m_typeList = nullptr;
    PW_FontChooser* m_fonts = nullptr;
    QButtonGroup* m_displayGroup = nullptr;
    QMap<QString, QString> m_parts;
    QMap<QString, DV_VariableTextItem> m_items;
    std::unique_ptr<DV_MTextData> m_splitData;
};
