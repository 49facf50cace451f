/*
 * Runs a dialog that edits a multi-line text entity: font, height, line spacing, one of nine
 * alignments, angle and the text itself. setupUi builds the widgets and the constructor wires
 * them. setText then fills the fields, either from the "/Draw" settings for a new text or from an
 * existing entity. accept checks the number fields, and updateText writes the fields back into the
 * entity that setText stored. The fields text, font, isNew and saveSettings link these steps. The
 * destructor stores the fields for the next new text unless reject ran.
 */
#include "ui/dialogs/pw_dlgmtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_mtext.h"
#include "ui/dialogs/pw_textdialogparts.h"
#include "ui/dialogs/pw_textdialogforms.h"
#include "ui/widgets/pw_fontbox.h"
#include "ui/widgets/pw_layerbox.h"
#include "ui/widgets/pw_widgetpen.h"

namespace {
// Shared by every dialog of this class. It is set through setFileNameHook and passed to each
// file-name request for both loading and saving.
PW_DlgMText::FileNameHook mtextFileNameHook = nullptr;

// True only when the trimmed text parses as a double: " 2.5 " passes, while "", "abc" and "2,5"
// fail.
bool mtextPlainNumber(const QString& t) {
    bool ok = false;
    t.trimmed().toDouble(&ok);
    return ok;
}
} // namespace

// The left grid holds layer and pen at (0,0), the font group at (0,1), the alignment buttons at
// (1,0) and the angle at (1,1). The text tools and the editor go in the right column.
void Ui::PW_DlgMText::setupUi(QDialog* d) {
    if (d->objectName().isEmpty())
        d->setObjectName(QStringLiteral("PW_DlgMText"));
    auto* outer = new QVBoxLayout(d);
    auto* columns = new QHBoxLayout();
    auto* left = new QGridLayout();
    auto* attributes = new QVBoxLayout();
    auto* layerRow = new QHBoxLayout();
    lLayer = new QLabel(d);
    lLayer->setObjectName("lLayer");
    cbLayer = new PW_LayerBox(d);
    cbLayer->setObjectName("cbLayer");
    layerRow->addWidget(lLayer);
    layerRow->addWidget(cbLayer, 1);
    attributes->addLayout(layerRow);
    wPen = new ::PW_WidgetPen(d);
    wPen->setObjectName("wPen");
    attributes->addWidget(wPen);
    left->addLayout(attributes, 0, 0);

    bgFont = new QGroupBox(d);
    bgFont->setObjectName("bgFont");
    auto* fontGrid = new QGridLayout(bgFont);
    cbFont = new PW_FontBox(bgFont);
    cbFont->setObjectName("cbFont");
    fontGrid->addWidget(cbFont, 0, 0, 1, 2);
    lHeight = new QLabel(bgFont);
    lHeight->setObjectName("lHeight");
    leHeight = new QLineEdit(bgFont);
    leHeight->setObjectName("leHeight");
    lHeight->setBuddy(leHeight);
    fontGrid->addWidget(lHeight, 1, 0);
    fontGrid->addWidget(leHeight, 1, 1);
    cbDefault = new QCheckBox(bgFont);
    cbDefault->setObjectName("cbDefault");
    fontGrid->addWidget(cbDefault, 2, 0, 1, 2);
    lLineSpacingFactor = new QLabel(bgFont);
    lLineSpacingFactor->setObjectName("lLineSpacingFactor");
    leLineSpacingFactor = new QLineEdit(bgFont);
    leLineSpacingFactor->setObjectName("leLineSpacingFactor");
    lLineSpacingFactor->setBuddy(leLineSpacingFactor);
    fontGrid->addWidget(lLineSpacingFactor, 3, 0);
    fontGrid->addWidget(leLineSpacingFactor, 3, 1);
    left->addWidget(bgFont, 0, 1);

    bgAlignment = new QGroupBox(d);
    bgAlignment->setObjectName("bgAlignment");
    auto* alignGrid = new QGridLayout(bgAlignment);
    // The order of this table fixes the layout and the numbering. Entry i goes to row i/3 and
    // column i%3 and becomes alignment i+1, so bMR at i=5 lands in row 1, column 2 as alignment 6.
    const struct {
        QToolButton** button;
        const char* name;
        const char* icon;
    } tools[] = {
        {&bTL, "bTL", ":/icons/mtext_align_topleft.svg"},
        {&bTC, "bTC", ":/icons/mtext_align_topcenter.svg"},
        {&bTR, "bTR", ":/icons/mtext_align_topright.svg"},
        {&bML, "bML", ":/icons/mtext_align_middleleft.svg"},
        {&bMC, "bMC", ":/icons/mtext_align_middlecenter.svg"},
        {&bMR, "bMR", ":/icons/mtext_align_middleright.svg"},
        {&bBL, "bBL", ":/icons/mtext_align_bottomleft.svg"},
        {&bBC, "bBC", ":/icons/mtext_align_bottomcenter.svg"},
        {&bBR, "bBR", ":/icons/mtext_align_bottomright.svg"},
    };
    for (int i = 0; i < 9; ++i) {
        *tools[i].button = new QToolButton(bgAlignment);
        (*tools[i].button)->setObjectName(QString::fromLatin1(tools[i].name));
        (*tools[i].button)->setIcon(PW_TextParts::alignmentIcon(tools[i].icon, i / 3, i % 3));
        (*tools[i].button)->setCheckable(true);
        (*tools[i].button)->setMinimumSize(25, 25);
        alignGrid->addWidget(*tools[i].button, i / 3, i % 3);
        // getAlignment, setAlignment and the tooltips in retranslateUi all index this list in the
        // same order.
        alignments << *tools[i].button;
    }
    left->addWidget(bgAlignment, 1, 0);
    bgShape = new QGroupBox(d);
    bgShape->setObjectName("bgShape");
    auto* shape = new QVBoxLayout(bgShape);
    leAngle = new QLineEdit(bgShape);
    leAngle->setObjectName("leAngle");
    shape->addWidget(leAngle);
    left->addWidget(bgShape, 1, 1);
    columns->addLayout(left);

    auto* right = new QVBoxLayout();
    // The editor follows the tool row and gets stretch 1, so it takes any spare height.
    right->addLayout(PW_TextForms::buildTextTools(this, d));
    teText = new QTextEdit(d);
    teText->setObjectName("teText");
    right->addWidget(teText, 1);
    columns->addLayout(right, 1);
    outer->addLayout(columns);

    PW_TextForms::buildInsertsAndButtons(this, d, outer, "PW_DlgMText");
    // This runs last because it sets texts on widgets created above, including every entry of
    // alignments.
    retranslateUi(d);
}

void Ui::PW_DlgMText::retranslateUi(QDialog* d) {
    auto tr = [](const char* t) { return QCoreApplication::translate("PW_DlgMText", t); };
    d->setWindowTitle(tr("MText"));
    lLayer->setText(tr("Layer:"));
    bgFont->setTitle(tr("Font"));
    lHeight->setText(tr("&Height:"));
    cbDefault->setText(tr("&Default line spacing"));
    cbDefault->setShortcut(QKeySequence(tr("Alt+D")));
    lLineSpacingFactor->setText(tr("&Line spacing:"));
    bgAlignment->setTitle(tr("Alignment"));
    // This must stay in the same order as the tools table in setupUi, because tooltip i goes to
    // button i.
    const char* tips[] = {"Top Left",     "Top Center",  "Top Right",     "Middle Left", "Middle Center",
                          "Middle Right", "Bottom Left", "Bottom Center", "Bottom Right"};
    for (int i = 0; i < 9; ++i)
        alignments[i]->setToolTip(tr(tips[i]));
    bgShape->setTitle(tr("Angle"));
    PW_TextForms::retranslateTextTools(this, "PW_DlgMText");
    PW_TextForms::retranslateInserts(this, "PW_DlgMText");
}

PW_DlgMText::PW_DlgMText(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
    PW_TextForms::connectTextTools(this);
    connect(cbDefault, &QCheckBox::toggled, this, &PW_DlgMText::defaultChanged);
    // A checked "Default line spacing" box disables the spacing field, since the font supplies
    // that value.
    connect(cbDefault, &QCheckBox::toggled, leLineSpacingFactor, &QLineEdit::setDisabled);
    for (int i = 0; i < alignments.size(); ++i)
        connect(alignments[i], &QToolButton::clicked, this, [this, i] { setAlignment(i + 1); });
    cbFont->init();
    updateUniCharComboBox(0);
    updateUniCharButton(0);
    connect(cbFont, &PW_FontBox::qfontChanged, this, &PW_DlgMText::slotMTextFontChanged);
}

// Stores settings only for a new text whose dialog was not rejected, and only while the store
// allows saving. setText reads these keys back for the next new text, and "/TextDefault" is
// written as 1 or 0 to match its check against "1".
PW_DlgMText::~PW_DlgMText() {
    if (!isNew || !saveSettings || !DV_SettingsStore::saveAllowed)
        return;
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Draw");
    s->writeEntry("/TextHeight", leHeight->text());
    s->writeEntry("/TextFont", cbFont->currentText());
    s->writeEntry("/TextDefault", cbDefault->isChecked() ? 1 : 0);
    s->writeEntry("/TextAlignment", getAlignment());
    s->writeEntry("/TextLineSpacingFactor", leLineSpacingFactor->text());
    s->writeEntry("/TextString", teText->toPlainText());
    s->writeEntry("/TextAngle", leAngle->text());
    s->endGroup();
}

void PW_DlgMText::setFileNameHook(FileNameHook hook) {
    mtextFileNameHook = hook;
}

// Returns the 1-based position of the first checked button. When none is checked the result is 1,
// the top-left alignment.
int PW_DlgMText::getAlignment() {
    for (int i = 0; i < alignments.size(); ++i)
        if (alignments[i]->isChecked())
            return i + 1;
    return 1;
}

// A value outside 1..9 leaves every button unchecked, so getAlignment then reports 1. An example
// is 0 from a stored string that toInt cannot parse.
void PW_DlgMText::setAlignment(int a) {
    for (QToolButton* b : alignments)
        b->setChecked(false);
    if (a >= 1 && a <= alignments.size())
        alignments[a - 1]->setChecked(true);
}

void PW_DlgMText::setAlignmentTL() {
    setAlignment(1);
}
void PW_DlgMText::setAlignmentTC() {
    setAlignment(2);
}
void PW_DlgMText::setAlignmentTR() {
    setAlignment(3);
}
void PW_DlgMText::setAlignmentML() {
    setAlignment(4);
}
void PW_DlgMText::setAlignmentMC() {
    setAlignment(5);
}
void PW_DlgMText::setAlignmentMR() {
    setAlignment(6);
}
void PW_DlgMText::setAlignmentBL() {
    setAlignment(7);
}
void PW_DlgMText::setAlignmentBC() {
    setAlignment(8);
}
void PW_DlgMText::setAlignmentBR() {
    setAlignment(9);
}

void PW_DlgMText::setFont(const QString& f) {
    int index = cbFont->findFont(f);
    // A font the box does not list is added, so that the text keeps its font name.
    if (index < 0 && !f.isEmpty()) {
        cbFont->addFont(f);
        index = cbFont->count() - 1;
    }
    cbFont->setCurrentIndex(index);
    // The font object may be null. defaultChanged and setText test it before use.
    font = cbFont->getFont();
    // Refreshes the spacing field from the newly chosen font when the default box is checked.
    defaultChanged(cbDefault->isChecked());
}

// Reads the checkbox rather than the argument. The spacing field changes only when the box is
// checked and a font is known, and 'g' with 6 digits turns 1.666666667 into "1.66667".
void PW_DlgMText::defaultChanged(bool) {
    if (cbDefault->isChecked() && font)
        leLineSpacingFactor->setText(QString::number(font->getLineSpacingFactor(), 'g', 6));
}

void PW_DlgMText::setText(DV_MText& t, bool newText) {
    // Only the pointer is kept, so the entity must outlive the later call to updateText.
    text = &t;
    isNew = newText;
    QString fontName, height, def, alignment, spacing, string, angle;
    if (isNew) {
        wPen->hide();
        lLayer->hide();
        cbLayer->hide();
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup("/Draw");
        fontName = s->readEntry("/TextFont", PW_TextParts::defaultFontForLocale());
        height = s->readEntry("/TextHeight", "1.0");
        def = s->readEntry("/TextDefault", "1");
        alignment = s->readEntry("/TextAlignment", "1");
        spacing = s->readEntry("/TextLineSpacingFactor", "1");
        string = s->readEntry("/TextString", "");
        angle = s->readEntry("/TextAngle", "0");
        s->endGroup();
    } else {
        fontName = t.getStyle();
        // This first call sets font so the test below can compare it. For an existing text, def is
        // "1" only when the font's factor equals the entity's factor exactly.
        setFont(fontName);
        if (font)
            def = font->getLineSpacingFactor() == t.getLineSpacingFactor() ? "1" : "0";
        alignment = QString::number(t.getAlignment());
        PW_EntityDialogs::loadPenAndLayer(t, wPen, cbLayer);
    }
    cbDefault->setChecked(def == "1");
    // setChecked emits toggled only when the state changes, so the field state is set here
    // directly.
    leLineSpacingFactor->setEnabled(!cbDefault->isChecked());
    // This second call runs defaultChanged with the checkbox now set for both kinds of text.
    setFont(fontName);
    setAlignment(alignment.toInt());
    if (isNew) {
        leHeight->setText(height);
        // With the default box checked the font's factor wins over the stored spacing.
        leLineSpacingFactor->setText(
            def == "1" && font ? QString::number(font->getLineSpacingFactor(), 'g', 6) : spacing);
        // Stored text was typed by the user; it may hold rich text on purpose.
        teText->setText(string);
        leAngle->setText(angle);
    } else {
        // For an existing text, updateText writes height, spacing and angle back only where
        // numbers reports a changed field.
        numbers.show(leHeight, t.getHeight(), PW_NumberFields::Positive);
        if (def == "1" && font)
            numbers.show(leLineSpacingFactor, font->getLineSpacingFactor());
        else
            numbers.show(leLineSpacingFactor, t.getLineSpacingFactor());
        // The entity's own text is plain text: "<b>5</b>" stays as typed.
        teText->setPlainText(t.getText());
        numbers.show(leAngle, t.getTransformAngle(), PW_NumberFields::Angle);
    }
    // Selecting the whole text lets the user's first keystroke replace it.
    teText->setFocus();
    teText->selectAll();
}

// A new text checks its three number fields in order and stops at the first failure, so a height
// of "abc" gives "\"abc\" is not a number." An existing text leaves the check to numbers. On any
// refusal the dialog stays open with the message shown.
void PW_DlgMText::accept() {
    QString refusal;
    if (isNew) {
        for (QLineEdit* e : {leHeight, leLineSpacingFactor, leAngle})
            if (!mtextPlainNumber(e->text())) {
                refusal =
                    QCoreApplication::translate("PW_NumberFields", "\"%1\" is not a number.").arg(e->text());
                break;
            }
    } else {
        refusal = numbers.check();
    }
    if (!refusal.isEmpty()) {
        PW_EntityDialogs::refuse(lMessage, refusal);
        return;
    }
    lMessage->hide();
    QDialog::accept();
}

// Does nothing until setText has run. A new text takes each field parsed directly, converts the
// angle from degrees with deg2rad, and keeps its pen and layer untouched. An existing text only
// takes fields that changed. Spacing is also written while the default box is checked, so the
// entity adopts the font's factor shown in the field. Pen and layer then follow, and update()
// runs.
void PW_DlgMText::updateText() {
    if (!text)
        return;
    text->setStyle(cbFont->currentText());
    if (isNew)
        text->setHeight(leHeight->text().trimmed().toDouble());
    else if (numbers.changed(leHeight))
        text->setHeight(numbers.value(leHeight));
    text->setText(teText->toPlainText());
    if (isNew)
        text->setLineSpacingFactor(leLineSpacingFactor->text().trimmed().toDouble());
    else if (numbers.changed(leLineSpacingFactor) || cbDefault->isChecked())
        text->setLineSpacingFactor(numbers.value(leLineSpacingFactor));
    text->setAlignment(getAlignment());
    if (isNew)
        text->setTransformAngle(DV_Math::deg2rad(leAngle->text().trimmed().toDouble()));
    else if (numbers.changed(leAngle))
        text->setTransformAngle(numbers.value(leAngle));
    if (isNew)
        return;
    PW_EntityDialogs::writePenAndLayer(*text, wPen, cbLayer);
    text->update();
}

void PW_DlgMText::reject() {
    // Without this the destructor would store the values of the cancelled edit as the next
    // defaults.
    saveSettings = false;
    QDialog::reject();
}

void PW_DlgMText::loadText() {
    // The flag asks for an open dialog, true asks for a save dialog. An empty name means the
    // request was cancelled and nothing happens.
    const QString fn = PW_TextForms::askTextFileName(this, mtextFileNameHook, false);
    if (!fn.isEmpty())
        load(fn);
}

void PW_DlgMText::load(const QString& fn) {
    PW_TextForms::loadIntoEditor(this, fn);
}

void PW_DlgMText::saveText() {
    const QString fn = PW_TextForms::askTextFileName(this, mtextFileNameHook, true);
    if (!fn.isEmpty())
        save(fn);
}

void PW_DlgMText::save(const QString& fn) {
    PW_TextParts::writeTextFile(fn, PW_TextForms::editorText(teText));
}

// The index is ignored and the symbol box's current entry is inserted.
void PW_DlgMText::insertSymbol(int) {
    PW_TextForms::insertIntoEditor(teText, PW_TextParts::symbolOfEntry(cbSymbol->currentText()));
}

// The index is ignored, and the character list is refilled from the current page.
void PW_DlgMText::updateUniCharComboBox(int) {
    PW_TextParts::fillUniChars(cbUniPage, cbUniChar);
}

void PW_DlgMText::updateUniCharButton(int) {
    bUnicode->setText(PW_TextParts::charOfEntry(cbUniChar->currentText()));
}

void PW_DlgMText::insertChar() {
    PW_TextForms::insertIntoEditor(teText, PW_TextParts::charOfEntry(cbUniChar->currentText()));
}

// The editor takes only the font family, not its size or style. A null font is ignored.
void PW_DlgMText::slotMTextFontChanged(QFont* f) {
    if (!f)
        return;
    teText->setFont(QFont(f->family()));
    update();
}

// Reapplies every translated text, including the alignment tooltips.
void PW_DlgMText::languageChange() {
    retranslateUi(this);
}
