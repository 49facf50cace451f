/*
 * Edits the barcode settings of a text entity in a dialog whose widgets are built by hand in
 * Ui_PW_DlgLineCodeConfig::setupUi. Labels are recorded with their source text so retranslateUi
 * can set every caption in one place. Slots named on_<object>_<signal> are wired through
 * connectSlotsByName, so the object names set here must stay in step with those slot names.
 * setData copies a DV_MText's barcode parameters into the widgets, choosing the one- or
 * two-dimensional tab from the barcode type. updateData, run by Apply, writes them back, mirrors
 * them into laser-param group "barcode" and redraws. Font selection is delegated to a
 * PW_FontChooser bound to cb_textfont.
 */
#include "marking/dialogs/pw_dlglinecodeconfig.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "marking/dialogs/pw_barcodecatalogue.h"
#include "marking/dialogs/pw_fontchooser.h"
#include "marking/dialogs/pw_markdialogservices.h"
#include "marking/dialogs/pw_tooltipscombox.h"

namespace {

// Translation context used both by retranslateUi and by the caption helper that names the standard
// buttons.
const char* const kCodeCtx = "PW_DlgLineCodeConfig";

// The range is set before the value, so the initial value is clamped into the range passed in
// rather than into the spin box's default range.
QDoubleSpinBox* codeSpin(QWidget* parent, const char* name, double lo, double hi, double value) {
    auto* sb = new QDoubleSpinBox(parent);
    sb->setObjectName(name);
    sb->setDecimals(2);
    sb->setRange(lo, hi);
    sb->setValue(value);
    return sb;
}

QCheckBox* codeCheck(QWidget* parent, const char* name) {
    auto* cb = new QCheckBox(parent);
    cb->setObjectName(name);
    return cb;
}

QComboBox* codeCombo(QWidget* parent, const char* name) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    return cb;
}

QLineEdit* codeLine(QWidget* parent, const char* name, const char* text) {
    auto* le = new QLineEdit(parent);
    le->setObjectName(name);
    le->setText(QString::fromLatin1(text));
    return le;
}

// Six significant digits in 'g' form, so 0.33 gives "0.33" and 1234567 gives "1.23457e+06".
QString numberText(double v) {
    return QString::number(v, 'g', 6);
}

// Flags are stored as "1" or "0".
QString boolText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A stored index outside the combo's current list, such as -1 or one taken from a longer list,
// leaves the current selection unchanged.
void selectPosition(QComboBox* combo, int position) {
    if (position >= 0 && position < combo->count())
        combo->setCurrentIndex(position);
}

} // namespace

// The label is created without text. The source string is kept in m_labels and translated later by
// retranslateUi, so only string literals or other long-lived text should be passed in.
QLabel* Ui_PW_DlgLineCodeConfig::label(QWidget* parent, const char* text) {
    auto* l = new QLabel(parent);
    m_labels.append({l, text});
    return l;
}

// retranslateUi runs only after every label() call, because it captions whatever m_labels holds at
// that moment. connectSlotsByName runs last so that every named child exists before slots are
// matched to it.
void Ui_PW_DlgLineCodeConfig::setupUi(QDialog* form) {
    if (form->objectName().isEmpty())
        form->setObjectName("PW_DlgLineCodeConfig");
    form->resize(612, 570);
    auto* top = new QVBoxLayout(form);
    auto* columns = new QHBoxLayout();
    top->addLayout(columns, 1);

    auto* left = new QVBoxLayout();
    left->addWidget(label(form, "Text"));
    teEdit = new QTextEdit(form);
    teEdit->setObjectName("teEdit");
    teEdit->setAcceptRichText(false);
    left->addWidget(teEdit);
    auto* typeRow = new QHBoxLayout();
    typeRow->addWidget(label(form, "Type"));
    cb_linecodefont = codeCombo(form, "cb_linecodefont");
    typeRow->addWidget(cb_linecodefont, 1);
    left->addLayout(typeRow);
    gb_margin = new QGroupBox(form);
    gb_margin->setObjectName("gb_margin");
    auto* gm = new QGridLayout(gb_margin);
    dsb_top = codeSpin(gb_margin, "dsb_top", 0, 99.99, 10);
    dsb_bottom = codeSpin(gb_margin, "dsb_bottom", 0, 99.99, 10);
    dsb_left = codeSpin(gb_margin, "dsb_left", 0, 99.99, 10);
    dsb_right = codeSpin(gb_margin, "dsb_right", 0, 99.99, 10);
    gm->addWidget(label(gb_margin, "topmm"), 0, 0);
    gm->addWidget(dsb_top, 0, 1);
    gm->addWidget(label(gb_margin, "bottommm"), 0, 2);
    gm->addWidget(dsb_bottom, 0, 3);
    gm->addWidget(label(gb_margin, "leftmm"), 1, 0);
    gm->addWidget(dsb_left, 1, 1);
    gm->addWidget(label(gb_margin, "rightmm"), 1, 2);
    gm->addWidget(dsb_right, 1, 3);
    left->addWidget(gb_margin);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout();
    tabWidget = new QTabWidget(form);
    tabWidget->setObjectName("tabWidget");
    auto* page1 = new QWidget();
    auto* page2 = new QWidget();
    tabWidget->addTab(page1, QString());
    tabWidget->addTab(page2, QString());

    auto* g1 = new QGridLayout(page1);
    cb_reverse_1st = codeCheck(page1, "cb_reverse_1st");
    cb_fixedsize_1st = codeCheck(page1, "cb_fixedsize_1st");
    spinBox_fixedwidth_1st = codeSpin(page1, "spinBox_fixedwidth_1st", 0.01, 9999, 10);
    spinBox_fixedheight_1st = codeSpin(page1, "spinBox_fixedheight_1st", 0.01, 9999, 10);
    spinBox_basewidth_1st = codeSpin(page1, "spinBox_basewidth_1st", 0.01, 9999, 0.33);
    spinBox_height_1st = codeSpin(page1, "spinBox_height_1st", 0.01, 9999, 24.5);
    cb_colorreverse_1st = codeCheck(page1, "cb_colorreverse_1st");
    int r = 0;
    g1->addWidget(cb_reverse_1st, r, 0);
    g1->addWidget(cb_colorreverse_1st, r++, 1);
    g1->addWidget(cb_fixedsize_1st, r++, 0);
    g1->addWidget(label(page1, "width mm"), r, 0);
    g1->addWidget(spinBox_fixedwidth_1st, r++, 1);
    g1->addWidget(label(page1, "height mm"), r, 0);
    g1->addWidget(spinBox_fixedheight_1st, r++, 1);
    g1->addWidget(label(page1, "standard width"), r, 0);
    g1->addWidget(spinBox_basewidth_1st, r++, 1);
    g1->addWidget(label(page1, "linecode height"), r, 0);
    g1->addWidget(spinBox_height_1st, r++, 1);
    gb_scale = new QGroupBox(page1);
    gb_scale->setObjectName("gb_scale");
    auto* gs = new QGridLayout(gb_scale);
    gs->addWidget(label(gb_scale, "bar"), 0, 1);
    gs->addWidget(label(gb_scale, "space"), 0, 2);
    // Pointers to the member pointers let one loop create all eight ratio fields and store them in
    // their members. Each field starts with its row digit as text.
    QLineEdit** bars[4] = {&le_tiao1, &le_tiao2, &le_tiao3, &le_tiao4};
    QLineEdit** spaces[4] = {&le_kong1, &le_kong2, &le_kong3, &le_kong4};
    static const char* const barNames[4] = {"le_tiao1", "le_tiao2", "le_tiao3", "le_tiao4"};
    static const char* const spaceNames[4] = {"le_kong1", "le_kong2", "le_kong3", "le_kong4"};
    static const char* const digits[4] = {"1", "2", "3", "4"};
    for (int k = 0; k < 4; ++k) {
        gs->addWidget(label(gb_scale, digits[k]), k + 1, 0);
        *bars[k] = codeLine(gb_scale, barNames[k], digits[k]);
        *spaces[k] = codeLine(gb_scale, spaceNames[k], digits[k]);
        gs->addWidget(*bars[k], k + 1, 1);
        gs->addWidget(*spaces[k], k + 1, 2);
    }
    le_tiao1->setReadOnly(true);
    spinBox_midletterspacing = new QSpinBox(gb_scale);
    spinBox_midletterspacing->setObjectName("spinBox_midletterspacing");
    spinBox_midletterspacing->setRange(0, 99);
    spinBox_midletterspacing->setValue(1);
    gs->addWidget(label(gb_scale, "middle letter spacing"), 5, 0, 1, 2);
    gs->addWidget(spinBox_midletterspacing, 5, 2);
    g1->addWidget(gb_scale, r++, 0, 1, 2);

    auto* g2 = new QGridLayout(page2);
    cb_reverse_2rd = codeCheck(page2, "cb_reverse_2rd");
    cb_colorreverse_2rd = codeCheck(page2, "cb_colorreverse_2rd");
    cb_margin_2rd = codeCheck(page2, "cb_margin_2rd");
    // Kept as a member because on_cb_linecodefont_currentIndexChanged shows or hides it together
    // with the padding controls.
    lb_marginwidth_2rd = label(page2, "padding scale");
    spinBox_marginwidth_2rd = codeSpin(page2, "spinBox_marginwidth_2rd", 0, 100, 15);
    spinBox_marginwidth_2rd->setSuffix("%");
    // Stays disabled until cb_margin_2rd is checked; on_cb_margin_2rd_toggled follows that box.
    spinBox_marginwidth_2rd->setEnabled(false);
    cb_fixedsize_2rd = codeCheck(page2, "cb_fixedsize_2rd");
    spinBox_fixedwidth_2rd = codeSpin(page2, "spinBox_fixedwidth_2rd", 0.01, 9999, 10);
    spinBox_fixedheight_2rd = codeSpin(page2, "spinBox_fixedheight_2rd", 0.01, 9999, 10);
    cb_codec = codeCombo(page2, "cb_codec");
    cb_matrixsize = codeCombo(page2, "cb_matrixsize");
    cb_errorlevel = codeCombo(page2, "cb_errorlevel");
    spinBox_basewidth_2rd = codeSpin(page2, "spinBox_basewidth_2rd", 0.01, 99.99, 0.33);
    cb_filltype = codeCombo(page2, "cb_filltype");
    spinBox_moduleratio = new QSpinBox(page2);
    spinBox_moduleratio->setObjectName("spinBox_moduleratio");
    spinBox_moduleratio->setRange(1, 100);
    spinBox_moduleratio->setValue(50);
    // Enabled only when cb_filltype's index is 2 or higher; see
    // on_cb_filltype_currentIndexChanged.
    spinBox_moduleratio->setEnabled(false);
    lb_ecc = label(page2, "ECC");
    cb_errorlevel_pdf417 = codeCombo(page2, "cb_errorlevel_pdf417");
    lb_col = label(page2, "column");
    cb_pdf417_col = codeCombo(page2, "cb_pdf417_col");
    lb_row = label(page2, "row");
    cb_pdf417_row = codeCombo(page2, "cb_pdf417_row");
    r = 0;
    g2->addWidget(cb_reverse_2rd, r, 0);
    g2->addWidget(cb_colorreverse_2rd, r++, 1);
    g2->addWidget(cb_margin_2rd, r, 0);
    g2->addWidget(lb_marginwidth_2rd, r, 1);
    g2->addWidget(spinBox_marginwidth_2rd, r++, 2);
    g2->addWidget(cb_fixedsize_2rd, r++, 0);
    g2->addWidget(label(page2, "width mm"), r, 0);
    g2->addWidget(spinBox_fixedwidth_2rd, r++, 1);
    g2->addWidget(label(page2, "height mm"), r, 0);
    g2->addWidget(spinBox_fixedheight_2rd, r++, 1);
    g2->addWidget(label(page2, "encoding"), r, 0);
    g2->addWidget(cb_codec, r++, 1);
    g2->addWidget(label(page2, "matrix"), r, 0);
    g2->addWidget(cb_matrixsize, r++, 1);
    g2->addWidget(label(page2, "error level"), r, 0);
    g2->addWidget(cb_errorlevel, r++, 1);
    g2->addWidget(label(page2, "standard width"), r, 0);
    g2->addWidget(spinBox_basewidth_2rd, r++, 1);
    g2->addWidget(label(page2, "hatch type"), r, 0);
    g2->addWidget(cb_filltype, r++, 1);
    g2->addWidget(label(page2, "proportion %"), r, 0);
    g2->addWidget(spinBox_moduleratio, r++, 1);
    g2->addWidget(lb_ecc, r, 0);
    g2->addWidget(cb_errorlevel_pdf417, r++, 1);
    g2->addWidget(lb_col, r, 0);
    g2->addWidget(cb_pdf417_col, r++, 1);
    g2->addWidget(lb_row, r, 0);
    g2->addWidget(cb_pdf417_row, r++, 1);
    right->addWidget(tabWidget);

    cb_showtext = codeCheck(form, "cb_showtext");
    right->addWidget(cb_showtext);
    gb_showtext = new QGroupBox(form);
    gb_showtext->setObjectName("gb_showtext");
    auto* gt = new QGridLayout(gb_showtext);
    rb_ttf = new QRadioButton(gb_showtext);
    rb_ttf->setObjectName("rb_ttf");
    rb_shx = new QRadioButton(gb_showtext);
    rb_shx->setObjectName("rb_shx");
    rb_pointarray = new QRadioButton(gb_showtext);
    rb_pointarray->setObjectName("rb_pointarray");
    cb_textfont = new PW_ToolTipsCombox(gb_showtext);
    cb_textfont->setObjectName("cb_textfont");
    dsb_hoffset = codeSpin(gb_showtext, "dsb_hoffset", -999, 999, 0);
    dsb_voffset = codeSpin(gb_showtext, "dsb_voffset", -999, 999, 0);
    cb_custotextfixedwidthenable = codeCheck(gb_showtext, "cb_custotextfixedwidthenable");
    dsb_fixedwidth = codeSpin(gb_showtext, "dsb_fixedwidth", 0, 999.99, 0);
    dsb_fixedheight = codeSpin(gb_showtext, "dsb_fixedheight", 0, 999.99, 0);
    lb_textheight = label(gb_showtext, "letterheight mm");
    dsb_textheight = codeSpin(gb_showtext, "dsb_textheight", 0, 999.99, 9);
    lb_textwidth = label(gb_showtext, "letterwidth %");
    dsb_textwidth = codeSpin(gb_showtext, "dsb_textwidth", 0, 999.99, 100);
    lb_textspacing = label(gb_showtext, "letterspacing mm");
    dsb_textspacing = codeSpin(gb_showtext, "dsb_textspacing", -99, 999.99, 1);
    cb_customtext = codeCheck(gb_showtext, "cb_customtext");
    le_customtext = new QLineEdit(gb_showtext);
    le_customtext->setObjectName("le_customtext");
    // Enabled only while cb_customtext is checked, through the toggled connection made below.
    le_customtext->setEnabled(false);
    r = 0;
    gt->addWidget(rb_ttf, r, 0);
    gt->addWidget(rb_shx, r, 1);
    gt->addWidget(rb_pointarray, r++, 2);
    gt->addWidget(cb_textfont, r++, 0, 1, 4);
    gt->addWidget(label(gb_showtext, "hoffset mm"), r, 0);
    gt->addWidget(dsb_hoffset, r, 1);
    gt->addWidget(label(gb_showtext, "voffset mm"), r, 2);
    gt->addWidget(dsb_voffset, r++, 3);
    gt->addWidget(cb_custotextfixedwidthenable, r, 0);
    gt->addWidget(label(gb_showtext, "fixedwidth mm"), r, 1);
    gt->addWidget(dsb_fixedwidth, r, 2);
    r++;
    gt->addWidget(label(gb_showtext, "fixedheight mm"), r, 1);
    gt->addWidget(dsb_fixedheight, r++, 2);
    gt->addWidget(lb_textheight, r, 0);
    gt->addWidget(dsb_textheight, r, 1);
    gt->addWidget(lb_textwidth, r, 2);
    gt->addWidget(dsb_textwidth, r++, 3);
    gt->addWidget(lb_textspacing, r, 0);
    gt->addWidget(dsb_textspacing, r++, 1);
    gt->addWidget(cb_customtext, r, 0);
    gt->addWidget(le_customtext, r++, 1, 1, 3);
    right->addWidget(gb_showtext);
    columns->addLayout(right, 1);
    // The hover preview floats over the form.
    label_tooltips = new QLabel(form);
    label_tooltips->setObjectName("label_tooltips");
    label_tooltips->setGeometry(160, 140, 140, 30);

    buttonBox = new QDialogButtonBox(form);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    top->addWidget(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, form, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, form, &QDialog::reject);
    // gb_showtext follows the checkbox. The constructor disables it at first because the box
    // starts unchecked.
    QObject::connect(cb_showtext, &QCheckBox::toggled, gb_showtext, &QWidget::setEnabled);
    QObject::connect(cb_customtext, &QCheckBox::toggled, le_customtext, &QWidget::setEnabled);

    // cb_matrixsize starts with the QR Code sizes. setData and the type handler swap in the Data
    // Matrix list when that type is chosen.
    PW_BarcodeCatalogue::fill(cb_codec, PW_BarcodeCatalogue::encodings());
    PW_BarcodeCatalogue::fill(cb_matrixsize, PW_BarcodeCatalogue::qrCodeSizes());
    PW_BarcodeCatalogue::fill(cb_errorlevel, PW_BarcodeCatalogue::errorLevels());
    PW_BarcodeCatalogue::fill(cb_filltype, PW_BarcodeCatalogue::fillTypes());
    PW_BarcodeCatalogue::fill(cb_errorlevel_pdf417, PW_BarcodeCatalogue::pdf417Ecc());
    PW_BarcodeCatalogue::fill(cb_pdf417_col, PW_BarcodeCatalogue::pdf417Columns());
    PW_BarcodeCatalogue::fill(cb_pdf417_row, PW_BarcodeCatalogue::pdf417Rows());
    retranslateUi(form);
    tabWidget->setCurrentIndex(1);
    QMetaObject::connectSlotsByName(form);
}

void Ui_PW_DlgLineCodeConfig::retranslateUi(QDialog* form) {
    auto tr = [](const char* s) { return QCoreApplication::translate(kCodeCtx, s); };
    form->setWindowTitle(tr("barcode"));
    for (const auto& l : m_labels)
        l.first->setText(tr(l.second));
    gb_margin->setTitle(tr("Margin"));
    tabWidget->setTabText(0, tr("One-dimensional"));
    tabWidget->setTabText(1, tr("two-dimensional"));
    cb_reverse_1st->setText(tr("reverse"));
    cb_fixedsize_1st->setText(tr("fixed size"));
    cb_colorreverse_1st->setText(tr("bw reverse"));
    gb_scale->setTitle(tr("scale"));
    cb_reverse_2rd->setText(tr("reverse"));
    cb_colorreverse_2rd->setText(tr("bw reverse"));
    cb_margin_2rd->setText(tr("center padding"));
    cb_fixedsize_2rd->setText(tr("fixed size"));
    cb_showtext->setText(tr("Display text"));
    rb_ttf->setText(tr("Outline font TTF"));
    rb_shx->setText(tr("Single line font SHX"));
    rb_pointarray->setText(tr("Bitmap font"));
    cb_customtext->setText(tr("custom text"));
    label_tooltips->setText(tr("TextLabel"));
}

// ---- dialog ----

PW_DlgLineCodeConfig::PW_DlgLineCodeConfig(QWidget* parent, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f) {
    // The widgets must exist before anything below touches them.
    setupUi(this);
    setModal(modal);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    // label_tooltips serves as the font preview and stays hidden until the chooser displays it.
    label_tooltips->hide();
    cb_colorreverse_1st->hide();
    PW_MarkDialogs::placeOnParentScreen(this, parent);
    PW_MarkDialogs::captionButtons(buttonBox, kCodeCtx);
    // Apply writes the settings without closing the dialog; OK and Cancel only accept or reject.
    connect(buttonBox, &QDialogButtonBox::clicked, this, [this](QAbstractButton* b) {
        if (buttonBox->buttonRole(b) == QDialogButtonBox::ApplyRole)
            updateData();
    });
    gb_showtext->setEnabled(false);

    // A hidden list widget provides both the model and the popup view of cb_linecodefont, so type
    // entries can carry icons, size hints and tooltips. initLineCodeFontComboBox fills this list.
    m_typeList = new QListWidget(this);
    m_typeList->hide();
    cb_linecodefont->setModel(m_typeList->model());
    cb_linecodefont->setView(m_typeList);
    // The chooser fills cb_textfont, switches font kind through the three radio buttons and
    // previews the hovered font from teEdit's text.
    m_fonts = new PW_FontChooser(PW_FontChooser::BarcodeDialog, this, cb_textfont);
    m_fonts->initTTFFontComboBox(cb_textfont);
    m_fonts->setKindButtons(rb_ttf, rb_shx, rb_pointarray);
    connect(m_fonts->kindGroup(), QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PW_DlgLineCodeConfig::onFontTypeButtonClicked);
    m_fonts->setPreview(
        label_tooltips, [this] { return teEdit->toPlainText(); }, 8, 1.0);
    m_fonts->fontList()->setMouseTracking(true);
    // Mouse tracking is required for itemEntered to fire while the cursor moves over font entries.
    connect(m_fonts->fontList(), &QListWidget::itemEntered, this, &PW_DlgLineCodeConfig::slotFontitemEntered);
    connect(cb_textfont, &PW_ToolTipsCombox::popupStateChange, this, &PW_DlgLineCodeConfig::slotHidePopup);
    // The scale group is hidden, yet setData and updateData still read and write its bar and space
    // fields.
    gb_scale->hide();
}

PW_DlgLineCodeConfig::~PW_DlgLineCodeConfig() = default;

// These members forward to m_fonts so the dialog's slot signatures remain available to its
// connections.
void PW_DlgLineCodeConfig::initTTFFontComboBox(QComboBox* combo) {
    m_fonts->initTTFFontComboBox(combo);
}

void PW_DlgLineCodeConfig::initSHXFontComboBox(QComboBox* combo) {
    m_fonts->initSHXFontComboBox(combo);
}

void PW_DlgLineCodeConfig::initPointArrayFontComboBox(QComboBox* combo) {
    m_fonts->initPointArrayFontComboBox(combo);
}

void PW_DlgLineCodeConfig::addFontItem(const QString& name, bool plain) {
    m_fonts->addFontItem(name, plain);
}

void PW_DlgLineCodeConfig::onFontTypeButtonClicked(QAbstractButton* button) {
    m_fonts->onFontTypeButtonClicked(button);
}

void PW_DlgLineCodeConfig::slotFontitemEntered(QListWidgetItem* item) {
    m_fonts->slotFontitemEntered(item);
}

void PW_DlgLineCodeConfig::slotHidePopup() {
    m_fonts->slotHidePopup();
}

void PW_DlgLineCodeConfig::languageChange() {}

// The combo argument is unused. Items go into m_typeList, which the combo shows as its model and
// view. Index 0 is selected afterwards, and setData may then select the entity's own type.
void PW_DlgLineCodeConfig::initLineCodeFontComboBox(QComboBox* combo) {
    Q_UNUSED(combo);
    m_typeList->clear();
    for (const QString& name : PW_BarcodeCatalogue::typeNames()) {
        auto* item = new QListWidgetItem(QIcon(QString::fromLatin1(PW_FontChooser::entryIcon)), name);
        item->setSizeHint(PW_FontChooser::entrySize(m_typeList, name));
        item->setToolTip(QStringLiteral("This is the ") + name);
        DV_DEBUG::instance()->printDebug("initLineCodeFontComboBox:font: %s:", name.toLatin1().constData());
        m_typeList->addItem(item);
    }
    cb_linecodefont->setCurrentIndex(0);
}

// Shows one page and disables the other tab, so the user cannot switch dimensions by hand. With
// twoD true, tab 1 is current and tab 0 is disabled.
void PW_DlgLineCodeConfig::showPage(bool twoD) {
    tabWidget->setCurrentIndex(twoD ? 1 : 0);
    tabWidget->setTabEnabled(twoD ? 0 : 1, false);
    tabWidget->setTabEnabled(twoD ? 1 : 0, true);
}

// Both pointers are kept even when text is null, so updateData can still redraw a hatch. The type
// list is rebuilt only when DV_FontList knows the entity's style. Otherwise the combo keeps its
// previous items, which can be none.
void PW_DlgLineCodeConfig::setData(DV_MText* text, DV_Hatch* hatch) {
    m_text = text;
    m_hatch = hatch;
    if (!text)
        return;
    const QString type = text->getStyle();
    if (DV_FontList::instance()->findFont(type)) {
        m_type = type;
        cb_linecodefont->clear();
        initLineCodeFontComboBox(cb_linecodefont);
        if (!type.isEmpty()) {
            const int i = cb_linecodefont->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0)
                cb_linecodefont->setCurrentIndex(i);
        }
    }
    teEdit->setPlainText(text->getText());

    const DV_BarcodeParams p = text->barcodeParams();
    const DV_BarcodeStyle& s = p.style;
    dsb_left->setValue(s.marginLeft);
    dsb_right->setValue(s.marginRight);
    dsb_top->setValue(s.marginTop);
    dsb_bottom->setValue(s.marginBottom);
    if (PW_BarcodeCatalogue::isTwoDimensional(type)) {
        showPage(true);
        // In both branches the stored flags only switch boxes on; nothing here unchecks them.
        if (s.drawBorder)
            cb_reverse_2rd->setChecked(true);
        if (s.quietFrame)
            cb_colorreverse_2rd->setChecked(true);
        spinBox_basewidth_2rd->setValue(s.moduleSize);
        // Zero in either size means free sizing; both must exceed 1e-6 for fixed size.
        if (s.fitWidth > 1e-6 && s.fitHeight > 1e-6) {
            cb_fixedsize_2rd->setChecked(true);
            spinBox_fixedwidth_2rd->setValue(s.fitWidth);
            spinBox_fixedheight_2rd->setValue(s.fitHeight);
        }
        if (s.wrapperValue > 1e-6) {
            cb_margin_2rd->setChecked(true);
            // Stored as a fraction and shown as a percentage, so 0.15 appears as 15.
            spinBox_marginwidth_2rd->setValue(s.wrapperValue * 100.0);
        }
        // The matrix list is swapped before option2 is applied, so the stored index selects from
        // the list that belongs to this type.
        if (type == QLatin1String("Data Matrix"))
            PW_BarcodeCatalogue::fill(cb_matrixsize, PW_BarcodeCatalogue::dataMatrixSizes());
        else if (type == QLatin1String("QR Code"))
            PW_BarcodeCatalogue::fill(cb_matrixsize, PW_BarcodeCatalogue::qrCodeSizes());
        selectPosition(cb_codec, s.sizeOption);
        selectPosition(cb_matrixsize, s.option2);
        selectPosition(cb_errorlevel, s.option3);
        selectPosition(cb_filltype, s.moduleShape);
        spinBox_moduleratio->setValue(s.dotPercent);
        // PDF417 reads option3 as its own ECC choice, while the general error-level combo above
        // was given the same index.
        if (type == QLatin1String("PDF417")) {
            selectPosition(cb_errorlevel_pdf417, s.option3);
            selectPosition(cb_pdf417_col, s.pdfValueA);
            selectPosition(cb_pdf417_row, s.pdfValueB);
        }
    } else {
        showPage(false);
        if (s.drawBorder)
            cb_reverse_1st->setChecked(true);
        spinBox_height_1st->setValue(s.barHeight);
        spinBox_basewidth_1st->setValue(s.moduleSize);
        // The spin box holds integers only, so a reserved value of 2.7 appears as 2.
        spinBox_midletterspacing->setValue(int(std::trunc(s.reserved)));
        cb_fixedsize_1st->setChecked(false);
        if (s.fitWidth > 1e-6 && s.fitHeight > 1e-6) {
            cb_fixedsize_1st->setChecked(true);
            spinBox_fixedwidth_1st->setValue(s.fitWidth);
            spinBox_fixedheight_1st->setValue(s.fitHeight);
        }
        if (!s.pattern.isEmpty()) {
            QLineEdit* const bars[4] = {le_tiao1, le_tiao2, le_tiao3, le_tiao4};
            QLineEdit* const spaces[4] = {le_kong1, le_kong2, le_kong3, le_kong4};
            PW_BarcodeCatalogue::biliToFields(s.pattern, bars, spaces);
        }
    }
    if (p.showText) {
        cb_showtext->setChecked(true);
        m_fonts->selectEntityFont(p.textFont);
        // A box width beyond 1e-4 in either sign means a fixed text box. Checking the box runs
        // on_cb_custotextfixedwidthenable_toggled, which writes 10 into both sizes; the stored
        // sizes then overwrite those values.
        if (std::fabs(p.boxWidth) > 1e-4) {
            cb_custotextfixedwidthenable->setChecked(true);
            dsb_fixedwidth->setValue(p.boxWidth);
            dsb_fixedheight->setValue(p.boxHeight);
        } else {
            cb_custotextfixedwidthenable->setChecked(false);
            // An already unchecked box emits no toggled signal, so the handler is called directly
            // to enable the letter-size fields and zero the box sizes.
            on_cb_custotextfixedwidthenable_toggled(false);
        }
        // The width factor is a fraction shown as a percentage: 1.0 appears as 100.
        dsb_textwidth->setValue(p.textWidthFactor * 100.0);
        dsb_textheight->setValue(p.textHeight);
        dsb_textspacing->setValue(p.textLetterSpacing);
        dsb_hoffset->setValue(p.offsetX);
        dsb_voffset->setValue(p.offsetY);
        if (p.customTextOn) {
            cb_customtext->setChecked(true);
            le_customtext->setText(p.customText);
        }
    } else {
        // When no text is shown, the font kind falls back to TTF and that kind's fonts are loaded.
        rb_ttf->setChecked(true);
        onFontTypeButtonClicked(rb_ttf);
        cb_customtext->setChecked(false);
        le_customtext->setEnabled(false);
    }
}

void PW_DlgLineCodeConfig::on_cb_linecodefont_currentIndexChanged(const QString& type) {
    const bool twoD = PW_BarcodeCatalogue::isTwoDimensional(type);
    showPage(twoD);
    if (type == QLatin1String("Data Matrix"))
        PW_BarcodeCatalogue::fill(cb_matrixsize, PW_BarcodeCatalogue::dataMatrixSizes());
    else if (type == QLatin1String("QR Code"))
        PW_BarcodeCatalogue::fill(cb_matrixsize, PW_BarcodeCatalogue::qrCodeSizes());
    // Padding controls are shown and the fill type is enabled only for QR Code and Data Matrix.
    const bool padded = type == QLatin1String("QR Code") || type == QLatin1String("Data Matrix");
    cb_margin_2rd->setVisible(padded);
    lb_marginwidth_2rd->setVisible(padded);
    spinBox_marginwidth_2rd->setVisible(padded);
    cb_filltype->setEnabled(padded);
    // The ECC, column and row selectors appear only for PDF417.
    const bool pdf = type == QLatin1String("PDF417");
    for (QWidget* w : {static_cast<QWidget*>(lb_ecc), static_cast<QWidget*>(cb_errorlevel_pdf417),
                       static_cast<QWidget*>(lb_col), static_cast<QWidget*>(cb_pdf417_col),
                       static_cast<QWidget*>(lb_row), static_cast<QWidget*>(cb_pdf417_row)})
        w->setVisible(pdf);
}

void PW_DlgLineCodeConfig::on_cb_margin_2rd_toggled(bool checked) {
    spinBox_marginwidth_2rd->setEnabled(checked);
}

void PW_DlgLineCodeConfig::on_cb_filltype_currentIndexChanged(int position) {
    spinBox_moduleratio->setEnabled(position >= 2);
}

// The fixed box and the letter-size fields exclude each other: checking enables the two box sizes
// and sets them to 10, while unchecking sets both to 0. updateData treats a 0 size as no box.
void PW_DlgLineCodeConfig::on_cb_custotextfixedwidthenable_toggled(bool checked) {
    for (QWidget* w : {static_cast<QWidget*>(lb_textwidth), static_cast<QWidget*>(lb_textheight),
                       static_cast<QWidget*>(lb_textspacing), static_cast<QWidget*>(dsb_textwidth),
                       static_cast<QWidget*>(dsb_textheight), static_cast<QWidget*>(dsb_textspacing)})
        w->setEnabled(!checked);
    dsb_fixedwidth->setEnabled(checked);
    dsb_fixedheight->setEnabled(checked);
    dsb_fixedwidth->setValue(checked ? 10.0 : 0.0);
    dsb_fixedheight->setValue(checked ? 10.0 : 0.0);
}

// Parameters start from PW_BarcodeCatalogue::transferRecord. Any field this method leaves
// untouched keeps that record's value: margins only when the reverse box is checked, fit sizes
// only when fixed size is checked.
void PW_DlgLineCodeConfig::updateData() {
    if (m_text) {
        const QString type = cb_linecodefont->currentText();
        // An empty type list (a text whose type no font answers to) keeps the text's type.
        if (!type.isEmpty())
            m_text->setStyle(type);
        DV_BarcodeParams p = PW_BarcodeCatalogue::transferRecord();
        DV_BarcodeStyle& s = p.style;
        p.showText = cb_showtext->isChecked() ? 1 : 0;
        p.textFont = cb_textfont->currentText();
        p.textWidthFactor = dsb_textwidth->value() / 100.0;
        p.textHeight = dsb_textheight->value();
        p.textLetterSpacing = dsb_textspacing->value();
        p.offsetX = dsb_hoffset->value();
        p.offsetY = dsb_voffset->value();
        const bool box = cb_custotextfixedwidthenable->isChecked();
        p.boxWidth = box ? dsb_fixedwidth->value() : 0.0;
        p.boxHeight = box ? dsb_fixedheight->value() : 0.0;
        p.customTextOn = cb_customtext->isChecked();
        if (p.customTextOn)
            p.customText = le_customtext->text();
        if (PW_BarcodeCatalogue::isTwoDimensional(type)) {
            if (cb_reverse_2rd->isChecked()) {
                s.drawBorder = true;
                s.marginLeft = dsb_left->value();
                s.marginRight = dsb_right->value();
                s.marginTop = dsb_top->value();
                s.marginBottom = dsb_bottom->value();
            }
            s.quietFrame = cb_colorreverse_2rd->isChecked();
            s.moduleSize = spinBox_basewidth_2rd->value();
            if (cb_fixedsize_2rd->isChecked()) {
                s.fitWidth = spinBox_fixedwidth_2rd->value();
                s.fitHeight = spinBox_fixedheight_2rd->value();
            }
            // The percentage is converted back to a fraction, so 15 becomes 0.15. An unchecked box
            // stores 0, which setData reads as no padding because of its 1e-6 test.
            s.wrapperValue = cb_margin_2rd->isChecked() ? spinBox_marginwidth_2rd->value() / 100.0 : 0.0;
            s.sizeOption = cb_codec->currentIndex();
            s.option2 = cb_matrixsize->currentIndex();
            s.option3 = cb_errorlevel->currentIndex();
            s.moduleShape = cb_filltype->currentIndex();
            s.dotPercent = spinBox_moduleratio->value();
            // For PDF417 the ECC combo replaces the option3 taken from the general error-level
            // combo.
            if (type == QLatin1String("PDF417")) {
                s.option3 = cb_errorlevel_pdf417->currentIndex();
                s.pdfValueA = cb_pdf417_col->currentIndex();
                s.pdfValueB = cb_pdf417_row->currentIndex();
            }
        } else {
            if (cb_reverse_1st->isChecked()) {
                s.drawBorder = true;
                s.marginLeft = dsb_left->value();
                s.marginRight = dsb_right->value();
                s.marginTop = dsb_top->value();
                s.marginBottom = dsb_bottom->value();
            }
            s.barHeight = spinBox_height_1st->value();
            s.moduleSize = spinBox_basewidth_1st->value();
            s.reserved = spinBox_midletterspacing->value();
            if (cb_fixedsize_1st->isChecked()) {
                s.fitWidth = spinBox_fixedwidth_1st->value();
                s.fitHeight = spinBox_fixedheight_1st->value();
            }
            const QLineEdit* const bars[4] = {le_tiao1, le_tiao2, le_tiao3, le_tiao4};
            const QLineEdit* const spaces[4] = {le_kong1, le_kong2, le_kong3, le_kong4};
            // The eight ratio fields are merged into one pattern string by the catalogue, the
            // reverse of what biliToFields does in setData.
            s.pattern = PW_BarcodeCatalogue::biliFromFields(bars, spaces);
        }
        m_text->setBarcodeParams(p);
        m_text->setText(teEdit->toPlainText());
        m_text->setSelected(true);

        // Every value is also stored in group "barcode": numbers through numberText, flags as "1"
        // or "0", combo choices as index text. The type is written even when it is empty.
        DV_System* sys = DV_System::instance();
        const QString g = QStringLiteral("barcode");
        sys->setLaserParam(g, "style", type);
        sys->setLaserParam(g, "enableShowText", boolText(p.showText));
        sys->setLaserParam(g, "textfamily", p.textFont);
        sys->setLaserParam(g, "width", numberText(p.textWidthFactor));
        sys->setLaserParam(g, "height", numberText(p.textHeight));
        sys->setLaserParam(g, "spacing", numberText(p.textLetterSpacing));
        sys->setLaserParam(g, "hOffset", numberText(p.offsetX));
        sys->setLaserParam(g, "vOffset", numberText(p.offsetY));
        sys->setLaserParam(g, "customTextFixWidth", numberText(p.boxWidth));
        sys->setLaserParam(g, "customTextFixHeight", numberText(p.boxHeight));
        sys->setLaserParam(g, "enableCustomText", boolText(p.customTextOn));
        sys->setLaserParam(g, "reverse", boolText(s.drawBorder));
        sys->setLaserParam(g, "bwreverse", boolText(s.quietFrame));
        sys->setLaserParam(g, "wsLeft", numberText(s.marginLeft));
        sys->setLaserParam(g, "wsRight", numberText(s.marginRight));
        sys->setLaserParam(g, "wsTop", numberText(s.marginTop));
        sys->setLaserParam(g, "wsbottom", numberText(s.marginBottom));
        sys->setLaserParam(g, "linecodeHeight", numberText(s.barHeight));
        sys->setLaserParam(g, "baseWidth", numberText(s.moduleSize));
        sys->setLaserParam(g, "fixedWidth", numberText(s.fitWidth));
        sys->setLaserParam(g, "fixedHeight", numberText(s.fitHeight));
        sys->setLaserParam(g, "midLetterSpacing", numberText(s.reserved));
        sys->setLaserParam(g, "blankPercent", numberText(s.wrapperValue));
        sys->setLaserParam(g, "biliStr", s.pattern);
        sys->setLaserParam(g, "encodeIndex", QString::number(s.sizeOption));
        sys->setLaserParam(g, "matrixIndex", QString::number(s.option2));
        sys->setLaserParam(g, "errorLeverIndex", QString::number(s.option3));
        sys->setLaserParam(g, "fillIndex", QString::number(s.moduleShape));
        sys->setLaserParam(g, "modulePercent", QString::number(s.dotPercent));
        sys->setLaserParam(g, "pdf417Col", QString::number(s.pdfValueA));
        sys->setLaserParam(g, "pdf417Row", QString::number(s.pdfValueB));
    }
    // A hatch has its contour rebuilt before updating. Without a hatch, only the text entity is
    // updated.
    if (m_hatch) {
        m_hatch->initContour(-1);
        m_hatch->update();
    } else if (m_text) {
        m_text->update();
    }
    // The view redraw is given the text when there is one and otherwise the hatch.
    PW_MarkDialogServices::redrawActiveView(m_text ? static_cast<DV_Entity*>(m_text) : m_hatch);
}
