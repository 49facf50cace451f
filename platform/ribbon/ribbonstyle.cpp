/*
 * Supplies the ribbon's colour themes on top of a proxy style and applies them as the application
 * palette. Each theme is a row of a static table in Theme order; themeColors turns a row into a
 * Colors value, putting the accent colour wherever the row holds zero, and colors() does this for
 * the current theme and accent. setTheme and setAccentColor store the new state, rebuild the
 * palette through applyPalette and polish, then emit themeChanged. RibbonStyle adds DPI scaling of
 * the ribbon font and a lookup of the installed style.
 */
#include "platform/ribbon/ribbonstyle.h"

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>

namespace Qtitan {

namespace {

// Indexed by the Theme enum; the order must match it entry for entry.
const char* const themeNames[OfficeStyle::ThemeCount] = {
    "Office2007Blue",   "Office2007Black",    "Office2007Silver", "Office2007Aqua",     "Windows7Scenic",
    "Office2010Silver", "Office2010Blue",     "Office2010Black",  "Office2013White",    "Office2013Gray",
    "Office2013Dark",   "Office2016Colorful", "Office2016White",  "Office2016DarkGray", "Office2016Black"};

// frame, tab row, page, group title, text, hover, system button, status bar
struct ThemeRow {
    // The table's initialisers fill these fields in this declared order.
    QRgb frame, tabRow, page, groupTitle, text, hover, systemButton, statusBar;
};

// One row per theme, in enum order; fields read by themeColors.
const ThemeRow themeRows[OfficeStyle::ThemeCount] = {
    {0xFFBFDBFF, 0xFFD5E4F7, 0xFFDCE7F5, 0xFF3E6AAA, 0xFF15428B, 0xFFFFE28A, 0xFF2B5797, 0xFFC4DBF6},
    {0xFF535353, 0xFF444444, 0xFFD6D6D6, 0xFF4C4C4C, 0xFF000000, 0xFFFFE28A, 0xFF1E1E1E, 0xFF8E8E8E},
    {0xFFD0D4DD, 0xFFE3E6EC, 0xFFEEF0F4, 0xFF5C6476, 0xFF4C535C, 0xFFFFE28A, 0xFF7B8597, 0xFFDDE0E6},
    {0xFFC9D9ED, 0xFFDAE6F3, 0xFFE6EEF7, 0xFF3F6390, 0xFF2C4A6E, 0xFFB9E1FC, 0xFF2F79B7, 0xFFD0DFF0},
    {0xFFDCE6F4, 0xFFF0F4FA, 0xFFF5F8FC, 0xFF4C607A, 0xFF1E395B, 0xFFD8E6F7, 0xFF3C6CA8, 0xFFDCE6F4},
    {0xFFE9ECEE, 0xFFF5F6F7, 0xFFFFFFFF, 0xFF3B3B3B, 0xFF3B3B3B, 0xFFFCE8A4, 0xFF2A66B4, 0xFFE9ECEE},
    {0xFFCFDDEE, 0xFFDFE9F5, 0xFFF4F8FC, 0xFF3B5A82, 0xFF1E395B, 0xFFFCE8A4, 0xFF1B5BB0, 0xFFCFDDEE},
    {0xFF444444, 0xFF5A5A5A, 0xFFC9C9C9, 0xFF303030, 0xFF101010, 0xFFFCE8A4, 0xFF2B2B2B, 0xFF4A4A4A},
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF666666, 0xFF444444, 0xFFE5E5E5, 0, 0},
    {0xFFF3F3F3, 0xFFF3F3F3, 0xFFF8F8F8, 0xFF666666, 0xFF444444, 0xFFE0E0E0, 0, 0},
    {0xFFDEDEDE, 0xFFDEDEDE, 0xFFEFEFEF, 0xFF444444, 0xFF262626, 0xFFD0D0D0, 0, 0},
    {0, 0xFFF1F1F1, 0xFFF1F1F1, 0xFF666666, 0xFF262626, 0xFFC5C5C5, 0, 0},
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFF7F7F7, 0xFF666666, 0xFF262626, 0xFFDADADA, 0, 0},
    {0xFF444444, 0xFF444444, 0xFFB2B2B2, 0xFF262626, 0xFF000000, 0xFF9C9C9C, 0, 0xFF444444},
    {0xFF262626, 0xFF262626, 0xFF444444, 0xFFD0D0D0, 0xFFF0F0F0, 0xFF5A5A5A, 0, 0xFF262626},
};

const QRgb defaultAccent = 0xFF2B579A;

} // namespace

// The base style comes from QStyleFactory by name; QProxyStyle takes ownership of it.
OfficeStyle::OfficeStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), accent(defaultAccent) {}

OfficeStyle::~OfficeStyle() = default;

QString OfficeStyle::themeName(int theme) {
    // Out-of-range numbers give an empty string rather than indexing past the table.
    if (theme < 0 || theme >= ThemeCount)
        return QString();
    return QString::fromLatin1(themeNames[theme]);
}

void OfficeStyle::setTheme(int theme) {
    // An out-of-range theme changes nothing and emits no signal.
    if (theme < 0 || theme >= ThemeCount)
        return;
    currentTheme = theme;
    applyPalette();
    emit themeChanged(theme);
}

void OfficeStyle::setAccentColor(const QColor& color) {
    // An invalid or unchanged colour is ignored, so no repaint or signal follows.
    if (!color.isValid() || color == accent)
        return;
    accent = color;
    applyPalette();
    // The signal carries the unchanged theme number so listeners refresh with the new accent.
    emit themeChanged(currentTheme);
}

OfficeStyle::Colors OfficeStyle::themeColors(int theme, const QColor& accent) {
    // Out-of-range numbers fall back to the first theme instead of failing; 15 or -1 give the
    // first row.
    if (theme < 0 || theme >= ThemeCount)
        theme = Office2007Blue;
    const ThemeRow& r = themeRows[theme];
    // A zero entry means: the accent colour takes this place.
    auto pick = [&accent](QRgb v) { return v ? QColor::fromRgba(v) : accent; };
    // For a flat theme whose systemButton entry is zero, c.systemButton comes out as the accent
    // colour passed in.
    Colors c;
    c.frame = pick(r.frame);
    c.tabRow = pick(r.tabRow);
    c.page = pick(r.page);
    c.groupTitle = pick(r.groupTitle);
    c.text = pick(r.text);
    c.hover = pick(r.hover);
    c.systemButton = pick(r.systemButton);
    c.statusBar = pick(r.statusBar);
    return c;
}

OfficeStyle::Colors OfficeStyle::colors() const {
    return themeColors(currentTheme, accent);
}

void OfficeStyle::polish(QPalette& palette) {
    QProxyStyle::polish(palette);
    const Colors c = colors();
    palette.setColor(QPalette::Window, c.page);
    palette.setColor(QPalette::WindowText, c.text);
    palette.setColor(QPalette::ButtonText, c.text);
    // Non-flat themes take the highlight from their table entry; flat ones take the accent
    // directly.
    palette.setColor(QPalette::Highlight, isFlatTheme(currentTheme) ? accent : c.systemButton);
}

void OfficeStyle::applyPalette() {
    // Only acts while this object is the installed application style and an application exists;
    // otherwise the setters merely store their values.
    if (QApplication::style() != this || !qApp)
        return;
    // Starting from the base style's palette keeps every role that polish does not override.
    QPalette pal = standardPalette();
    polish(pal);
    QApplication::setPalette(pal);
    // Widgets paint their own theme colours; make them pick up the new ones.
    const auto widgets = QApplication::allWidgets();
    // update only schedules a repaint; widgets read the new colours when they next paint.
    for (QWidget* w : widgets)
        w->update();
}

QImage OfficeStyle::recolorImage(const QImage& image, QRgb from, QRgb to, bool keepAlpha) {
    if (image.isNull())
        return image;
    // After conversion every pixel is a 32-bit QRgb that can be read and written through scanLine.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Masking off the alpha byte makes the match by RGB only: a half-transparent and an opaque
    // pixel of the same colour both match.
    const QRgb fromRgb = from & 0x00FFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0x00FFFFFF) != fromRgb)
                continue;
            const int a = keepAlpha ? qAlpha(line[x]) : qAlpha(to);
            line[x] = qRgba(qRed(to), qGreen(to), qBlue(to), a);
        }
    }
    // scanLine detaches the shared data, so the caller's image is left unchanged.
    return out;
}

RibbonStyle::RibbonStyle() = default;

void RibbonStyle::setDPIAware(bool on) {
    // Nothing is repainted here; the flag is read the next time ribbonBarFont is asked for.
    dpiAware = on;
}

QFont RibbonStyle::ribbonBarFont() const {
    // The font the application sets for menu bars, or the default font if none is set for that
    // class.
    QFont f = QApplication::font("QMenuBar");
    if (dpiAware && qApp) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            // 96 dpi counts as scale 1; at 144 dpi a 9 pt font becomes 13.5 pt. Only enlarges, and
            // a font sized in pixels reports a point size of -1 and is left alone.
            const qreal scale = s->logicalDotsPerInch() / 96.0;
            if (scale > 1.0 && f.pointSizeF() > 0)
                f.setPointSizeF(f.pointSizeF() * scale);
        }
    }
    return f;
}

RibbonStyle* RibbonStyle::current() {
    // Null when the application style is anything other than a RibbonStyle, a plain OfficeStyle
    // included.
    return qobject_cast<RibbonStyle*>(QApplication::style());
}

} // namespace Qtitan
