// The active layer name label and its form.

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/widgets/pw_activelayername.h"

namespace {

// Checks the form's fixed setup: object name, title, label texts, a centred name that can be
// selected by keyboard, and its tooltip; setLayerName shows the given text unchanged.
TEST(ActiveLayerName, FormAndName) {
    PW_ActiveLayerName w;
    EXPECT_EQ(w.objectName(), QString("PW_ActiveLayerName"));
    EXPECT_EQ(w.windowTitle(), QString("Selection"));
    EXPECT_EQ(w.lActiveLayer->text(), QString("Current Layer"));
    EXPECT_TRUE(w.lActiveLayerName->text().isEmpty());
    EXPECT_EQ(w.lActiveLayerName->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(w.lActiveLayerName->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    EXPECT_TRUE(w.lActiveLayerName->toolTip().contains("Name of Current Active Layer"));
    w.setLayerName("0");
    EXPECT_EQ(w.lActiveLayerName->text(), QString("0"));

    QWidget named;
    named.setObjectName("kept");
    Ui::PW_ActiveLayerName form;
    // setupUi keeps a widget's existing object name.
    form.setupUi(&named);
    EXPECT_EQ(named.objectName(), QString("kept"));
}

}  // namespace
