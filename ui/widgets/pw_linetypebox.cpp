/*
 * Offers line types in a combo box whose item data is each type's number, optionally led by an
 * unchanged entry and by By Layer and By Block entries. setLineType and user activation both end
 * in slotLineTypeChanged, which stores the chosen type in currentLineType and emits
 * lineTypeChanged. setLayerLineType only restyles the By Layer entry.
 */
#include "ui/widgets/pw_linetypebox.h"

#include <QIcon>

#include "engine/base/dv_debug.h"

namespace {
// Icon of the By Layer entry for a layer's type: 0, 2, 6, 10 and 14 get their own pictures, and
// every other value gets linetype01.
const char* lineTypeBoxLayerIcon(int t) {
    switch (t) {
    case 0:
        return ":ui/linetype00.png";
    case 2:
        return ":ui/linetype02.png";
    case 6:
        return ":ui/linetype03.png";
    case 10:
        return ":ui/linetype04.png";
    case 14:
        return ":ui/linetype05.png";
    default:
        return ":ui/linetype01.png";
    }
}
} // namespace

PW_LineTypeBox::PW_LineTypeBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
}

PW_LineTypeBox::PW_LineTypeBox(bool byLayer, bool showUnch, QWidget* parent, const char* name)
    : PW_LineTypeBox(parent) {
    setObjectName(QString::fromLatin1(name ? name : ""));
    init(byLayer, showUnch);
}

void PW_LineTypeBox::init(bool byLayer, bool showUnch) {
    showByLayer = byLayer;
    showUnchanged = showUnch;
    if (showUnchanged)
        addItem(QIcon(":ui/linetype00.png"), tr("- Unchanged -"), 26);
    if (showByLayer) {
        addItem(QIcon(":ui/linetype00.png"), tr("By Layer"), int(DV2::LineByLayer));
        addItem(QIcon(":ui/linetype00.png"), tr("By Block"), int(DV2::LineByBlock));
    }
    addItem(QIcon(":ui/linetype00.png"), tr("No Pen"), int(DV2::NoPen));
    addItem(QIcon(":ui/linetype01.png"), tr("Continuous"), int(DV2::SolidLine));
    const struct {
        const char* names[4];
        const char* icon;
        int first;
    } families[] = {
        {{QT_TR_NOOP("Dot"), QT_TR_NOOP("Dot (tiny)"), QT_TR_NOOP("Dot (small)"), QT_TR_NOOP("Dot (large)")},
         ":ui/linetype02.png",
         2},
        {{QT_TR_NOOP("Dash"), QT_TR_NOOP("Dash (tiny)"), QT_TR_NOOP("Dash (small)"),
          QT_TR_NOOP("Dash (large)")},
         ":ui/linetype03.png",
         6},
        {{QT_TR_NOOP("Dash Dot"), QT_TR_NOOP("Dash Dot (tiny)"), QT_TR_NOOP("Dash Dot (small)"),
          QT_TR_NOOP("Dash Dot (large)")},
         ":ui/linetype04.png",
         10},
        {{QT_TR_NOOP("Divide"), QT_TR_NOOP("Divide (tiny)"), QT_TR_NOOP("Divide (small)"),
          QT_TR_NOOP("Divide (large)")},
         ":ui/linetype05.png",
         14},
        {{QT_TR_NOOP("Center"), QT_TR_NOOP("Center (tiny)"), QT_TR_NOOP("Center (small)"),
          QT_TR_NOOP("Center (large)")},
         ":ui/linetype06.png",
         18},
        {{QT_TR_NOOP("Border"), QT_TR_NOOP("Border (tiny)"), QT_TR_NOOP("Border (small)"),
          QT_TR_NOOP("Border (large)")},
         ":ui/linetype07.png",
         22},
    };
    // Each family fills four consecutive numbers starting from its first: Dash gives 6 to 9 for
    // plain, tiny, small and large. QT_TR_NOOP only marks the names; tr translates them here.
    for (const auto& f : families)
        for (int i = 0; i < 4; ++i)
            addItem(QIcon(f.icon), tr(f.names[i]), f.first + i);
    connect(this, SIGNAL(activated(int)), this, SLOT(slotLineTypeChanged(int)));
    setCurrentIndex(0);
    // Starts with the first entry and emits lineTypeChanged for it.
    slotLineTypeChanged(currentIndex());
}

void PW_LineTypeBox::setLineType(DV2::LineType t) {
    DV_DEBUG::instance()->printDebug("PW_LineTypeBox::setLineType %d\n", int(t));
    // When the unchanged entry is shown, every fixed position moves down by one: with both options
    // on, By Layer is index 1 and By Block is index 2.
    const int u = showUnchanged ? 1 : 0;
    if (t == DV2::LineByLayer || t == DV2::LineByBlock) {
        // Without By Layer entries, these two types only log a warning and the selection stays as
        // it was.
        if (showByLayer)
            setCurrentIndex(u + (t == DV2::LineByBlock ? 1 : 0));
        else if (t == DV2::LineByBlock)
            DV_DEBUG::instance()->print(
                DV_DEBUG::D_WARNING,
                "PW_LineTypeBox::setLineType: Combobox doesn't support linetype BYBLOCK");
        else
            DV_DEBUG::instance()->print(
                DV_DEBUG::D_WARNING,
                "PW_LineTypeBox::setLineType: Combobox doesn't support linetype BYLAYER");
    } else if (int(t) < 0) {
        DV_DEBUG::instance()->print(
            DV_DEBUG::D_WARNING, "PW_LineTypeBox::setLineType: Combobox doesn't support linetype %d", int(t));
    } else {
        // The unchanged entry carries 26 as data too; only real line types are looked up.
        const int first = u + (showByLayer ? 2 : 0);
        int found = -1;
        for (int i = first; i < count(); ++i)
            if (itemData(i).toInt() == int(t)) {
                found = i;
                break;
            }
        // A type that is not in the list gives -1 and clears the selection; slotLineTypeChanged
        // then keeps the previous currentLineType and emits it again.
        setCurrentIndex(found);
    }
    slotLineTypeChanged(currentIndex());
}

void PW_LineTypeBox::setLayerLineType(DV2::LineType t) {
    // Boxes without By Layer entries have nothing to restyle.
    if (!showByLayer)
        return;
    const int byLayer = showUnchanged ? 1 : 0;
    setItemIcon(byLayer, QIcon(lineTypeBoxLayerIcon(int(t))));
    // The text is set again so the entry shows "By Layer" in the current language.
    setItemText(byLayer, tr("By Layer"));
    slotLineTypeChanged(currentIndex());
}

void PW_LineTypeBox::slotLineTypeChanged(int index) {
    DV_DEBUG::instance()->printDebug("PW_LineTypeBox::slotLineTypeChanged %d\n", index);
    unchanged = false;
    // With By Layer entries, the first positions are decided by place, not by data: index 0 is
    // unchanged (keeping the old type) or By Layer, and index 1 is By Layer or By Block; other
    // indexes use their data.
    if (!showByLayer) {
        if (index >= 0 && index < count())
            currentLineType = DV2::LineType(itemData(index).toInt());
    } else if (index == 0) {
        if (showUnchanged)
            unchanged = true;
        else
            currentLineType = DV2::LineByLayer;
    } else if (index == 1) {
        currentLineType = showUnchanged ? DV2::LineByLayer : DV2::LineByBlock;
    } else if (index >= 0 && index < count()) {
        currentLineType = DV2::LineType(itemData(index).toInt());
    }
    emit lineTypeChanged(currentLineType);
}
