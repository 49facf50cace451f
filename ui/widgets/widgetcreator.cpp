/*
 * Builds a two-column editor: on the left, the offered actions, filtered by a category combobox;
 * in the middle, ">" and "<" buttons; on the right, an editable name combobox above the ordered
 * list of chosen actions. Create, Destroy, Assign and Update buttons sit below. Moving an item
 * clones it into the other list and deletes the original, so each action is in only one list at a
 * time. Activating a name loads its stored list from QSettings under "<type>/<name>", and Create,
 * Destroy and Update write that key and emit a signal. setWidgetType must run first, because
 * widgetType forms the first part of every key.
 */
#include "ui/widgets/widgetcreator.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "ui/widgets/actionlist.h"

namespace {
QString wcTr(const char* text) { return QCoreApplication::translate("WidgetCreator", text); }

// Each frame is owned by its parent through Qt's object tree, so none of them is deleted by hand.
QFrame* wcPanel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}
} // namespace

// actions is kept as a pointer and may be null, in which case the offered list starts and stays
// empty; categories is copied.
WidgetCreator::WidgetCreator(QWidget* parent, QMap<QString, QAction*>* actions,
                             const QMap<QString, QActionGroup*>& groups, bool withAssignButtons)
    : QFrame(parent), actionMap(actions), categories(groups) {
    setObjectName("WidgetCreator");
    setFrameShape(QFrame::StyledPanel);
    setWindowTitle(wcTr("Frame"));
    auto* outer = new QVBoxLayout(this);
    QFrame* frame = wcPanel(this, "frame");
    auto* columns = new QHBoxLayout(frame);
    QFrame* left = wcPanel(frame, "frame_2");
    auto* leftLayout = new QVBoxLayout(left);
    QFrame* top = wcPanel(left, "frame_6");
    auto* topLayout = new QHBoxLayout(top);
    categories_combobox = new QComboBox(top);
    categories_combobox->setObjectName("categories_combobox");
    categories_combobox->setEditable(true);
    topLayout->addWidget(categories_combobox);
    leftLayout->addWidget(top);
    offered_actions = new ActionList(left);
    offered_actions->setObjectName("offered_actions");
    leftLayout->addWidget(offered_actions);
    columns->addWidget(left);

    QFrame* middle = wcPanel(frame, "frame_5");
    auto* middleLayout = new QVBoxLayout(middle);
    add_button = new QPushButton(">", middle);
    add_button->setObjectName("add_button");
    remove_button = new QPushButton("<", middle);
    remove_button->setObjectName("remove_button");
    middleLayout->addWidget(add_button);
    middleLayout->addWidget(remove_button);
    columns->addWidget(middle, 0, Qt::AlignCenter);

    QFrame* right = wcPanel(frame, "widget_list");
    auto* rightLayout = new QVBoxLayout(right);
    QFrame* nameRow = wcPanel(right, "frame_3");
    auto* nameLayout = new QHBoxLayout(nameRow);
    label = new QLabel(wcTr("Name"), nameRow);
    label->setObjectName("label");
    combo = new QComboBox(nameRow);
    combo->setObjectName("combo");
    combo->setEditable(true);
    nameLayout->addWidget(label);
    nameLayout->addWidget(combo);
    rightLayout->addWidget(nameRow);
    chosen_actions = new ActionList(right);
    chosen_actions->setObjectName("chosen_actions");
    rightLayout->addWidget(chosen_actions);
    columns->addWidget(right);
    outer->addWidget(frame);

    button_frame = wcPanel(this, "button_frame");
    auto* buttons = new QHBoxLayout(button_frame);
    create_button = new QPushButton(wcTr("Create"), button_frame);
    create_button->setObjectName("create_button");
    destroy_button = new QPushButton(wcTr("Destroy"), button_frame);
    destroy_button->setObjectName("destroy_button");
    assign_button = new QPushButton(wcTr("Assign"), button_frame);
    assign_button->setObjectName("assign_button");
    update_button = new QPushButton(wcTr("Update"), button_frame);
    update_button->setObjectName("update_button");
    for (QPushButton* b : {create_button, destroy_button, assign_button, update_button})
        buttons->addWidget(b);
    outer->addWidget(button_frame, 0, Qt::AlignCenter);

    // Without assign buttons, both buttons keep their places in the layout but are hidden and
    // connected to nothing.
    if (withAssignButtons) {
        connect(assign_button, &QPushButton::released, this, &WidgetCreator::requestAssignment);
        connect(update_button, &QPushButton::released, this, &WidgetCreator::requestUpdate);
    } else {
        assign_button->hide();
        update_button->hide();
    }
    // "All" comes first, and the categories follow in QMap key order; index -1 leaves the combobox
    // showing no choice at start.
    categories_combobox->addItem(QObject::tr("All"));
    for (auto it = categories.cbegin(); it != categories.cend(); ++it)
        categories_combobox->addItem(it.key());
    categories_combobox->setCurrentIndex(-1);

    // Only the chosen list can be reordered by dragging, because its order is the order that gets
    // stored; the offered list is kept sorted instead.
    chosen_actions->setDragDropMode(QAbstractItemView::InternalMove);
    offered_actions->setSortingEnabled(true);
    if (actionMap)
        offered_actions->addActionsOfMap(*actionMap);

    // Buttons and double clicks share the same move code; the QOverload casts pick either the
    // no-argument form or the item form of each overloaded slot.
    connect(add_button, &QPushButton::released, this, QOverload<>::of(&WidgetCreator::addChosenAction));
    connect(remove_button, &QPushButton::released, this, QOverload<>::of(&WidgetCreator::removeChosenAction));
    connect(offered_actions, &QListWidget::itemDoubleClicked, this,
            QOverload<QListWidgetItem*>::of(&WidgetCreator::addChosenAction));
    connect(chosen_actions, &QListWidget::itemDoubleClicked, this,
            QOverload<QListWidgetItem*>::of(&WidgetCreator::removeChosenAction));
    // Choosing a name, or pressing Enter in the editable field, loads that name's stored list.
    connect(combo, &QComboBox::textActivated, this, &WidgetCreator::setLists);
    connect(create_button, &QPushButton::released, this, &WidgetCreator::createWidget);
    connect(destroy_button, &QPushButton::released, this, &WidgetCreator::destroyWidget);
    connect(categories_combobox, &QComboBox::textActivated, this,
            &WidgetCreator::setCategory);
}

// Fills the name combobox with the keys stored under the type's group, then clears the edit field
// so that no name is preselected.
void WidgetCreator::setWidgetType(const QString& type) {
    widgetType = type;
    QSettings settings;
    settings.beginGroup(type);
    combo->addItems(settings.childKeys());
    settings.endGroup();
    combo->setEditText(QString());
}

// Extra buttons are appended to the bottom row, after the four built-in ones.
void WidgetCreator::addButton(QWidget* button) { button_frame->layout()->addWidget(button); }

QString WidgetCreator::widgetName() const { return combo->currentText(); }

bool WidgetCreator::hasWidget(const QString& name) const {
    // Counts only names already in the combobox, matched exactly and case-sensitively; text typed
    // into the field but not yet added does not count.
    return combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

// Each item's whatsThis holds the key that setLists looks up in the action map; the result follows
// the visible order of the chosen list.
QStringList WidgetCreator::chosenActionNames() const {
    QStringList names;
    for (int i = 0; i < chosen_actions->count(); ++i)
        names << chosen_actions->item(i)->whatsThis();
    return names;
}

void WidgetCreator::addChosenAction() {
    if (QListWidgetItem* item = offered_actions->currentItem())
        addChosenAction(item);
}

// The clone goes to the chosen list and the original is deleted, which also removes it from the
// offered list.
void WidgetCreator::addChosenAction(QListWidgetItem* item) {
    if (!item) return;
    chosen_actions->addItem(item->clone());
    delete item;
}

void WidgetCreator::removeChosenAction() {
    if (QListWidgetItem* item = chosen_actions->currentItem())
        removeChosenAction(item);
}

void WidgetCreator::removeChosenAction(QListWidgetItem* item) {
    if (!item) return;
    offered_actions->addItem(item->clone());
    delete item;
}

// "All" shows the whole map again, including actions already chosen. A single category leaves out
// chosen actions by comparing object names. An unknown name, such as text typed into the combobox,
// leaves the list unchanged.
void WidgetCreator::setCategory(QString name) {
    if (name == QObject::tr("All")) {
        offered_actions->clear();
        if (actionMap) offered_actions->addActionsOfMap(*actionMap);
        return;
    }
    QActionGroup* group = categories.value(name);
    if (!group) return;
    offered_actions->clear();
    const QStringList chosen = chosenActionNames();
    for (QAction* a : group->actions())
        if (!chosen.contains(a->objectName()))
            offered_actions->addActionItem(a);
}

void WidgetCreator::setLists(QString name) {
    currentWidget = name;
    QSettings settings;
    // With widgetType "CustomToolbars" and name "Edit", the key is "CustomToolbars/Edit".
    const QStringList stored = settings.value(QString("%1/%2").arg(widgetType, name)).toStringList();
    // A name with nothing stored, such as a new one, leaves both lists untouched, though
    // currentWidget still changes.
    if (stored.isEmpty()) return;
    chosen_actions->clear();
    offered_actions->clear();
    if (actionMap) offered_actions->addActionsOfMap(*actionMap);
    // The offered list now holds every action, so the category combobox is set to "All" to match.
    categories_combobox->setCurrentIndex(categories_combobox->findText(QObject::tr("All")));
    // Runs backwards so that deleting an item does not shift the indexes still to be visited.
    for (int i = offered_actions->count() - 1; i >= 0; --i)
        if (stored.contains(offered_actions->item(i)->whatsThis()))
            delete offered_actions->item(i);
    // Chosen items are rebuilt in stored order, and names missing from the action map are skipped.
    for (const QString& n : stored)
        if (QAction* a = actionMap ? actionMap->value(n) : nullptr)
            chosen_actions->addActionItem(a);
}

void WidgetCreator::storeChosen(const QString& name) {
    QSettings settings;
    settings.setValue(QString("%1/%2").arg(widgetType, name), chosenActionNames());
}

void WidgetCreator::createWidget() {
    currentWidget = combo->currentText();
    // A new name is added with each slash turned into a dash, so "a/b" becomes "a-b"; a name
    // already in the combobox is used as it stands.
    if (!currentWidget.isEmpty() && !hasWidget(currentWidget)) {
        // A slash would open a settings sub-group.
        currentWidget.replace('/', '-');
        combo->addItem(currentWidget);
    }
    // This check comes after the name is added, so an empty chosen list still lists a new name but
    // stores and announces nothing.
    if (chosenActionNames().isEmpty() || currentWidget.isEmpty()) return;
    storeChosen(currentWidget);
    emit widgetToCreate(currentWidget);
}

void WidgetCreator::destroyWidget() {
    const QString name = combo->currentText();
    const int index = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Only a name already in the combobox is removed; its settings key is deleted, listeners are
    // told, and the chosen list and edit field are cleared.
    if (name.isEmpty() || index < 0) return;
    combo->removeItem(index);
    QSettings settings;
    settings.remove(QString("%1/%2").arg(widgetType, name));
    emit widgetToDestroy(name);
    chosen_actions->clear();
    combo->setEditText(QString());
}

void WidgetCreator::requestAssignment() {
    const QString name = combo->currentText();
    if (hasWidget(name)) emit widgetToAssign(name);
}

void WidgetCreator::requestUpdate() {
    const QString name = combo->currentText();
    if (!hasWidget(name)) return;
    // The list is stored under currentWidget, the name last activated or created, while the check
    // and the signal use the combobox's current text.
    storeChosen(currentWidget);
    emit widgetToUpdate(name);
}
