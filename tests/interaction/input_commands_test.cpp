// Command words, aliases, option words, key codes, the calculator prefix and the alias file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "interaction/input/dv_commands.h"
#include "support/input_recordingfactory.h"

namespace {

// Every test process gets its own empty data folder, so the alias file the command
// words create on first use never lands in the real home.
struct TempDataHome {
    // Points both XDG_DATA_HOME and HOME at the temporary folder before any command-word lookup
    // runs, so QStandardPaths resolves its writable data location inside that folder. Test mode
    // stays off so the location is the one derived from these variables.
    TempDataHome() {
        dir.setAutoRemove(true);
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        qputenv("HOME", dir.path().toLocal8Bit());
        QStandardPaths::setTestModeEnabled(false);
    }
    QTemporaryDir dir;
};
// Function-local static, built on the first call and kept for the whole process, so every test
// sees the environment pointed at the same folder.
TempDataHome& dataHome() {
    static TempDataHome home;
    return home;
}
// A namespace-scope initializer that calls dataHome() during static initialization, before any
// test body can reach DV_Commands::instance(). The comma expression discards the reference and
// yields true.
const bool dataHomeReady = (dataHome(), true);

DV_Commands* cmds() { return DV_Commands::instance(); }

// Returns an empty list when the file can't be opened, so a missing alias file shows up as a size
// mismatch in the assertion instead of an error here.
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList out;
    QTextStream in(&f);
    while (!in.atEnd()) out << in.readLine();
    return out;
}

// ASSERT_TRUE in a void helper returns only from the helper, not from the test, so a failed open
// surfaces again when the caller reads the folder.
void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write(text.toUtf8());
}

}  // namespace

// The same counts appear further down: complete("") returns all 79 main words, and the alias file
// written on first use has one line per built-in alias, 92.
TEST(InputCommands, BuiltInVocabularySizes) {
    EXPECT_EQ(cmds()->getMainWords().size(), 79);
    EXPECT_EQ(cmds()->getAliasWords().size(), 92);
}

// Lookup is case-sensitive. "LINE" gives 0, the same as an unknown word or an empty string, while
// "line" and its aliases "li" and "l" all give 87.
TEST(InputCommands, CmdToActionTable) {
    struct Case { const char* word; int id; } cases[] = {
        {"line", 87}, {"li", 87}, {"l", 87}, {"LINE", 0}, {"", 0}, {"hatch", 85},
        {"arc", 63}, {"a", 63}, {"dimregen", 215}, {"parallel", 95}, {"pa", 95}, {"nosuch", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmds()->cmdToAction(QString::fromLatin1(c.word), false), c.id) << c.word;
}

// With verbose set, a hit posts "Command: <typed> (<main word>)". "regen" is reported with
// "redraw" and "di" with "cut". A miss such as "LINE" posts nothing.
TEST(InputCommands, VerbosePostsTheFirstMainWordOfTheId) {
    InputRecordingFactory ui;
    EXPECT_EQ(cmds()->cmdToAction("regen", true), 46);
    EXPECT_EQ(cmds()->cmdToAction("di", true), 155);
    EXPECT_EQ(cmds()->cmdToAction("LINE", true), 0);
    EXPECT_EQ(ui.messages, QStringList({"Command: regen (redraw)", "Command: di (cut)"}));
}

// command() returns the translated word without posting anything when it succeeds. On failure it
// returns an empty string and posts "Command not found: <word>".
TEST(InputCommands, CommandTranslatesOrReportsUnknown) {
    InputRecordingFactory ui;
    EXPECT_EQ(cmds()->command("close"), "close");
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(cmds()->command("bogusword").isEmpty());
    EXPECT_EQ(ui.messages, QStringList({"Command not found: bogusword"}));
}

// Rows show that "C" and "c" both match close, and that "t" matches through but not text.
// Accepting a longer alias such as "txt", "ang" or "u" posts a Command message, while an accepted
// one-letter shortcut posts nothing. "an" is not accepted for angle.
TEST(InputCommands, CheckCommandTable) {
    struct Case { const char* cmd; const char* typed; bool result; const char* posted; } cases[] = {
        {"close", "C", true, nullptr},
        {"close", "c", true, nullptr},
        {"length", "l", true, nullptr},
        {"through", "t", true, nullptr},
        {"text", "t", false, nullptr},
        {"text", "txt", true, "Command: txt (text)"},
        {"angle", "ang", true, "Command: ang (angle)"},
        {"angle", "an", false, nullptr},
        {"help", "?", true, nullptr},
        {"undo", "u", true, "Command: u (undo)"},
        {"columnspacing", "cs", true, nullptr},
        {"reversed", "rev", true, nullptr},
        {"number", "n", true, nullptr},
        {"radius", "xyz", false, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh recording factory for each row, so messages posted by one row can't be counted
        // against the next.
        InputRecordingFactory ui;
        EXPECT_EQ(cmds()->checkCommand(c.cmd, c.typed), c.result) << c.cmd << " / " << c.typed;
        if (c.posted)
            EXPECT_EQ(ui.messages, QStringList({c.posted})) << c.cmd << " / " << c.typed;
        else
            EXPECT_TRUE(ui.messages.isEmpty()) << c.cmd << " / " << c.typed;
    }
}

// The prefix match ignores case, since "Z" finds the zoom words. An empty prefix returns the full
// main-word list of 79, and "za" matches nothing.
TEST(InputCommands, CompleteUsesMainWordsOnly) {
    EXPECT_EQ(cmds()->complete("ci"), QStringList({"circle", "circle2", "circle3", "circlecr"}));
    EXPECT_EQ(cmds()->complete("Z"),
              QStringList({"zoomauto", "zoompan", "zoomprevious", "zoomwindow"}));
    EXPECT_EQ(cmds()->complete("").size(), 79);
    EXPECT_TRUE(cmds()->complete("za").isEmpty());
}

// Codes match regardless of case, and the message reports the code in lower case. Codes such as
// "1a", "-l", "Fn1" and the empty string give 0 and post no message.
TEST(InputCommands, KeycodeTable) {
    struct Case { const char* code; int id; const char* posted; } cases[] = {
        {"li", 87, "Accepted keycode: li"}, {"LI", 87, "Accepted keycode: li"},
        {"Li", 87, "Accepted keycode: li"}, {"line", 87, "Accepted keycode: line"},
        {"1a", 0, nullptr}, {"-l", 0, nullptr}, {"Fn1", 0, nullptr}, {"", 0, nullptr},
    };
    for (const Case& c : cases) {
        InputRecordingFactory ui;
        EXPECT_EQ(cmds()->keycodeToAction(c.code), c.id) << c.code;
        if (c.posted) EXPECT_EQ(ui.messages, QStringList({c.posted})) << c.code;
        else EXPECT_TRUE(ui.messages.isEmpty()) << c.code;
    }
}

// Once the alias file maps "Fn1", that exact spelling resolves to 87. "fn1" still gives 0, so an
// alias used this way has to match exactly, case included.
TEST(InputCommands, KeycodeWithPrefixNeedsAnExactAlias) {
    QTemporaryDir dir;
    // readAliasFile loads the file named vxcad.alias inside the folder it is given.
    writeFile(dir.path() + "/vxcad.alias", "Fn1 line\n");
    ASSERT_TRUE(cmds()->readAliasFile(dir.path()));
    EXPECT_EQ(cmds()->keycodeToAction("Fn1"), 87);
    EXPECT_EQ(cmds()->keycodeToAction("fn1"), 0);
}

// The prefix is matched after trimming and regardless of case, and "calculate" and "calcx" are
// accepted too. The trimmed rest is returned. A prefix with nothing after it, or any other first
// word, gives a null QString, so the loop checks isNull rather than isEmpty.
TEST(InputCommands, CalculatorExpressionTable) {
    struct Case { const char* text; const char* expr; } cases[] = {
        {"cal 1+2", "1+2"},         {"  cal   1+2  ", "1+2"}, {"calculate 3*4", "3*4"},
        {"calcx 5", "5"},           {"CAL 7/2", "7/2"},      {"cal", nullptr},
        {"cal    ", nullptr},       {"line 1", nullptr},
    };
    for (const Case& c : cases) {
        const QString r = DV_Commands::calculatorExpression(c.text);
        if (c.expr) EXPECT_EQ(r, QString(c.expr)) << c.text;
        else EXPECT_TRUE(r.isNull()) << c.text;
    }
}

// Depends on the first instance() call having written the alias file into the temporary data
// folder. That file has 8 header lines, then one tab-separated "alias, untranslated command" line
// for each of the 92 built-in aliases, starting with "a\tarc".
TEST(InputCommands, FirstUseCreatesTheAliasFile) {
    cmds();
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QStringList lines = readLines(dataDir + "/vxcad.alias");
    ASSERT_EQ(lines.size(), 8 + 92);
    EXPECT_EQ(lines.at(0), "#VX-CAD alias v1");
    EXPECT_EQ(lines.at(4), "# <alias>\\t<command-untranslated>");
    EXPECT_EQ(lines.at(6), "# l\tline");
    EXPECT_EQ(lines.at(8), "a\tarc");
}

// Rules checked: fields are split on any run of spaces and tabs, and words past the second are
// ignored. A built-in alias is never replaced, and a main word can't become an alias. '#' lines,
// one-word lines and unknown commands are dropped. For a repeated alias the later line wins, so
// "twice" gets 66, not 87. Keys keep their case. "close", accepted only as an option word, is not
// taken as an alias command.
TEST(InputCommands, AliasFileLinesTable) {
    QTemporaryDir dir;
    writeFile(dir.path() + "/vxcad.alias",
              "# comment\n"
              "  \t myline \t\t line  extra\n"
              "po circle\n"
              "line circle\n"
              "#skipme line\n"
              "single\n"
              "twice line\n"
              "twice circle\n"
              "ghost nothing\n"
              "CAPS arc\n"
              "viaopt close\n");
    ASSERT_TRUE(cmds()->readAliasFile(dir.path()));
    const auto& aliases = cmds()->getAliasWords();
    EXPECT_EQ(aliases.value("myline"), 87);
    EXPECT_EQ(aliases.value("po"), 108);   // built-in alias wins
    EXPECT_EQ(cmds()->cmdToAction("line", false), 87);
    EXPECT_FALSE(aliases.contains("line"));
    EXPECT_FALSE(aliases.contains("#skipme"));
    EXPECT_FALSE(aliases.contains("single"));
    EXPECT_EQ(aliases.value("twice"), 66);
    EXPECT_FALSE(aliases.contains("ghost"));
    EXPECT_EQ(aliases.value("CAPS"), 63);
    EXPECT_FALSE(aliases.contains("caps"));
    EXPECT_FALSE(aliases.contains("viaopt"));
}

// An empty path or a folder that doesn't exist makes readAliasFile return false, and the alias
// table stays at its earlier size.
TEST(InputCommands, AliasFileWithoutFolderChangesNothing) {
    const int before = cmds()->getAliasWords().size();
    EXPECT_FALSE(cmds()->readAliasFile(QString()));
    EXPECT_FALSE(cmds()->readAliasFile("/nonexistent/folder/for/sure"));
    EXPECT_EQ(cmds()->getAliasWords().size(), before);
}
