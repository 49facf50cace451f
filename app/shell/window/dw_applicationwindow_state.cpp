// The ribbon's look across runs: theme, geometry, minimised ribbon, quick-access side and the
// title background, in the settings group "Ribbon".

#include <QCoreApplication>
#include <QSettings>
#include <QToolButton>

#include "app/shell/window/dw_applicationwindow.h"
#include "platform/ribbon/ribbonbar.h"
#include "platform/ribbon/ribbonstyle.h"

// Writes each value under the "Ribbon" group of the store named by the organisation and
// application names. restoreRibbonState reads the same keys, so a key renamed here loses its
// stored value on the next start. Without a ribbonStyle the theme is saved as 0.
void DW_ApplicationWindow::saveRibbonState() {
    QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    settings.beginGroup(QStringLiteral("Ribbon"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("theme"), ribbonStyle ? ribbonStyle->getTheme() : 0);
    settings.setValue(QStringLiteral("ribbonMinimized"), ribbonBar()->isMinimized());
    // Saved as a bool, so when read back any position other than QATopPosition becomes
    // QABottomPosition.
    settings.setValue(QStringLiteral("quickAccessToolbarOnTop"),
                      ribbonBar()->quickAccessBarPosition() == Qtitan::RibbonBar::QATopPosition);
    settings.setValue(QStringLiteral("titleBackground"), m_titleBackground);
    settings.endGroup();
}

// Each missing key has a fallback: theme 0, ribbon not minimised, quick-access bar on top, and the
// current title background, which leaves the background untouched.
void DW_ApplicationWindow::restoreRibbonState() {
    QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    settings.beginGroup(QStringLiteral("Ribbon"));
    // Theme values 4 to 8 and 11 to 14 make the system button text-only. For example, a stored 6
    // gives true, and a stored 9 or 0 gives false.
    const int theme = settings.value(QStringLiteral("theme"), 0).toInt();
    // Restoring follows its own rule for the system button: the grey 2013 themes keep the style's look.
    setSystemButtonTextOnly((theme >= 4 && theme <= 8) || (theme >= 11 && theme <= 14));
    if (ribbonStyle && theme != ribbonStyle->getTheme())
        ribbonStyle->setTheme(theme);
    // Runs even when the theme did not change, and through applyTitleBackground repaints the title
    // background for the theme now in effect.
    updateThemeActions();

    const QByteArray geometry = settings.value(QStringLiteral("geometry")).toByteArray();
    // An empty or absent entry keeps the window's current geometry.
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    ribbonBar()->setMinimized(settings.value(QStringLiteral("ribbonMinimized"), false).toBool());
    ribbonBar()->setQuickAccessBarPosition(
        settings.value(QStringLiteral("quickAccessToolbarOnTop"), true).toBool()
            ? Qtitan::RibbonBar::QATopPosition
            : Qtitan::RibbonBar::QABottomPosition);
    const QString background =
        settings.value(QStringLiteral("titleBackground"), m_titleBackground).toString();
    // Only a changed path needs applying here, because an unchanged one was already painted by
    // updateThemeActions above.
    if (background != m_titleBackground) {
        m_titleBackground = background;
        applyTitleBackground();
    }
    settings.endGroup();
}

void DW_ApplicationWindow::setTitleBackground(const QString& path) {
    if (path == m_titleBackground)
        return;
    m_titleBackground = path;
    applyTitleBackground();
}

// A path that fails to load still reaches the ribbon, as a null pixmap. Only under Office2013Dark
// is a loaded image recoloured first.
void DW_ApplicationWindow::applyTitleBackground() {
    QPixmap pixmap(m_titleBackground);
    if (!pixmap.isNull() && ribbonStyle && ribbonStyle->getTheme() == Qtitan::OfficeStyle::Office2013Dark) {
        const QImage image =
            Qtitan::OfficeStyle::recolorImage(pixmap.toImage(), QRgb(0xFFFFFFFF), QRgb(0xFFE6E6E6), true);
        pixmap = QPixmap::fromImage(image);
    }
    ribbonBar()->setTitleBackground(pixmap);
}

void DW_ApplicationWindow::updateThemeActions() {
    RibbonWindow::updateThemeActions();
    applyTitleBackground();
}
