#pragma once
// Editor of custom tool bars and menus: actions are picked from a category and put in order
// under a name. The creator stores the lists of action names in the program's settings
// ("<widget type>/<name>") and announces each change; the shell builds the real widget.

#include <QFrame>
#include <QMap>
#include <QStringList>

class ActionList;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QListWidgetItem;
class QPushButton;

class WidgetCreator : public QFrame {
    Q_OBJECT
public:
    WidgetCreator(QWidget* parent, QMap<QString, QAction*>* actions,
                  const QMap<QString, QActionGroup*>& categories, bool withAssignButtons = false);

    // The settings group of the edited widgets ("CustomToolbars", "CustomMenus").
    void setWidgetType(const QString& type);
    void addButton(QWidget* button);
    QString widgetName() const;
    bool hasWidget(const QString& name) const;
    QStringList chosenActionNames() const;

    ActionList* offeredList() const { return offered_actions; }
    ActionList* chosenList() const { return chosen_actions; }
    QComboBox* nameCombo() const { return combo; }
    QComboBox* categoryCombo() const { return categories_combobox; }

signals:
    void widgetToCreate(QString name);
    void widgetToDestroy(QString name);
    void widgetToAssign(QString name);
    void widgetToUpdate(QString name);

public slots:
    void addChosenAction();
    void addChosenAction(QListWidgetItem* item);
    void removeChosenAction();
    void removeChosenAction(QListWidgetItem* item);
    void setLists(QString name);
    void destroyWidget();
    void createWidget();
    void requestAssignment();
    void requestUpdate();
    void setCategory(QString name);

private:
    void storeChosen(const QString& name);

    QMap<QString, QAction*>* actionMap;
    QMap<QString, QActionGroup*> categories;
    QString widgetType;
    QString currentWidget;

    QComboBox* categories_combobox = nullptr;
    ActionList* offered_actions = nullptr;
    QPushButton* add_button = nullptr;
    QPushButton* remove_button = nullptr;
    QLabel* label = nullptr;
    QComboBox* combo = nullptr;
    ActionList* chosen_actions = nullptr;
    QFrame* button_frame = nullptr;
    QPushButton* create_button = nullptr;
    QPushButton* destroy_button = nullptr;
    QPushButton* assign_button = nullptr;
    QPushButton* update_button = nullptr;
};
