/*
 * Builds an Office-style ribbon on top of QMenuBar. RibbonBar stacks a title area, a tab row
 * (QTabBar, optional system button and row buttons), a QStackedWidget of RibbonPages and an
 * optional bottom row; the quick-access bar sits in the title area or in that bottom row. Tab
 * index and stack index are kept equal, and the `syncing` flag mutes the tab bar's currentChanged
 * handler while tabs are inserted or removed. Each page lays its RibbonGroups out left to right.
 * Each group holds one RibbonControl, a QToolButton wrapper, per action. When the page is too
 * narrow, adjustGroups steps groups down through medium, small and popup sizes, starting from the
 * right.
 */
#include "platform/ribbon/ribbonbar.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/ribbon/ribboncustomize.h"
#include "platform/ribbon/ribbonquickaccessbar.h"
#include "platform/ribbon/ribbonstyle.h"
#include "platform/ribbon/ribbonsystempopup.h"

namespace Qtitan {

namespace {

// Three rows of small buttons make contentHeight 66, which is also the height of a large button's
// column.
constexpr int rowHeight = 22; // one row of small buttons
constexpr int contentHeight = 3 * rowHeight;
constexpr int largeIcon = 32;
constexpr int smallIcon = 16;

// Uses the application style's colours when it is an OfficeStyle. Otherwise it derives them from
// the widget palette: backgrounds from Window, text from WindowText and hover and system button
// from Highlight. Other Colors fields keep their defaults.
OfficeStyle::Colors themeColors(const QWidget* w) {
    if (auto* s = qobject_cast<OfficeStyle*>(QApplication::style()))
        return s->colors();
    OfficeStyle::Colors c;
    const QPalette& p = w->palette();
    c.frame = c.tabRow = c.page = c.statusBar = p.color(QPalette::Window);
    c.groupTitle = c.text = p.color(QPalette::WindowText);
    c.hover = c.systemButton = p.color(QPalette::Highlight);
    return c;
}

} // namespace

// ---------------------------------------------------------------------------------------------
RibbonControlSizeDefinition::RibbonControlSizeDefinition(GroupSize size) {
    // Large gives a large image with a label, Medium a small image with a label, Small a small
    // image with no label. Any other value, such as GroupPopup, falls back to the Large settings.
    switch (size) {
    case GroupLarge:
        image = ImageLarge;
        label = true;
        break;
    case GroupMedium:
        image = ImageSmall;
        label = true;
        break;
    case GroupSmall:
        image = ImageSmall;
        label = false;
        break;
    default:
        image = ImageLarge;
        label = true;
        break;
    }
}

// ---------------------------------------------------------------------------------------------
RibbonControl::RibbonControl(RibbonGroup* group, QAction* act, Qt::ToolButtonStyle style, QMenu* menu,
                             QToolButton::ToolButtonPopupMode mode)
    : QWidget(group), action(act) {
    // One definition per group size, created with new and owned by this control; the destructor
    // deletes them.
    for (int i = 0; i < RibbonControlSizeDefinition::GroupSizeCount; ++i)
        defs[i] = new RibbonControlSizeDefinition(RibbonControlSizeDefinition::GroupSize(i));
    // An icon-only button keeps its labels off unless a size definition turns one on.
    if (style == Qt::ToolButtonIconOnly)
        for (auto* d : defs)
            d->setLabelVisible(false);
    // Text-only controls get no image at every size, so adjustToSize picks Qt::ToolButtonTextOnly
    // for them.
    if (style == Qt::ToolButtonTextOnly)
        for (auto* d : defs)
            d->setImageSize(RibbonControlSizeDefinition::ImageNone);
    toolButton = new QToolButton(this);
    toolButton->setAutoRaise(true);
    toolButton->setDefaultAction(action);
    if (menu) {
        toolButton->setMenu(menu);
        toolButton->setPopupMode(mode);
    }
    toolButton->move(0, 0);
    // Starts at the large size; the owning group's relayout then applies the size it really uses.
    adjustToSize(RibbonControlSizeDefinition::GroupLarge);
}

RibbonControl::~RibbonControl() {
    for (auto* d : defs)
        delete d;
}

// Returns null whenever the parent widget is not a RibbonGroup.
RibbonGroup* RibbonControl::parentGroup() const {
    return qobject_cast<RibbonGroup*>(parentWidget());
}

// Out-of-range sizes yield null instead of indexing past defs.
RibbonControlSizeDefinition*
RibbonControl::sizeDefinition(RibbonControlSizeDefinition::GroupSize size) const {
    if (size < 0 || size >= RibbonControlSizeDefinition::GroupSizeCount)
        return nullptr;
    return defs[size];
}

// Reads the definition chosen by the last adjustToSize; relayout uses it to decide between a full
// column and a row slot.
bool RibbonControl::isLarge() const {
    return defs[current]->imageSize() == RibbonControlSizeDefinition::ImageLarge;
}

void RibbonControl::adjustToSize(RibbonControlSizeDefinition::GroupSize size) {
    // Stored first because isLarge below reads defs[current].
    current = size;
    const RibbonControlSizeDefinition* d = defs[size];
    switch (d->imageSize()) {
    case RibbonControlSizeDefinition::ImageNone:
        toolButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    case RibbonControlSizeDefinition::ImageLarge:
        toolButton->setIconSize(QSize(largeIcon, largeIcon));
        toolButton->setToolButtonStyle(d->isLabelVisible() ? Qt::ToolButtonTextUnderIcon
                                                           : Qt::ToolButtonIconOnly);
        break;
    case RibbonControlSizeDefinition::ImageSmall:
        toolButton->setIconSize(QSize(smallIcon, smallIcon));
        toolButton->setToolButtonStyle(d->isLabelVisible() ? Qt::ToolButtonTextBesideIcon
                                                           : Qt::ToolButtonIconOnly);
        break;
    }
    // Width comes from the button's hint after the style change; height is forced. For example, a
    // small button whose hint is 70x24 becomes 70x22, and a large one becomes 66 high.
    QSize s = toolButton->sizeHint();
    if (isLarge())
        s.setHeight(contentHeight);
    else
        s.setHeight(rowHeight);
    toolButton->resize(s);
    resize(s);
}

// ---------------------------------------------------------------------------------------------
RibbonGroup::RibbonGroup(RibbonPage* parentPage, const QIcon& icon, const QString& title)
    : QWidget(parentPage), page(parentPage), groupIcon(icon), groupTitle(title) {
    // content holds the controls and the title label sits under it. The popup button replaces both
    // while the group is folded to GroupPopup.
    content = new QWidget(this);
    titleLabel = new QLabel(title, this);
    titleLabel->setAlignment(Qt::AlignCenter);
    popupMenu = new QMenu(this);
    popup = new QToolButton(this);
    popup->setIcon(icon);
    popup->setText(title);
    popup->setIconSize(QSize(largeIcon, largeIcon));
    popup->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    popup->setPopupMode(QToolButton::InstantPopup);
    popup->setAutoRaise(true);
    popup->setMenu(popupMenu);
    popup->hide();
    // The fold-out menu is rebuilt each time it opens, from the actions of controls that are
    // visible at that moment, so visibility changes need no extra bookkeeping.
    connect(popupMenu, &QMenu::aboutToShow, this, [this]() {
        popupMenu->clear();
        for (RibbonControl* c : controls)
            if (c->defaultAction()->isVisible())
                popupMenu->addAction(c->defaultAction());
    });
    relayout();
}

RibbonGroup::~RibbonGroup() {
    // The group's own actions die with it after the controls; they must not call back.
    for (RibbonControl* c : controls)
        disconnect(c->defaultAction(), nullptr, this, nullptr);
    // Only the list is emptied; the controls are QObject children and are deleted with the group.
    controls.clear();
}

// A new title can change the label width and so the group width, hence the relayout.
void RibbonGroup::setTitle(const QString& title) {
    groupTitle = title;
    titleLabel->setText(title);
    popup->setText(title);
    relayout();
}

QAction* RibbonGroup::addAction(QAction* action, Qt::ToolButtonStyle style, QMenu* menu,
                                QToolButton::ToolButtonPopupMode mode) {
    // A null action yields null. An action already present returns unchanged without a second
    // control.
    if (!action)
        return nullptr;
    if (controlByAction(action))
        return action;
    auto* control = new RibbonControl(this, action, style, menu, mode);
    // Created under the group, then moved into content, so relayout's coordinates are relative to
    // content.
    control->setParent(content);
    control->show();
    controls.append(control);
    // Any change to the action (text, icon, visibility) can change a button size or hide it, so
    // the group lays out again.
    connect(action, &QAction::changed, this, [this]() { relayout(); });
    // When the action is destroyed elsewhere, its control leaves the list at once and is deleted
    // later from the event loop.
    connect(action, &QObject::destroyed, this, [this, control]() {
        controls.removeAll(control);
        control->deleteLater();
        relayout();
    });
    relayout();
    return action;
}

QAction* RibbonGroup::addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style,
                                QMenu* menu, QToolButton::ToolButtonPopupMode mode) {
    // The new action is owned by the group.
    auto* action = new QAction(icon, text, this);
    return addAction(action, style, menu, mode);
}

void RibbonGroup::removeAction(QAction* action) {
    RibbonControl* c = controlByAction(action);
    // An action without a control is ignored.
    if (!c)
        return;
    controls.removeAll(c);
    // Drops every connection from the action to this group, including the destroyed handler, so it
    // cannot fire for the deleted control. The action itself survives.
    disconnect(action, nullptr, this, nullptr);
    delete c;
    relayout();
}

RibbonControl* RibbonGroup::controlByAction(QAction* action) const {
    for (RibbonControl* c : controls)
        if (c->defaultAction() == action)
            return c;
    return nullptr;
}

RibbonControl* RibbonGroup::controlByIndex(int index) const {
    // Out-of-range indexes give null.
    return controls.value(index, nullptr);
}

QList<QAction*> RibbonGroup::groupActions() const {
    // Lists actions in control order, hidden ones included.
    QList<QAction*> out;
    for (RibbonControl* c : controls)
        out.append(c->defaultAction());
    return out;
}

void RibbonGroup::setCurrentSize(RibbonControlSizeDefinition::GroupSize s) {
    // Invalid sizes are ignored; a valid one relayouts even if unchanged.
    if (s < 0 || s >= RibbonControlSizeDefinition::GroupSizeCount)
        return;
    size = s;
    relayout();
}

void RibbonGroup::paintEvent(QPaintEvent*) {
    // A thin line closes each group on the right.
    QPainter p(this);
    QColor line = themeColors(this).groupTitle;
    // Alpha 80 of 255 turns the title colour into a faint separator.
    line.setAlpha(80);
    p.setPen(line);
    p.drawLine(width() - 1, 4, width() - 1, height() - 4);
}

QSize RibbonGroup::sizeHint() const {
    // Folded: popup width plus 4. Otherwise the wider of content and title plus 8. Height is
    // always 66 plus the title plus 6. content's width is set by relayout, so the hint is only
    // current after it.
    if (size == RibbonControlSizeDefinition::GroupPopup)
        return QSize(popup->sizeHint().width() + 4, contentHeight + titleLabel->sizeHint().height() + 6);
    return QSize(qMax(content->width(), titleLabel->sizeHint().width()) + 8,
                 contentHeight + titleLabel->sizeHint().height() + 6);
}

void RibbonGroup::relayout() {
    const bool folded = size == RibbonControlSizeDefinition::GroupPopup;
    // Large buttons take a column each; small ones fill columns of three rows.
    int x = 0, row = 0, colWidth = 0;
    // Example: small, small, large. The small controls go to (0,0) and (0,22). The large one
    // closes that column by adding its widest width to x, then takes a column of its own. A fourth
    // consecutive small control starts a new column, because row wraps at three.
    for (RibbonControl* c : controls) {
        const bool visible = c->defaultAction()->isVisible();
        c->setVisible(visible && !folded);
        // Controls of hidden actions take no space; folding hides all controls but still places
        // them.
        if (!visible)
            continue;
        // While folded, controls are sized as Large regardless of the group size.
        c->adjustToSize(folded ? RibbonControlSizeDefinition::GroupLarge : size);
        if (c->isLarge()) {
            if (row > 0) {
                x += colWidth;
                row = 0;
                colWidth = 0;
            }
            c->move(x, 0);
            x += c->width();
            continue;
        }
        c->move(x, row * rowHeight);
        colWidth = qMax(colWidth, c->width());
        if (++row == 3) {
            x += colWidth;
            row = 0;
            colWidth = 0;
        }
    }
    // Adds the width of a partly filled last column.
    x += colWidth;
    content->resize(x, contentHeight);
    const int w = qMax(x, titleLabel->sizeHint().width());
    // Centres the controls under a wider title. With x = 100 and a title of 140, w = 140 and
    // content moves to 4 + 20 = 24.
    content->move(4 + (w - x) / 2, 2);
    content->setVisible(!folded);
    titleLabel->setGeometry(4, contentHeight + 4, w, titleLabel->sizeHint().height());
    titleLabel->setVisible(!folded);
    popup->setVisible(folded);
    if (folded)
        popup->setGeometry(2, 2, popup->sizeHint().width(), contentHeight + titleLabel->sizeHint().height());
    // Fixing the size to the hint stops the page layout from stretching groups, so adjustGroups
    // can reason from hints alone.
    const QSize hint = sizeHint();
    setMinimumSize(hint);
    setMaximumSize(hint);
    updateGeometry();
}

// ---------------------------------------------------------------------------------------------
RibbonPage::RibbonPage(RibbonBar* ribbon, const QString& title)
    : QWidget(ribbon), bar(ribbon), pageTitle(title) {
    row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    // The trailing stretch keeps groups packed to the left.
    row->addStretch(1);
}

RibbonPage::~RibbonPage() = default;

void RibbonPage::setTitle(const QString& title) {
    pageTitle = title;
    // updateLayout copies the new title onto the tab.
    if (bar)
        bar->updateLayout();
}

RibbonGroup* RibbonPage::addGroup(const QIcon& icon, const QString& title) {
    auto* group = new RibbonGroup(this, icon, title);
    // Inserting at count - 1 keeps the stretch last.
    row->insertWidget(row->count() - 1, group);
    groups.append(group);
    adjustGroups(width());
    return group;
}

void RibbonPage::removeGroup(RibbonGroup* group) {
    // Groups not on this page are ignored and not deleted.
    if (!groups.removeAll(group))
        return;
    delete group;
    adjustGroups(width());
}

RibbonGroup* RibbonPage::getGroup(int index) const {
    return groups.value(index, nullptr);
}

void RibbonPage::adjustGroups(int width) {
    // Every group is reset to Large first, so each call starts from full size. total() is 8 plus
    // each hint width plus 2.
    if (groups.isEmpty())
        return;
    for (RibbonGroup* g : groups)
        g->setCurrentSize(RibbonControlSizeDefinition::GroupLarge);
    auto total = [this]() {
        int sum = 8;
        for (RibbonGroup* g : groups)
            sum += g->sizeHint().width() + 2;
        return sum;
    };
    // Without a usable width, for example before the first resize, groups stay Large.
    if (width <= 0)
        return;
    const RibbonControlSizeDefinition::GroupSize steps[] = {RibbonControlSizeDefinition::GroupMedium,
                                                            RibbonControlSizeDefinition::GroupSmall,
                                                            RibbonControlSizeDefinition::GroupPopup};
    // All groups reach Medium before any reaches Small, each pass going from the rightmost group
    // leftwards. The loop stops as soon as total() fits. Example: three groups of 300 at width 800
    // give 914, so the third goes Medium first, then total is checked again. If nothing fits,
    // every group ends folded.
    for (auto step : steps) {
        for (int i = groups.size() - 1; i >= 0; --i) {
            if (total() <= width)
                return;
            groups[i]->setCurrentSize(step);
        }
    }
}

void RibbonPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize recomputes the group sizes from scratch.
    adjustGroups(width());
}

// ---------------------------------------------------------------------------------------------
// Title area above the tabs: background image, logo and (on top) the quick-access bar.
class RibbonTitleArea : public QWidget {
public:
    explicit RibbonTitleArea(RibbonBar* bar) : QWidget(bar), ribbon(bar) {
        layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 1, 4, 1);
        // The stretch keeps the quick-access bar, inserted at index 0, on the left.
        layout->addStretch(1);
        setMinimumHeight(26);
    }
    QHBoxLayout* layout;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const OfficeStyle::Colors c = themeColors(this);
        // The frame theme switches the background between the frame colour and the tab row colour.
        p.fillRect(rect(), ribbon->isFrameThemeEnabled() ? c.frame : c.tabRow);
        const QPixmap bg = ribbon->titleBackground();
        if (!bg.isNull())
            p.drawPixmap(width() - bg.width(), 0, bg);
        const QPixmap logo = ribbon->logoPixmap();
        if (!logo.isNull()) {
            // Dividing by devicePixelRatio gives the logical size for high-DPI pixmaps. The logo
            // is centred unless aligned left or right, with a 4-pixel margin.
            QRect r(QPoint(0, 0), logo.size() / logo.devicePixelRatio());
            r.moveCenter(rect().center());
            if (ribbon->logoAlignment() == Qt::AlignRight)
                r.moveRight(width() - 4);
            else if (ribbon->logoAlignment() == Qt::AlignLeft)
                r.moveLeft(4);
            p.drawPixmap(r, logo);
        }
    }

private:
    RibbonBar* ribbon;
};

RibbonBar::RibbonBar(QWidget* parent) : QMenuBar(parent) {
    // Keeps the bar inside the window on platforms where QMenuBar would otherwise move to a native
    // menu bar.
    setNativeMenuBar(false);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    titleArea = new RibbonTitleArea(this);
    v->addWidget(titleArea);

    tabRow = new QWidget(this);
    tabRowLayout = new QHBoxLayout(tabRow);
    tabRowLayout->setContentsMargins(2, 0, 2, 0);
    tabRowLayout->setSpacing(2);
    tabBar = new QTabBar(tabRow);
    tabBar->setDrawBase(false);
    tabBar->setExpanding(false);
    tabBar->setObjectName(QStringLiteral("ribbonTabBar"));
    tabRowLayout->addWidget(tabBar);
    tabRowLayout->addStretch(1);
    rowButtons = new QHBoxLayout();
    rowButtons->setSpacing(2);
    tabRowLayout->addLayout(rowButtons);
    v->addWidget(tabRow);

    stack = new QStackedWidget(this);
    // The page area is fixed at 66 + 30 = 96 pixels.
    stack->setFixedHeight(contentHeight + 30);
    v->addWidget(stack);

    bottomRow = new QWidget(this);
    auto* b = new QHBoxLayout(bottomRow);
    b->setContentsMargins(4, 1, 4, 1);
    b->addStretch(1);
    v->addWidget(bottomRow);

    quickAccess = new RibbonQuickAccessBar(this);
    placeQuickAccessBar();

    // Tab changes drive the stack and both signals. The index can be -1, for which getPage yields
    // null.
    connect(tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (syncing)
            return;
        if (index >= 0 && index < stack->count())
            stack->setCurrentIndex(index);
        emit currentPageIndexChanged(index);
        emit currentPageChanged(getPage(index));
    });
    // Double-clicking a tab toggles minimised mode.
    connect(tabBar, &QTabBar::tabBarDoubleClicked, this, [this](int) { setMinimized(!minimized); });
}

RibbonBar::~RibbonBar() = default;

RibbonPage* RibbonBar::addPage(const QString& title) {
    return insertPage(pages.size(), title);
}

RibbonPage* RibbonBar::insertPage(int index, const QString& title) {
    // Clamped, so -5 becomes 0 and a too-large index appends.
    index = qBound(0, index, pages.size());
    auto* page = new RibbonPage(this, title);
    pages.insert(index, page);
    stack->insertWidget(index, page);
    // Inserting a tab can move the current index; the handler stays muted because it would emit
    // signals mid-insert.
    syncing = true;
    tabBar->insertTab(index, title);
    syncing = false;
    if (pages.size() == 1)
        setCurrentPageIndex(0);
    else
        stack->setCurrentIndex(tabBar->currentIndex());
    updateGeometry();
    return page;
}

void RibbonBar::removePage(RibbonPage* page) {
    const int index = pages.indexOf(page);
    if (index < 0)
        return;
    // The tab is removed with the handler muted, then the stack follows the tab bar's new current
    // index; no change signal is emitted.
    pages.removeAt(index);
    syncing = true;
    tabBar->removeTab(index);
    syncing = false;
    stack->removeWidget(page);
    delete page;
    stack->setCurrentIndex(tabBar->currentIndex());
}

RibbonPage* RibbonBar::getPage(int index) const {
    return pages.value(index, nullptr);
}

int RibbonBar::currentPageIndex() const {
    return tabBar->currentIndex();
}

void RibbonBar::setCurrentPageIndex(int index) {
    // Out-of-range indexes are ignored; the stack is set here as well as through the tab handler.
    if (index < 0 || index >= pages.size())
        return;
    tabBar->setCurrentIndex(index);
    stack->setCurrentIndex(index);
}

void RibbonBar::setPageVisible(RibbonPage* page, bool visible) {
    const int index = pages.indexOf(page);
    // Only the tab is hidden; the page stays in the stack.
    if (index >= 0)
        tabBar->setTabVisible(index, visible);
}

bool RibbonBar::isPageVisible(RibbonPage* page) const {
    const int index = pages.indexOf(page);
    return index >= 0 && tabBar->isTabVisible(index);
}

QString RibbonBar::tabText(int index) const {
    return tabBar->tabText(index);
}

// Page titles are only stored by RibbonPage::setTitle; this copies them onto the tabs.
void RibbonBar::syncTabs() {
    for (int i = 0; i < pages.size(); ++i)
        tabBar->setTabText(i, pages[i]->title());
}

QAction* RibbonBar::addSystemButton(const QIcon& icon, const QString& text) {
    // The system button is created once and placed first in the tab row. Each later call gives it
    // a new default action and popup.
    if (!systemButton) {
        systemButton = new QToolButton(tabRow);
        systemButton->setObjectName(QStringLiteral("ribbonSystemButton"));
        systemButton->setPopupMode(QToolButton::InstantPopup);
        systemButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tabRowLayout->insertWidget(0, systemButton);
    }
    auto* action = new QAction(icon, text, systemButton);
    action->setMenu(new RibbonSystemPopupBar(this));
    systemButton->setDefaultAction(action);
    // The whole button opens the popup; setting the action would make it a split button.
    systemButton->setPopupMode(QToolButton::InstantPopup);
    return action;
}

QAction* RibbonBar::addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style,
                              QMenu* menu) {
    auto* action = new QAction(icon, text, this);
    if (menu)
        action->setMenu(menu);
    return addAction(action, style);
}

QAction* RibbonBar::addAction(QAction* action, Qt::ToolButtonStyle style) {
    if (!action)
        return nullptr;
    // Row buttons go to the right of the tab row's stretch. A button whose action has a menu opens
    // it from anywhere on the button.
    auto* button = new QToolButton(tabRow);
    button->setAutoRaise(true);
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    button->setIconSize(QSize(smallIcon, smallIcon));
    if (action->menu())
        button->setPopupMode(QToolButton::InstantPopup);
    rowButtons->addWidget(button);
    rowActions.append(action);
    return action;
}

// Created on first use and reused afterwards.
RibbonCustomizeManager* RibbonBar::customizeManager() {
    if (!manager)
        manager = new RibbonCustomizeManager(this);
    return manager;
}

RibbonCustomizeDialog* RibbonBar::customizeDialog() {
    if (!dialog)
        dialog = new RibbonCustomizeDialog(this, window());
    return dialog;
}

void RibbonBar::showCustomizeDialog() {
    RibbonCustomizeDialog* d = customizeDialog();
    // Runs the dialog modally.
    d->exec();
}

void RibbonBar::setMinimized(bool on) {
    // Repeating the current state emits nothing.
    if (on == minimized)
        return;
    minimized = on;
    stack->setVisible(!on);
    updateGeometry();
    // The bar's height changes, so the parent's layout is invalidated to recompute.
    if (QWidget* w = parentWidget())
        if (w->layout())
            w->layout()->invalidate();
    emit minimizationChanged(on);
}

void RibbonBar::setQuickAccessBarPosition(int position) {
    // Values other than the two positions are ignored.
    if (position != QATopPosition && position != QABottomPosition)
        return;
    qaPosition = position;
    placeQuickAccessBar();
}

void RibbonBar::placeQuickAccessBar() {
    // isHidden is read rather than isVisible, since the latter is false whenever an ancestor is
    // hidden. Moving the bar into another parent's layout reparents and hides it, so its prior
    // state is restored after the move.
    const bool wasVisible = !quickAccess->isHidden();
    if (qaPosition == QATopPosition) {
        titleArea->layout->insertWidget(0, quickAccess);
        bottomRow->hide();
    } else {
        static_cast<QHBoxLayout*>(bottomRow->layout())->insertWidget(0, quickAccess);
        // The bottom row is shown only while it hosts the quick-access bar.
        bottomRow->show();
    }
    quickAccess->setVisible(wasVisible);
    updateGeometry();
}

void RibbonBar::setTitleGroupsVisible(bool on) {
    // Stored, and the title area repainted.
    titleGroups = on;
    titleArea->update();
}

void RibbonBar::setFrameThemeEnabled(bool on) {
    frameTheme = on;
    titleArea->update();
}

void RibbonBar::setTitleBackground(const QPixmap& pixmap) {
    titleBg = pixmap;
    titleArea->update();
}

void RibbonBar::setLogoPixmap(const QPixmap& pixmap, Qt::AlignmentFlag alignment) {
    logo = pixmap;
    logoAlign = alignment;
    titleArea->update();
}

// Refreshes tab texts, refits the current page's groups, applies the layout, then hides the menu
// bar's own extras that the relayout may have shown.
void RibbonBar::updateLayout() {
    syncTabs();
    if (RibbonPage* p = getPage(currentPageIndex()))
        p->adjustGroups(p->width());
    if (layout())
        layout()->activate();
    hideMenuExtension();
    update();
}

QSize RibbonBar::sizeHint() const {
    // Layout sizes include margins and the fixed stack height.
    return layout() ? layout()->totalSizeHint() : QWidget::sizeHint();
}

QSize RibbonBar::minimumSizeHint() const {
    QSize s = layout() ? layout()->totalMinimumSize() : QSize();
    // Caps the minimum width at 200 so the window can shrink past the full ribbon width; groups
    // fold instead.
    s.setWidth(qMin(s.width(), 200));
    return s;
}

int RibbonBar::heightForWidth(int) const {
    // Height does not depend on width.
    return sizeHint().height();
}

void RibbonBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const OfficeStyle::Colors c = themeColors(this);
    p.fillRect(rect(), c.tabRow);
    // The page colour is painted only behind a visible stack, so a minimised bar shows only the
    // tab row colour.
    if (!stack->isHidden())
        p.fillRect(stack->geometry(), c.page);
}

// The menus are kept but not drawn: plain widget mouse handling.
void RibbonBar::mousePressEvent(QMouseEvent* event) {
    // Calls QWidget directly, bypassing QMenuBar's menu handling.
    QWidget::mousePressEvent(event);
}
void RibbonBar::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
}
void RibbonBar::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
}
void RibbonBar::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
}

void RibbonBar::resizeEvent(QResizeEvent* event) {
    // QMenuBar's resize handling can show its extension button again.
    QMenuBar::resizeEvent(event);
    hideMenuExtension();
}

void RibbonBar::actionEvent(QActionEvent* event) {
    // Actions added to the menu bar can also bring back the extension button.
    QMenuBar::actionEvent(event);
    hideMenuExtension();
}

void RibbonBar::hideMenuExtension() {
    // The menu bar's overflow button and the left corner widget (a maximised document's
    // system-menu icon) would sit on top of the ribbon's groups.
    QList<QWidget*> hidden;
    for (QToolButton* b :
         findChildren<QToolButton*>(QStringLiteral("qt_menubar_ext_button"), Qt::FindDirectChildrenOnly))
        hidden.append(b);
    if (QWidget* corner = cornerWidget(Qt::TopLeftCorner))
        hidden.append(corner);
    for (QWidget* w : hidden) {
        // Removing before installing keeps exactly one filter installation per widget.
        w->removeEventFilter(this);
        w->installEventFilter(this);
        w->hide();
    }
}

bool RibbonBar::event(QEvent* e) {
    // The base handles the event first; a new child or a layout pass may have shown the extension
    // button.
    const bool done = QMenuBar::event(e);
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::LayoutRequest)
        hideMenuExtension();
    return done;
}

bool RibbonBar::eventFilter(QObject* watched, QEvent* event) {
    // QMenuBar shows these widgets itself, so any Show is undone at once; the event still reaches
    // the base filter.
    if (event->type() == QEvent::Show && (watched->objectName() == QLatin1String("qt_menubar_ext_button") ||
                                          watched == cornerWidget(Qt::TopLeftCorner)))
        static_cast<QWidget*>(watched)->hide();
    return QMenuBar::eventFilter(watched, event);
}

} // namespace Qtitan
