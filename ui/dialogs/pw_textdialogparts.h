#pragma once
// What the text and multi-line text dialogs share: the symbol list, the Unicode pages and the
// character list of a page, and text files read and written as UTF-8.

#include <QIcon>
#include <QString>
#include <QStyle>

class QComboBox;

namespace PW_TextParts {
void fillSymbols(QComboBox* box, const char* context);
void retranslateSymbols(QComboBox* box, const char* context);
void fillUniPages(QComboBox* box, const char* context);
// Refills the character list for the page shown; the first character becomes current. The
// list is set in one go, so the largest page does not keep the dialog waiting.
void fillUniChars(QComboBox* pages, QComboBox* chars);
// The character of a list entry "[code] c" (a surrogate pair above U+FFFF); empty when none.
QString charOfEntry(const QString& entry);
// The character after the first "(" of a symbol entry; empty when there is none.
QString symbolOfEntry(const QString& entry);
// The default font of new texts by the charset of the system locale.
QString defaultFontForLocale();
// The icon of a resource, or the style's standard icon while the artwork is missing.
QIcon iconOr(const char* resource, QStyle::StandardPixmap fallback);
// The icon of an alignment button, or a drawn one: a frame of three by three points with the
// anchor (row, column) filled.
QIcon alignmentIcon(const char* resource, int row, int column);
bool readTextFile(const QString& fileName, QString* text);
bool writeTextFile(const QString& fileName, const QString& text);
} // namespace PW_TextParts
