// The command edit: history, shorthand, variables, calculator, keys and command files.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QClipboard>
#include <QTemporaryDir>

#include "interaction/input/pw_commandedit.h"
#include "support/input_testview.h"

namespace {

// A fresh edit per test, with its command and message signals collected into lists.
class CommandEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit = std::make_unique<PW_CommandEdit>();
        QObject::connect(edit.get(), &PW_CommandEdit::command, [this](QString c) { commands << c; });
        QObject::connect(edit.get(), &PW_CommandEdit::message, [this](QString m) { messages << m; });
    }
    // Clears both lists, then sends Return as if typed, so each check sees only this input's
    // signals.
    void confirm(const QString& text) {
        commands.clear();
        messages.clear();
        edit->setText(text);
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit.get(), &e);
    }
    void key(int k, const QString& text = QString()) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(edit.get(), &e);
    }

    std::unique_ptr<PW_CommandEdit> edit;
    QStringList commands;
    QStringList messages;
};

}  // namespace

TEST_F(CommandEditTest, InputSequenceTable) {
    int cleared = 0;
    QObject::connect(edit.get(), &PW_CommandEdit::clearCommandsHistory, [&] { ++cleared; });
    // Rows run in order and share state. "x=5" defines \x for later rows, and p holds a ';' list
    // that sends three commands. "10..20" becomes "@10,20", and "line;" sends "line" plus an empty
    // command. In calculator mode, "90d" and "45deg" are converted by pi/180, and non-math input
    // gives an error. "clear" asks for the history to be cleared once.
    struct Row { const char* input; QStringList sent; QStringList msgs; } rows[] = {
        {"x=5", {}, {}},
        {"\\x,10", {"5,10"}, {}},
        {"@\\x,\\x", {"@5,5"}, {}},
        {"\\y,1", {"y,1"}, {}},
        {"p=line;10,10;20,20", {}, {}},
        {"\\p", {"line", "10,10", "20,20"}, {}},
        {"\\q", {}, {}},
        {"10..20", {"@10,20"}, {}},
        {"line;", {"line", ""}, {}},
        {"cal", {}, {"Calculator mode: On"}},
        {"2*3", {}, {"2*3 = 6"}},
        {"90d", {}, {"90*pi/180 = 1.57079632679"}},
        {"45deg", {}, {"45*pi/180 = 0.785398163397"}},
        {"line", {}, {"Calculator error for input: line"}},
        {"cal", {}, {"Calculator mode: Off"}},
        {"clear", {}, {}},
    };
    for (const Row& r : rows) {
        confirm(r.input);
        EXPECT_EQ(commands, r.sent) << r.input;
        EXPECT_EQ(messages, r.msgs) << r.input;
        EXPECT_TRUE(edit->text().isEmpty()) << r.input;
    }
    // Definitions, calculator input and clear are kept out of history. "10..20" is stored as its
    // expansion.
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(edit->getVariables().value("x"), "5");
    EXPECT_EQ(edit->getHistory(),
              QStringList({"\\x,10", "@\\x,\\x", "\\y,1", "\\p", "\\q", "@10,20", "line;"}));
}

TEST_F(CommandEditTest, SelfReferringVariablesStopWithAMessage) {
    // A variable that refers to itself, directly or through another, sends nothing and gives one
    // message. The chain d to e to line ends, so it expands.
    confirm("a=\\a");
    confirm("\\a");
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_EQ(messages.size(), 1);
    confirm("b=\\c;\\c");
    confirm("c=\\b");
    confirm("\\b");
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_EQ(messages.size(), 1);
    // A finite chain still expands.
    confirm("d=\\e");
    confirm("e=line");
    confirm("\\d");
    EXPECT_EQ(commands, QStringList({"line"}));
}

TEST_F(CommandEditTest, HistoryRecall) {
    // Up on an empty history leaves the line empty. Recall stops at the oldest entry, and Down
    // past the newest clears the line.
    key(Qt::Key_Up);
    EXPECT_TRUE(edit->text().isEmpty());
    for (const char* t : {"one", "two", "three"}) confirm(t);
    key(Qt::Key_Up);
    EXPECT_EQ(edit->text(), "three");
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(edit->text(), "one");
    key(Qt::Key_Up);
    EXPECT_EQ(edit->text(), "one");
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(edit->text(), "three");
    key(Qt::Key_Down);
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(CommandEditTest, EscapeSpaceTabAndKeycodes) {
    int esc = 0, tab = 0;
    QStringList codes;
    QObject::connect(edit.get(), &PW_CommandEdit::escape, [&] { ++esc; });
    QObject::connect(edit.get(), &PW_CommandEdit::tabPressed, [&] { ++tab; });
    QObject::connect(edit.get(), &PW_CommandEdit::keycode, [&](QString c) { codes << c; });
    edit->setText("abc");
    // The first Escape only clears the text. The second, on an empty line, emits escape.
    key(Qt::Key_Escape);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(esc, 0);
    key(Qt::Key_Escape);
    EXPECT_EQ(esc, 1);

    commands.clear();
    // A space on an empty line sends an empty command and records it in history.
    key(Qt::Key_Space, " ");
    EXPECT_EQ(commands, QStringList({""}));
    EXPECT_EQ(edit->getHistory(), QStringList({""}));

    key(Qt::Key_Tab);
    EXPECT_EQ(tab, 1);

    // In keycode mode, letters are gathered and sent as one code, "li", once the second letter is
    // typed.
    edit->keycodeMode = true;
    key(Qt::Key_L, "l");
    EXPECT_EQ(codes.size(), 0);
    key(Qt::Key_I, "i");
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes.at(0), "li");
}

TEST_F(CommandEditTest, CommandFileKeepsBlanksInsideALine) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/cmds.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    // Comment lines are skipped, outer spaces are trimmed and inner ones kept, and the blank line
    // sends an empty command.
    f.write("# comment\n  line  \ntext hello world\n\n10,10\n");
    f.close();
    commands.clear();
    edit->readCommandFile(path);
    EXPECT_EQ(commands, QStringList({"line", "text hello world", "", "10,10"}));
    commands.clear();
    // A file that does not exist sends nothing.
    edit->readCommandFile(dir.path() + "/missing.txt");
    EXPECT_TRUE(commands.isEmpty());
}

TEST_F(CommandEditTest, PasteTurnsLinesIntoOneCommandList) {
    QApplication::clipboard()->setText("line\n0,0\n10,10");
    // Clipboard lines are joined with ';', and Return splits them back into three commands.
    edit->modifiedPaste();
    EXPECT_EQ(edit->text(), "line;0,0;10,10");
    commands.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(commands, QStringList({"line", "0,0", "10,10"}));
}
