/*
 * Supplies the fixed option lists of the barcode settings. It also converts the bar and space
 * correction table between its text form and four pairs of line edits. Every list is built fresh
 * on each call. fill translates the texts under the shared context before adding them, so a stored
 * position always refers to the untranslated order of the list. transferRecord builds a complete
 * parameter record with each field set explicitly.
 */
#include "marking/dialogs/pw_barcodecatalogue.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "engine/text/dv_mtext.h"

const char* const PW_BarcodeCatalogue::context = "PW_DlgLineCodeConfig";
const char* const PW_BarcodeCatalogue::defaultBili = "1&1&1#2&2&2#3&3&3#4&4&4";

namespace {

// Returns the first entry followed by the numbers from `from` to `to` inclusive. For example,
// numbered("default", 1, 8) gives 9 entries and numbered("default(10)", 3, 16) gives 15.
QStringList numbered(const char* first, int from, int to) {
    QStringList l;
    l << QString::fromLatin1(first);
    for (int i = from; i <= to; ++i)
        l << QString::number(i);
    return l;
}

} // namespace

QStringList PW_BarcodeCatalogue::typeNames() {
    return {"Code 39",  "Code 93",  "Code 128A",   "Code 128B", "Code 128C",   "Code 128Auto", "EAN 128A",
            "EAN 128B", "EAN 128C", "EAN 128Auto", "PDF417",    "Data Matrix", "QR Code"};
}

bool PW_BarcodeCatalogue::isTwoDimensional(const QString& typeName) {
    return typeName == QLatin1String("PDF417") || typeName == QLatin1String("Data Matrix") ||
           typeName == QLatin1String("QR Code");
}

QStringList PW_BarcodeCatalogue::dataMatrixSizes() {
    QStringList l{"minimum size"};
    // Adds 24 square sizes after the leading entry, then 6 rectangular ones, for 31 entries in
    // all. A size is stored by its position, so this order must not change.
    for (int n :
         {10, 12, 14, 16, 18, 20, 22, 24, 26, 32, 36, 40, 44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144})
        l << QString("%1 x %1").arg(n);
    l << "8 x 18"
      << "8 x 32"
      << "12 x 26"
      << "12 x 36"
      << "16 x 36"
      << "16 x 48";
    return l;
}

QStringList PW_BarcodeCatalogue::qrCodeSizes() {
    QStringList l{"minimum size"};
    for (int v = 1; v <= 11; ++v)
        l << QString("version%1(%2*%2)").arg(v).arg(17 + 4 * v);
    return l;
}

QStringList PW_BarcodeCatalogue::encodings() {
    return {"default", "ISO8859 Latin1",     "Shift JIS(Japanese)",    "Windows1252 Latin1", "UTF-8",
            "ASCII",   "Big5(Trad chinese)", "GB2312(Simple chinese)", "Korean EUC-KR",      "GBK",
            "GB18030"};
}

QStringList PW_BarcodeCatalogue::errorLevels() {
    return {"default", "L", "M", "Q", "H"};
}

QStringList PW_BarcodeCatalogue::pdf417Ecc() {
    return numbered("default", 1, 8);
}

QStringList PW_BarcodeCatalogue::pdf417Columns() {
    return numbered("default(2)", 1, 15);
}

QStringList PW_BarcodeCatalogue::pdf417Rows() {
    return numbered("default(10)", 3, 16);
}

QStringList PW_BarcodeCatalogue::fillTypes() {
    return {"None", "point mode", "circle mode", "rect mode"};
}

void PW_BarcodeCatalogue::fill(QComboBox* combo, const QStringList& sourceTexts) {
    // A null combo box is ignored. Clearing first makes a second fill replace the entries instead
    // of appending to them.
    if (!combo)
        return;
    combo->clear();
    for (const QString& s : sourceTexts)
        combo->addItem(QCoreApplication::translate(context, s.toUtf8().constData()));
}

QString PW_BarcodeCatalogue::biliFromFields(const QLineEdit* const bars[4],
                                            const QLineEdit* const spaces[4]) {
    QString s = QStringLiteral("1&%1&%2#2&%3&%4#3&%5&%6#4&%7&%8");
    // Each two-argument arg fills the two lowest remaining markers, so pass k fills the bar and
    // space of width k+1. With every field at "1", the first pass yields
    // "1&1&1#2&%3&%4#3&%5&%6#4&%7&%8".
    for (int k = 0; k < 4; ++k)
        s = s.arg(bars[k]->text(), spaces[k]->text());
    return s;
}

void PW_BarcodeCatalogue::biliToFields(const QString& bili, QLineEdit* const bars[4],
                                       QLineEdit* const spaces[4]) {
    for (const QString& group : bili.split('#')) {
        const QStringList parts = group.split('&');
        if (parts.size() != 3)
            continue;
        bool ok = false;
        const int k = parts[0].toInt(&ok);
        // Comparing with the number's own text rejects forms such as "02" or "+2", which toInt
        // accepts. A later group with the same k overwrites an earlier one, and rows that no group
        // names keep their current text.
        if (!ok || parts[0] != QString::number(k) || k < 1 || k > 4)
            continue;
        bars[k - 1]->setText(parts[1]);
        spaces[k - 1]->setText(parts[2]);
    }
}

DV_BarcodeParams PW_BarcodeCatalogue::transferRecord() {
    // Every field is set explicitly rather than left to the type's defaults. The style is built on
    // its own and copied into the record as a whole.
    DV_BarcodeParams p;
    p.showText = 0;
    p.textFont.clear();
    p.customTextOn = false;
    p.customText.clear();
    p.boxWidth = 0.0;
    p.boxHeight = 0.0;
    DV_BarcodeStyle s;
    s.drawBorder = false;
    s.quietFrame = false;
    s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 0.0;
    s.barHeight = 24.5;
    s.moduleSize = 0.33;
    s.fitWidth = -1.0;
    s.fitHeight = -1.0;
    s.reserved = 1.0;
    s.wrapperValue = 0.0;
    s.pattern = QString::fromLatin1(defaultBili);
    s.sizeOption = 7;
    s.option2 = 0;
    s.option3 = 0;
    s.moduleShape = 0;
    s.dotPercent = 0;
    s.pdfValueA = 0;
    s.pdfValueB = 0;
    p.style = s;
    return p;
}
