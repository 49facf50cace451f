// The custom widget editor and the colour wizard: what they store in the program's settings
// file, read back from the file itself, and what they announce.

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QListWidget>
#include <QSettings>

#include <memory>

#include "ui/widgets/actionlist.h"
#include "ui/widgets/colorwizard.h"
#include "ui/widgets/widgetcreator.h"

namespace {

// The settings as a fresh reader of the file finds them.
QVariant storedSetting(const QString& key) {
    // The default settings object is synced and closed so its writes reach the file; a separate
    // ini reader then reads the file itself.
    QString path;
    {
        QSettings s;
        s.sync();
        path = s.fileName();
    }
    return QSettings(path, QSettings::IniFormat).value(key);
}

QStringList listTexts(const QListWidget* list) {
    QStringList out;
    // Entries are compared by whatsThis, which holds the action's object name rather than its
    // shown text.
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->whatsThis();
    return out;
}

// Five named actions, the first three in the group "Draw".
struct CreatorActions {
    // owner parents every action and the group, so all are freed with the struct.
    QObject owner;
    QMap<QString, QAction*> map;
    QActionGroup* draw = new QActionGroup(&owner);
    CreatorActions() {
        for (const char* n : {"DrawLine", "DrawArc", "DrawCircle", "EditCopy", "EditPaste"}) {
            // The shown text drops the four-letter prefix: DrawLine shows as Line and EditCopy as
            // Copy.
            auto* a = new QAction(QString(n).mid(4), &owner);
            a->setObjectName(n);
            map.insert(n, a);
            if (QString(n).startsWith("Draw")) draw->addAction(a);
        }
    }
    // Returns the offered entry for an object name, or null once it has been chosen or is not
    // offered.
    QListWidgetItem* offered(WidgetCreator& c, const QString& name) {
        for (int i = 0; i < c.offeredList()->count(); ++i)
            if (c.offeredList()->item(i)->whatsThis() == name) return c.offeredList()->item(i);
        return nullptr;
    }
};

} // namespace

TEST(CreatorWizard, CreatingStoresTheChosenNamesUnderTheCleanedName) {
    CreatorActions acts;
    WidgetCreator creator(nullptr, &acts.map, {{"Draw", acts.draw}}, true);
    creator.setWidgetType("CustomToolbars");
    QStringList created;
    QObject::connect(&creator, &WidgetCreator::widgetToCreate, [&created](QString n) { created << n; });
    EXPECT_EQ(creator.offeredList()->count(), 5);
    EXPECT_EQ(creator.categoryCombo()->currentIndex(), -1);

    // An empty chosen list: the name is offered, nothing stored or announced.
    creator.nameCombo()->setEditText("Shop/Tools");
    creator.createWidget();
    EXPECT_TRUE(creator.hasWidget("Shop-Tools"));
    EXPECT_TRUE(created.isEmpty());
    EXPECT_FALSE(storedSetting("CustomToolbars/Shop-Tools").isValid());

    creator.addChosenAction(acts.offered(creator, "EditCopy"));
    creator.addChosenAction(acts.offered(creator, "DrawArc"));
    // Choosing two actions takes them off the offered list, from 5 to 3.
    EXPECT_EQ(creator.offeredList()->count(), 3);
    creator.nameCombo()->setEditText("Shop-Tools");
    creator.createWidget();
    EXPECT_EQ(created, QStringList{"Shop-Tools"});
    EXPECT_EQ(storedSetting("CustomToolbars/Shop-Tools").toStringList(), (QStringList{"EditCopy", "DrawArc"}));
    // Creating again under the same name adds no second entry to the name combo.
    EXPECT_EQ(creator.nameCombo()->count(), 1);

    // A category offers only its actions not yet chosen; "All" offers every action.
    creator.setCategory("Draw");
    EXPECT_EQ(listTexts(creator.offeredList()).toSet(), (QSet<QString>{"DrawLine", "DrawCircle"}));
    // An unknown category keeps the previous offer of 2.
    creator.setCategory("no such group");
    EXPECT_EQ(creator.offeredList()->count(), 2);
    creator.setCategory(QObject::tr("All"));
    EXPECT_EQ(creator.offeredList()->count(), 5);
}

TEST(CreatorWizard, StoredWidgetsComeBackAndDestroyRemovesThem) {
    {
        QSettings s;
        // Written before the creator exists and read back by setWidgetType.
        s.setValue("CustomMenus/Quick", QStringList{"EditPaste", "DrawLine"});
    }
    CreatorActions acts;
    WidgetCreator creator(nullptr, &acts.map, {{"Draw", acts.draw}});
    creator.setWidgetType("CustomMenus");
    ASSERT_TRUE(creator.hasWidget("Quick"));
    // Widget names are case sensitive.
    EXPECT_FALSE(creator.hasWidget("quick"));
    creator.setLists("Quick");
    EXPECT_EQ(creator.chosenActionNames(), (QStringList{"EditPaste", "DrawLine"}));
    EXPECT_EQ(listTexts(creator.offeredList()).toSet(), (QSet<QString>{"DrawArc", "DrawCircle", "EditCopy"}));
    EXPECT_EQ(creator.categoryCombo()->currentText(), QObject::tr("All"));

    QStringList destroyed;
    QObject::connect(&creator, &WidgetCreator::widgetToDestroy, [&destroyed](QString n) { destroyed << n; });
    creator.nameCombo()->setEditText("Other");
    // A name with nothing stored announces nothing.
    creator.destroyWidget();
    EXPECT_TRUE(destroyed.isEmpty());
    creator.nameCombo()->setEditText("Quick");
    // Destroying a stored name announces it and removes the name, its chosen list and its stored
    // key.
    creator.destroyWidget();
    EXPECT_EQ(destroyed, QStringList{"Quick"});
    EXPECT_FALSE(creator.hasWidget("Quick"));
    EXPECT_TRUE(creator.chosenActionNames().isEmpty());
    EXPECT_FALSE(storedSetting("CustomMenus/Quick").isValid());
}

TEST(CreatorWizard, FavouritesToggleAndAreStoredInOrderOnClose) {
    auto wizard = std::make_unique<ColorWizard>();
    EXPECT_EQ(wizard->colorCombo()->currentIndex(), -1);
    EXPECT_EQ(wizard->colorCombo()->count(), QColor::colorNames().size());
    // Empty text: nothing.
    wizard->addOrRemove();
    EXPECT_TRUE(wizard->favoriteColorNames().isEmpty());
    wizard->colorCombo()->setEditText("red");
    wizard->addOrRemove();
    wizard->colorCombo()->setEditText("#00ff00");
    wizard->addOrRemove();
    wizard->colorCombo()->setEditText("red");
    wizard->addOrRemove();
    wizard->colorCombo()->setEditText("blue");
    wizard->addOrRemove();
    EXPECT_EQ(wizard->favoriteColorNames(), (QStringList{"#00ff00", "blue"}));
    wizard.reset();
    EXPECT_EQ(storedSetting("Widgets/FavoriteColors").toStringList(), (QStringList{"#00ff00", "blue"}));

    wizard = std::make_unique<ColorWizard>();
    EXPECT_EQ(wizard->favoriteColorNames(), (QStringList{"#00ff00", "blue"}));
    // A double click on a favourite the box does not list adds it once at the top.
    QList<QColor> clicked;
    QObject::connect(wizard.get(), &ColorWizard::colorDoubleClicked, [&clicked](QColor c) { clicked << c; });
    const int before = wizard->colorCombo()->count();
    // The first double click adds the colour to the combo at index 0; the second finds it there
    // and adds nothing, but both emit the colour.
    wizard->handleDoubleClick(wizard->favorites()->item(0));
    wizard->handleDoubleClick(wizard->favorites()->item(0));
    EXPECT_EQ(wizard->colorCombo()->count(), before + 1);
    EXPECT_EQ(wizard->colorCombo()->currentIndex(), 0);
    EXPECT_EQ(clicked, (QList<QColor>{QColor(0, 255, 0), QColor(0, 255, 0)}));

    // An empty favourites list on close removes the key instead of storing an empty list.
    wizard->favorites()->clear();
    wizard.reset();
    EXPECT_FALSE(storedSetting("Widgets/FavoriteColors").isValid());
}
