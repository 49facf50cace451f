/*
 * Keeps each address as its item's tool tip and hands it to the desktop services when the item is
 * activated.
 */
#include "ui/widgets/linklist.h"

#include <QDesktopServices>
#include <QUrl>

LinkList::LinkList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemActivated, this, &LinkList::showWebPage);
}

void LinkList::addLink(const QString& title, const QString& address) {
    auto* item = new QListWidgetItem(title, this);
    item->setToolTip(address);
}

void LinkList::showWebPage(QListWidgetItem* item) {
    // Tolerant parsing accepts addresses with common slips such as unescaped spaces.
    if (item)
        QDesktopServices::openUrl(QUrl(item->toolTip(), QUrl::TolerantMode));
}
