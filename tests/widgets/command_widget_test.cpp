// The command line: echo and the unknown-command line, the prefix all completions share,
// type-ahead from other widgets and the key-code mode kept in the settings file.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QTextEdit>

#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/pw_commandedit.h"
#include "ui/widgets/pw_commandhistory.h"
#include "ui/widgets/pw_commandwidget.h"

namespace {

// Only the non-empty lines of the history pane, so blank separators are ignored.
QStringList historyLines(const PW_CommandWidget& w) {
    QStringList lines = w.teHistory->toPlainText().split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

// Each entry is echoed once, trimmed. A word nothing accepts adds an Unknown command line,
// coordinates add none, and an all-space entry gives only the unknown line. The entry field is
// emptied in every case, with or without a handler.
TEST(CommandWidget, EntriesEchoOnceAndRefusedWordsAreReported) {
    const struct {
        const char* name;
        QString typed;
        QStringList expected;
    } cases[] = {
        {"word with spaces around", "  foo  ", {"foo", "Unknown command: foo"}},
        {"coordinate pair", "1,2", {"1,2"}},
        {"relative coordinate", "@5<30", {"@5<30"}},
        {"empty entry", "   ", {"Unknown command: "}},
    };
    for (bool withHandler : {false, true}) {
        PW_ActionHandler handler; // no drawing: it takes no word
        for (const auto& c : cases) {
            PW_CommandWidget w;
            if (withHandler)
                w.setActionHandler(&handler);
            w.leCommand->setText("pending");
            w.handleCommand(c.typed);
            EXPECT_EQ(historyLines(w), c.expected) << c.name << " handler " << withHandler;
            EXPECT_TRUE(w.leCommand->text().isEmpty()) << c.name;
        }
    }
}

// Without an action handler, tab, escape and key codes leave the text and history unchanged.
TEST(CommandWidget, WithoutHandlerTabEscapeAndKeycodesDoNothing) {
    PW_CommandWidget w;
    w.leCommand->setText("li");
    w.tabPressed();
    w.escape();
    w.handleKeycode("li");
    EXPECT_EQ(w.leCommand->text(), "li");
    EXPECT_TRUE(historyLines(w).isEmpty());
}

// The result is the longest prefix all entries share; an empty list gives an empty string, and
// entries that differ only in case share nothing.
TEST(CommandWidget, RootCommandIsTheLongestSharedPrefix) {
    PW_CommandWidget w;
    const struct {
        const char* name;
        QStringList list;
        QString typed;
        QString root;
    } cases[] = {
        {"offset family", {"offset", "offs"}, "o", "offs"},
        {"empty list", {}, "o", ""},
        {"nothing shared beyond typed", {"line", "linear", "lock"}, "l", "l"},
        {"one entry", {"circle"}, "", "circle"},
        {"case counts", {"Line", "line"}, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(w.getRootCommand(c.list, c.typed), c.root) << c.name;
        // Independent check: every entry starts with the answer.
        for (const QString& e : c.list)
            EXPECT_TRUE(e.startsWith(w.getRootCommand(c.list, c.typed))) << c.name;
    }
}

// Plain letters, shifted letters and keypad digits typed in another widget are taken; control
// chords, Escape, Return on an empty line and releases are not.
TEST(CommandWidget, TypeAheadTakesPlainKeysOnly) {
    PW_CommandWidget w;
    QLineEdit other;
    other.installEventFilter(&w);
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        bool taken;
    } cases[] = {
        {"plain letter", Qt::Key_A, Qt::NoModifier, true},
        {"shifted letter", Qt::Key_A, Qt::ShiftModifier, true},
        {"keypad digit", Qt::Key_5, Qt::KeypadModifier, true},
        {"copy", Qt::Key_C, Qt::ControlModifier, false},
        {"escape", Qt::Key_Escape, Qt::NoModifier, false},
        {"return on an empty line", Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        // Every press carries the text a, so only the key and modifiers differ between cases.
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QStringLiteral("a"));
        EXPECT_EQ(w.eventFilter(&other, &press), c.taken) << c.name;
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(w.eventFilter(&other, &release));
}

TEST(CommandWidget, KeycodeModeIsKeptInTheSettingsFile) {
    {
        // The first widget is destroyed before the file is read; sync makes the new reader see
        // what it wrote.
        PW_CommandWidget w;
        EXPECT_FALSE(w.leCommand->keycodeMode);
        auto* action = w.findChild<QAction*>("keycode_action");
        ASSERT_NE(action, nullptr);
        action->setChecked(true);
        EXPECT_TRUE(w.leCommand->keycodeMode);
    }
    QSettings stored;
    stored.sync();
    EXPECT_TRUE(stored.value("Widgets/KeycodeMode").toBool());
    PW_CommandWidget next;
    EXPECT_TRUE(next.leCommand->keycodeMode);
    EXPECT_TRUE(next.findChild<QAction*>("keycode_action")->isChecked());
}

TEST(CommandWidget, CommandLabelFallsBackToItsOwnText) {
    PW_CommandWidget w;
    w.leCommand->setText("x");
    // setCommand empties the entry, and an empty prompt falls back to Command:.
    w.setCommand("Specify first point");
    EXPECT_EQ(w.lCommand->text(), "Specify first point");
    EXPECT_TRUE(w.leCommand->text().isEmpty());
    w.setCommand(QString());
    EXPECT_EQ(w.lCommand->text(), "Command:");
}

} // namespace
