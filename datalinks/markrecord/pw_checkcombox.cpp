/*
 * Gives a combo box entries with a check state stored as a bool in Qt::UserRole and shown as an
 * icon. An event filter on the popup list turns clicks on an entry's icon area into toggles, and
 * each toggle emits itemCheckChanged.
 */
#include "datalinks/markrecord/pw_checkcombox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

PW_CheckCombox::PW_CheckCombox(QWidget* parent) : QComboBox(parent) {
    // The mouse events of the popup list arrive at its viewport, so that is where the filter sits.
    view()->viewport()->installEventFilter(this);
}

QIcon PW_CheckCombox::checkIcon(bool checked) {
    const QString res = checked ? QStringLiteral(":/ui/check.png") : QStringLiteral(":/ui/uncheck.png");
    // The program's images are used when its resources contain them.
    if (QFile::exists(res))
        return QIcon(res);
    // Without the program's images the style's own check box stands in.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyleOptionButton opt;
    opt.rect = pm.rect();
    opt.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p);
    p.end();
    return QIcon(pm);
}

void PW_CheckCombox::addCheckItem(const QString& text, bool checked) {
    // addItem's user data goes into Qt::UserRole, which isItemChecked reads.
    addItem(checkIcon(checked), text, QVariant(checked));
}

bool PW_CheckCombox::isItemChecked(int index) const {
    return itemData(index, Qt::UserRole).toBool();
}

void PW_CheckCombox::setItemChecked(int index, bool checked) {
    // An index out of range or an unchanged state does nothing and emits no signal.
    if (index < 0 || index >= count() || isItemChecked(index) == checked)
        return;
    setItemData(index, QVariant(checked), Qt::UserRole);
    setItemIcon(index, checkIcon(checked));
    emit itemCheckChanged(index, checked);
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

bool PW_CheckCombox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->viewport() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress)) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view()->indexAt(me->pos());
        const QRect rect = view()->visualRect(index);
        // The icon sits at the left of the entry: a click there toggles and keeps the list open.
        const int iconArea = iconSize().width() + 8;
        if (index.isValid() && me->pos().x() < rect.left() + iconArea) {
            // The press is swallowed as well, so the combo box neither picks the entry nor closes
            // on it. Only the release toggles, so one click toggles once.
            if (event->type() == QEvent::MouseButtonRelease)
                setItemChecked(index.row(), !isItemChecked(index.row()));
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
