/*
 * Provides a line-width combo box. init appends the entries in a fixed order: "- Unchanged -" if
 * enabled, "By Layer" and "By Block" if enabled, "Default", then the 24 widths of the table. An
 * entry's width follows from its index, offset by u (1 when unchanged is shown) and 2·l (l is 1
 * when by-layer is shown). setWidth maps a width to an index and slotWidthChanged maps an index
 * back to a width, so both must use the same offsets. setLayerWidth only restyles the By Layer
 * entry.
 */
#include "ui/widgets/pw_widthbox.h"

#include <QIcon>

#include "engine/base/dv_debug.h"

namespace {
// The texts are marked for translation here and translated by tr when added to the box.
struct WidthBoxEntry {
    const char* text;
    const char* icon;
    DV2::LineWidth width;
};

// The 24 fixed widths in the order of the box.
const WidthBoxEntry widthBoxFixed[] = {
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.00mm"), ":ui/width01.png", DV2::Width000},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.05mm"), ":ui/width01.png", DV2::Width005},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.09mm"), ":ui/width01.png", DV2::Width009},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.13mm (ISO)"), ":ui/width01.png", DV2::Width013},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.15mm"), ":ui/width01.png", DV2::Width015},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.18mm (ISO)"), ":ui/width01.png", DV2::Width018},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.20mm"), ":ui/width01.png", DV2::Width020},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.25mm (ISO)"), ":ui/width01.png", DV2::Width025},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.30mm"), ":ui/width01.png", DV2::Width030},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.35mm (ISO)"), ":ui/width03.png", DV2::Width035},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.40mm"), ":ui/width03.png", DV2::Width040},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.50mm (ISO)"), ":ui/width04.png", DV2::Width050},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.53mm"), ":ui/width05.png", DV2::Width053},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.60mm"), ":ui/width05.png", DV2::Width060},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.70mm (ISO)"), ":ui/width06.png", DV2::Width070},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.80mm"), ":ui/width07.png", DV2::Width080},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "0.90mm"), ":ui/width08.png", DV2::Width090},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "1.00mm (ISO)"), ":ui/width09.png", DV2::Width100},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "1.06mm"), ":ui/width10.png", DV2::Width106},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "1.20mm"), ":ui/width10.png", DV2::Width120},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "1.40mm (ISO)"), ":ui/width12.png", DV2::Width140},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "1.58mm"), ":ui/width12.png", DV2::Width158},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "2.00mm (ISO)"), ":ui/width12.png", DV2::Width200},
    {QT_TRANSLATE_NOOP("PW_WidthBox", "2.11mm"), ":ui/width12.png", DV2::Width211},
};
// Bounds the index mapping in setWidth and slotWidthChanged.
constexpr int widthBoxFixedCount = int(sizeof(widthBoxFixed) / sizeof(widthBoxFixed[0]));

// Icon of the By Layer entry for a layer width.
const char* widthBoxLayerIcon(int w) {
    // Pairs of neighbouring widths share an icon. Any value not listed gets the width00 icon.
    switch (w) {
    case 5:
    case 9:
        return ":ui/width01.png";
    case 13:
    case 15:
        return ":ui/width02.png";
    case 18:
    case 20:
        return ":ui/width03.png";
    case 25:
    case 30:
        return ":ui/width04.png";
    case 35:
    case 40:
        return ":ui/width05.png";
    case 50:
    case 53:
        return ":ui/width06.png";
    case 60:
    case 70:
        return ":ui/width07.png";
    case 80:
    case 90:
        return ":ui/width08.png";
    case 100:
    case 106:
        return ":ui/width09.png";
    case 120:
    case 140:
        return ":ui/width10.png";
    case 158:
    case 200:
        return ":ui/width11.png";
    case 211:
        return ":ui/width12.png";
    default:
        return ":ui/width00.png";
    }
}
} // namespace

PW_WidthBox::PW_WidthBox(QWidget* parent, const char* name) : QComboBox(parent) {
    // A null name gives an empty object name.
    setObjectName(QString::fromLatin1(name ? name : ""));
    setEditable(false);
}

PW_WidthBox::PW_WidthBox(bool byLayer, bool showUnch, QWidget* parent, const char* name)
    : PW_WidthBox(parent, name) {
    init(byLayer, showUnch);
}

// Appends entries without clearing the box first, so the index mapping assumes init has filled it
// from empty.
void PW_WidthBox::init(bool byLayer, bool showUnch) {
    showByLayer = byLayer;
    showUnchanged = showUnch;
    if (showUnchanged)
        addItem(QIcon(":ui/width00.png"), tr("- Unchanged -"));
    if (showByLayer) {
        addItem(QIcon(":ui/width00.png"), tr("By Layer"));
        addItem(QIcon(":ui/width00.png"), tr("By Block"));
    }
    addItem(QIcon(":ui/width01.png"), tr("Default"));
    for (const WidthBoxEntry& e : widthBoxFixed)
        addItem(QIcon(e.icon), tr(e.text));
    // activated fires only on user choices. Code that calls setCurrentIndex therefore calls
    // slotWidthChanged itself afterwards.
    connect(this, SIGNAL(activated(int)), this, SLOT(slotWidthChanged(int)));
    // Selects the first entry. With both flags on, this is "- Unchanged -"; with none, it is
    // "Default".
    setCurrentIndex(0);
    slotWidthChanged(currentIndex());
}

void PW_WidthBox::setWidth(DV2::LineWidth w) {
    DV_DEBUG::instance()->printDebug("PW_WidthBox::setWidth %d\n", int(w));
    const int u = showUnchanged ? 1 : 0;
    const int l = showByLayer ? 1 : 0;
    if (w == DV2::WidthByLayer || w == DV2::WidthByBlock) {
        // With both flags on, By Layer is at 1 and By Block at 2.
        if (showByLayer)
            setCurrentIndex(u + (w == DV2::WidthByBlock ? 1 : 0));
        else
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "PW_WidthBox::setWidth: Unsupported width.");
    } else if (w == DV2::WidthDefault) {
        // With both flags on, Default is at 1 + 2 = 3 and Width000 at 4.
        setCurrentIndex(u + 2 * l);
    } else {
        // An unknown width leaves the current entry as it was, and the slot below re-emits that
        // entry's width.
        for (int k = 0; k < widthBoxFixedCount; ++k)
            if (widthBoxFixed[k].width == w) {
                setCurrentIndex(u + 2 * l + k + 1);
                break;
            }
    }
    slotWidthChanged(currentIndex());
}

void PW_WidthBox::setLayerWidth(DV2::LineWidth w) {
    if (!showByLayer)
        return;
    // By Layer follows "- Unchanged -" when that entry is shown, otherwise it is the first entry.
    const int byLayer = showUnchanged ? 1 : 0;
    setItemIcon(byLayer, QIcon(widthBoxLayerIcon(int(w))));
    setItemText(byLayer, tr("By Layer"));
    // Re-emits the current width even though only the icon changed.
    slotWidthChanged(currentIndex());
}

void PW_WidthBox::slotWidthChanged(int index) {
    DV_DEBUG::instance()->printDebug("PW_WidthBox::slotWidthChanged %d\n", index);
    const int u = showUnchanged ? 1 : 0;
    const int l = showByLayer ? 1 : 0;
    // While unchanged, currentWidth keeps its previous value, but it is still emitted.
    unchanged = (index == 0 && showUnchanged);
    if (!unchanged) {
        if (showByLayer && index == u) {
            currentWidth = DV2::WidthByLayer;
        } else if (showByLayer && index == u + 1) {
            currentWidth = DV2::WidthByBlock;
        } else {
            // k counts from Default. With no flags, index 5 gives k = 5, which is
            // widthBoxFixed[4], Width015. An index outside 0..24 leaves currentWidth as it was.
            const int k = index - 2 * l - u;
            if (k == 0)
                currentWidth = DV2::WidthDefault;
            else if (k >= 1 && k <= widthBoxFixedCount)
                currentWidth = widthBoxFixed[k - 1].width;
        }
    }
    DV_DEBUG::instance()->printDebug("Current width is (%d): %d\n", index, int(currentWidth));
    // Emitted on every call, including the calls from init, setWidth and setLayerWidth.
    emit widthChanged(currentWidth);
}
