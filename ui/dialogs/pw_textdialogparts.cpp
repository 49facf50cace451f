/*
 * Shared helpers for the text dialogs. They fill the symbol and Unicode-page combo boxes from
 * fixed tables of translatable labels, and retranslate the symbol box. They fill the character box
 * from the range at the front of the chosen page's label, and turn a chosen symbol or character
 * entry back into the text to insert. Icons come with a style or hand-drawn fallback, and text
 * files are read and written as UTF-8. The character box depends on the page box's current text,
 * so it is refilled after a page is chosen, and it parses whatever text is shown, translated or
 * not.
 */
#include "ui/dialogs/pw_textdialogparts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QStringListModel>

#include "engine/base/dv_system.h"

namespace {

// Each label ends with its symbol in parentheses, and symbolOfEntry takes the character right
// after the first "(", so a translation must keep that form. The table order is also the item
// index that retranslateSymbols relies on.
const char* const textPartsSymbols[] = {
    QT_TRANSLATE_NOOP("PW_TextParts", "Diameter (\u2300)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Degree (\u00b0)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Plus / Minus (\u00b1)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "At (@)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Hash (#)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Dollar ($)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Copyright (\u00a9)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Registered (\u00ae)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Paragraph (\u00a7)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Pi (\u03c0)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Pound (\u00a3)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Yen (\u00a5)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Times (\u00d7)"),
    QT_TRANSLATE_NOOP("PW_TextParts", "Division (\u00f7)"),
};

// Each page label starts with "[first-last]" in hexadecimal; fillUniChars reads the range from the
// box's displayed text, so translations must keep this prefix as it is.
const char* const textPartsPages[] = {
    QT_TRANSLATE_NOOP("PW_TextParts", "[0000-007F] Basic Latin"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0080-00FF] Latin-1 Supplementary"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0100-017F] Latin Extended-A"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0180-024F] Latin Extended-B"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0250-02AF] IPA Extensions"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[02B0-02FF] Spacing Modifier Letters"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0300-036F] Combining Diacritical Marks"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0370-03FF] Greek and Coptic"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0400-04FF] Cyrillic"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0500-052F] Cyrillic Supplementary"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0530-058F] Armenian"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0590-05FF] Hebrew"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0600-06FF] Arabic"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0700-074F] Syriac"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0780-07BF] Thaana"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0900-097F] Devanagari"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0980-09FF] Bengali"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0A00-0A7F] Gurmukhi"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0A80-0AFF] Gujarati"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0B00-0B7F] Oriya"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0B80-0BFF] Tamil"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0C00-0C7F] Telugu"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0C80-0CFF] Kannada"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0D00-0D7F] Malayalam"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0D80-0DFF] Sinhala"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0E00-0E7F] Thai"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0E80-0EFF] Lao"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[0F00-0FFF] Tibetan"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1000-109F] Myanmar"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[10A0-10FF] Georgian"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1100-11FF] Hangul Jamo"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1200-137F] Ethiopic"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[13A0-13FF] Cherokee"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1400-167F] Unified Canadian Aboriginal Syllabic"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1680-169F] Ogham"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[16A0-16FF] Runic"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1700-171F] Tagalog"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1720-173F] Hanunoo"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1740-175F] Buhid"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1760-177F] Tagbanwa"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1780-17FF] Khmer"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1800-18AF] Mongolian"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1E00-1EFF] Latin Extended Additional"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1F00-1FFF] Greek Extended"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2000-206F] General Punctuation"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2070-209F] Superscripts and Subscripts"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[20A0-20CF] Currency Symbols"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[20D0-20FF] Combining Marks for Symbols"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2100-214F] Letterlike Symbols"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2150-218F] Number Forms"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2190-21FF] Arrows"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2200-22FF] Mathematical Operators"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2300-23FF] Miscellaneous Technical"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2400-243F] Control Pictures"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2440-245F] Optical Character Recognition"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2460-24FF] Enclosed Alphanumerics"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2500-257F] Box Drawing"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2580-259F] Block Elements"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[25A0-25FF] Geometric Shapes"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2600-26FF] Miscellaneous Symbols"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2700-27BF] Dingbats"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[27C0-27EF] Miscellaneous Mathematical Symbols-A"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[27F0-27FF] Supplemental Arrows-A"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2800-28FF] Braille Patterns"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2900-297F] Supplemental Arrows-B"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2980-29FF] Miscellaneous Mathematical Symbols-B"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2A00-2AFF] Supplemental Mathematical Operators"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2E80-2EFF] CJK Radicals Supplement"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2F00-2FDF] Kangxi Radicals"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2FF0-2FFF] Ideographic Description Characters"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[3000-303F] CJK Symbols and Punctuation"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[3040-309F] Hiragana"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[30A0-30FF] Katakana"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[3100-312F] Bopomofo"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[3130-318F] Hangul Compatibility Jamo"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[3190-319F] Kanbun"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[31A0-31BF] Bopomofo Extended"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[3200-32FF] Enclosed CJK Letters and Months"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[3300-33FF] CJK Compatibility"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[3400-4DBF] CJK Unified Ideographs Extension A"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[4E00-9FAF] CJK Unified Ideographs"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[A000-A48F] Yi Syllables"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[A490-A4CF] Yi Radicals"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[AC00-D7AF] Hangul Syllables"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[D800-DBFF] High Surrogates"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[DC00-DFFF] Low Surrogate Area"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[E000-F8FF] Private Use Area"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[F900-FAFF] CJK Compatibility Ideographs"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[FB00-FB4F] Alphabetic Presentation Forms"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[FB50-FDFF] Arabic Presentation Forms-A"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[FE00-FE0F] Variation Selectors"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[FE20-FE2F] Combining Half Marks"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[FE30-FE4F] CJK Compatibility Forms"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[FE50-FE6F] Small Form Variants"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[FE70-FEFF] Arabic Presentation Forms-B"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[FF00-FFEF] Halfwidth and Fullwidth Forms"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[FFF0-FFFF] Specials"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[10300-1032F] Old Italic"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[10330-1034F] Gothic"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[10400-1044F] Deseret"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1D000-1D0FF] Byzantine Musical Symbols"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1D100-1D1FF] Musical Symbols"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[1D400-1D7FF] Mathematical Alphanumeric Symbols"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[20000-2A6DF] CJK Unified Ideographs Extension B"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[2F800-2FA1F] CJK Compatibility Ideographs Supplement"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[E0000-E007F] Tags"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[F0000-FFFFD] Supplementary Private Use Area-A"),
    QT_TRANSLATE_NOOP("PW_TextParts", "[100000-10FFFD] Supplementary Private Use Area-B"),
};

// The code between the first character and the given terminator, read as hexadecimal.
uint textPartsCode(const QString& text, QChar end, int from = 1) {
    // For "[00B0] °" with end ']' and from 1, stop is 5 and mid(1, 4) is "00B0", giving 0xB0. A
    // missing terminator gives 0, and so does text that is not hexadecimal, because toUInt fails.
    const int stop = text.indexOf(end, from);
    if (stop < 0)
        return 0;
    return text.mid(from, stop - from).toUInt(nullptr, 16);
}

} // namespace

namespace PW_TextParts {

// Clearing first means a second call replaces the entries instead of appending a duplicate set;
// the items hold the translated labels.
void fillSymbols(QComboBox* box, const char* context) {
    box->clear();
    for (const char* s : textPartsSymbols)
        box->addItem(QCoreApplication::translate(context, s));
}

// Sets item texts in place by index, so the current selection survives a language change. It stops
// at the shorter of the box and the table, leaving any extra items untouched.
void retranslateSymbols(QComboBox* box, const char* context) {
    for (int i = 0; i < box->count() && i < int(sizeof(textPartsSymbols) / sizeof(textPartsSymbols[0])); ++i)
        box->setItemText(i, QCoreApplication::translate(context, textPartsSymbols[i]));
}

// Clears before adding so refilling does not duplicate the pages; items hold the translated labels
// that fillUniChars later parses.
void fillUniPages(QComboBox* box, const char* context) {
    box->clear();
    for (const char* p : textPartsPages)
        box->addItem(QCoreApplication::translate(context, p));
}

// For "[0080-00FF] Latin-1 Supplementary", dash is 5, first is mid(1, 4) = 0x80, and last is read
// from index 6 up to ']' = 0xFF. That gives 128 entries such as "[00A9] ©". toUpper runs before
// the character is substituted, so only the code is upper-cased; width 4 is a minimum, so five-
// and six-digit codes print in full.
void fillUniChars(QComboBox* pages, QComboBox* chars) {
    const QString page = pages->currentText();
    const int dash = page.indexOf('-');
    const uint first = dash > 0 ? page.mid(1, dash - 1).toUInt(nullptr, 16) : 0;
    const uint last = dash > 0 ? textPartsCode(page, ']', dash + 1) : 0;
    QStringList entries;
    // Guarded because last − first + 1 is unsigned and would wrap if last were below first.
    if (last >= first)
        entries.reserve(int(last - first + 1));
    // The dash > 0 test in the loop condition leaves the list empty when the page text has no
    // range to parse.
    for (uint code = first; dash > 0 && code <= last; ++code) {
        const char32_t c = code;
        entries
            << QStringLiteral("[%1] %2").arg(code, 4, 16, QChar('0')).toUpper().arg(QString::fromUcs4(&c, 1));
    }
    // A model already owned by this box is reused. Otherwise a new model parented to the box is
    // installed, and the sizing settings below are applied once with it.
    auto* model = qobject_cast<QStringListModel*>(chars->model());
    if (!model || model->parent() != chars) {
        model = new QStringListModel(chars);
        chars->setModel(model);
        // Sizing the box or the list by its widest entry would measure every character.
        chars->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // With the minimum-contents policy the box width is based on this count of characters
        // rather than on its entries.
        chars->setMinimumContentsLength(10);
        // Uniform sizes let the list lay out thousands of rows (over 20,000 for the main CJK page)
        // without measuring each one.
        if (auto* view = qobject_cast<QListView*>(chars->view()))
            view->setUniformItemSizes(true);
    }
    // Replacing the string list swaps the whole page in one step instead of inserting items one by
    // one.
    model->setStringList(entries);
    // Index −1 on an empty list leaves the box with no current text, so charOfEntry then gets an
    // empty string.
    chars->setCurrentIndex(entries.isEmpty() ? -1 : 0);
}

// Reads the hexadecimal code between the leading "[" and "]": "[00A9] ©" gives 0xA9 and one
// character. An empty entry gives an empty string, which insertIntoEditor ignores.
QString charOfEntry(const QString& entry) {
    if (entry.isEmpty())
        return QString();
    const char32_t c = textPartsCode(entry, ']');
    return QString::fromUcs4(&c, 1);
}

// For "Degree (°)" the "(" is at 7 and the result is the character at 8. There is no result when
// the entry has no "(" or ends with it.
QString symbolOfEntry(const QString& entry) {
    const int open = entry.indexOf('(');
    if (open < 0 || open + 1 >= entry.size())
        return QString();
    // A character beyond the basic plane takes two units.
    const int length = entry.at(open + 1).isHighSurrogate() ? 2 : 1;
    // A surrogate pair counts as length 2, so a symbol outside the basic plane is returned whole
    // rather than half.
    return entry.mid(open + 1, length);
}

// Maps the charset that the system locale's name resolves to onto a font name; any charset not
// listed, including an empty one, falls back to "standard".
QString defaultFontForLocale() {
    const QByteArray charset = DV_System::charsetForLocale(QLocale::system().name().toLocal8Bit());
    if (charset == "ISO8859-1")
        return "normallatin1";
    if (charset == "ISO8859-2")
        return "normallatin2";
    if (charset == "ISO8859-7")
        return "greekc";
    if (charset == "KOI8-U" || charset == "KOI8-R")
        return "cyrillic_ii";
    return "standard";
}

// An icon that reports no available sizes is replaced by the style's standard icon, so each tool
// button still shows something.
QIcon iconOr(const char* resource, QStyle::StandardPixmap fallback) {
    QIcon icon(resource);
    if (icon.availableSizes().isEmpty())
        icon = QApplication::style()->standardIcon(fallback);
    return icon;
}

// Used as-is when the resource gives an icon; otherwise a 16×16 picture is drawn of a frame
// holding a 3×3 grid of dots.
QIcon alignmentIcon(const char* resource, int row, int column) {
    QIcon icon(resource);
    if (!icon.availableSizes().isEmpty())
        return icon;
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(Qt::darkGray);
    p.drawRect(1, 1, 13, 13);
    // Cells sit 5 px apart from (2, 2). The anchor cell becomes a 3×3 black square and the others
    // are 1 px gray dots; row 0, column 2 puts the square at x 12, y 2. A row or column outside
    // 0–2 marks no anchor.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const bool anchor = r == row && c == column;
            p.fillRect(2 + c * 5, 2 + r * 5, anchor ? 3 : 1, anchor ? 3 : 1, anchor ? Qt::black : Qt::gray);
        }
    return QIcon(pix);
}

// Reads the whole file and decodes it as UTF-8; text is left untouched when the file cannot be
// opened.
bool readTextFile(const QString& fileName, QString* text) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(f.readAll());
    return true;
}

// Truncates an existing file. Success means every byte was written, so an empty text still returns
// true after emptying the file.
bool writeTextFile(const QString& fileName, const QString& text) {
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    return f.write(bytes) == bytes.size();
}

} // namespace PW_TextParts
