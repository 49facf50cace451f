#pragma once
// The office look of the ribbon kit: fifteen colour themes, an accent colour for the flat
// themes and a few switches. Installed as the application style; every ribbon widget takes its
// colours from the current theme.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QProxyStyle>

namespace Qtitan {

class OfficeStyle : public QProxyStyle {
    Q_OBJECT
    Q_PROPERTY(int theme READ getTheme WRITE setTheme)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor)
    Q_PROPERTY(bool animationEnabled READ isAnimationEnabled WRITE setAnimationEnabled)
public:
    enum Theme {
        Office2007Blue = 0,
        Office2007Black,
        Office2007Silver,
        Office2007Aqua,
        Windows7Scenic,
        Office2010Silver,
        Office2010Blue,
        Office2010Black,
        Office2013White,
        Office2013Gray,
        Office2013Dark,
        Office2016Colorful,
        Office2016White,
        Office2016DarkGray,
        Office2016Black,
        ThemeCount
    };
    Q_ENUM(Theme)

    // Colours of one theme as the ribbon widgets paint them.
    struct Colors {
        QColor frame;      // window frame and title area
        QColor tabRow;     // row of page tabs
        QColor page;       // page background
        QColor groupTitle; // group caption text
        QColor text;       // button and tab text
        QColor hover;      // highlighted button
        QColor systemButton;
        QColor statusBar;
    };

    OfficeStyle();
    ~OfficeStyle() override;

    int getTheme() const { return currentTheme; }
    // Numbers outside 0..14 are ignored. Repolishes every widget of the application.
    void setTheme(int theme);
    static QString themeName(int theme);
    // Flat themes (2013 and 2016) use the accent colour for the tabs and the system button.
    static bool isFlatTheme(int theme) { return theme >= Office2013White; }

    QColor accentColor() const { return accent; }
    void setAccentColor(const QColor& color);

    bool isAnimationEnabled() const { return animation; }
    void setAnimationEnabled(bool on) { animation = on; }

    // Colours of the current theme (the accent colour already applied).
    Colors colors() const;
    static Colors themeColors(int theme, const QColor& accent);

    // Pixels of colour from (alpha ignored) take colour to; with keepAlpha each pixel keeps its
    // own transparency, else it takes the alpha of to.
    static QImage recolorImage(const QImage& image, QRgb from, QRgb to, bool keepAlpha);

    void polish(QPalette& palette) override;
    using QProxyStyle::polish;

signals:
    void themeChanged(int theme);

protected:
    void applyPalette();

    int currentTheme = Office2007Blue;
    QColor accent;
    bool animation = true;
};

class RibbonStyle : public OfficeStyle {
    Q_OBJECT
    Q_PROPERTY(bool DPIAware READ isDPIAware WRITE setDPIAware)
    Q_PROPERTY(bool ignoreScrollBars READ isScrollBarsIgnored WRITE setScrollBarsIgnored)
    Q_PROPERTY(bool ignoreDialogs READ isDialogsIgnored WRITE setDialogsIgnored)
public:
    RibbonStyle();

    bool isDPIAware() const { return dpiAware; }
    void setDPIAware(bool on);
    bool isScrollBarsIgnored() const { return ignoreScroll; }
    void setScrollBarsIgnored(bool on) { ignoreScroll = on; }
    bool isDialogsIgnored() const { return ignoreDlg; }
    void setDialogsIgnored(bool on) { ignoreDlg = on; }

    // The font the ribbon bar is given: the application font, scaled to the screen when DPI-aware.
    QFont ribbonBarFont() const;

    // The application style as a ribbon style, or null.
    static RibbonStyle* current();

private:
    bool dpiAware = false;
    bool ignoreScroll = false;
    bool ignoreDlg = false;
};

} // namespace Qtitan
