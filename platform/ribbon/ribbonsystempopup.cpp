/*
 * Builds the ribbon's system menu: a QMenu whose entries open submenu pages, and a recent-files
 * widget embedded through a QWidgetAction. Pages are created as children of the bar and recorded
 * in pagesList; the recent-file page is created once and then reused. Its layout keeps the caption
 * label at index 0 and rebuilds one button per file below it on each updateRecentFileActions call;
 * a click closes the containing menu and emits openRecentFile with the full path.
 */
#include "platform/ribbon/ribbonsystempopup.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace Qtitan {

RibbonPageSystemPopup::RibbonPageSystemPopup(const QString& caption, QWidget* parent)
    : QMenu(parent), captionText(caption) {
    // The title is the text a menu entry shows when the page is added with addMenu.
    setTitle(caption);
}

// ---------------------------------------------------------------------------------------------
RibbonPageSystemRecentFileList::RibbonPageSystemRecentFileList(const QString& caption, QWidget* parent)
    : QWidget(parent), captionText(caption) {
    list = new QVBoxLayout(this);
    list->setContentsMargins(6, 4, 6, 4);
    list->setSpacing(0);
    // The caption is escaped so any markup in it shows as plain text inside the bold tags.
    auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(caption.toHtmlEscaped()), this);
    list->addWidget(label);
}

void RibbonPageSystemRecentFileList::setSize(int size) {
    // Clamped: setSize(0) keeps 1, setSize(20) keeps 9. The buttons change only at the next
    // update.
    maxEntries = qBound(1, size, 9);
}

QStringList RibbonPageSystemRecentFileList::files() const {
    QStringList out;
    for (QAction* a : fileActions)
        out.append(a->data().toString());
    return out;
}

void RibbonPageSystemRecentFileList::updateRecentFileActions(const QStringList& files) {
    // The old actions are owned by this widget and are deleted before their buttons.
    for (QAction* a : fileActions)
        delete a;
    fileActions.clear();
    // Buttons below the caption are rebuilt from the list.
    while (list->count() > 1) {
        QLayoutItem* item = list->takeAt(1);
        delete item->widget();
        delete item;
    }
    // Extra files are dropped: six files with size 4 give four buttons.
    const int n = qMin(files.size(), maxEntries);
    for (int i = 0; i < n; ++i) {
        const QString& file = files.at(i);
        // The label is a mnemonic number plus the bare file name, e.g. "&1 report.xlsx"; the full
        // path goes into data and the tooltip. The limit of 9 keeps the number to one digit.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()), this);
        action->setData(file);
        action->setToolTip(file);
        connect(action, &QAction::triggered, this, [this, file]() {
            // When the widget's parent is a menu, that menu closes before the signal goes out.
            if (auto* menu = qobject_cast<QMenu*>(parentWidget()))
                menu->close();
            emit openRecentFile(file);
        });
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        list->addWidget(button);
        fileActions.append(action);
    }
    // Resizes to the new number of buttons.
    adjustSize();
}

// ---------------------------------------------------------------------------------------------
RibbonSystemPopupBar::RibbonSystemPopupBar(QWidget* parent) : QMenu(parent) {}

RibbonPageSystemPopup* RibbonSystemPopupBar::addPageSystemPopup(const QString& caption,
                                                                QAction* defaultAction, bool splitAction) {
    // Without an action no page is made and null is returned.
    if (!defaultAction)
        return nullptr;
    auto* page = new RibbonPageSystemPopup(caption, this);
    if (splitAction) {
        // The entry runs the action; a second entry right after it opens the page.
        addAction(defaultAction);
        // addMenu returns the entry for the page; it copies the action's text and icon so both
        // entries look alike.
        QAction* more = addMenu(page);
        more->setText(defaultAction->text());
        more->setIcon(defaultAction->icon());
    } else {
        defaultAction->setMenu(page);
        addAction(defaultAction);
    }
    // Both branches record the page in pagesList.
    pagesList.append(page);
    return page;
}

RibbonPageSystemRecentFileList* RibbonSystemPopupBar::addPageRecentFile(const QString& caption) {
    // Only one recent-file page exists; later calls return it and ignore their caption.
    if (recent)
        return recent;
    recent = new RibbonPageSystemRecentFileList(caption, this);
    // The holder is owned by the bar and carries the page as its widget in the menu.
    auto* holder = new QWidgetAction(this);
    holder->setDefaultWidget(recent);
    addAction(holder);
    return recent;
}

} // namespace Qtitan
