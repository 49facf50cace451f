/*
 * Builds and runs the text settings dialog in code. setupUi creates a regular-text tab and a
 * curved-text tab, and the constructor groups the radio and tool buttons, hides the controls not
 * in use and hands the font kind buttons, font list and preview to a PW_FontChooser. setData
 * copies a DV_MText's values into the widgets, turning its stored width and height into the sizes
 * seen through its transform. updateText writes them back, scales the entered sizes down again,
 * stores them under the "mtext" laser parameter group and redraws the text, or the hatch given
 * with it. updateText does nothing until setData has supplied a text that has a document, and the
 * curved-text controls call it on every change, so they edit the text live.
 */
#include "marking/dialogs/pw_dlgtextconfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_document.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "marking/dialogs/pw_fontchooser.h"
#include "marking/dialogs/pw_markdialogservices.h"
#include "marking/dialogs/pw_tooltipscombox.h"

namespace {

// Translation context for every caption in this file, also passed to captionButtons for the button
// box.
const char* const kTextCtx = "PW_DlgTextConfig";

QString trText(const char* s) {
    return QCoreApplication::translate(kTextCtx, s);
}

// Decimals are set before range and value because the spin box rounds both to its decimals: with
// the default two, a minimum of 0.001 would become 0.00.
QDoubleSpinBox* textSpin(QWidget* parent, const char* name, double lo, double hi, int decimals, double step,
                         double value) {
    auto* sb = new QDoubleSpinBox(parent);
    sb->setObjectName(name);
    sb->setDecimals(decimals);
    sb->setRange(lo, hi);
    sb->setSingleStep(step);
    sb->setValue(value);
    return sb;
}

// Small preview image for a curved-text option, scaled into at most 60 by 20 pixels.
QLabel* picture(QWidget* parent, const char* resource) {
    auto* l = new QLabel(parent);
    l->setMaximumSize(60, 20);
    l->setScaledContents(true);
    l->setPixmap(QPixmap(QString::fromLatin1(resource)));
    return l;
}

// A spin box's value as it shows it, in the C locale.
QString shown(const QDoubleSpinBox* sb) {
    // Uses the box's own decimals, so a two-decimal box holding 90 gives "90.00".
    return QString::number(sb->value(), 'f', sb->decimals());
}

// Six significant digits with trailing zeros dropped, e.g. 100/3 gives "33.3333" and 2.5 gives
// "2.5".
QString gText(double v) {
    return QString::number(v, 'g', 6);
}

// Booleans go into the parameter group as "1" or "0".
QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Unchecks every button of an exclusive group.
void uncheckAll(QButtonGroup* group) {
    // An exclusive group refuses to uncheck its last checked button, so exclusivity is switched
    // off while clearing and restored after, leaving no button checked.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

// Captions of the symbol menu; insertSymbols inserts the one character right after the first "(",
// so every caption must keep its symbol there.
const char* const kSymbols[] = {"Degree (°)",  "Plus / Minus (±)", "At (@)",         "Hash (#)",
                                "Dollar ($)",  "Copyright (?)",    "Registered (?)", "Paragraph (§)",
                                "Pi (π)",      "Pound (?)",        "Yen (?)",        "Times (×)",
                                "Division (÷)"};

} // namespace

// ---- form ----

void Ui_PW_DlgTextConfig::setupUi(QDialog* form) {
    if (form->objectName().isEmpty())
        form->setObjectName("PW_DlgTextConfig");
    form->resize(362, 524);
    form->setSizeGripEnabled(true);
    auto* top = new QVBoxLayout(form);
    tabWidget = new QTabWidget(form);
    tabWidget->setObjectName("tabWidget");
    // The tab pages get no parent here; addTab reparents them into tabWidget, which then owns
    // them.
    tab = new QWidget();
    tab->setObjectName("tab");
    tab_2 = new QWidget();
    tab_2->setObjectName("tab_2");
    tabWidget->addTab(tab, QString());
    tabWidget->addTab(tab_2, QString());
    top->addWidget(tabWidget);

    // Regular text.
    auto* v = new QVBoxLayout(tab);
    auto* tools = new QHBoxLayout();
    // Adds a tool button to the toolbar row; only bold and italic are checkable, so only they emit
    // a toggled state.
    auto tool = [&](const char* name, const char* icon, bool checkable) {
        auto* b = new QToolButton(tab);
        b->setObjectName(name);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setCheckable(checkable);
        tools->addWidget(b);
        return b;
    };
    bBold = tool("bBold", ":/icons/bold.svg", true);
    bItalic = tool("bItalic", ":/icons/italic.svg", true);
    bLoad = tool("bLoad", ":/icons/open.svg", false);
    bSave = tool("bSave", ":/icons/save.svg", false);
    bSymbol = tool("bSymbol", ":/icons/symbol.svg", false);
    bSymbol->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // InstantPopup opens the menu that the constructor attaches on any click, instead of emitting
    // clicked.
    bSymbol->setPopupMode(QToolButton::InstantPopup);
    tools->addStretch();
    v->addLayout(tools);
    teText = new QTextEdit(tab);
    teText->setObjectName("teText");
    // Contents from entities are text, never markup.
    teText->setAcceptRichText(false);
    v->addWidget(teText);

    bgFont = new QGroupBox(tab);
    bgFont->setObjectName("bgFont");
    auto* gf = new QGridLayout(bgFont);
    auto* kinds = new QHBoxLayout();
    rb_ttf = new QRadioButton(bgFont);
    rb_ttf->setObjectName("rb_ttf");
    rb_shx = new QRadioButton(bgFont);
    rb_shx->setObjectName("rb_shx");
    rb_pointarray = new QRadioButton(bgFont);
    rb_pointarray->setObjectName("rb_pointarray");
    b_loaduserfont = new QToolButton(bgFont);
    b_loaduserfont->setObjectName("b_loaduserfont");
    b_loaduserfont->setIcon(QIcon(":/extui/T.png"));
    b_loaduserfont->setAutoRaise(true);
    kinds->addWidget(rb_ttf);
    kinds->addWidget(rb_shx);
    kinds->addWidget(rb_pointarray);
    kinds->addWidget(b_loaduserfont);
    gf->addLayout(kinds, 0, 0, 1, 2);
    cb_font = new PW_ToolTipsCombox(bgFont);
    cb_font->setObjectName("cb_font");
    gf->addWidget(cb_font, 1, 0, 1, 2);
    lWidth = new QLabel(bgFont);
    // Width is a percentage: 100 shows the text at its own width as seen on the canvas, and
    // setData and updateText convert to and from the stored width.
    sb_width = textSpin(bgFont, "sb_width", 0.001, 999999, 3, 10, 100);
    lHeight = new QLabel(bgFont);
    sb_height = textSpin(bgFont, "sb_height", 0.001, 999999, 3, 1, 10);
    lSpacing = new QLabel(bgFont);
    sb_spacing = textSpin(bgFont, "sb_spacing", 0.001, 99.99, 3, 1, 3);
    lLineSpacing = new QLabel(bgFont);
    sb_linespacing = textSpin(bgFont, "sb_linespacing", 0.001, 99.99, 3, 1, 16.66);
    gf->addWidget(lWidth, 2, 0);
    gf->addWidget(sb_width, 2, 1);
    gf->addWidget(lHeight, 3, 0);
    gf->addWidget(sb_height, 3, 1);
    gf->addWidget(lSpacing, 4, 0);
    gf->addWidget(sb_spacing, 4, 1);
    gf->addWidget(lLineSpacing, 5, 0);
    gf->addWidget(sb_linespacing, 5, 1);
    // Preview area handed to the font chooser; the constructor hides it.
    label_tooltips = new QLabel(bgFont);
    label_tooltips->setObjectName("label_tooltips");
    label_tooltips->setMinimumHeight(30);
    gf->addWidget(label_tooltips, 6, 0, 1, 2);
    v->addWidget(bgFont);

    auto* modes = new QHBoxLayout();
    bgAlignment = new QGroupBox(tab);
    bgAlignment->setObjectName("bgAlignment");
    auto* ha = new QHBoxLayout(bgAlignment);
    // These three choose size modes 2, 3 and 4 in updateText, in this order: auto, border, centre.
    auto spacingButton = [&](const char* name, const char* icon) {
        auto* b = new QRadioButton(bgAlignment);
        b->setObjectName(name);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(24, 24));
        ha->addWidget(b);
        return b;
    };
    tb_auto = spacingButton("tb_auto", ":/ui/auto.png");
    tb_border = spacingButton("tb_border", ":/ui/border.png");
    tb_center = spacingButton("tb_center", ":/ui/center.png");
    modes->addWidget(bgAlignment);
    bgAlignment_2 = new QGroupBox(tab);
    bgAlignment_2->setObjectName("bgAlignment_2");
    auto* hd = new QHBoxLayout(bgAlignment_2);
    // Drawing directions 0 and 1 of the text.
    rb_horizontal = new QRadioButton(bgAlignment_2);
    rb_horizontal->setObjectName("rb_horizontal");
    rb_vertical = new QRadioButton(bgAlignment_2);
    rb_vertical->setObjectName("rb_vertical");
    hd->addWidget(rb_horizontal);
    hd->addWidget(rb_vertical);
    modes->addWidget(bgAlignment_2);
    v->addLayout(modes);

    bgAlignment_3 = new QGroupBox(tab);
    bgAlignment_3->setObjectName("bgAlignment_3");
    auto* hf = new QHBoxLayout(bgAlignment_3);
    // rb_fixedmode writes size mode 1; with rb_extramode the mode comes from the spacing buttons
    // instead.
    rb_extramode = new QRadioButton(bgAlignment_3);
    rb_extramode->setObjectName("rb_extramode");
    rb_fixedmode = new QRadioButton(bgAlignment_3);
    rb_fixedmode->setObjectName("rb_fixedmode");
    lFixedWidth = new QLabel(bgAlignment_3);
    dsb_fixedwidth = textSpin(bgAlignment_3, "dsb_fixedwidth", 0, 999.99, 2, 1, 10);
    hf->addWidget(rb_extramode);
    hf->addWidget(rb_fixedmode);
    hf->addWidget(lFixedWidth);
    hf->addWidget(dsb_fixedwidth);
    v->addWidget(bgAlignment_3);

    bgAlignment_4 = new QGroupBox(tab);
    bgAlignment_4->setObjectName("bgAlignment_4");
    auto* hal = new QHBoxLayout(bgAlignment_4);
    // Checkable tool buttons for alignment codes 4, 5 and 6; the constructor puts them in one
    // exclusive group.
    auto alignButton = [&](const char* name, const char* icon) {
        auto* b = new QToolButton(bgAlignment_4);
        b->setObjectName(name);
        b->setCheckable(true);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(24, 24));
        b->setMinimumSize(25, 25);
        hal->addWidget(b);
        return b;
    };
    bML = alignButton("bML", ":/ui/textalignleft.png");
    bMC = alignButton("bMC", ":/ui/textalignmid.png");
    bMR = alignButton("bMR", ":/ui/textalignright.png");
    v->addWidget(bgAlignment_4);

    // Curved text.
    auto* c = new QVBoxLayout(tab_2);
    cb_enablearctext = new QCheckBox(tab_2);
    cb_enablearctext->setObjectName("cb_enablearctext");
    c->addWidget(cb_enablearctext);
    groupBox = new QGroupBox(tab_2);
    groupBox->setObjectName("groupBox");
    auto* g = new QGridLayout(groupBox);
    lDiameter = new QLabel(groupBox);
    // Diameter passes to and from the arc layout unscaled, unlike width and height.
    sb_diameter = textSpin(groupBox, "sb_diameter", 0, 499.99, 2, 1, 40);
    g->addWidget(lDiameter, 0, 0);
    g->addWidget(sb_diameter, 0, 1, 1, 2);
    cb_outerarc = new QCheckBox(groupBox);
    cb_outerarc->setObjectName("cb_outerarc");
    cb_outerarc->setChecked(true);
    g->addWidget(cb_outerarc, 1, 0);
    g->addWidget(picture(groupBox, ":/extui/dlgtextarcouter.svg"), 1, 1);
    cb_innerarc = new QCheckBox(groupBox);
    cb_innerarc->setObjectName("cb_innerarc");
    g->addWidget(cb_innerarc, 2, 0);
    g->addWidget(picture(groupBox, ":/extui/dlgtextarcinner.svg"), 2, 1);
    lRefAngle = new QLabel(groupBox);
    // Shown in degrees, stored in the arc layout as radians.
    sb_refrenceangle = textSpin(groupBox, "sb_refrenceangle", -999, 999.99, 2, 10, 90);
    g->addWidget(lRefAngle, 3, 0);
    g->addWidget(sb_refrenceangle, 3, 1, 1, 2);
    auto* range = new QHBoxLayout();
    cb_enableanglerange = new QCheckBox(groupBox);
    cb_enableanglerange->setObjectName("cb_enableanglerange");
    lAngleRange = new QLabel(groupBox);
    range->addWidget(cb_enableanglerange);
    range->addWidget(lAngleRange);
    g->addLayout(range, 4, 0);
    // Stays disabled until cb_enableanglerange is checked.
    sb_anglerange = textSpin(groupBox, "sb_anglerange", 1, 360, 2, 10, 90);
    sb_anglerange->setEnabled(false);
    g->addWidget(sb_anglerange, 4, 1, 1, 2);
    auto* margin = new QHBoxLayout();
    cb_enablecharmargin = new QCheckBox(groupBox);
    cb_enablecharmargin->setObjectName("cb_enablecharmargin");
    lCharMargin = new QLabel(groupBox);
    margin->addWidget(cb_enablecharmargin);
    margin->addWidget(lCharMargin);
    g->addLayout(margin, 5, 0);
    sb_anglerange_2 = textSpin(groupBox, "sb_anglerange_2", 0, 359.99, 2, 10, 0);
    g->addWidget(sb_anglerange_2, 5, 1, 1, 2);
    for (QWidget* w : {static_cast<QWidget*>(cb_enablecharmargin), static_cast<QWidget*>(lCharMargin),
                       static_cast<QWidget*>(sb_anglerange_2)})
        w->setEnabled(false);
    auto* line = new QFrame(groupBox);
    line->setFrameShape(QFrame::HLine);
    g->addWidget(line, 6, 0, 1, 3);
    lOriginal = new QLabel(groupBox);
    g->addWidget(lOriginal, 7, 0);
    g->addWidget(picture(groupBox, ":/extui/dlgtextorignal.svg"), 7, 1);
    cb_reversetext = new QCheckBox(groupBox);
    cb_reversetext->setObjectName("cb_reversetext");
    g->addWidget(cb_reversetext, 8, 0);
    g->addWidget(picture(groupBox, ":/extui/dlgtextreserve.svg"), 8, 1);
    cb_handstandtext = new QCheckBox(groupBox);
    cb_handstandtext->setObjectName("cb_handstandtext");
    g->addWidget(cb_handstandtext, 9, 0);
    g->addWidget(picture(groupBox, ":/extui/dlgtexthmirror.svg"), 9, 1);
    c->addWidget(groupBox);
    c->addStretch();

    buttonBox = new QDialogButtonBox(form);
    buttonBox->setObjectName("buttonBox");
    // accepted and rejected only close the dialog; of the three buttons, only Apply reaches
    // updateText, through on_buttonBox_clicked.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    top->addWidget(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, form, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, form, &QDialog::reject);
    // retranslateUi touches every widget, so it runs after all are built; connectSlotsByName comes
    // last so slots named on_<object>_<signal>, such as on_sb_diameter_valueChanged, find their
    // widgets by the object names set above.
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui_PW_DlgTextConfig::retranslateUi(QDialog* form) {
    form->setWindowTitle(trText("Text Setting"));
    tabWidget->setTabText(0, trText("Regular text"));
    tabWidget->setTabText(1, trText("Curved text"));
    bBold->setToolTip(trText("bold"));
    bItalic->setToolTip(trText("italic"));
    bLoad->setToolTip(trText("Load Text From File"));
    bSave->setToolTip(trText("Save Text To File"));
    bSymbol->setToolTip(trText("character"));
    bgFont->setTitle(trText("Text parameters"));
    rb_ttf->setText(trText("Outline font TTF"));
    rb_shx->setText(trText("Single line font SHX"));
    rb_pointarray->setText(trText("Bitmap font"));
    b_loaduserfont->setToolTip(QString::fromUtf8("加载自定义字体"));
    lWidth->setText(trText("Width%"));
    lHeight->setText(trText("Height mm"));
    lSpacing->setText(trText("Spacing mm"));
    lLineSpacing->setText(trText("Rowspacing mm"));
    label_tooltips->setText(trText("TextLabel"));
    bgAlignment->setTitle(trText("Spacing mode"));
    bgAlignment_2->setTitle(trText("Text direction"));
    rb_horizontal->setText(trText("horizontal "));
    rb_vertical->setText(trText("vertical"));
    bgAlignment_3->setTitle(trText("Dimensional control"));
    rb_extramode->setText(trText("Outer frame to fit the text"));
    rb_fixedmode->setText(trText("Text to fit the outer frame"));
    lFixedWidth->setText(trText("fixedwidth mm"));
    bgAlignment_4->setTitle(trText("Text Align"));
    cb_enablearctext->setText(trText("Enable curved text"));
    lDiameter->setText(trText("Diameter mm"));
    cb_outerarc->setText(trText("Outer distribution"));
    cb_innerarc->setText(trText("Distribution inside"));
    lRefAngle->setText(trText("DatumAngle °"));
    lAngleRange->setText(trText("angle range"));
    lCharMargin->setText(trText("letter spacing"));
    lOriginal->setText(trText("original image"));
    cb_reversetext->setText(trText("reverse text left and right"));
    cb_handstandtext->setText(trText("text Horizontal Mirror"));
}

// ---- dialog ----

PW_DlgTextConfig::PW_DlgTextConfig(QWidget* parent, bool modal, Qt::WindowFlags f) : QDialog(parent, f) {
    // Everything below uses the widgets that setupUi creates, so it runs first.
    setupUi(this);
    setModal(modal);
    // Removes the help, minimize and maximize buttons from the title bar.
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint));
    PW_MarkDialogs::placeOnParentScreen(this, parent);

    auto* menu = new QMenu(bSymbol);
    for (const char* s : kSymbols)
        menu->addAction(trText(s));
    connect(menu, &QMenu::triggered, this, &PW_DlgTextConfig::insertSymbols);
    bSymbol->setMenu(menu);
    bSymbol->hide();

    PW_MarkDialogs::captionButtons(buttonBox, kTextCtx);
    // Curved-text options start disabled until setData or the enable check box turns them on.
    groupBox->setEnabled(false);
    cb_enableanglerange->setChecked(false);
    sb_anglerange->setEnabled(false);
    rb_horizontal->setChecked(true);

    m_fonts = new PW_FontChooser(PW_FontChooser::TextDialog, this, cb_font);
    // cb_font starts with outline fonts, matching rb_ttf being checked below.
    m_fonts->initTTFFontComboBox(cb_font);
    m_fonts->setPreview(
        label_tooltips, [this] { return teText->toPlainText(); }, 6, 0.95);
    connect(m_fonts->fontList(), &QListWidget::itemEntered, this, &PW_DlgTextConfig::slotFontitemEntered);
    // Without mouse tracking the list emits itemEntered only while a button is held;
    // slotFontitemEntered relies on hover.
    m_fonts->fontList()->setMouseTracking(true);
    connect(cb_font, &PW_ToolTipsCombox::popupStateChange, this, &PW_DlgTextConfig::slotHidePopup);

    // As an exclusive group, the outer and inner check boxes act like radio buttons; setupUi
    // checked the outer one.
    m_arcGroup = new QButtonGroup(this);
    m_arcGroup->addButton(cb_outerarc);
    m_arcGroup->addButton(cb_innerarc);
    m_arcGroup->setExclusive(true);
    m_fonts->setKindButtons(rb_ttf, rb_shx, rb_pointarray);
    rb_ttf->setChecked(true);
    m_fixedGroup = new QButtonGroup(this);
    m_fixedGroup->addButton(rb_extramode);
    m_fixedGroup->addButton(rb_fixedmode);
    rb_extramode->setChecked(true);
    m_spacingGroup = new QButtonGroup(this);
    m_spacingGroup->addButton(tb_auto);
    m_spacingGroup->addButton(tb_border);
    m_spacingGroup->addButton(tb_center);
    tb_auto->setChecked(true);
    m_alignGroup = new QButtonGroup(this);
    m_alignGroup->addButton(bML);
    m_alignGroup->addButton(bMR);
    m_alignGroup->addButton(bMC);
    m_alignGroup->setExclusive(true);
    bMC->setChecked(true);
    // QOverload picks the buttonClicked overload that passes the button, since the signal also has
    // an int form.
    connect(m_spacingGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PW_DlgTextConfig::onLetterSpacingModeButtonClicked);
    connect(m_fixedGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PW_DlgTextConfig::onFixedTextWidthButtonClicked);
    connect(m_fonts->kindGroup(), QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PW_DlgTextConfig::onFontTypeButtonClicked);

    // Hidden widgets still carry values: setData can check rb_fixedmode inside the hidden
    // bgAlignment_3, and updateText still reads it as size mode 1.
    tabWidget->setCurrentIndex(0);
    label_tooltips->hide();
    cb_enablecharmargin->hide();
    lCharMargin->hide();
    sb_anglerange_2->hide();
    bLoad->hide();
    bSave->hide();
    dsb_fixedwidth->hide();
    lFixedWidth->hide();
    bgAlignment_3->hide();
}

PW_DlgTextConfig::~PW_DlgTextConfig() = default;

// These members forward to the font chooser, which holds the font lists and selection.
void PW_DlgTextConfig::initTTFFontComboBox(QComboBox* combo) {
    m_fonts->initTTFFontComboBox(combo);
}

void PW_DlgTextConfig::initSHXFontComboBox(QComboBox* combo) {
    m_fonts->initSHXFontComboBox(combo);
}

void PW_DlgTextConfig::initPointArrayFontComboBox(QComboBox* combo) {
    m_fonts->initPointArrayFontComboBox(combo);
}

void PW_DlgTextConfig::addFontItem(const QString& name, bool plain) {
    m_fonts->addFontItem(name, plain);
}

// Takes the chooser's stored name rather than cb_font's shown text, which is what updateText
// writes.
QString PW_DlgTextConfig::currentFontName() const {
    return m_fonts->storedFontName();
}

void PW_DlgTextConfig::onFontTypeButtonClicked(QAbstractButton* button) {
    m_fonts->onFontTypeButtonClicked(button);
}

void PW_DlgTextConfig::slotFontitemEntered(QListWidgetItem* item) {
    m_fonts->slotFontitemEntered(item);
}

void PW_DlgTextConfig::slotHidePopup() {
    m_fonts->slotHidePopup();
}

// Both pointers are kept even when text is null; the widgets then keep their values and updateText
// does nothing. A given hatch is what updateText rebuilds and updates in place of the text.
void PW_DlgTextConfig::setData(DV_MText* text, DV_Hatch* hatch) {
    m_text = text;
    m_hatch = hatch;
    if (!text)
        return;
    const DV_MTextData data = text->getData();
    m_fonts->selectEntityFont(data.style);
    teText->setPlainText(data.text);

    // The shown size is the stored size times the length of one transform column: with m[0..3] =
    // 2, 0, 0, 2, a stored height 5 shows as 10 mm and a stored width 1 shows as 200%.
    const double* m = text->getTransformMatrix();
    sb_height->setValue(std::hypot(m[1] * data.height, m[3] * data.height));
    sb_width->setValue(std::hypot(m[0] * data.width, m[2] * data.width) * 100.0);
    sb_linespacing->setValue(data.lineSpacingFactor);
    // The text is always shown as middle centre, the value updateText writes back.
    setAlignment(5);
    sb_spacing->setValue(data.letterSpacing);
    // Directions other than 0 and 1 leave the radio buttons as they were.
    if (data.direction == 0)
        rb_horizontal->setChecked(true);
    else if (data.direction == 1)
        rb_vertical->setChecked(true);
    // Checking these tool buttons fires on_bBold_toggled and on_bItalic_toggled, which write the
    // same value straight back to m_text.
    if (data.bold)
        bBold->setChecked(true);
    if (data.italic)
        bItalic->setChecked(true);
    // Size mode 1 is fixed width; 2, 3 and 4 are extra mode with auto, border or centre spacing; 0
    // and negatives change nothing.
    if (data.sizemode == 1) {
        rb_fixedmode->setChecked(true);
    } else if (data.sizemode >= 2) {
        rb_extramode->setChecked(true);
        if (data.sizemode == 2) {
            tb_auto->setChecked(true);
            // setChecked emits no buttonClicked, so the spacing box is greyed out here by hand, as
            // onLetterSpacingModeButtonClicked does for a click on auto.
            sb_spacing->setEnabled(false);
        } else if (data.sizemode == 3) {
            tb_border->setChecked(true);
        } else if (data.sizemode == 4) {
            tb_center->setChecked(true);
        }
    }
    // Selecting all the text with focus lets the first keystroke replace it.
    teText->selectAll();
    teText->setFocus();

    const DV_ArcLayout arc = text->layoutBlock();
    if (arc.enable) {
        // Opens the curved-text tab only when the loaded text is laid out on an arc.
        tabWidget->setCurrentIndex(1);
        cb_enablearctext->setChecked(true);
        cb_reversetext->setChecked(arc.isreverse);
        cb_handstandtext->setChecked(arc.ishandstand);
        if (arc.arcmode == 0)
            cb_outerarc->setChecked(true);
        else if (arc.arcmode == 1)
            cb_innerarc->setChecked(true);
        if (arc.enableanglerange) {
            cb_enableanglerange->setChecked(true);
            sb_anglerange->setEnabled(true);
            // The arc layout stores the range in radians; the box shows degrees.
            sb_anglerange->setValue(DV_Math::rad2deg(arc.angleRange));
        } else {
            sb_anglerange->setEnabled(false);
        }
        // Both fire their live reactions, as a user's edit would.
        sb_diameter->setValue(arc.diameter);
        sb_refrenceangle->setValue(DV_Math::rad2deg(arc.referenceAngle));
    }
    // Disables the curved-text options whenever the loaded text has no arc layout.
    groupBox->setEnabled(arc.enable);
}

void PW_DlgTextConfig::updateText() {
    // Only a text that belongs to a document is written; otherwise nothing is touched.
    if (!m_text || !m_text->getDocument())
        return;
    DV_MText* t = m_text;
    t->setStyle(cb_font->currentText());

    const double* m = t->getTransformMatrix();
    const double w = t->getWidth();
    const double h = t->getHeight();
    // The entered size is divided by the current scale: with stored height 5 shown as 10, entering
    // 20 gives 5 * 20 / 10 = 10; with stored width 1 shown as 200%, entering 150 gives 1 * 1.5 / 2
    // = 0.75.
    const double shownW = std::hypot(m[0] * w, m[2] * w);
    const double shownH = std::hypot(m[1] * h, m[3] * h);
    // A text of no width or height (or a degenerate transform) takes the entered size as is.
    const double newW =
        shownW > DV_Tolerance::Length ? w * (sb_width->value() / 100.0) / shownW : sb_width->value() / 100.0;
    const double newH = shownH > DV_Tolerance::Length ? h * sb_height->value() / shownH : sb_height->value();
    t->setWidth(newW);
    t->setHeight(newH);
    t->setLineSpacingFactor(sb_linespacing->value());
    // The "Text Align" group does not reach the text: it is placed middle centre.
    t->setAlignment(5);
    t->setLetterSpacing(sb_spacing->value());
    if (rb_horizontal->isChecked())
        t->setDrawingDirection(0);
    else if (rb_vertical->isChecked())
        t->setDrawingDirection(1);

    DV_ArcLayout arc = t->layoutBlock();
    arc.enable = cb_enablearctext->isChecked();
    arc.diameter = sb_diameter->value();
    // The reference angle goes through DV_Math::eval on the text the box shows, not through
    // value(), and is then turned into radians.
    arc.referenceAngle = DV_Math::deg2rad(DV_Math::eval(shown(sb_refrenceangle), 0.0));
    arc.enableanglerange = cb_enableanglerange->isChecked();
    // Cleared first so a disabled range never keeps an earlier value.
    arc.angleRange = 0.0;
    if (arc.enableanglerange) {
        QString range = shown(sb_anglerange);
        // A range within DV_Tolerance::Turn of a full turn is written as 359.9999 degrees, so
        // 360.00 entered gives 359.9999; smaller ranges pass through as shown.
        if (360.0 - sb_anglerange->value() < DV_Tolerance::Turn)
            range = QStringLiteral("359.9999");
        arc.angleRange = DV_Math::deg2rad(DV_Math::eval(range, 0.0));
    }
    arc.isreverse = cb_reversetext->isChecked();
    arc.ishandstand = cb_handstandtext->isChecked();
    // Inner gives mode 1; outer, or neither box checked, gives mode 0.
    arc.arcmode = cb_innerarc->isChecked() ? 1 : 0;
    t->setLayoutBlock(arc);

    // With none of these checked the text keeps its size mode.
    if (rb_fixedmode->isChecked())
        t->setSizeMode(1);
    else if (tb_auto->isChecked())
        t->setSizeMode(2);
    else if (tb_border->isChecked())
        t->setSizeMode(3);
    else if (tb_center->isChecked())
        t->setSizeMode(4);
    t->setBold(bBold->isChecked());
    t->setItalic(bItalic->isChecked());
    // The text content is written last, after every setting.
    t->setText(teText->toPlainText());

    // Stores the values just written under the "mtext" group: width and height as stored, not as
    // shown, the reference angle in degrees as displayed, and the angle range in radians.
    DV_System* sys = DV_System::instance();
    const QString g = QStringLiteral("mtext");
    sys->setLaserParam(g, "style", cb_font->currentText());
    sys->setLaserParam(g, "width", gText(newW));
    sys->setLaserParam(g, "height", gText(newH));
    sys->setLaserParam(g, "lineSpacingFactor", gText(sb_linespacing->value()));
    sys->setLaserParam(g, "letterSpacing", shown(sb_spacing));
    sys->setLaserParam(g, "alignment", "5");
    sys->setLaserParam(g, "direction", QString::number(t->getDrawingDirection()));
    sys->setLaserParam(g, "sizemode", QString::number(t->getSizeMode()));
    sys->setLaserParam(g, "bold", flagText(t->isBold()));
    sys->setLaserParam(g, "italic", flagText(t->isItalic()));
    sys->setLaserParam(g, "enable", flagText(arc.enable));
    sys->setLaserParam(g, "diameter", gText(arc.diameter));
    sys->setLaserParam(g, "arcmode", QString::number(arc.arcmode));
    sys->setLaserParam(g, "referenceAngle", shown(sb_refrenceangle));
    sys->setLaserParam(g, "enableanglerange", flagText(arc.enableanglerange));
    sys->setLaserParam(g, "angleRange", gText(arc.angleRange));
    sys->setLaserParam(g, "isreverse", flagText(arc.isreverse));
    sys->setLaserParam(g, "ishandstand", flagText(arc.ishandstand));

    if (m_hatch) {
        // With a hatch, its contour is rebuilt from the changed text and the hatch is updated
        // instead of the text.
        m_hatch->initContour(-1);
        m_hatch->update();
    } else {
        t->update();
    }
    // Redraws the view that shows the text, for both branches above.
    PW_MarkDialogServices::redrawActiveView(t);
}

// Writes to the text at once, before Apply, without a redraw.
void PW_DlgTextConfig::on_bBold_toggled(bool on) {
    if (m_text)
        m_text->setBold(on);
}

void PW_DlgTextConfig::on_bItalic_toggled(bool on) {
    if (m_text)
        m_text->setItalic(on);
}

void PW_DlgTextConfig::on_buttonBox_clicked(QAbstractButton* button) {
    // Ok and Cancel also arrive here but are handled by accepted and rejected; only the Apply role
    // writes the text.
    if (buttonBox->buttonRole(button) == QDialogButtonBox::ApplyRole)
        updateText();
}

// Turning curved text on or off takes effect immediately, unlike most fields, which wait for
// Apply.
void PW_DlgTextConfig::on_cb_enablearctext_clicked(bool checked) {
    groupBox->setEnabled(checked);
    updateText();
}

void PW_DlgTextConfig::on_cb_enableanglerange_clicked(bool checked) {
    // Only enables the box; the range reaches the text at the next updateText.
    sb_anglerange->setEnabled(checked);
}

// Each diameter or angle change updates the text live; setData relies on this when it loads them.
void PW_DlgTextConfig::on_sb_diameter_valueChanged(double) {
    updateText();
}

void PW_DlgTextConfig::on_sb_refrenceangle_valueChanged(double) {
    updateText();
}

void PW_DlgTextConfig::on_b_loaduserfont_clicked() {
    PW_MarkDialogServices::instance()->showFontResources();
}

void PW_DlgTextConfig::onLetterSpacingModeButtonClicked(QAbstractButton* button) {
    // Acts only on a checked button; auto disables the spacing box, while border and centre enable
    // it.
    if (!button || !button->isChecked())
        return;
    if (button == tb_auto)
        sb_spacing->setEnabled(false);
    else if (button == tb_border || button == tb_center)
        sb_spacing->setEnabled(true);
}

void PW_DlgTextConfig::onFixedTextWidthButtonClicked(QAbstractButton* button) {
    Q_UNUSED(button);
    if (rb_extramode->isChecked() || rb_fixedmode->isChecked()) {
        dsb_fixedwidth->hide();
        lFixedWidth->hide();
    }
}

void PW_DlgTextConfig::languageChange() {
    // Runs the captions again, e.g. after the language changes.
    retranslateUi(this);
}

void PW_DlgTextConfig::reject() {
    QDialog::reject();
}

// Maps the checked button to its code, 4, 5 or 6, and gives 1 when no button is checked.
int PW_DlgTextConfig::getAlignment() const {
    if (bML->isChecked())
        return 4;
    if (bMC->isChecked())
        return 5;
    if (bMR->isChecked())
        return 6;
    return 1;
}

void PW_DlgTextConfig::setAlignment(int a) {
    // Clears the group first, so a code other than 4, 5 or 6 leaves no button checked, which
    // getAlignment then reads as 1.
    uncheckAll(m_alignGroup);
    if (a == 4)
        bML->setChecked(true);
    else if (a == 5)
        bMC->setChecked(true);
    else if (a == 6)
        bMR->setChecked(true);
}

// Top and bottom positions have no button, so these only clear the group.
void PW_DlgTextConfig::setAlignmentTL() {
    uncheckAll(m_alignGroup);
}
void PW_DlgTextConfig::setAlignmentTC() {
    uncheckAll(m_alignGroup);
}
void PW_DlgTextConfig::setAlignmentTR() {
    uncheckAll(m_alignGroup);
}
void PW_DlgTextConfig::setAlignmentML() {
    setAlignment(4);
}
void PW_DlgTextConfig::setAlignmentMC() {
    setAlignment(5);
}
void PW_DlgTextConfig::setAlignmentMR() {
    setAlignment(6);
}
void PW_DlgTextConfig::setAlignmentBL() {
    uncheckAll(m_alignGroup);
}
void PW_DlgTextConfig::setAlignmentBC() {
    uncheckAll(m_alignGroup);
}
void PW_DlgTextConfig::setAlignmentBR() {
    uncheckAll(m_alignGroup);
}

void PW_DlgTextConfig::insertSymbols(QAction* action) {
    if (!action)
        return;
    const QString t = action->text();
    // Inserts the single character after the first "(" at the cursor, e.g. "Degree (°)" gives °; a
    // caption without "(" or with nothing after it inserts nothing.
    const int open = t.indexOf('(');
    if (open < 0 || open + 1 >= t.size())
        return;
    teText->textCursor().insertText(t.mid(open + 1, 1));
}

void PW_DlgTextConfig::loadText() {
    // A cancelled dialog gives an empty path, and nothing is loaded.
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QString());
    if (!path.isEmpty())
        load(path);
}

void PW_DlgTextConfig::load(const QString& path) {
    QFile f(path);
    // A file that cannot be opened leaves the text as it was; otherwise its whole content replaces
    // the text.
    if (!f.open(QIODevice::ReadOnly))
        return;
    QTextStream in(&f);
    in.setCodec("UTF-8");
    teText->setPlainText(in.readAll());
}

void PW_DlgTextConfig::saveText() {
    // Starts in the current directory and offers *.txt files; a cancelled dialog saves nothing.
    const QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8("保存的文本"), ".",
                                                      QStringLiteral("text files(*.txt)"));
    if (!path.isEmpty())
        save(path);
}

void PW_DlgTextConfig::save(const QString& path) {
    QFile f(path);
    // Truncate so a shorter text leaves no tail of an older file; a file that cannot be opened is
    // skipped.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // UTF-8 both ways, so a saved text loads back unchanged.
    QTextStream out(&f);
    out.setCodec("UTF-8");
    out << teText->toPlainText();
}

void PW_DlgTextConfig::updateUniCharComboBox(int) {}
void PW_DlgTextConfig::setFont(const QString&) {}
void PW_DlgTextConfig::defaultChanged(bool) {}
void PW_DlgTextConfig::insertSymbol(int) {}
void PW_DlgTextConfig::updateUniCharButton(int) {}
void PW_DlgTextConfig::insertChar() {}
