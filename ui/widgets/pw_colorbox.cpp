/*
 * Fills the combo box in a fixed order: Unchanged, By Layer and By Block when asked, then Custom,
 * then named colours that carry a QColor as item data. colorIndexStart marks the first data entry.
 * slotColorChanged turns an index into currentColor and emits colorChanged, and setColor goes the
 * other way by nearest colour. Only user picks arrive through activated; code paths call the slot
 * themselves.
 */
#include "ui/widgets/pw_colorbox.h"

#include <QColorDialog>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <cstdlib>

namespace {
// One hook shared by every colour box in the program.
PW_ColorBox::CustomColorHook colorBoxCustomHook = nullptr;

// The base picture is artwork that may be missing; a plain framed square stands in then.
QPixmap colorBoxBase(const char* resource) {
    QPixmap base(resource);
    if (base.isNull()) {
        base = QPixmap(16, 16);
        base.fill(Qt::white);
        QPainter p(&base);
        p.setPen(Qt::black);
        p.drawRect(0, 0, base.width() - 1, base.height() - 1);
    }
    return base;
}
} // namespace

// currentColor is created here, so the delegating constructor already has it when it calls init.
PW_ColorBox::PW_ColorBox(QWidget* parent, const char* name) : QComboBox(parent) {
    setObjectName(QString::fromLatin1(name ? name : ""));
    setEditable(false);
    currentColor = new DV_Color();
}

PW_ColorBox::PW_ColorBox(bool byLayer, bool showUnch, QWidget* parent, const char* name)
    : PW_ColorBox(parent, name) {
    init(byLayer, showUnch);
}

PW_ColorBox::~PW_ColorBox() {
    delete currentColor;
}

void PW_ColorBox::setCustomColorHook(CustomColorHook hook) {
    colorBoxCustomHook = hook;
}

QIcon PW_ColorBox::colorIcon(const QColor& color) {
    QPixmap pix = colorBoxBase(":/ui/color00.png");
    QPainter p(&pix);
    // Leaves the outermost pixel of the base picture as a frame.
    p.fillRect(1, 1, pix.width() - 2, pix.height() - 2, color);
    return QIcon(pix);
}

void PW_ColorBox::init(bool byLayer, bool showUnch) {
    showByLayer = byLayer;
    showUnchanged = showUnch;
    const QIcon plain(colorBoxBase(":/ui/color00.png"));
    if (showUnchanged)
        addItem(plain, tr("Unchanged"));
    if (showByLayer) {
        addItem(plain, tr("By Layer"));
        addItem(plain, tr("By Block"));
    }
    addItem(QIcon(":/ui/colorxx.png"), tr("Custom"));
    const struct {
        const char* text;
        Qt::GlobalColor color;
    } named[] = {
        {QT_TR_NOOP("Red"), Qt::red},         {QT_TR_NOOP("Dark Red"), Qt::darkRed},
        {QT_TR_NOOP("Yellow"), Qt::yellow},   {QT_TR_NOOP("Dark Yellow"), Qt::darkYellow},
        {QT_TR_NOOP("Green"), Qt::green},     {QT_TR_NOOP("Dark Green"), Qt::darkGreen},
        {QT_TR_NOOP("Cyan"), Qt::cyan},       {QT_TR_NOOP("Dark Cyan"), Qt::darkCyan},
        {QT_TR_NOOP("Blue"), Qt::blue},       {QT_TR_NOOP("Dark Blue"), Qt::darkBlue},
        {QT_TR_NOOP("Magenta"), Qt::magenta}, {QT_TR_NOOP("Dark Magenta"), Qt::darkMagenta},
    };
    for (const auto& n : named)
        addItem(colorIcon(n.color), tr(n.text), QColor(n.color));
    QIcon blackWhite(":/ui/color07.png");
    if (blackWhite.isNull())
        blackWhite = colorIcon(Qt::black);
    addItem(blackWhite, tr("Black / White"), QColor(Qt::black));
    addItem(colorIcon(Qt::gray), tr("Gray"), QColor(Qt::gray));
    addItem(colorIcon(Qt::darkGray), tr("Dark Gray"), QColor(Qt::darkGray));
    addItem(colorIcon(Qt::lightGray), tr("Light Gray"), QColor(Qt::lightGray));

    // Example: with both extra sets, Unchanged is 0, By Layer 1, By Block 2 and Custom 3, so Red
    // and colorIndexStart are 4. With neither set, Custom is 0 and Red is 1.
    colorIndexStart = findText(tr("Red"));

    connect(this, SIGNAL(activated(int)), this, SLOT(slotColorChanged(int)));
    // Without extra entries the box starts on Black / White, the first entry whose data is black.
    if (showUnchanged || showByLayer)
        setCurrentIndex(0);
    else
        setCurrentIndex(findData(QColor(Qt::black)));
    // Emits the starting colour once, since setCurrentIndex does not fire activated.
    slotColorChanged(currentIndex());
}

void PW_ColorBox::setColor(const DV_Color& color) {
    *currentColor = color;
    int index = -1;
    if (showByLayer && color.isByLayer())
        index = showUnchanged ? 1 : 0;
    else if (showByLayer && color.isByBlock())
        index = showUnchanged ? 2 : 1;
    else
        for (int i = colorIndexStart; i >= 0 && i < count(); ++i) {
            const QColor c = itemData(i).value<QColor>();
            if (!c.isValid())
                continue;
            const int diff = std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                             std::abs(c.blue() - color.blue());
            // The sum of channel differences must be under 4. Example: (253, 1, 0) is 3 away from
            // Red and picks it. The first near entry wins.
            if (diff < 4) {
                index = i;
                break;
            }
        }
    if (index >= 0) {
        setCurrentIndex(index);
        slotColorChanged(index);
    } else {
        // Shown as "Custom" without asking: the colour is kept as given.
        setCurrentIndex(findText(tr("Custom")));
    }
}

void PW_ColorBox::setLayerColor(const DV_Color& color) {
    if (!showByLayer)
        return;
    const int byLayer = showUnchanged ? 1 : 0;
    setItemIcon(byLayer, colorIcon(color));
    setItemText(byLayer, tr("By Layer"));
    // Skipping Custom keeps the slot from opening the colour dialog just because the layer colour
    // changed.
    if (currentText() != tr("Custom"))
        slotColorChanged(currentIndex());
}

void PW_ColorBox::slotColorChanged(int index) {
    // Drops By Layer or By Block from an earlier pick, so every path below starts without flags;
    // Unchanged keeps the earlier RGB as it was.
    currentColor->resetFlags();
    if (showUnchanged)
        unchanged = (index == 0);
    const int u = showUnchanged ? 1 : 0;
    if (showByLayer && index == u) {
        *currentColor = DV_Color(Qt::black);
        currentColor->setFlag(DV2::FlagByLayer);
    } else if (showByLayer && index == u + 1) {
        *currentColor = DV_Color(Qt::black);
        currentColor->setFlag(DV2::FlagByBlock);
    }
    if (itemText(index) == tr("Custom")) {
        const QColor start(currentColor->red(), currentColor->green(), currentColor->blue());
        // The picker starts on the current colour. A cancelled dialog gives an invalid colour and
        // leaves currentColor as it was.
        const QColor chosen =
            colorBoxCustomHook ? colorBoxCustomHook(start, this) : QColorDialog::getColor(start, this);
        if (chosen.isValid())
            *currentColor = DV_Color(chosen.red(), chosen.green(), chosen.blue());
    } else if (index >= colorIndexStart && colorIndexStart >= 0 && index < count()) {
        const QVariant data = itemData(index);
        *currentColor = data.isValid() ? DV_Color(data.value<QColor>()) : DV_Color(Qt::black);
    }
    emit colorChanged(*currentColor);
}
