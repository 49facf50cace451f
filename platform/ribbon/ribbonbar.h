#pragma once
// The ribbon: a bar of pages shown as tabs, each page a row of groups, each group a set of
// buttons placed for one action each. Groups shrink through four sizes as the window narrows;
// every button carries what it shows in each size (its size definitions).

#include <QIcon>
#include <QList>
#include <QMenuBar>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QTabBar;

namespace Qtitan {

class RibbonBar;
class RibbonCustomizeDialog;
class RibbonCustomizeManager;
class RibbonGroup;
class RibbonPage;
class RibbonQuickAccessBar;

class RibbonControlSizeDefinition {
public:
    enum GroupSize { GroupLarge = 0, GroupMedium = 1, GroupSmall = 2, GroupPopup = 3, GroupSizeCount = 4 };
    enum ControlImageSize { ImageNone = 0, ImageLarge = 1, ImageSmall = 2 };

    explicit RibbonControlSizeDefinition(GroupSize size);

    ControlImageSize imageSize() const { return image; }
    void setImageSize(ControlImageSize size) { image = size; }
    bool isLabelVisible() const { return label; }
    void setLabelVisible(bool visible) { label = visible; }

private:
    ControlImageSize image;
    bool label = true;
};

// One action placed in a group: the button and its four size definitions.
class RibbonControl : public QWidget {
    Q_OBJECT
public:
    RibbonControl(RibbonGroup* group, QAction* action, Qt::ToolButtonStyle style, QMenu* menu,
                  QToolButton::ToolButtonPopupMode mode);
    ~RibbonControl() override;

    QAction* defaultAction() const { return action; }
    QToolButton* button() const { return toolButton; }
    RibbonGroup* parentGroup() const;
    RibbonControlSizeDefinition* sizeDefinition(RibbonControlSizeDefinition::GroupSize size) const;
    // Shows the button as its definition for size says.
    void adjustToSize(RibbonControlSizeDefinition::GroupSize size);
    RibbonControlSizeDefinition::GroupSize currentSize() const { return current; }
    // Whether the button in its current size takes a whole column.
    bool isLarge() const;

private:
    QAction* action;
    QToolButton* toolButton;
    RibbonControlSizeDefinition* defs[RibbonControlSizeDefinition::GroupSizeCount];
    RibbonControlSizeDefinition::GroupSize current = RibbonControlSizeDefinition::GroupLarge;
};

class RibbonGroup : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    RibbonGroup(RibbonPage* page, const QIcon& icon, const QString& title);
    ~RibbonGroup() override;

    QString title() const { return groupTitle; }
    void setTitle(const QString& title);
    QIcon icon() const { return groupIcon; }
    RibbonPage* parentPage() const { return page; }

    // Places an existing action; null actions are ignored (null result).
    QAction* addAction(QAction* action, Qt::ToolButtonStyle style, QMenu* menu = nullptr,
                       QToolButton::ToolButtonPopupMode mode = QToolButton::MenuButtonPopup);
    // A new action owned by the group.
    QAction* addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style,
                       QMenu* menu = nullptr,
                       QToolButton::ToolButtonPopupMode mode = QToolButton::MenuButtonPopup);
    using QWidget::addAction;
    void removeAction(QAction* action);

    RibbonControl* controlByAction(QAction* action) const;
    RibbonControl* controlByIndex(int index) const;
    int controlCount() const { return controls.size(); }
    QList<QAction*> groupActions() const;

    RibbonControlSizeDefinition::GroupSize currentSize() const { return size; }
    void setCurrentSize(RibbonControlSizeDefinition::GroupSize size);
    // The folded form: one button whose menu holds the group's actions.
    QToolButton* popupButton() const { return popup; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    RibbonPage* page;
    QIcon groupIcon;
    QString groupTitle;
    QList<RibbonControl*> controls;
    QWidget* content;
    QLabel* titleLabel;
    QToolButton* popup;
    QMenu* popupMenu;
    RibbonControlSizeDefinition::GroupSize size = RibbonControlSizeDefinition::GroupLarge;
};

class RibbonPage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(int groupCount READ groupCount)
public:
    RibbonPage(RibbonBar* bar, const QString& title);
    ~RibbonPage() override;

    QString title() const { return pageTitle; }
    void setTitle(const QString& title);
    RibbonBar* ribbonBar() const { return bar; }

    RibbonGroup* addGroup(const QIcon& icon, const QString& title);
    RibbonGroup* addGroup(const QString& title) { return addGroup(QIcon(), title); }
    void removeGroup(RibbonGroup* group);
    int groupCount() const { return groups.size(); }
    RibbonGroup* getGroup(int index) const;
    QList<RibbonGroup*> getGroups() const { return groups; }

    // Shrinks the groups, last group first, until the page fits width.
    void adjustGroups(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    RibbonBar* bar;
    QString pageTitle;
    QList<RibbonGroup*> groups;
    QHBoxLayout* row;
};

class RibbonTitleArea;

// The ribbon bar is the window's menu bar widget so that menus added through QMainWindow's
// menu bar stay reachable; the menus themselves are not drawn, the ribbon is.
class RibbonBar : public QMenuBar {
    Q_OBJECT
    Q_PROPERTY(bool minimized READ isMinimized WRITE setMinimized NOTIFY minimizationChanged)
    Q_PROPERTY(
        int currentPageIndex READ currentPageIndex WRITE setCurrentPageIndex NOTIFY currentPageIndexChanged)
    Q_PROPERTY(int quickAccessBarPosition READ quickAccessBarPosition WRITE setQuickAccessBarPosition)
    Q_PROPERTY(bool titleGroupsVisible READ isTitleGroupsVisible WRITE setTitleGroupsVisible)
    Q_PROPERTY(bool frameThemeEnabled READ isFrameThemeEnabled WRITE setFrameThemeEnabled)
public:
    enum QuickAccessBarPosition { QATopPosition = 1, QABottomPosition = 2 };

    explicit RibbonBar(QWidget* parent = nullptr);
    ~RibbonBar() override;

    RibbonPage* addPage(const QString& title);
    RibbonPage* insertPage(int index, const QString& title);
    void removePage(RibbonPage* page);
    RibbonPage* getPage(int index) const;
    int getPageCount() const { return pages.size(); }
    QList<RibbonPage*> getPages() const { return pages; }
    int currentPageIndex() const;
    void setCurrentPageIndex(int index);
    // A hidden page keeps its place but shows no tab.
    void setPageVisible(RibbonPage* page, bool visible);
    bool isPageVisible(RibbonPage* page) const;
    QString tabText(int index) const;

    // The system (file) button left of the tabs; its action's menu is the system popup bar.
    QAction* addSystemButton(const QIcon& icon, const QString& text);
    QToolButton* getSystemButton() const { return systemButton; }

    // Buttons at the right end of the tab row.
    QAction* addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style,
                       QMenu* menu = nullptr);
    QAction* addAction(QAction* action, Qt::ToolButtonStyle style);
    using QMenuBar::addAction;
    QList<QAction*> tabRowActions() const { return rowActions; }

    RibbonQuickAccessBar* getQuickAccessBar() const { return quickAccess; }
    RibbonCustomizeManager* customizeManager();
    RibbonCustomizeDialog* customizeDialog();
    void showCustomizeDialog();

    bool isMinimized() const { return minimized; }
    void setMinimized(bool on);
    int quickAccessBarPosition() const { return qaPosition; }
    void setQuickAccessBarPosition(int position);
    bool isTitleGroupsVisible() const { return titleGroups; }
    void setTitleGroupsVisible(bool on);
    bool isFrameThemeEnabled() const { return frameTheme; }
    void setFrameThemeEnabled(bool on);

    void setTitleBackground(const QPixmap& pixmap);
    QPixmap titleBackground() const { return titleBg; }
    void setLogoPixmap(const QPixmap& pixmap, Qt::AlignmentFlag alignment);
    QPixmap logoPixmap() const { return logo; }
    Qt::AlignmentFlag logoAlignment() const { return logoAlign; }

    // Lays the bar out again (group sizes, tab row, title area).
    void updateLayout();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int) const override;

signals:
    void minimizationChanged(bool minimized);
    void currentPageIndexChanged(int index);
    void currentPageChanged(RibbonPage* page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;

private:
    void placeQuickAccessBar();
    void hideMenuExtension();
    void syncTabs();

    QList<RibbonPage*> pages;
    QList<QAction*> rowActions;
    RibbonTitleArea* titleArea;
    QWidget* tabRow;
    QHBoxLayout* tabRowLayout;
    QHBoxLayout* rowButtons;
    QToolButton* systemButton = nullptr;
    QTabBar* tabBar;
    QStackedWidget* stack;
    QWidget* bottomRow;
    RibbonQuickAccessBar* quickAccess;
    RibbonCustomizeManager* manager = nullptr;
    RibbonCustomizeDialog* dialog = nullptr;
    QPixmap titleBg;
    QPixmap logo;
    Qt::AlignmentFlag logoAlign = Qt::AlignRight;
    bool minimized = false;
    int qaPosition = QATopPosition;
    bool titleGroups = false;
    bool frameTheme = false;
    bool syncing = false;
};

} // namespace Qtitan
