#pragma once
// The fixed choices of the barcode settings: the thirteen barcode types, the size lists of
// Data Matrix and QR Code, the encodings, error levels, PDF417 lists, module fill types and
// the text form of the bar and space correction table. A type is stored by its name, every
// other choice by its position in its list.

#include <QString>
#include <QStringList>

class DV_BarcodeParams;
class QComboBox;
class QLineEdit;

namespace PW_BarcodeCatalogue {

extern const char* const context; // translation context of every list text

QStringList typeNames();
// True for "PDF417", "Data Matrix" and "QR Code".
bool isTwoDimensional(const QString& typeName);

QStringList dataMatrixSizes(); // 31 entries
QStringList qrCodeSizes();     // 12 entries
QStringList encodings();       // 11 entries
QStringList errorLevels();     // 5 entries
QStringList pdf417Ecc();       // 9 entries
QStringList pdf417Columns();   // 16 entries
QStringList pdf417Rows();      // 15 entries
QStringList fillTypes();       // 4 entries
// Replaces the combo box's entries by the translated list.
void fill(QComboBox* combo, const QStringList& sourceTexts);

// The correction table every element keeps its module width with.
extern const char* const defaultBili;
// "1&%1&%2#2&%3&%4#3&%5&%6#4&%7&%8" with bar and space fields of widths 1 to 4.
QString biliFromFields(const QLineEdit* const bars[4], const QLineEdit* const spaces[4]);
// Groups "k&bar&space" with k "1" to "4" fill that row; any other group is ignored.
void biliToFields(const QString& bili, QLineEdit* const bars[4], QLineEdit* const spaces[4]);

// The record a transfer starts from: no human-readable line, not reversed, zero quiet zones,
// bars 24.5 high, modules 0.33 wide, no fitting, the default table, encoding position 7 and 0
// in the other positions.
DV_BarcodeParams transferRecord();

} // namespace PW_BarcodeCatalogue
