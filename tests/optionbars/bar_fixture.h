#pragma once
// A drawing in a fixed view for tools that are made but never started, settings in this
// process's own store, and lookups of a bar's inputs by their form names.

#include <QLineEdit>
#include <QSettings>

#include <memory>

#include <gtest/gtest.h>

#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_staticgraphicview.h"

class OptionBarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->init(QStringLiteral("VX-CAD"), QStringLiteral("optionbars"));
        // Tests running in one process must not see each other's settings.
        s->clearAll();
        view = std::make_unique<DV_StaticGraphicView>(600, 600);
        view->setContainer(&graphic);
    }

    template <class T, class... A> std::unique_ptr<T> make(A... args) {
        return std::make_unique<T>(graphic, *view, args...);
    }

    // What the settings file holds, read past the store's cache.
    static QVariant stored(const QString& key) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VX-CAD"),
                    QStringLiteral("optionbars"));
        return s.value(key);
    }
    // A value in the settings file as a bar would find it on its next start.
    static void store(const QString& group, const QString& key, const QVariant& value) {
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup(group);
        s->writeEntry(key, value);
        s->endGroup();
    }

    template <class W = QLineEdit> static W* input(QWidget* bar, const char* name) {
        W* w = bar->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    DV_Graphic graphic;
    std::unique_ptr<DV_StaticGraphicView> view;
};
