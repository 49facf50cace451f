#pragma once
// A list of titled links; activating one opens its address in the desktop's default handler.

#include <QListWidget>

class LinkList : public QListWidget {
    Q_OBJECT
public:
    explicit LinkList(QWidget* parent = nullptr);

    // The title is shown; the address is the item's tool tip.
    void addLink(const QString& title, const QString& address);

public slots:
    void showWebPage(QListWidgetItem* item);
};
