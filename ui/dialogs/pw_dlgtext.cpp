/*
 * Edits one text entity. setupUi builds the string line, the layer and pen block, the font fields
 * and fifteen alignment controls. setText fills them from the "/Draw" settings for a new text, or
 * from the entity for an existing one. accept checks the number fields, updateText writes the
 * fields back into the entity, and the destructor stores them as the next defaults. The alignment
 * exists only as the checked state of the buttons in alignments, which getAlignment reads and
 * setAlignment sets. Load, save and insert actions hand the line edit to the shared text-form
 * helpers.
 */
#include "ui/dialogs/pw_dlgtext.h"

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_text.h"
#include "ui/dialogs/pw_textdialogparts.h"
#include "ui/dialogs/pw_textdialogforms.h"
#include "ui/widgets/pw_fontbox.h"
#include "ui/widgets/pw_layerbox.h"
#include "ui/widgets/pw_widgetpen.h"

namespace {
// Shared by every dialog of this class and handed to the file-name prompt of loadText and
// saveText; it stays nullptr until setFileNameHook sets it.
PW_DlgText::FileNameHook textFileNameHook = nullptr;
} // namespace

void Ui::PW_DlgText::setupUi(QDialog* d) {
    // Keeps any name the caller already gave the dialog.
    if (d->objectName().isEmpty())
        d->setObjectName(QStringLiteral("PW_DlgText"));
    auto* outer = new QVBoxLayout(d);
    outer->addLayout(PW_TextForms::buildTextTools(this, d));
    teText = new QLineEdit(d);
    teText->setObjectName("teText");
    outer->addWidget(teText);

    auto* blocks = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    auto* layerRow = new QHBoxLayout();
    lLayer = new QLabel(d);
    lLayer->setObjectName("lLayer");
    cbLayer = new PW_LayerBox(d);
    cbLayer->setObjectName("cbLayer");
    layerRow->addWidget(lLayer);
    layerRow->addWidget(cbLayer, 1);
    left->addLayout(layerRow);
    wPen = new ::PW_WidgetPen(d);
    wPen->setObjectName("wPen");
    left->addWidget(wPen);
    blocks->addLayout(left);

    bgFont = new QGroupBox(d);
    bgFont->setObjectName("bgFont");
    auto* fontGrid = new QGridLayout(bgFont);
    // The label pointer is taken by reference so the member itself is filled in. The field becomes
    // the label's buddy, so a mnemonic such as "&Height" focuses it.
    auto addRow = [&](QLabel*& label, const char* labelName, QWidget* field, int row) {
        label = new QLabel(bgFont);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setBuddy(field);
        fontGrid->addWidget(label, row, 0);
        fontGrid->addWidget(field, row, 1);
    };
    cbFont = new PW_FontBox(bgFont);
    cbFont->setObjectName("cbFont");
    addRow(lFont, "lFont", cbFont, 0);
    leHeight = new QLineEdit(bgFont);
    leHeight->setObjectName("leHeight");
    addRow(lHeight, "lHeight", leHeight, 1);
    leAngle = new QLineEdit(bgFont);
    leAngle->setObjectName("leAngle");
    addRow(lAngle, "lAngle", leAngle, 2);
    leOblique = new QLineEdit(bgFont);
    leOblique->setObjectName("leOblique");
    addRow(lOblique, "lOblique", leOblique, 3);
    leWidthRel = new QLineEdit(bgFont);
    leWidthRel->setObjectName("leWidthRel");
    addRow(lWidthFactor, "lWidthFactor", leWidthRel, 4);
    blocks->addWidget(bgFont);

    bgAlignment = new QGroupBox(d);
    bgAlignment->setObjectName("bgAlignment");
    auto* alignGrid = new QGridLayout(bgAlignment);
    // The position in this table becomes the alignment value minus one, so bTL is 1 and bBR is 12.
    // bLL, the seventh, is the value getAlignment and the stored setting fall back to.
    const struct {
        QToolButton** button;
        const char* name;
        const char* icon;
    } tools[] = {
        {&bTL, "bTL", ":/icons/text_align_topleft.svg"},
        {&bTC, "bTC", ":/icons/text_align_topcenter.svg"},
        {&bTR, "bTR", ":/icons/text_align_topright.svg"},
        {&bML, "bML", ":/icons/text_align_middleleft.svg"},
        {&bMC, "bMC", ":/icons/text_align_middlecenter.svg"},
        {&bMR, "bMR", ":/icons/text_align_middleright.svg"},
        {&bLL, "bLL", ":/icons/text_align_baselineleft.svg"},
        {&bLC, "bLC", ":/icons/text_align_baselinecenter.svg"},
        {&bLR, "bLR", ":/icons/text_align_baselineright.svg"},
        {&bBL, "bBL", ":/icons/text_align_bottomleft.svg"},
        {&bBC, "bBC", ":/icons/text_align_bottomcenter.svg"},
        {&bBR, "bBR", ":/icons/text_align_bottomright.svg"},
    };
    // Rows come from i / 3 and columns from i % 3, so the twelve buttons form a grid of four rows
    // and three columns. Appending to alignments keeps them in value order.
    for (int i = 0; i < 12; ++i) {
        *tools[i].button = new QToolButton(bgAlignment);
        (*tools[i].button)->setObjectName(QString::fromLatin1(tools[i].name));
        // Baseline and bottom both anchor at the lower edge of the drawn stand-in.
        (*tools[i].button)->setIcon(PW_TextParts::alignmentIcon(tools[i].icon, std::min(i / 3, 2), i % 3));
        (*tools[i].button)->setCheckable(true);
        alignGrid->addWidget(*tools[i].button, i / 3, i % 3);
        alignments << *tools[i].button;
    }
    // These follow the twelve tool buttons, so rbFit, rbAligned and rbMiddle take the values 13,
    // 14 and 15 and sit in a fourth column.
    const struct {
        QRadioButton** button;
        const char* name;
    } radios[] = {{&rbFit, "rbFit"}, {&rbAligned, "rbAligned"}, {&rbMiddle, "rbMiddle"}};
    // Auto-exclusivity is turned off because Qt will not uncheck a checked auto-exclusive radio
    // button. setAlignment could then not clear it when another alignment is picked; setAlignment
    // keeps a single control checked instead.
    for (int i = 0; i < 3; ++i) {
        *radios[i].button = new QRadioButton(bgAlignment);
        (*radios[i].button)->setObjectName(radios[i].name);
        (*radios[i].button)->setAutoExclusive(false);
        alignGrid->addWidget(*radios[i].button, i, 3);
        alignments << *radios[i].button;
    }
    blocks->addWidget(bgAlignment);
    outer->addLayout(blocks);

    // Must run before retranslateUi, which also sets the texts of the inserts and buttons built
    // here.
    PW_TextForms::buildInsertsAndButtons(this, d, outer, "PW_DlgText");
    retranslateUi(d);
}

void Ui::PW_DlgText::retranslateUi(QDialog* d) {
    auto tr = [](const char* t) { return QCoreApplication::translate("PW_DlgText", t); };
    d->setWindowTitle(tr("Text"));
    PW_TextForms::retranslateTextTools(this, "PW_DlgText");
    lLayer->setText(tr("Layer:"));
    bgFont->setTitle(tr("Font settings"));
    lFont->setText(tr("Font:"));
    lHeight->setText(tr("&Height:"));
    lAngle->setText(tr("Angle:"));
    lOblique->setText(tr("Oblique:"));
    lWidthFactor->setText(tr("Width factor:"));
    bgAlignment->setTitle(tr("Alignment"));
    // Tool tips follow the order of tools in setupUi. Only the first twelve entries of alignments
    // get one, because the three radio buttons carry visible text instead.
    const char* tips[] = {"Top Left",       "Top Center",   "Top Right",     "Middle Left",
                          "Middle Center",  "Middle Right", "Baseline Left", "Baseline Center",
                          "Baseline Right", "Bottom Left",  "Bottom Center", "Bottom Right"};
    for (int i = 0; i < 12; ++i)
        alignments[i]->setToolTip(tr(tips[i]));
    rbFit->setText(tr("Fit"));
    rbAligned->setText(tr("A&ligned"));
    rbMiddle->setText(tr("&Middle"));
    PW_TextForms::retranslateInserts(this, "PW_DlgText");
}

PW_DlgText::PW_DlgText(QWidget* parent, bool modal, Qt::WindowFlags fl) : QDialog(parent, fl) {
    setModal(modal);
    setupUi(this);
    PW_TextForms::connectTextTools(this);
    // Control i selects value i + 1 when clicked. Clicking a checked button first unchecks it, and
    // setAlignment then checks it again, so the choice stays on.
    for (int i = 0; i < alignments.size(); ++i)
        connect(alignments[i], &QAbstractButton::clicked, this, [this, i] { setAlignment(i + 1); });
    cbFont->init();
    // Oblique is shown but never editable, and no method here reads it.
    leOblique->setEnabled(false);
    // Fills the character list first, so the button can show its current character.
    updateUniCharComboBox(0);
    updateUniCharButton(0);
}

PW_DlgText::~PW_DlgText() {
    // Settings are stored only for a new text, only if reject did not run, and only while the
    // store allows saving. Editing an existing entity leaves the defaults alone.
    if (!isNew || !saveSettings || !DV_SettingsStore::saveAllowed)
        return;
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Draw");
    s->writeEntry("/TextHeight", leHeight->text());
    s->writeEntry("/TextFont", cbFont->currentText());
    s->writeEntry("/TextAlignmentT", getAlignment());
    s->writeEntry("/TextWidthRelation", leWidthRel->text());
    s->writeEntry("/TextStringT", teText->text());
    s->writeEntry("/TextAngle", leAngle->text());
    s->endGroup();
}

void PW_DlgText::setFileNameHook(FileNameHook hook) {
    textFileNameHook = hook;
}

// Returns the value of the first checked control in list order; with none checked it falls back to
// 7, baseline left.
int PW_DlgText::getAlignment() {
    for (int i = 0; i < alignments.size(); ++i)
        if (alignments[i]->isChecked())
            return i + 1;
    return 7;
}

// Unchecks all fifteen controls, then checks the one for a. A value outside 1 to
// alignments.size(), such as 0 from text that does not parse, leaves none checked, so getAlignment
// later answers 7.
void PW_DlgText::setAlignment(int a) {
    for (QAbstractButton* b : alignments)
        b->setChecked(false);
    if (a >= 1 && a <= alignments.size())
        alignments[a - 1]->setChecked(true);
}

void PW_DlgText::setAlignmentTL() {
    setAlignment(1);
}
void PW_DlgText::setAlignmentTC() {
    setAlignment(2);
}
void PW_DlgText::setAlignmentTR() {
    setAlignment(3);
}
void PW_DlgText::setAlignmentML() {
    setAlignment(4);
}
void PW_DlgText::setAlignmentMC() {
    setAlignment(5);
}
void PW_DlgText::setAlignmentMR() {
    setAlignment(6);
}
void PW_DlgText::setAlignmentLL() {
    setAlignment(7);
}
void PW_DlgText::setAlignmentLC() {
    setAlignment(8);
}
void PW_DlgText::setAlignmentLR() {
    setAlignment(9);
}
void PW_DlgText::setAlignmentBL() {
    setAlignment(10);
}
void PW_DlgText::setAlignmentBC() {
    setAlignment(11);
}
void PW_DlgText::setAlignmentBR() {
    setAlignment(12);
}
void PW_DlgText::setAlignmentFit() {
    setAlignment(13);
}
void PW_DlgText::setAlignmentAlign() {
    setAlignment(14);
}
void PW_DlgText::setAlignmentMiddle() {
    setAlignment(15);
}

void PW_DlgText::setFont(const QString& f) {
    // When an empty name is not found, the negative index from findFont goes to setCurrentIndex
    // unchanged.
    int index = cbFont->findFont(f);
    if (index < 0 && !f.isEmpty()) {
        cbFont->addFont(f);
        index = cbFont->count() - 1;
    }
    cbFont->setCurrentIndex(index);
}

void PW_DlgText::setText(DV_Text& t, bool newText) {
    text = &t;
    isNew = newText;
    QString font, height, alignment, widthFactor, string, angle;
    // For a new text the pen and layer controls are hidden, since updateText never writes them for
    // it. Every field starts from its "/Draw" setting with its own default.
    if (isNew) {
        wPen->hide();
        lLayer->hide();
        cbLayer->hide();
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup("/Draw");
        font = s->readEntry("/TextFont", PW_TextParts::defaultFontForLocale());
        height = s->readEntry("/TextHeight", "1.0");
        alignment = s->readEntry("/TextAlignmentT", "7");
        widthFactor = s->readEntry("/TextWidthRelation", "1");
        string = s->readEntry("/TextStringT", "");
        angle = s->readEntry("/TextAngle", "0");
        s->endGroup();
    } else {
        // For an existing entity, height, width factor and angle are not read here; they are shown
        // through numbers further down.
        font = t.getStyle();
        alignment = QString::number(t.getAlignment());
        string = t.getText();
        PW_EntityDialogs::loadPenAndLayer(t, wPen, cbLayer);
    }
    setFont(font);
    // An alignment string that does not parse gives 0 from toInt, which setAlignment treats as
    // none checked.
    setAlignment(alignment.toInt());
    teText->setText(string);
    // New texts show the stored strings as they are. Existing values go through numbers, which
    // remembers them so updateText can tell whether the user changed a field.
    if (isNew) {
        leHeight->setText(height);
        leWidthRel->setText(widthFactor);
        leAngle->setText(angle);
    } else {
        numbers.show(leHeight, t.getHeight(), PW_NumberFields::Positive);
        numbers.show(leWidthRel, t.getWidthFactor(), PW_NumberFields::Positive);
        numbers.show(leAngle, t.getAngle(), PW_NumberFields::Angle);
    }
    // Focus plus full selection lets typing replace the whole string at once.
    teText->setFocus();
    teText->selectAll();
}

void PW_DlgText::accept() {
    QString refusal;
    // For a new text each number field only has to parse as a decimal after trimming, and the
    // first field that fails names the refusal. For an existing text the check is left to numbers.
    if (isNew) {
        for (QLineEdit* e : {leHeight, leWidthRel, leAngle}) {
            bool ok = false;
            e->text().trimmed().toDouble(&ok);
            if (!ok) {
                refusal =
                    QCoreApplication::translate("PW_NumberFields", "\"%1\" is not a number.").arg(e->text());
                break;
            }
        }
    } else {
        refusal = numbers.check();
    }
    // On a refusal the dialog stays open with the message shown; a later successful accept hides
    // the message again.
    if (!refusal.isEmpty()) {
        PW_EntityDialogs::refuse(lMessage, refusal);
        return;
    }
    lMessage->hide();
    QDialog::accept();
}

void PW_DlgText::updateText() {
    // Does nothing until setText has supplied an entity.
    if (!text)
        return;
    text->setStyle(cbFont->currentText());
    // A new text takes the parsed field values directly. For an existing text only the fields that
    // numbers reports as changed are written, so untouched fields keep the entity's own value.
    if (isNew) {
        text->setHeight(leHeight->text().trimmed().toDouble());
        text->setWidthFactor(leWidthRel->text().trimmed().toDouble());
    } else {
        if (numbers.changed(leHeight))
            text->setHeight(numbers.value(leHeight));
        if (numbers.changed(leWidthRel))
            text->setWidthFactor(numbers.value(leWidthRel));
    }
    text->setText(teText->text());
    text->setAlignment(getAlignment());
    // A new text's angle field holds degrees and is converted to radians here, e.g. "90" becomes
    // about 1.5708.
    if (isNew)
        text->setAngle(DV_Math::deg2rad(leAngle->text().trimmed().toDouble()));
    else if (numbers.changed(leAngle))
        text->setAngle(numbers.value(leAngle));
    // A new text stops here, with its pen, layer and update left to the caller.
    if (isNew)
        return;
    PW_EntityDialogs::writePenAndLayer(*text, wPen, cbLayer);
    text->update();
}

void PW_DlgText::reject() {
    // Clearing saveSettings makes the destructor skip storing the defaults.
    saveSettings = false;
    QDialog::reject();
}

void PW_DlgText::loadText() {
    // The false flag asks for a file to open. An empty name means the prompt was cancelled, and
    // nothing is loaded.
    const QString fn = PW_TextForms::askTextFileName(this, textFileNameHook, false);
    if (!fn.isEmpty())
        load(fn);
}

void PW_DlgText::load(const QString& fn) {
    PW_TextForms::loadIntoEditor(this, fn);
}

void PW_DlgText::saveText() {
    // The true flag asks for a file to write. As with loading, an empty name means cancelled.
    const QString fn = PW_TextForms::askTextFileName(this, textFileNameHook, true);
    if (!fn.isEmpty())
        save(fn);
}

void PW_DlgText::save(const QString& fn) {
    PW_TextParts::writeTextFile(fn, PW_TextForms::editorText(teText));
}

void PW_DlgText::insertSymbol(int) {
    // The index argument is ignored; the symbol comes from the current entry of cbSymbol.
    PW_TextForms::insertIntoEditor(teText, PW_TextParts::symbolOfEntry(cbSymbol->currentText()));
}

void PW_DlgText::updateUniCharComboBox(int) {
    PW_TextParts::fillUniChars(cbUniPage, cbUniChar);
}

void PW_DlgText::updateUniCharButton(int) {
    bUnicode->setText(PW_TextParts::charOfEntry(cbUniChar->currentText()));
}

void PW_DlgText::insertChar() {
    PW_TextForms::insertIntoEditor(teText, PW_TextParts::charOfEntry(cbUniChar->currentText()));
}

void PW_DlgText::languageChange() {
    // Resets every visible string after a language switch.
    retranslateUi(this);
}
