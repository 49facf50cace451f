#pragma once
// Customising the ribbon: named categories of commands, groups and pages with the default
// state to return to, and the dialog whose pages let the user change the quick-access bar and
// which pages the ribbon shows.

#include <QDialog>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QListWidget;
class QStackedWidget;

namespace Qtitan {

class RibbonBar;
class RibbonGroup;
class RibbonPage;

class RibbonCustomizeManager : public QObject {
    Q_OBJECT
public:
    explicit RibbonCustomizeManager(RibbonBar* bar);

    // The category holding every command of the ribbon and the quick-access bar.
    void addAllActionsCategory(const QString& name);
    QString allActionsCategory() const { return allName; }

    void addToCategory(const QString& category, QAction* action);
    void addToCategory(const QString& category, RibbonGroup* group);
    void addToCategory(const QString& category, RibbonPage* page);
    // Categories in the order first named (the all-commands one included).
    QStringList categories() const { return order; }
    // Commands of a category: its actions and the actions of its groups and pages.
    QList<QAction*> actionsByCategory(const QString& category) const;
    QList<RibbonGroup*> groupsByCategory(const QString& category) const;
    QList<RibbonPage*> pagesByCategory(const QString& category) const;

    // Records the quick-access commands shown and the pages shown as the state to go back to.
    void setDefaultState();
    QList<QAction*> defaultQuickAccessActions() const { return defaultQuick; }
    // Back to the recorded state.
    void reset();

private:
    struct Category {
        QList<QPointer<QAction>> actions;
        QList<QPointer<RibbonGroup>> groups;
        QList<QPointer<RibbonPage>> pages;
    };
    Category& category(const QString& name);

    RibbonBar* bar;
    QString allName;
    QStringList order;
    QMap<QString, Category> cats;
    QList<QAction*> defaultQuick;
    QList<RibbonPage*> defaultPages;
};

// Common part of the two built-in pages: a category chooser and its command list.
class RibbonCustomizePageBase : public QWidget {
    Q_OBJECT
public:
    RibbonCustomizePageBase(RibbonBar* bar, QWidget* parent);
    // An empty name adds a separator entry.
    void addCustomCategory(const QString& name);
    QStringList customCategories() const { return names; }
    QComboBox* categoryBox() const { return box; }
    QListWidget* commandList() const { return commands; }

protected:
    void fillCommands();

    RibbonBar* bar;
    QStringList names;
    QComboBox* box;
    QListWidget* commands;
};

class RibbonQuickAccessBarCustomizePage : public RibbonCustomizePageBase {
    Q_OBJECT
public:
    RibbonQuickAccessBarCustomizePage(RibbonBar* bar, QWidget* parent = nullptr);
    // The commands the bar will show when the dialog is accepted.
    QList<QAction*> chosenActions() const { return chosen; }
    void addChosen(QAction* action);
    void removeChosen(QAction* action);

public slots:
    void accepted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillChosen();
    QList<QAction*> chosen;
    bool shown = false;
    QListWidget* chosenList;
};

class RibbonBarCustomizePage : public RibbonCustomizePageBase {
    Q_OBJECT
public:
    RibbonBarCustomizePage(RibbonBar* bar, QWidget* parent = nullptr);
    QListWidget* pageList() const { return pages; }

public slots:
    void accepted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* pages;
};

class RibbonCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    RibbonCustomizeDialog(RibbonBar* bar, QWidget* parent = nullptr);

    // The dialog adopts page; its slot accepted(), when it has one, runs when the dialog is accepted.
    void addPage(QWidget* page);
    void insertPage(int index, QWidget* page);
    int pageCount() const { return pagesList.size(); }
    QWidget* pageByIndex(int index) const { return pagesList.value(index, nullptr); }
    int indexOf(QWidget* page) const { return pagesList.indexOf(page); }
    void setCurrentPage(QWidget* page);
    QWidget* currentPage() const;

private:
    QList<QWidget*> pagesList;
    QListWidget* titles;
    QStackedWidget* stack;
};

} // namespace Qtitan
