/*
 * Keeps named categories of commands, groups and pages for the ribbon, and builds the options
 * dialog whose pages edit the quick-access bar and the visible ribbon pages. Categories hold
 * QPointer entries, so an action, group or page deleted after being added simply drops out of
 * later lookups. Each customise page shares a category box whose selection refills its command
 * list through the manager. Edits stay in the pages until the dialog is accepted; the dialog then
 * calls each page's accepted slot, and a page that was never shown applies nothing.
 */
#include "platform/ribbon/ribboncustomize.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/ribbon/ribbonbar.h"
#include "platform/ribbon/ribbonquickaccessbar.h"

namespace Qtitan {

namespace {
// Shown in the category box for an entry with an empty name, which acts as a separator.
const char* const separatorText = "----------";

// Mnemonic ampersands are dropped so list entries read as plain text, e.g. "&Paste" becomes
// "Paste".
QString plainText(const QAction* a) {
    return a->text().remove(QLatin1Char('&'));
}
} // namespace

RibbonCustomizeManager::RibbonCustomizeManager(RibbonBar* ribbon) : QObject(ribbon), bar(ribbon) {}

// Creates the category on first mention and records the name in order, so categories() follows
// first-use order; later calls return the same entry.
RibbonCustomizeManager::Category& RibbonCustomizeManager::category(const QString& name) {
    if (!order.contains(name))
        order.append(name);
    return cats[name];
}

// Also registers the name as an ordinary category, so explicit additions under it are merged in by
// actionsByCategory.
void RibbonCustomizeManager::addAllActionsCategory(const QString& name) {
    allName = name;
    category(name);
}

// Null arguments are ignored here and in the two overloads below.
void RibbonCustomizeManager::addToCategory(const QString& name, QAction* action) {
    if (action)
        category(name).actions.append(action);
}

void RibbonCustomizeManager::addToCategory(const QString& name, RibbonGroup* group) {
    if (group)
        category(name).groups.append(group);
}

void RibbonCustomizeManager::addToCategory(const QString& name, RibbonPage* page) {
    if (page)
        category(name).pages.append(page);
}

QList<QAction*> RibbonCustomizeManager::actionsByCategory(const QString& name) const {
    QList<QAction*> out;
    // Keeps the first position of each action, so one that sits in several groups, or also in the
    // quick-access bar, is listed once.
    auto add = [&out](QAction* a) {
        if (a && !out.contains(a))
            out.append(a);
    };
    // The all-commands category walks every page's groups, then the quick-access actions, and then
    // still adds whatever was put under the same name explicitly.
    if (!allName.isEmpty() && name == allName) {
        for (RibbonPage* p : bar->getPages())
            for (RibbonGroup* g : p->getGroups())
                for (QAction* a : g->groupActions())
                    add(a);
        for (QAction* a : bar->getQuickAccessBar()->quickActions())
            add(a);
    }
    const auto it = cats.constFind(name);
    // An unknown name yields what was gathered so far, which is empty unless it is the
    // all-commands name.
    if (it == cats.constEnd())
        return out;
    for (const auto& a : it->actions)
        add(a);
    // Groups and pages deleted since they were added read as null through QPointer and are
    // skipped.
    for (const auto& g : it->groups)
        if (g)
            for (QAction* a : g->groupActions())
                add(a);
    for (const auto& p : it->pages)
        if (p)
            for (RibbonGroup* g : p->getGroups())
                for (QAction* a : g->groupActions())
                    add(a);
    return out;
}

QList<RibbonGroup*> RibbonCustomizeManager::groupsByCategory(const QString& name) const {
    QList<RibbonGroup*> out;
    // cats.value returns an empty Category for an unknown name without inserting one, unlike
    // category().
    for (const auto& g : cats.value(name).groups)
        if (g)
            out.append(g);
    return out;
}

QList<RibbonPage*> RibbonCustomizeManager::pagesByCategory(const QString& name) const {
    QList<RibbonPage*> out;
    for (const auto& p : cats.value(name).pages)
        if (p)
            out.append(p);
    return out;
}

// Must run once the ribbon is built; reset() and the Reset button go back to this snapshot.
void RibbonCustomizeManager::setDefaultState() {
    defaultQuick = bar->getQuickAccessBar()->visibleActions();
    defaultPages.clear();
    for (RibbonPage* p : bar->getPages())
        if (bar->isPageVisible(p))
            defaultPages.append(p);
}

void RibbonCustomizeManager::reset() {
    RibbonQuickAccessBar* qab = bar->getQuickAccessBar();
    // First hides every quick action not in the snapshot; the loop below then puts each default
    // action back through addQuickAction and shows it.
    for (QAction* a : qab->quickActions())
        qab->setActionVisible(a, defaultQuick.contains(a));
    for (QAction* a : defaultQuick) {
        qab->addQuickAction(a);
        qab->setActionVisible(a, true);
    }
    // A page is visible exactly when it was in the snapshot, so pages added after setDefaultState
    // are hidden.
    for (RibbonPage* p : bar->getPages())
        bar->setPageVisible(p, defaultPages.contains(p));
}

// ---------------------------------------------------------------------------------------------
RibbonCustomizePageBase::RibbonCustomizePageBase(RibbonBar* ribbon, QWidget* parent)
    : QWidget(parent), bar(ribbon) {
    // Created without a layout; each subclass places them into its own layout.
    box = new QComboBox(this);
    commands = new QListWidget(this);
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) { fillCommands(); });
}

void RibbonCustomizePageBase::addCustomCategory(const QString& name) {
    names.append(name);
    // The item data keeps the empty name, so choosing a separator leaves the command list empty in
    // fillCommands.
    box->addItem(name.isEmpty() ? QString::fromLatin1(separatorText) : name, name);
}

void RibbonCustomizePageBase::fillCommands() {
    commands->clear();
    // Uses the item data rather than the shown text, so the separator's dashes are never looked up
    // as a category.
    const QString name = box->currentData().toString();
    if (name.isEmpty())
        return;
    for (QAction* a : bar->customizeManager()->actionsByCategory(name)) {
        auto* item = new QListWidgetItem(a->icon(), plainText(a), commands);
        // The action is stored as a QObject so the Add button can get it back with qobject_cast.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(a)));
    }
}

// ---------------------------------------------------------------------------------------------
RibbonQuickAccessBarCustomizePage::RibbonQuickAccessBarCustomizePage(RibbonBar* ribbon, QWidget* parent)
    : RibbonCustomizePageBase(ribbon, parent) {
    setWindowTitle(tr("Quick Access Toolbar"));
    chosenList = new QListWidget(this);
    auto* addButton = new QPushButton(tr("&Add >>"), this);
    auto* removeButton = new QPushButton(tr("<< &Remove"), this);
    auto* resetButton = new QPushButton(tr("Re&set"), this);
    auto* left = new QVBoxLayout();
    left->addWidget(new QLabel(tr("&Choose commands from:"), this));
    left->addWidget(box);
    left->addWidget(commands);
    auto* middle = new QVBoxLayout();
    middle->addStretch(1);
    middle->addWidget(addButton);
    middle->addWidget(removeButton);
    middle->addStretch(1);
    auto* right = new QVBoxLayout();
    right->addWidget(new QLabel(tr("Quick Access Toolbar:"), this));
    right->addWidget(chosenList);
    right->addWidget(resetButton);
    auto* h = new QHBoxLayout(this);
    h->addLayout(left);
    h->addLayout(middle);
    h->addLayout(right);
    connect(addButton, &QPushButton::clicked, this, [this]() {
        // Nothing happens when no command is selected; addChosen rejects duplicates.
        if (QListWidgetItem* item = commands->currentItem())
            addChosen(qobject_cast<QAction*>(item->data(Qt::UserRole).value<QObject*>()));
    });
    connect(removeButton, &QPushButton::clicked, this, [this]() {
        // Rows match indices in chosen because fillChosen builds the list in that order.
        const int row = chosenList->currentRow();
        if (row >= 0 && row < chosen.size())
            removeChosen(chosen.at(row));
    });
    // Only the working list changes; the bar is untouched until the dialog is accepted.
    connect(resetButton, &QPushButton::clicked, this, [this]() {
        chosen = bar->customizeManager()->defaultQuickAccessActions();
        fillChosen();
    });
}

void RibbonQuickAccessBarCustomizePage::addChosen(QAction* action) {
    if (!action || chosen.contains(action))
        return;
    chosen.append(action);
    fillChosen();
}

void RibbonQuickAccessBarCustomizePage::removeChosen(QAction* action) {
    chosen.removeAll(action);
    fillChosen();
}

void RibbonQuickAccessBarCustomizePage::fillChosen() {
    chosenList->clear();
    for (QAction* a : chosen)
        new QListWidgetItem(a->icon(), plainText(a), chosenList);
}

void RibbonQuickAccessBarCustomizePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    shown = true;
    // Each showing reloads the working list from the bar's visible quick actions.
    chosen = bar->getQuickAccessBar()->visibleActions();
    fillChosen();
}

void RibbonQuickAccessBarCustomizePage::accepted() {
    if (!shown)
        return; // never shown: nothing was chosen here
    RibbonQuickAccessBar* qab = bar->getQuickAccessBar();
    // Same two passes as RibbonCustomizeManager::reset, with the chosen list in place of the
    // snapshot.
    for (QAction* a : qab->quickActions())
        qab->setActionVisible(a, chosen.contains(a));
    for (QAction* a : chosen) {
        qab->addQuickAction(a);
        qab->setActionVisible(a, true);
    }
}

// ---------------------------------------------------------------------------------------------
RibbonBarCustomizePage::RibbonBarCustomizePage(RibbonBar* ribbon, QWidget* parent)
    : RibbonCustomizePageBase(ribbon, parent) {
    setWindowTitle(tr("Customize Ribbon"));
    pages = new QListWidget(this);
    auto* left = new QVBoxLayout();
    left->addWidget(new QLabel(tr("&Choose commands from:"), this));
    left->addWidget(box);
    left->addWidget(commands);
    auto* right = new QVBoxLayout();
    right->addWidget(new QLabel(tr("Main Tabs:"), this));
    right->addWidget(pages);
    auto* h = new QHBoxLayout(this);
    h->addLayout(left);
    h->addLayout(right);
}

void RibbonBarCustomizePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    pages->clear();
    // One checkable row per page in getPages order, so row i stands for page i in accepted().
    for (RibbonPage* p : bar->getPages()) {
        auto* item = new QListWidgetItem(p->title().remove(QLatin1Char('&')), pages);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(bar->isPageVisible(p) ? Qt::Checked : Qt::Unchecked);
    }
}

void RibbonBarCustomizePage::accepted() {
    const QList<RibbonPage*> all = bar->getPages();
    // A count mismatch also skips applying when pages were added or removed after the page was
    // last shown.
    if (pages->count() != all.size())
        return; // never shown
    for (int i = 0; i < all.size(); ++i)
        bar->setPageVisible(all[i], pages->item(i)->checkState() == Qt::Checked);
}

// ---------------------------------------------------------------------------------------------
RibbonCustomizeDialog::RibbonCustomizeDialog(RibbonBar* bar, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Options"));
    titles = new QListWidget(this);
    titles->setMaximumWidth(160);
    stack = new QStackedWidget(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* h = new QHBoxLayout();
    h->addWidget(titles);
    h->addWidget(stack, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Title rows and stack indices stay aligned because insertPage inserts both at the same index.
    connect(titles, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
    addPage(new RibbonQuickAccessBarCustomizePage(bar));
    addPage(new RibbonBarCustomizePage(bar));
}

void RibbonCustomizeDialog::addPage(QWidget* page) {
    insertPage(pagesList.size(), page);
}

void RibbonCustomizeDialog::insertPage(int index, QWidget* page) {
    // Null or already added pages are ignored; the index is clamped, e.g. -3 becomes 0 and 10 with
    // two pages becomes 2.
    if (!page || pagesList.contains(page))
        return;
    index = qBound(0, index, pagesList.size());
    pagesList.insert(index, page);
    stack->insertWidget(index, page);
    titles->insertItem(index, page->windowTitle());
    // Connected by name because page is a plain QWidget; pages without an accepted() slot are not
    // wired.
    if (page->metaObject()->indexOfSlot("accepted()") >= 0)
        connect(this, SIGNAL(accepted()), page, SLOT(accepted()));
    // Selects the first page only when nothing is selected yet, so later insertions keep the
    // current choice.
    if (titles->currentRow() < 0)
        titles->setCurrentRow(0);
}

void RibbonCustomizeDialog::setCurrentPage(QWidget* page) {
    const int index = pagesList.indexOf(page);
    // A page not in the dialog leaves the selection unchanged.
    if (index >= 0)
        titles->setCurrentRow(index);
}

QWidget* RibbonCustomizeDialog::currentPage() const {
    return stack->currentWidget();
}

} // namespace Qtitan
