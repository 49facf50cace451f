/*
 * Builds and drives the dialog that edits a code entity: a DV_MText whose style names a code type
 * and whose text is a chain of keyed fields. Each key 01, 11, 17, 10 and 21 has a check box, a
 * line and a ">>" button. The button runs the installable PW_UDIItemEditor, and the result becomes
 * a "(key)value" part joined in fieldKeys order into teEdit. setData loads the widgets from the
 * text and updateData writes them back; a confirmed dialog in section mode with shown text also
 * keeps one bound split text per field.
 */
#include "marking/dialogs/pw_dlgudiconfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_document.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "marking/dialogs/pw_fontchooser.h"
#include "marking/dialogs/pw_markdialogservices.h"

namespace {

// Context handed to PW_MarkDialogs::captionButtons for the button captions.
const char* const kUdiCtx = "PW_DlgUDIConfig";
// Entity variable naming the code a split text belongs to; the code carries the same value,
// and its working copies take it along.
const char* const kSplitBinding = "udiSplitOf";

// One function-local static shared by every instance: the tab handler writes it and the
// constructor reads it, so the next dialog opens on the last page. It starts at 0.
int& pageMemory() {
    static int page = 0;
    return page;
}

// The captions are written as UTF-8 literals, so they are read with fromUtf8 rather than as
// Latin-1.
QString udiText(const char* s) {
    return QString::fromUtf8(s);
}

// The range is set before the value, so the value is clamped to this range and not to the spin
// box's default 0 to 99.99; the text width box, for example, takes its 30 within 0 to 9999.99.
QDoubleSpinBox* udiSpin(QWidget* parent, const char* name, double lo, double hi, double value) {
    auto* sb = new QDoubleSpinBox(parent);
    sb->setObjectName(name);
    sb->setDecimals(2);
    sb->setRange(lo, hi);
    sb->setValue(value);
    return sb;
}

QLabel* udiLabel(QWidget* parent, const char* text) {
    auto* l = new QLabel(udiText(text), parent);
    return l;
}

// Wraps a key in brackets, so "01" gives "(01)". The same tag serves as the check box caption, the
// item prefix, the prefix in teEdit and the mark by which a split text is matched.
QString tagOf(const QString& key) {
    return "(" + key + ")";
}

} // namespace

// ---- field editor ----

PW_UDIItemEditor::~PW_UDIItemEditor() = default;

// The fallback editor asks for plain text only: a new item opens empty and an existing one shows
// its text. On cancel it returns false and leaves the item as it was; on OK it turns the item into
// a text kind holding the entry.
bool PW_UDIItemEditor::edit(QWidget* parent, const QString& tag, DV_VariableTextItem& item, bool isNew) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, tag, tag, QLineEdit::Normal, isNew ? QString() : item.text, &ok);
    if (!ok)
        return false;
    item.sourceType = DV_VariableTextItem::KindText;
    item.text = text;
    return true;
}

namespace {
// Holds the installed editor; null means instance() falls back to the built-in one.
PW_UDIItemEditor*& installedEditor() {
    static PW_UDIItemEditor* e = nullptr;
    return e;
}
} // namespace

PW_UDIItemEditor* PW_UDIItemEditor::instance() {
    // Built on first use and kept for the program's life, so a fallback is there whenever nothing
    // is installed.
    static PW_UDIItemEditor fallback;
    return installedEditor() ? installedEditor() : &fallback;
}

void PW_UDIItemEditor::install(PW_UDIItemEditor* editor) {
    // Only the pointer is stored, so an installed editor must outlive its use; installing nullptr
    // brings back the fallback.
    installedEditor() = editor;
}

// ---- form ----

void Ui_PW_DlgUDIConfig::setupUi(QDialog* form) {
    // A name the caller has already given the dialog is kept.
    if (form->objectName().isEmpty())
        form->setObjectName("PW_DlgUDIConfig");
    form->resize(537, 466);
    form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    form->setSizeGripEnabled(false);
    form->setWindowTitle(udiText("UDI码"));
    auto* top = new QVBoxLayout(form);
    tabWidget = new QTabWidget(form);
    tabWidget->setObjectName("tabWidget");
    auto* page0 = new QWidget();
    auto* page1 = new QWidget();
    tabWidget->addTab(page0, udiText("UDI码编辑"));
    tabWidget->addTab(page1, udiText("二维码"));
    top->addWidget(tabWidget);

    auto* v0 = new QVBoxLayout(page0);
    auto* modes = new QHBoxLayout();
    rb_quanjushow = new QRadioButton(udiText("全局显示"), page0);
    rb_quanjushow->setObjectName("rb_quanjushow");
    rb_sectionshow = new QRadioButton(udiText("分体显示"), page0);
    rb_sectionshow->setObjectName("rb_sectionshow");
    modes->addWidget(rb_quanjushow);
    modes->addWidget(rb_sectionshow);
    modes->addStretch();
    v0->addLayout(modes);
    // Each row points at the form's member pointers, so one loop builds all five field rows and
    // fills those members.
    struct Row {
        const char* label;
        const char* key;
        QCheckBox** check;
        QLineEdit** line;
        QToolButton** button;
    };
    const Row rows[] = {{"DI(器械识别码):", "01", &cb_01, &le_text01, &tb_01},
                        {"PI(生产日期):", "11", &cb_11, &le_text11, &tb_11},
                        {"PI(失效日期):", "17", &cb_17, &le_text17, &tb_17},
                        {"PI(批号):", "10", &cb_10, &le_text10, &tb_10},
                        {"PI(序列号):", "21", &cb_21, &le_text21, &tb_21}};
    // Indexed in row order by n, so each label gets its fixed object name.
    static const char* const labelNames[] = {"label", "label_2", "label_3", "label_4", "label_5"};
    int n = 0;
    for (const Row& r : rows) {
        auto* h = new QHBoxLayout();
        QLabel* l = udiLabel(page0, r.label);
        l->setObjectName(labelNames[n++]);
        auto* cb = new QCheckBox(tagOf(r.key), page0);
        // These names matter: fieldCheck and fieldLine look the widgets up by them, and
        // connectSlotsByName ties each tb_ button to its on_tb_..._clicked slot.
        cb->setObjectName(QString("cb_") + r.key);
        auto* le = new QLineEdit(page0);
        le->setObjectName(QString("le_text") + r.key);
        // The line never takes keyboard focus; its value comes from the ">>" button.
        le->setFocusPolicy(Qt::NoFocus);
        auto* tb = new QToolButton(page0);
        tb->setObjectName(QString("tb_") + r.key);
        tb->setText(">>");
        // The button starts disabled and follows its check box, so a field can only be edited
        // while it is ticked.
        tb->setEnabled(false);
        QObject::connect(cb, &QCheckBox::toggled, tb, &QWidget::setEnabled);
        h->addWidget(l, 3);
        h->addWidget(cb, 2);
        h->addWidget(le, 10);
        h->addWidget(tb, 1);
        v0->addLayout(h);
        *r.check = cb;
        *r.line = le;
        *r.button = tb;
    }
    // teEdit holds the joined code text, which editField rebuilds and updateData writes to the
    // entity.
    teEdit = new QLineEdit(page0);
    teEdit->setObjectName("teEdit");
    v0->addWidget(teEdit);
    v0->addStretch();

    auto* g1 = new QGridLayout(page1);
    int row = 0;
    g1->addWidget(udiLabel(page1, "条码类型"), row, 0);
    cb_linecodefont = new QComboBox(page1);
    cb_linecodefont->setObjectName("cb_linecodefont");
    g1->addWidget(cb_linecodefont, row++, 1, 1, 3);
    checkBox_reverse = new QCheckBox(udiText("黑白反转"), page1);
    checkBox_reverse->setObjectName("checkBox_reverse");
    g1->addWidget(checkBox_reverse, row++, 0);
    groupBox_2 = new QGroupBox(udiText("空白"), page1);
    groupBox_2->setObjectName("groupBox_2");
    auto* gm = new QGridLayout(groupBox_2);
    dsb_left = udiSpin(groupBox_2, "dsb_left", 0, 99.99, 0);
    dsb_right = udiSpin(groupBox_2, "dsb_right", 0, 99.99, 0);
    dsb_top = udiSpin(groupBox_2, "dsb_top", 0, 99.99, 0);
    dsb_bottom = udiSpin(groupBox_2, "dsb_bottom", 0, 99.99, 0);
    gm->addWidget(udiLabel(groupBox_2, "左mm"), 0, 0);
    gm->addWidget(dsb_left, 0, 1);
    gm->addWidget(udiLabel(groupBox_2, "右mm"), 0, 2);
    gm->addWidget(dsb_right, 0, 3);
    gm->addWidget(udiLabel(groupBox_2, "顶mm"), 1, 0);
    gm->addWidget(dsb_top, 1, 1);
    gm->addWidget(udiLabel(groupBox_2, "底mm"), 1, 2);
    gm->addWidget(dsb_bottom, 1, 3);
    g1->addWidget(groupBox_2, row++, 0, 1, 4);
    cb_showtext_2 = new QCheckBox(udiText("使能"), page1);
    cb_showtext_2->setObjectName("cb_showtext_2");
    cb_showtext_2->setChecked(true);
    g1->addWidget(cb_showtext_2, row++, 0);
    // Captures row by reference, so each combo box takes the next grid row and advances it.
    auto combo = [&](const char* name, const char* label, std::initializer_list<const char*> items) {
        auto* c = new QComboBox(page1);
        c->setObjectName(name);
        for (const char* i : items)
            c->addItem(udiText(i));
        g1->addWidget(udiLabel(page1, label), row, 0);
        g1->addWidget(c, row++, 1, 1, 3);
        return c;
    };
    comboBox = combo("comboBox", "语言编码", {"ANSI(7Bit 1252)", "UNICODE(UTF8)"});
    comboBox_2 = combo("comboBox_2", "矩阵", {"最小尺寸", "版本1(21*21)"});
    comboBox_3 = combo("comboBox_3", "纠错等级", {"L", "M", "Q", "H"});
    comboBox_4 = combo("comboBox_4", "填充类型 ", {"无", "点模式", "圆模式", "矩形模式"});
    spinBox_angle2_2 = udiSpin(page1, "spinBox_angle2_2", 0, 99.99, 0);
    g1->addWidget(udiLabel(page1, "基准模块宽mm"), row, 0);
    g1->addWidget(spinBox_angle2_2, row++, 1);
    spinBox_margin1 = new QSpinBox(page1);
    spinBox_margin1->setObjectName("spinBox_margin1");
    spinBox_margin1->setRange(0, 99);
    g1->addWidget(udiLabel(page1, "模块占比%"), row, 0);
    g1->addWidget(spinBox_margin1, row++, 1);
    checkBox_averagefill2_4 = new QCheckBox(udiText("固定尺寸"), page1);
    checkBox_averagefill2_4->setObjectName("checkBox_averagefill2_4");
    spinBox_angle2_3 = udiSpin(page1, "spinBox_angle2_3", 0, 99.99, 0);
    spinBox_angle2_4 = udiSpin(page1, "spinBox_angle2_4", 0, 99.99, 0);
    g1->addWidget(checkBox_averagefill2_4, row, 0);
    g1->addWidget(udiLabel(page1, "宽mm"), row, 1);
    g1->addWidget(spinBox_angle2_3, row, 2);
    g1->addWidget(udiLabel(page1, "高mm"), row, 3);
    g1->addWidget(spinBox_angle2_4, row++, 4);
    checkBox_averagefill2_5 = new QCheckBox(udiText("中心留白"), page1);
    checkBox_averagefill2_5->setObjectName("checkBox_averagefill2_5");
    spinBox_angle2_5 = udiSpin(page1, "spinBox_angle2_5", 0, 99.99, 0);
    spinBox_angle2_6 = udiSpin(page1, "spinBox_angle2_6", 0, 99.99, 0);
    g1->addWidget(checkBox_averagefill2_5, row, 0);
    g1->addWidget(udiLabel(page1, "宽mm"), row, 1);
    g1->addWidget(spinBox_angle2_5, row, 2);
    g1->addWidget(udiLabel(page1, "高mm"), row, 3);
    g1->addWidget(spinBox_angle2_6, row++, 4);

    // The text panel follows cb_showtext through the toggled connection below, and the constructor
    // starts it disabled to match the unticked box.
    cb_showtext = new QCheckBox(udiText("启用显示文本"), form);
    cb_showtext->setObjectName("cb_showtext");
    top->addWidget(cb_showtext);
    groupBox_3 = new QGroupBox(form);
    groupBox_3->setObjectName("groupBox_3");
    auto* g3 = new QGridLayout(groupBox_3);
    cb_customtext = new QCheckBox(udiText("自定义显示文本"), groupBox_3);
    cb_customtext->setObjectName("cb_customtext");
    le_customtext = new QLineEdit(groupBox_3);
    le_customtext->setObjectName("le_customtext");
    le_customtext->setEnabled(false);
    rb_ttf = new QRadioButton(udiText("轮廓字体TTF"), groupBox_3);
    rb_ttf->setObjectName("rb_ttf");
    rb_shx = new QRadioButton(udiText("单线字体SHX"), groupBox_3);
    rb_shx->setObjectName("rb_shx");
    rb_pointarray = new QRadioButton(udiText("点阵字体"), groupBox_3);
    rb_pointarray->setObjectName("rb_pointarray");
    cb_textfont = new QComboBox(groupBox_3);
    cb_textfont->setObjectName("cb_textfont");
    dsb_textwidth = udiSpin(groupBox_3, "dsb_textwidth", 0, 9999.99, 30);
    dsb_textheight = udiSpin(groupBox_3, "dsb_textheight", 0, 999.99, 5);
    dsb_textspacing = udiSpin(groupBox_3, "dsb_textspacing", 0, 999.99, 1);
    dsb_hoffset = udiSpin(groupBox_3, "dsb_hoffset", 0, 99.99, 0);
    dsb_voffset = udiSpin(groupBox_3, "dsb_voffset", 0, 99.99, 0);
    row = 0;
    g3->addWidget(cb_customtext, row, 0);
    g3->addWidget(le_customtext, row++, 1, 1, 3);
    g3->addWidget(rb_ttf, row, 0);
    g3->addWidget(rb_shx, row, 1);
    g3->addWidget(rb_pointarray, row++, 2);
    g3->addWidget(cb_textfont, row++, 0, 1, 4);
    g3->addWidget(udiLabel(groupBox_3, "  字宽%"), row, 0);
    g3->addWidget(dsb_textwidth, row, 1);
    g3->addWidget(udiLabel(groupBox_3, "  字高mm"), row, 2);
    g3->addWidget(dsb_textheight, row++, 3);
    g3->addWidget(udiLabel(groupBox_3, "  间距mm"), row, 0);
    g3->addWidget(dsb_textspacing, row++, 1);
    g3->addWidget(udiLabel(groupBox_3, "水平偏移mm"), row, 0);
    g3->addWidget(dsb_hoffset, row, 1);
    g3->addWidget(udiLabel(groupBox_3, "垂直偏移mm"), row, 2);
    g3->addWidget(dsb_voffset, row++, 3);
    top->addWidget(groupBox_3);
    QObject::connect(cb_showtext, &QCheckBox::toggled, groupBox_3, &QWidget::setEnabled);
    // The custom text line is usable only while its check box is ticked.
    QObject::connect(cb_customtext, &QCheckBox::toggled, le_customtext, &QWidget::setEnabled);

    buttonBox = new QDialogButtonBox(form);
    buttonBox->setObjectName("buttonBox");
    // Apply is tied to updateData in the constructor; OK and Cancel are tied below to accept and
    // reject.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    top->addWidget(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, form, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, form, &QDialog::reject);
    // Runs before connectSlotsByName, so this reset does not overwrite the remembered page.
    tabWidget->setCurrentIndex(0);
    // Must come last: it wires the on_ slots, such as on_tb_01_clicked and
    // on_tabWidget_currentChanged, by the object names set above.
    QMetaObject::connectSlotsByName(form);
}

// ---- dialog ----

const QStringList& PW_DlgUDIConfig::fieldKeys() {
    // The order here fixes the order of the parts in teEdit, of the items written to the entity
    // and of the split texts stacked below one another.
    static const QStringList keys{"01", "11", "17", "10", "21"};
    return keys;
}

int PW_DlgUDIConfig::lastPage() {
    return pageMemory();
}

PW_DlgUDIConfig::PW_DlgUDIConfig(QWidget* parent, bool modal, Qt::WindowFlags f) : QDialog(parent, f) {
    setupUi(this);
    setModal(modal);
    PW_MarkDialogs::placeOnParentScreen(this, parent);
    PW_MarkDialogs::captionButtons(buttonBox, kUdiCtx);
    if (QAbstractButton* apply = buttonBox->button(QDialogButtonBox::Apply))
        connect(apply, &QAbstractButton::clicked, this, &PW_DlgUDIConfig::updateData);
    groupBox_3->setEnabled(false);

    // A hidden list widget serves as both model and view of the type combo box, so each type entry
    // can carry its own size hint and tool tip.
    m_typeList = new QListWidget(this);
    m_typeList->hide();
    cb_linecodefont->setModel(m_typeList->model());
    cb_linecodefont->setView(m_typeList);
    // The chooser fills cb_textfont and, through its kind group, answers the three font kind
    // buttons.
    m_fonts = new PW_FontChooser(PW_FontChooser::UdiDialog, this, cb_textfont);
    m_fonts->initTTFFontComboBox(cb_textfont);

    m_displayGroup = new QButtonGroup(this);
    m_displayGroup->setExclusive(true);
    m_displayGroup->addButton(rb_quanjushow);
    m_displayGroup->addButton(rb_sectionshow);
    // Section display is the default; with it, a confirmed dialog makes split texts.
    rb_sectionshow->setChecked(true);
    m_fonts->setKindButtons(rb_ttf, rb_shx, rb_pointarray);
    connect(m_fonts->kindGroup(), QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PW_DlgUDIConfig::onFontTypeButtonClicked);
    // Reopens the page of the last dialog. When that page is not 0, the tab slot runs and stores
    // the same index again.
    tabWidget->setCurrentIndex(pageMemory());
    // Every key starts with an empty part, so joining the parts covers each key even before it is
    // edited.
    for (const QString& k : fieldKeys())
        m_parts[k] = QString();
}

PW_DlgUDIConfig::~PW_DlgUDIConfig() = default;

void PW_DlgUDIConfig::initTTFFontComboBox(QComboBox* combo) {
    m_fonts->initTTFFontComboBox(combo);
}

void PW_DlgUDIConfig::initSHXFontComboBox(QComboBox* combo) {
    m_fonts->initSHXFontComboBox(combo);
}

void PW_DlgUDIConfig::initPointArrayFontComboBox(QComboBox* combo) {
    m_fonts->initPointArrayFontComboBox(combo);
}

void PW_DlgUDIConfig::addFontItem(const QString& name, bool plain) {
    m_fonts->addFontItem(name, plain);
}

void PW_DlgUDIConfig::onFontTypeButtonClicked(QAbstractButton* button) {
    m_fonts->onFontTypeButtonClicked(button);
}

void PW_DlgUDIConfig::languageChange() {}

void PW_DlgUDIConfig::on_tabWidget_currentChanged(int index) {
    pageMemory() = index;
}

// Refills the hidden list behind cb_linecodefont with the four code types, each with a size hint
// from the font chooser and a tool tip, then selects the first.
void PW_DlgUDIConfig::initLineCodeFontComboBox(QComboBox* combo) {
    Q_UNUSED(combo);
    m_typeList->clear();
    for (const char* name : {"DataMatrix_GS1", "Data Matrix", "QR Code", "QRCode_GS1"}) {
        const QString n = QString::fromLatin1(name);
        auto* item = new QListWidgetItem(n);
        item->setSizeHint(PW_FontChooser::entrySize(m_typeList, n));
        item->setToolTip(QStringLiteral("This is the ") + n);
        DV_DEBUG::instance()->printDebug("initLineCodeFontComboBox:font: %s:", name);
        m_typeList->addItem(item);
    }
    cb_linecodefont->setCurrentIndex(0);
}

// Finds the form's check box by its built name, such as "cb_17"; a key outside fieldKeys finds
// nothing and gives null.
QCheckBox* PW_DlgUDIConfig::fieldCheck(const QString& key) const {
    return findChild<QCheckBox*>("cb_" + key);
}

QLineEdit* PW_DlgUDIConfig::fieldLine(const QString& key) const {
    return findChild<QLineEdit*>("le_text" + key);
}

// Stores both pointers before loading, because loadTextEntity and the later updateData read them.
void PW_DlgUDIConfig::setData(DV_MText* text, DV_Hatch* hatch) {
    m_text = text;
    m_hatch = hatch;
    loadTextEntity();
}

// Nothing is loaded without a text. The type list is refilled only when the text's style is found
// in DV_FontList. Otherwise it keeps its items, which are none on a fresh dialog, and updateData
// then leaves the style alone.
void PW_DlgUDIConfig::loadTextEntity() {
    if (!m_text)
        return;
    const QString type = m_text->getStyle();
    if (DV_FontList::instance()->findFont(type)) {
        m_type = type;
        cb_linecodefont->clear();
        initLineCodeFontComboBox(cb_linecodefont);
        if (!type.isEmpty()) {
            // The match is exact and case-sensitive; a style not among the four types leaves the
            // first type selected.
            const int i = cb_linecodefont->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0)
                cb_linecodefont->setCurrentIndex(i);
        }
    }
    teEdit->setText(m_text->getText());
    loadFields();

    const DV_BarcodeParams& p = m_text->barcodeParams();
    // With shown text, the stored width factor is displayed as a percentage, so 0.8 shows as 80.
    if (p.showText) {
        cb_showtext->setChecked(true);
        m_fonts->selectEntityFont(p.textFont);
        dsb_textwidth->setValue(p.textWidthFactor * 100.0);
        dsb_textheight->setValue(p.textHeight);
        dsb_textspacing->setValue(p.textLetterSpacing);
        dsb_hoffset->setValue(p.offsetX);
        dsb_voffset->setValue(p.offsetY);
        // Only an enabled custom text is loaded; otherwise the box keeps its current state.
        if (p.customTextOn) {
            cb_customtext->setChecked(true);
            le_customtext->setText(p.customText);
        }
    } else {
        // Without shown text, the panel goes back to the TTF font list, with the custom text box
        // unticked and its line disabled.
        rb_ttf->setChecked(true);
        onFontTypeButtonClicked(rb_ttf);
        cb_customtext->setChecked(false);
        le_customtext->setEnabled(false);
    }
    // drawBorder is shown as checkBox_reverse, and the four margins are loaded only along with it.
    if (p.style.drawBorder) {
        checkBox_reverse->setChecked(true);
        dsb_left->setValue(p.style.marginLeft);
        dsb_right->setValue(p.style.marginRight);
        dsb_top->setValue(p.style.marginTop);
        dsb_bottom->setValue(p.style.marginBottom);
    }
}

// Each variable item whose prefix equals a key's tag fills that key: its part keeps the stored
// text as is, its line shows the text, its box is ticked and the item is kept for editing. With
// two items of one tag, the later one wins. This needs a non-null m_text, which loadTextEntity
// checks.
void PW_DlgUDIConfig::loadFields() {
    const DV_VariableTextItemList& items = m_text->variableTextItems();
    for (int i = 0; i < items.size(); ++i) {
        const DV_VariableTextItem& item = items.at(i);
        for (const QString& key : fieldKeys()) {
            if (item.udiPrefix != tagOf(key))
                continue;
            m_parts[key] = item.udiPrefix + item.text;
            fieldLine(key)->setText(item.text);
            fieldCheck(key)->setChecked(true);
            m_items[key] = item;
        }
    }
}

void PW_DlgUDIConfig::on_tb_01_clicked() {
    editField("01");
}
void PW_DlgUDIConfig::on_tb_11_clicked() {
    editField("11");
}
void PW_DlgUDIConfig::on_tb_17_clicked() {
    editField("17");
}
void PW_DlgUDIConfig::on_tb_10_clicked() {
    editField("10");
}
void PW_DlgUDIConfig::on_tb_21_clicked() {
    editField("21");
}

// An already kept item is edited instead of a fresh one. For a key not yet kept, the whole dialog
// is first reloaded from the text, and the editor gets an empty new item.
void PW_DlgUDIConfig::editField(const QString& key) {
    const QString tag = tagOf(key);
    DV_VariableTextItem item;
    bool isNew = true;
    if (m_items.contains(key)) {
        item = m_items.value(key);
        isNew = false;
    } else {
        loadTextEntity();
    }
    // On cancel nothing changes, neither the kept item nor teEdit.
    if (!PW_UDIItemEditor::instance()->edit(this, tag, item, isNew))
        return;
    // The prefix is set here whatever the editor returned, so loadFields can match the item to its
    // key next time.
    item.udiPrefix = tag;
    m_items[key] = item;
    fieldLine(key)->setText(item.text);
    // The line shows the value as entered, and only the part in teEdit is stripped, so "12-34/56"
    // under key 17 becomes the part "(17)123456".
    QString value = item.text;
    // Only the two dates drop their separators; a batch or serial number keeps its characters.
    if (key == QLatin1String("11") || key == QLatin1String("17")) {
        value.remove('.');
        value.remove('-');
        value.remove('/');
    }
    m_parts[key] = tag + value;
    // Parts join in key order and empty ones add nothing: with only 01 and 10 set to "123" and
    // "A7", teEdit reads "(01)123(10)A7".
    QString line;
    for (const QString& k : fieldKeys())
        line += m_parts.value(k);
    teEdit->setText(line);
}

// Lists the items of the ticked keys in key order, leaving out unticked keys even when edited. A
// ticked key that was never edited gets a default item, which is also stored in m_items, so the
// entity receives an empty item for it.
DV_VariableTextItemList PW_DlgUDIConfig::itemList() {
    DV_VariableTextItemList list;
    for (const QString& key : fieldKeys()) {
        if (!fieldCheck(key)->isChecked())
            continue;
        if (!m_items.contains(key))
            m_items[key] = DV_VariableTextItem();
        list.append(m_items.value(key));
    }
    return list;
}

void PW_DlgUDIConfig::updateData() {
    if (m_text) {
        const QString type = cb_linecodefont->currentText();
        // An empty type list (a text whose type no font answers to) keeps the text's type.
        if (!type.isEmpty())
            m_text->setStyle(type);
        // The code's own record: what this dialog does not show stays as the text had it.
        DV_BarcodeParams p = m_text->barcodeParams();
        // Everything below is read from the widgets even when the text is hidden, so the text
        // panel's values are kept for next time.
        p.showText = cb_showtext->isChecked() ? 1 : 0;
        p.textFont = cb_textfont->currentText();
        // Goes back from percent to a factor, the reverse of loadTextEntity, so 80 gives 0.8.
        p.textWidthFactor = dsb_textwidth->value() / 100.0;
        p.textHeight = dsb_textheight->value();
        p.textLetterSpacing = dsb_textspacing->value();
        p.offsetX = dsb_hoffset->value();
        p.offsetY = dsb_voffset->value();
        p.customTextOn = cb_customtext->isChecked();
        p.customText = p.customTextOn ? le_customtext->text() : QString();
        // When the box is unticked, the margins are written as zero and not as the boxes' values.
        const bool reverse = checkBox_reverse->isChecked();
        p.style.drawBorder = reverse;
        p.style.marginLeft = reverse ? dsb_left->value() : 0.0;
        p.style.marginRight = reverse ? dsb_right->value() : 0.0;
        p.style.marginTop = reverse ? dsb_top->value() : 0.0;
        p.style.marginBottom = reverse ? dsb_bottom->value() : 0.0;
        m_text->setBarcodeParams(p);
        m_text->setVariableTextItems(itemList());
        m_text->setText(teEdit->text());
        m_text->setSelected(true);
        // Split texts are made only when the dialog was confirmed, in one undo step: Apply and
        // Cancel leave the document's other entities alone.
        if (m_text->getDocument() && cb_showtext->isChecked() && rb_sectionshow->isChecked() &&
            result() == QDialog::Accepted)
            makeSplitTexts();
    }
    // When a hatch is given, it is refreshed instead of the text.
    if (m_hatch) {
        m_hatch->initContour(-1);
        m_hatch->update();
    } else if (m_text) {
        m_text->update();
    }
    // The redraw is asked for with the text when there is one, and otherwise with the hatch.
    PW_MarkDialogServices::redrawActiveView(m_text ? static_cast<DV_Entity*>(m_text) : m_hatch);
}

// Reads the text panel's width factor, height, spacing and font once for all split texts. The code
// is bound to its splits by kSplitBinding: on the first run the code's entity id becomes the
// binding and is stored on the code, and later runs reuse it.
void PW_DlgUDIConfig::makeSplitTexts() {
    DV_Document* doc = m_text->getDocument();
    const double W = dsb_textwidth->value() / 100.0;
    const double H = dsb_textheight->value();
    const double S = dsb_textspacing->value();
    const QString F = cb_textfont->currentText();
    QString binding = m_text->getVariable(kSplitBinding);
    if (binding.isEmpty()) {
        binding = QString::number(m_text->getId());
        m_text->setVariable(kSplitBinding, binding);
    }
    double drop = 0.0;
    DV_UndoScope scope(doc);
    for (const QString& key : fieldKeys()) {
        const QString value = fieldLine(key)->text();
        // Fields that are empty or unticked get no split text, and any existing split of theirs is
        // left as it is.
        if (value.isEmpty() || !fieldCheck(key)->isChecked())
            continue;
        const QString tag = tagOf(key);
        // This code's split text of the field; one from an older drawing, bound to no code
        // yet, is taken over.
        DV_MText* found = nullptr;
        for (DV_Entity* e : doc->childrenAsList()) {
            // The code itself, hidden entities and anything other than a multi-line text are never
            // taken as a split.
            if (e == m_text || !e->isVisible() || e->entityType() != DV2::EntityMText)
                continue;
            auto* t = static_cast<DV_MText*>(e);
            const QString owner = t->getVariable(kSplitBinding);
            // A text counts as this field's split when its single item carries the field's tag and
            // it is bound to this code or to none; the first one in document order wins.
            if (t->singleItemPrefix() == tag && (owner == binding || owner.isEmpty())) {
                found = t;
                break;
            }
        }
        DV_MText* split = nullptr;
        if (!found) {
            // A new split text takes the panel's height, width factor and font, with the field's
            // value as its content.
            DV_MTextData data(H, W, 0, 0, 0, 1, 1.0, value, F);
            data.letterSpacing = S;
            m_splitData = std::make_unique<DV_MTextData>(data);
            split = new DV_MText(doc, data);
            const DV_Vector p = m_text->getTransformOffset();
            const DV_Vector z = m_text->getSize();
            // New splits stand to the right of the code, offset by its width plus 6, and step down
            // by drop. With the code at (10, 20) and 15 wide, the first lands at (31, 20); after a
            // split 5 high, the next lands at (31, 13).
            split->setTransformOffset(DV_Vector(p.x + z.x + 6.0, p.y - drop, 0.0));
            split->update();
            doc->addEntity(split);
        } else {
            // The change replaces the text by an edited copy, so that undo brings it back.
            split = static_cast<DV_MText*>(found->clone());
            found->changeUndoState();
            scope.addUndoable(found);
            doc->addEntity(split);
        }
        // Whether new or a copy, the split joins the undo scope, then takes the binding, the
        // field's single item, variable text and the panel font.
        scope.addUndoable(split);
        split->setVariable(kSplitBinding, binding);
        DV_VariableTextItemList one;
        one.append(m_items.value(key));
        split->setVariableTextItems(one);
        split->setVariableTextEnabled(true);
        split->setStyle(F);
        split->update();
        // Each split, new or reused, adds its height plus 2 to drop, so a reused split still
        // pushes the next new one down.
        drop += split->getSize().y + 2.0;
    }
}
