#pragma once
// The parts of the text and multi-line text dialogs that are built alike: the row of text
// tools, the symbol and Unicode boxes, the message line and the buttons, written over the
// widgets both forms share; the translation context stays each dialog's own.

#include <type_traits>

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/dialogs/pw_textdialogparts.h"
#include "ui/dialogs/pw_textform.h"

namespace PW_TextForms {

inline QToolButton* toolButton(QWidget* parent, const char* name, const char* icon, QStyle::StandardPixmap fallback) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(PW_TextParts::iconOr(icon, fallback));
    return b;
}

// The "Text:" label and its six tools in one row.
inline QHBoxLayout* buildTextTools(Ui::PW_TextFormParts* ui, QWidget* d) {
    auto* row = new QHBoxLayout();
    ui->lText = new QLabel(d);
    ui->lText->setObjectName("lText");
    row->addWidget(ui->lText);
    row->addStretch(1);
    ui->bClear = toolButton(d, "bClear", ":/icons/new.svg", QStyle::SP_FileIcon);
    ui->bLoad = toolButton(d, "bLoad", ":/icons/open.svg", QStyle::SP_DialogOpenButton);
    ui->bSave = toolButton(d, "bSave", ":/icons/save.svg", QStyle::SP_DialogSaveButton);
    ui->bCut = toolButton(d, "bCut", ":/icons/cut.svg", QStyle::SP_TrashIcon);
    ui->bCopy = toolButton(d, "bCopy", ":/icons/copy.svg", QStyle::SP_FileDialogDetailedView);
    ui->bPaste = toolButton(d, "bPaste", ":/icons/paste.svg", QStyle::SP_DialogApplyButton);
    for (QToolButton* b : {ui->bClear, ui->bLoad, ui->bSave, ui->bCut, ui->bCopy, ui->bPaste})
        row->addWidget(b);
    return row;
}

// The symbol box beside the Unicode box, then the message line and the buttons, below what
// outer holds already; the symbol and page lists are filled in the dialog's context.
inline void buildInsertsAndButtons(Ui::PW_TextFormParts* ui, QWidget* d, QVBoxLayout* outer, const char* context) {
    auto* inserts = new QHBoxLayout();
    ui->buttonGroup7 = new QGroupBox(d);
    ui->buttonGroup7->setObjectName("buttonGroup7");
    auto* symbolLayout = new QVBoxLayout(ui->buttonGroup7);
    ui->cbSymbol = new QComboBox(ui->buttonGroup7);
    ui->cbSymbol->setObjectName("cbSymbol");
    symbolLayout->addWidget(ui->cbSymbol);
    inserts->addWidget(ui->buttonGroup7);
    ui->buttonGroup5 = new QGroupBox(d);
    ui->buttonGroup5->setObjectName("buttonGroup5");
    auto* uniGrid = new QGridLayout(ui->buttonGroup5);
    ui->textLabel1 = new QLabel(ui->buttonGroup5);
    ui->textLabel1->setObjectName("textLabel1");
    ui->cbUniPage = new QComboBox(ui->buttonGroup5);
    ui->cbUniPage->setObjectName("cbUniPage");
    ui->bUnicode = new QToolButton(ui->buttonGroup5);
    ui->bUnicode->setObjectName("bUnicode");
    ui->bUnicode->setFixedSize(25, 25);
    ui->textLabel1_2 = new QLabel(ui->buttonGroup5);
    ui->textLabel1_2->setObjectName("textLabel1_2");
    ui->cbUniChar = new QComboBox(ui->buttonGroup5);
    ui->cbUniChar->setObjectName("cbUniChar");
    uniGrid->addWidget(ui->textLabel1, 0, 0);
    uniGrid->addWidget(ui->cbUniPage, 0, 1);
    uniGrid->addWidget(ui->bUnicode, 0, 2);
    uniGrid->addWidget(ui->textLabel1_2, 1, 0);
    uniGrid->addWidget(ui->cbUniChar, 1, 1);
    inserts->addWidget(ui->buttonGroup5);
    outer->addLayout(inserts);

    ui->lMessage = new QLabel(d);
    ui->lMessage->setObjectName("lMessage");
    ui->lMessage->setStyleSheet("color: rgb(255, 0, 0);");
    ui->lMessage->hide();
    outer->addWidget(ui->lMessage);
    ui->buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    ui->buttonBox->setObjectName("buttonBox");
    outer->addWidget(ui->buttonBox);

    PW_TextParts::fillSymbols(ui->cbSymbol, context);
    PW_TextParts::fillUniPages(ui->cbUniPage, context);
}

inline void retranslateTextTools(Ui::PW_TextFormParts* ui, const char* context) {
    auto tr = [context](const char* t) { return QCoreApplication::translate(context, t); };
    ui->lText->setText(tr("Text:"));
    ui->bClear->setToolTip(tr("Clear Text"));
    ui->bLoad->setToolTip(tr("Load Text From File"));
    ui->bSave->setToolTip(tr("Save Text To File"));
    ui->bCut->setToolTip(tr("Cut"));
    ui->bCopy->setToolTip(tr("Copy"));
    ui->bPaste->setToolTip(tr("Paste"));
}

inline void retranslateInserts(Ui::PW_TextFormParts* ui, const char* context) {
    auto tr = [context](const char* t) { return QCoreApplication::translate(context, t); };
    ui->buttonGroup7->setTitle(tr("Insert Symbol"));
    ui->buttonGroup5->setTitle(tr("Insert Unicode"));
    ui->textLabel1->setText(tr("Page:"));
    ui->textLabel1_2->setText(tr("Char:"));
    ui->bUnicode->setText(QString());
    PW_TextParts::retranslateSymbols(ui->cbSymbol, context);
}

// OK and Cancel, the symbol and Unicode boxes, and the text tools on the dialog's editor.
template <class D> void connectTextTools(D* d) {
    using Editor = std::remove_pointer_t<decltype(d->teText)>;
    QObject::connect(d->buttonBox, &QDialogButtonBox::accepted, d, &D::accept);
    QObject::connect(d->buttonBox, &QDialogButtonBox::rejected, d, &D::reject);
    QObject::connect(d->cbUniPage, QOverload<int>::of(&QComboBox::activated), d, &D::updateUniCharComboBox);
    QObject::connect(d->cbUniPage, QOverload<int>::of(&QComboBox::activated), d, &D::updateUniCharButton);
    QObject::connect(d->cbUniChar, QOverload<int>::of(&QComboBox::activated), d, &D::updateUniCharButton);
    QObject::connect(d->bUnicode, &QToolButton::clicked, d, &D::insertChar);
    QObject::connect(d->cbSymbol, QOverload<int>::of(&QComboBox::activated), d, &D::insertSymbol);
    QObject::connect(d->bClear, &QToolButton::clicked, d->teText, &Editor::clear);
    QObject::connect(d->bLoad, &QToolButton::clicked, d, &D::loadText);
    QObject::connect(d->bSave, &QToolButton::clicked, d, &D::saveText);
    QObject::connect(d->bCut, &QToolButton::clicked, d->teText, &Editor::cut);
    QObject::connect(d->bCopy, &QToolButton::clicked, d->teText, &Editor::copy);
    QObject::connect(d->bPaste, &QToolButton::clicked, d->teText, &Editor::paste);
}

// The editor of either dialog: a line edit, or a text edit whose plain text counts.
inline QString editorText(const QLineEdit* e) { return e->text(); }
inline QString editorText(const QTextEdit* e) { return e->toPlainText(); }
// Inserts at the cursor; an empty piece (no symbol, no character chosen) changes nothing.
inline void insertIntoEditor(QLineEdit* e, const QString& piece) {
    if (!piece.isEmpty())
        e->insert(piece);
}
inline void insertIntoEditor(QTextEdit* e, const QString& piece) {
    if (!piece.isEmpty())
        e->insertPlainText(piece);
}

// The file of the load (save false) or save tool: the dialog's file-name hook answers in tests,
// otherwise the file dialog; empty when cancelled.
inline QString askTextFileName(QWidget* d, QString (*hook)(bool save), bool save) {
    if (hook)
        return hook(save);
    return save ? QFileDialog::getSaveFileName(d) : QFileDialog::getOpenFileName(d);
}

// A text file into the editor. A text edit shows rich text in a file as such and applies it
// as its plain text.
template <class D> void loadIntoEditor(D* d, const QString& fileName) {
    QString content;
    if (PW_TextParts::readTextFile(fileName, &content))
        d->teText->setText(content);
}

} // namespace PW_TextForms
