/*
 * Implements the colour swatch and the popular-options page. The constructor builds the form with
 * setupUi, fills the theme and background combos, and reads the current theme, accent colour and
 * title background from the application style and the window. The combo slots and the colour
 * dialog only change the page's own copies in m_theme, m_background and m_accentColor. Nothing
 * reaches the style or the window until accepted runs, and accepted does nothing unless showEvent
 * has run at least once. updateEnabledState ties the accent and background controls to the chosen
 * theme, and showEvent re-reads the live theme each time the page appears.
 */
#include "app/shell/window/ribbonpopularpage.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

#include "app/shell/window/dw_applicationwindow.h"
#include "platform/ribbon/ribbonstyle.h"

namespace {
// Null when the application style is not an OfficeStyle; every caller here checks the result
// before using it.
Qtitan::OfficeStyle* officeStyle() {
    return qobject_cast<Qtitan::OfficeStyle*>(QApplication::style());
}

// All page texts are translated in the pageCustomizePopular context, so the theme table and
// setupUi strings are looked up there.
QString trPage(const char* text) {
    return QCoreApplication::translate("pageCustomizePopular", text);
}
} // namespace

PreviewColor::PreviewColor(QWidget* parent) : QWidget(parent) {}

// An unchanged colour skips the repaint; update only schedules one, and paintEvent then draws
// m_color.
void PreviewColor::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void PreviewColor::paintEvent(QPaintEvent*) {
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    // Insets the fill by 2 pixels on every side, so a 105 by 23 swatch fills 101 by 19 and the
    // frame's border around it stays visible.
    p.fillRect(opt.rect.adjusted(2, 2, -2, -2), m_color);
}

RibbonPopularPage::RibbonPopularPage(DW_ApplicationWindow* window, QWidget* parent)
    : QWidget(parent), m_window(window) {
    // setupUi must run first, because every widget used below is created there.
    setupUi();
    labelTitle->setAutoFillBackground(true);
    QPalette pal = labelTitle->palette();
    // The light grey is set for all colour groups, so the title band keeps it whether the page is
    // active, inactive or disabled.
    pal.setColor(QPalette::All, QPalette::Window, QColor(238, 238, 238));
    labelTitle->setPalette(pal);

    Qtitan::OfficeStyle* style = officeStyle();
    // Without an OfficeStyle the page starts at theme 0.
    m_theme = style ? unsigned(style->getTheme()) : 0u;
    struct Item {
        const char* text;
        int theme;
    };
    // Each entry pairs a display text with the theme number stored as the item's data. Items
    // follow the table order, not the numbers, so themes are located with findData rather than by
    // index.
    static const Item themes[] = {
        {"Office 2007 Blue", 0},       {"Office 2007 Black", 1},      {"Office 2007 Aqua", 3},
        {"Office 2007 Silver", 2},     {"Windows 7-like Scenic", 4},  {"Office 2010 Blue", 6},
        {"Office 2010 Silver", 5},     {"Office 2010 Black", 7},      {"Office 2013 White", 8},
        {"Office 2013 Light Gray", 9}, {"Office 2013 Dark Gray", 10}, {"Office 2016 Colorful", 11},
        {"Office 2016 Dark Gray", 13}, {"Office 2016 Black", 14}};
    for (const Item& item : themes)
        comboBoxTheme->addItem(trPage(item.text), item.theme);
    // Selected before the signal is connected, so choosing the starting item does not call
    // currentThemeChanged.
    selectThemeItem();
    connect(comboBoxTheme, SIGNAL(currentIndexChanged(int)), this, SLOT(currentThemeChanged(int)));

    // Without an OfficeStyle the accent colour starts invalid; showColorDialog then passes that
    // invalid colour as the dialog's initial colour.
    m_accentColor = style ? style->accentColor() : QColor();
    // The swatch is a child of the accent frame and is sized to it once; no layout keeps it
    // matched to later frame resizes.
    m_previewColor = new PreviewColor(frameAccentColor);
    m_previewColor->resize(frameAccentColor->size());
    m_previewColor->setColor(m_accentColor);

    pushButtonAccentColor->setIcon(QIcon(QStringLiteral(":/res/arrowdown.png")));
    connect(pushButtonAccentColor, SIGNAL(pressed()), this, SLOT(showColorDialog()));

    // Item data is the resource path that becomes m_background; the None entry stores an empty
    // string.
    comboBoxBackground->addItem(trPage("None"), QString());
    comboBoxBackground->addItem(trPage("Calligraphy"), QStringLiteral(":/res/calligraphy.png"));
    comboBoxBackground->addItem(trPage("Clouds"), QStringLiteral(":/res/clouds.png"));
    comboBoxBackground->addItem(trPage("Tree Rings"), QStringLiteral(":/res/treerings.png"));
    m_background = m_window ? m_window->titleBackground() : QString();
    // Maps the window's current background path back to a combo index. Any path that is not one of
    // the three images, including an empty one, selects index 0, None.
    int bgIndex = 0;
    if (m_background == QLatin1String(":/res/calligraphy.png"))
        bgIndex = 1;
    else if (m_background == QLatin1String(":/res/clouds.png"))
        bgIndex = 2;
    else if (m_background == QLatin1String(":/res/treerings.png"))
        bgIndex = 3;
    comboBoxBackground->setCurrentIndex(bgIndex);
    // Connected after the index is set, so the initial selection leaves m_background exactly as
    // read from the window.
    connect(comboBoxBackground, SIGNAL(currentIndexChanged(int)), this, SLOT(currentBackgroundChanged(int)));

    // Enables or disables the accent and background controls to suit the starting theme.
    updateEnabledState();
}

void RibbonPopularPage::setupUi() {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("customizePopularPage"));
    // The controls below are placed at absolute positions inside frame, so the minimum size equals
    // the initial size to keep them all visible.
    resize(600, 380);
    setMinimumSize(600, 380);
    setWindowIcon(QIcon(QStringLiteral(":/res/popularpage.png")));
    setWindowTitle(trPage("Popular"));
    setStatusTip(trPage("Change the most popular options"));

    auto* horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    auto* verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    // -1 keeps the style's default left and right margins, while top and bottom are zero.
    verticalLayout->setContentsMargins(-1, 0, -1, 0);
    labelTitle = new QLabel(this);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    labelTitle->setFrameShape(QFrame::StyledPanel);
    labelTitle->setFrameShadow(QFrame::Plain);
    labelTitle->setMargin(4);
    labelTitle->setText(trPage("<html><head/><body><p><span style=\" font-weight:600;\">Top options for "
                               "Working</span></p></body></html>"));
    verticalLayout->addWidget(labelTitle);
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    verticalLayout->addWidget(frame, 1);
    horizontalLayout->addLayout(verticalLayout);

    labelTheme = new QLabel(trPage("&Theme:"), frame);
    labelTheme->setObjectName(QStringLiteral("labelTheme"));
    labelTheme->setGeometry(40, 30, 81, 16);
    comboBoxTheme = new QComboBox(frame);
    comboBoxTheme->setObjectName(QStringLiteral("comboBoxTheme"));
    comboBoxTheme->setGeometry(150, 28, 219, 23);
    // setBuddy lets the & mnemonic in the label text move focus to the combo.
    labelTheme->setBuddy(comboBoxTheme);

    labelAccentColor = new QLabel(trPage("Accen&t Color (Office 2013 only):"), frame);
    labelAccentColor->setObjectName(QStringLiteral("labelAccentColor"));
    labelAccentColor->setGeometry(40, 63, 171, 16);
    frameAccentColor = new QFrame(frame);
    frameAccentColor->setObjectName(QStringLiteral("frameAccentColor"));
    frameAccentColor->setGeometry(246, 61, 105, 23);
    frameAccentColor->setFrameShape(QFrame::StyledPanel);
    frameAccentColor->setFrameShadow(QFrame::Plain);
    pushButtonAccentColor = new QPushButton(frame);
    pushButtonAccentColor->setObjectName(QStringLiteral("pushButtonAccentColor"));
    pushButtonAccentColor->setGeometry(353, 61, 17, 23);
    // The accent label's mnemonic goes to the drop-down button, because a plain QFrame takes no
    // focus.
    labelAccentColor->setBuddy(pushButtonAccentColor);

    labelBackgroundImage = new QLabel(trPage("&Background Image (Office 2013 only):"), frame);
    labelBackgroundImage->setObjectName(QStringLiteral("labelBackgroundImage"));
    labelBackgroundImage->setGeometry(40, 98, 191, 16);
    comboBoxBackground = new QComboBox(frame);
    comboBoxBackground->setObjectName(QStringLiteral("comboBoxBackground"));
    comboBoxBackground->setGeometry(246, 96, 124, 23);
    labelBackgroundImage->setBuddy(comboBoxBackground);
}

void RibbonPopularPage::selectThemeItem() {
    // findData gives -1 for a theme number that is not in the table, and index -1 leaves the combo
    // with no selection.
    comboBoxTheme->setCurrentIndex(comboBoxTheme->findData(int(m_theme)));
}

void RibbonPopularPage::updateEnabledState() {
    // True only for the values 8, 9, 10, 11, 13 and 14, which are the last six entries of the
    // theme table; any other theme disables the accent colour and background controls.
    const bool on =
        m_theme == 8 || m_theme == 9 || m_theme == 10 || m_theme == 11 || m_theme == 13 || m_theme == 14;
    for (QWidget* w : {static_cast<QWidget*>(labelAccentColor), static_cast<QWidget*>(pushButtonAccentColor),
                       static_cast<QWidget*>(labelBackgroundImage), static_cast<QWidget*>(comboBoxBackground),
                       static_cast<QWidget*>(frameAccentColor)})
        w->setEnabled(on);
}

void RibbonPopularPage::currentThemeChanged(int index) {
    // An out-of-range index, such as -1 when nothing is selected, yields an invalid QVariant and
    // leaves m_theme unchanged; the enabled state is refreshed either way.
    const QVariant data = comboBoxTheme->itemData(index);
    if (data.isValid())
        m_theme = data.toUInt();
    updateEnabledState();
}

void RibbonPopularPage::currentBackgroundChanged(int index) {
    // The None item holds an empty but valid QString, so choosing it clears m_background rather
    // than being ignored.
    const QVariant data = comboBoxBackground->itemData(index);
    if (data.isValid())
        m_background = data.toString();
}

void RibbonPopularPage::showColorDialog() {
    // A cancelled dialog returns an invalid colour, which leaves both the stored colour and the
    // swatch as they were.
    const QColor color = QColorDialog::getColor(m_accentColor, this, QString());
    if (!color.isValid())
        return;
    m_accentColor = color;
    m_previewColor->setColor(color);
}

void RibbonPopularPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Marks the page as seen, which lets accepted apply its values.
    m_shown = true;
    // Re-reading the live theme drops any unaccepted choice from an earlier showing and picks up
    // changes made since construction.
    if (Qtitan::OfficeStyle* style = officeStyle())
        m_theme = unsigned(style->getTheme());
    // Blocks the combo's signals during reselection, so currentThemeChanged does not fire;
    // updateEnabledState is called directly instead.
    const QSignalBlocker block(comboBoxTheme);
    selectThemeItem();
    updateEnabledState();
}

void RibbonPopularPage::accepted() {
    // If the page was never shown, accepting the dialog leaves the style and the window untouched.
    if (!m_shown)
        return;
    if (Qtitan::OfficeStyle* style = officeStyle()) {
        // Theme and accent colour go to the style only when it is an OfficeStyle; the title
        // background is applied to the window regardless of the style.
        style->setTheme(int(m_theme));
        style->setAccentColor(m_accentColor);
    }
    if (m_window)
        m_window->setTitleBackground(m_background);
}
