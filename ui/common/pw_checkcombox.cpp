/*
 * Keeps a checked flag on each entry of a QComboBox, stored as a bool under Qt::UserRole and
 * mirrored by a tick icon. addCheckItem seeds flag and icon together. setItemChecked and
 * toggleItem both go through applyCheck, which rewrites icon and data and then emits
 * checkedStateChange. Presses in the icon column of the closed box toggle the current entry, and
 * hidePopup turns a click in that column of the open list into a toggle that keeps the list open.
 * itemTexts and checkedTexts read entries back in index order.
 */
#include "ui/common/pw_checkcombox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

PW_CheckCombox::PW_CheckCombox(QWidget* parent) : QComboBox(parent) {}

QIcon PW_CheckCombox::checkIcon(bool checked) {
    const QString res = checked ? QStringLiteral(":/ui/check.png") : QStringLiteral(":/ui/uncheck.png");
    QIcon icon;
    if (QFile::exists(res)) {
        icon.addFile(res, QSize(), QIcon::Normal, QIcon::Off);
        return icon;
    }
    // A process without the program's images (tests, tools) draws the style's check box.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyleOptionButton opt;
    opt.rect = pm.rect();
    opt.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p);
    p.end();
    icon.addPixmap(pm);
    return icon;
}

void PW_CheckCombox::addCheckItem(const QString& text, bool checked) {
    // addItem puts the QVariant into Qt::UserRole, the role isItemChecked reads.
    addItem(checkIcon(checked), text, QVariant(checked));
}

bool PW_CheckCombox::isItemChecked(int index) const {
    return itemData(index, Qt::UserRole).toBool();
}

void PW_CheckCombox::applyCheck(int index, bool checked) {
    setItemIcon(index, checkIcon(checked));
    setItemData(index, QVariant(checked), Qt::UserRole);
    emit checkedStateChange(index, checked);
}

void PW_CheckCombox::setItemChecked(int index, bool checked) {
    // Out-of-range indexes and unchanged ticks return silently, so no signal is emitted;
    // toggleItem always emits for a valid index.
    if (index < 0 || index >= count() || isItemChecked(index) == checked)
        return;
    applyCheck(index, checked);
}

void PW_CheckCombox::toggleItem(int index) {
    if (index < 0 || index >= count())
        return;
    applyCheck(index, !isItemChecked(index));
}

QStringList PW_CheckCombox::itemTexts() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

QStringList PW_CheckCombox::checkedTexts() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        if (isItemChecked(i))
            texts << itemText(i);
    return texts;
}

void PW_CheckCombox::mousePressEvent(QMouseEvent* event) {
    // x is measured from the box's left edge. With a 16-pixel icon, a press at x=10 toggles the
    // shown entry without opening the list, and one at x=20 opens it as usual.
    if (event->pos().x() > iconSize().width()) {
        QComboBox::mousePressEvent(event);
        return;
    }
    toggleItem(currentIndex());
}

void PW_CheckCombox::hidePopup() {
    const QPoint cursor = QCursor::pos();
    // The cursor's distance from the combo box's left edge, compared below with the icon width.
    const int x = cursor.x() - mapToGlobal(QPoint(0, 0)).x();
    // Only a click on the list itself toggles: Escape or a press beside the list with the
    // cursor in the icon column must still close it.
    QWidget* viewport = view()->viewport();
    const bool overList = view()->isVisible() && viewport->rect().contains(viewport->mapFromGlobal(cursor));
    // Returning without the base call leaves the popup open after the toggle.
    if (overList && x >= 0 && x <= iconSize().width()) {
        toggleItem(view()->currentIndex().row());
        return;
    }
    QComboBox::hidePopup();
}
