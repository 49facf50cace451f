// Widget options form and the pointing-device frame: the stored device choice, exact matching
// and the style-sheet chooser that keeps the field when cancelled.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include "tests/dialogs/support/dialog_support.h"
#include "ui/dialogs/nq_widgetoptions.h"

namespace {

// Each case writes or removes Hardware/Device in the default settings and syncs before building
// the frame, which picks its item when constructed. With four items always present, an empty text
// means nothing is selected. "mouse" matches no item because case counts, and saving then stores
// an empty string.
TEST(DeviceOptions, TheStoredDeviceIsSelectedOnlyWhenItMatchesExactly) {
    struct Case {
        const char* name;
        const char* stored; // nullptr: absent
        const char* selected;
        const char* savedAgain;
    } cases[] = {
        {"absent", nullptr, "Mouse", "Mouse"},
        {"tablet", "Tablet", "Tablet", "Tablet"},
        {"other case", "mouse", "", ""},
        {"unknown", "Pen", "", ""},
    };
    for (const Case& c : cases) {
        QSettings settings;
        if (c.stored)
            settings.setValue("Hardware/Device", c.stored);
        else
            settings.remove("Hardware/Device");
        settings.sync();
        QWidget window;
        // Owned by window, so it is destroyed with it at the end of each case.
        auto* frame = new NQ_DeviceOptions(&window);
        EXPECT_EQ(frame->device_combobox->currentText(), c.selected) << c.name;
        EXPECT_EQ(frame->device_combobox->count(), 4);
        window.show();
        frame->save_button->click(); // pressed stores, released closes the window
        EXPECT_FALSE(window.isVisible()) << c.name;
        QSettings after;
        EXPECT_EQ(after.value("Hardware/Device").toString(), c.savedAgain) << c.name;
    }
}

TEST(WidgetOptions, FormDefaultsAndTheStyleSheetChooser) {
    NQ_WidgetOptionsDialog d;
    EXPECT_EQ(d.windowTitle(), "Widget Options");
    EXPECT_EQ(d.toolbar_icon_size_spinbox->value(), 24);
    EXPECT_EQ(d.toolbar_icon_size_spinbox->minimum(), 8);
    EXPECT_EQ(d.toolbar_icon_size_spinbox->maximum(), 150);
    EXPECT_EQ(d.statusbar_height_spinbox->maximum(), 99);
    d.stylesheet_field->setText("/kept.qss");
    // Only a file dialog is rejected; any other modal widget is left as it is. Cancelling must
    // leave the typed path in place.
    dlgtest::whenModal([](QWidget* w) {
        if (auto* fd = qobject_cast<QFileDialog*>(w))
            fd->reject();
    });
    d.chooseStyleSheet();
    EXPECT_EQ(d.stylesheet_field->text(), "/kept.qss");
}

} // namespace
