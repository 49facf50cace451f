// The protocol test tool's command catalogue, its CVCP image view and its IMOD frames, and the
// hex view the tool shows bytes in.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>

#include "protocoltest/pt_dialog.h"
#include "protocoltest/pt_hexedit.h"

namespace {

// Each test writes its catalogue into a folder of its own and makes it the current one.
class ProtocolCatalogue : public ::testing::Test {
protected:
    // The dialog reads protocol.json from the current folder, so each test points it at its own
    // temporary folder and TearDown restores the previous one.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }
    // Opening WriteOnly truncates the file, so each call replaces the whole catalogue.
    void write(const QByteArray& json) {
        QFile f(dir.filePath("protocol.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    // Builds a catalogue of n named entries, e.g. n = 2 gives
    // {"command":[{"name":"C0"},{"name":"C1"}]}.
    static QByteArray entries(int n) {
        QByteArray list;
        for (int i = 0; i < n; ++i)
            list += (i ? "," : "") + QByteArray("{\"name\":\"C") + QByteArray::number(i) + "\"}";
        return "{\"command\":[" + list + "]}";
    }
    // Row and column of every catalogue button, by its name.
    static QMap<QString, QPair<int, int>> cells(Dialog& w) {
        QMap<QString, QPair<int, int>> out;
        // Grid items that hold no push button are skipped, and the spans are read but not used.
        for (int i = 0; i < w.gb_la->count(); ++i) {
            int r = 0, c = 0, rs = 0, cs = 0;
            w.gb_la->getItemPosition(i, &r, &c, &rs, &cs);
            if (auto* b = qobject_cast<QPushButton*>(w.gb_la->itemAt(i)->widget()))
                out.insert(b->objectName(), {r, c});
        }
        return out;
    }
    QTemporaryDir dir;
    QString previous;
};

// The cases fit a column count of the whole part of √n minus one, with at least one column: 8
// gives 2 − 1 = 1, 10 gives 3 − 1 = 2, 25 gives 5 − 1 = 4, and 3 gives 0, raised to 1. Entries
// fill the grid row by row, so with 10 entries C9 sits at row 4, column 1.
TEST_F(ProtocolCatalogue, ButtonsFillAGridOfRootNMinusOneColumns) {
    struct Case {
        const char* name;
        int entries;
        int columns;
    } cases[] = {{"three: one column", 3, 1}, {"eight: one column", 8, 1}, {"nine: two", 9, 2},
                 {"ten: two", 10, 2},         {"sixteen: three", 16, 3},   {"twenty-five: four", 25, 4}};
    for (const Case& c : cases) {
        write(entries(c.entries));
        Dialog w;
        const auto grid = cells(w);
        ASSERT_EQ(grid.size(), c.entries) << c.name;
        for (int i = 0; i < c.entries; ++i)
            EXPECT_EQ(grid.value(QStringLiteral("C%1").arg(i)), qMakePair(i / c.columns, i % c.columns))
                << c.name << " entry " << i;
    }
}

TEST_F(ProtocolCatalogue, ElementsThatAreNoObjectsKeepTheirCellEmpty) {
    // Five elements give one column. The number 7 keeps its index 2, so row 2 stays empty and D,
    // at index 3, lands in row 3.
    write(R"({"command":[{"name":"A"},{"name":"B"},7,{"name":"D"},{"name":"E"}]})");
    Dialog w;
    const auto grid = cells(w);
    EXPECT_EQ(grid.size(), 4);
    EXPECT_EQ(grid.value("D"), qMakePair(3, 0));
    EXPECT_EQ(w.gb_la->itemAtPosition(2, 0), nullptr);
}

TEST_F(ProtocolCatalogue, NoButtonsWithoutACommandArray) {
    // A top-level array, a command object instead of an array, a missing command key and broken
    // JSON each give an empty table and no buttons.
    const char* files[] = {R"([{"name":"A"}])", R"({"command":{"name":"A"}})", R"({"other":[{"name":"A"}]})",
                           "{not json"};
    for (const char* json : files) {
        write(json);
        Dialog w;
        EXPECT_TRUE(w.protocolTable().isEmpty()) << json;
        EXPECT_EQ(w.gb_pb->findChildren<QPushButton*>().size(), 0) << json;
    }
    // With no catalogue file at all, loadProtocol reports failure.
    QFile::remove(dir.filePath("protocol.json"));
    Dialog none;
    EXPECT_FALSE(none.loadProtocol());
}

TEST_F(ProtocolCatalogue, ButtonsWriteFramesAndShowTheDocumentation) {
    write(R"({"command":[
        {"name":"TEST","brief":"presence","summary":"answers its echo","send":"[TEST]","ret":"[TEST]",
         "result":["echo", 5],"explain":["no parameters"]},
        {"name":"FOPN","summary":"opens a file"},
        {"summary":"nameless"}]})");
    Dialog w;
    ASSERT_EQ(w.protocolTable().size(), 3);
    // Buttons are found by object name, which is the entry's name.
    QPushButton* test = w.gb_pb->findChild<QPushButton*>("TEST");
    QPushButton* fopn = w.gb_pb->findChild<QPushButton*>("FOPN");
    ASSERT_TRUE(test && fopn);
    EXPECT_EQ(test->text(), "presence") << "the brief is the caption";
    EXPECT_EQ(test->toolTip(), "answers its echo");
    EXPECT_EQ(fopn->text(), "FOPN");
    EXPECT_EQ(test->focusPolicy(), Qt::NoFocus);

    // In the default mode each click replaces the editor text, so "old" and [TEST] are both gone
    // and only FOPN's frame is left; an entry without send still yields "[<name>]".
    w.te_user->setPlainText("old");
    test->click();
    fopn->click();
    EXPECT_EQ(w.te_user->toPlainText(), "[FOPN]") << "overwrite mode keeps the last frame only";
    w.rb_zj->setChecked(true);
    w.te_user->clear();
    test->click();
    fopn->click();
    EXPECT_EQ(w.te_user->toPlainText(), "[TEST][FOPN]");

    // Tab 1 is the hex editor. With appending still selected, the frame goes after the existing
    // byte "x".
    w.tw_send->setCurrentIndex(1);
    w.he_send->setData("x");
    test->click();
    EXPECT_EQ(w.he_send->data(), "x[TEST]");
    w.rb_fg->setChecked(true);
    QPushButton* nameless = nullptr;
    // The nameless entry has no object name to search by, so it is found through protocolTable,
    // which maps each button to its entry.
    for (auto it = w.protocolTable().begin(); it != w.protocolTable().end(); ++it)
        if (it.value().name.isEmpty())
            nameless = it.key();
    ASSERT_NE(nameless, nullptr);
    EXPECT_TRUE(nameless->text().isEmpty());
    // With rb_fg checked the frame replaces the hex data, and an empty name gives "[]".
    nameless->click();
    EXPECT_EQ(w.he_send->data(), "[]");

    w.tb_rec->setPlainText("received data");
    // A click also replaces the received-data view with the entry's documentation: name, summary,
    // send and ret, then the result lines and the explain lines. Of result's two elements only the
    // text "echo" shows, and the brief is not part of it.
    test->click();
    EXPECT_EQ(w.tb_rec->toPlainText(),
              QStringLiteral("命令：TEST\n作用：answers its echo\n发送：[TEST]\n返回：[TEST]\n"
                             "结果：\necho\n\n说明：\nno parameters"));
}

class ProtocolImages : public ProtocolCatalogue {
protected:
    // The image windows the tool opened.
    static QList<QLabel*> imageWindows(Dialog& w) {
        // Image windows are found among the dialog's children as top-level labels with that title.
        QList<QLabel*> out;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->isWindow() && l->windowTitle() == QStringLiteral("图片"))
                out << l;
        return out;
    }
};

TEST_F(ProtocolImages, ACvcpReplyShowsItsGreyImage) {
    write(R"({"command":[]})");
    Dialog w;
    // The bytes include 0x00, so the array is given its length explicitly.
    const QByteArray pixels("\x00\x10\x20\x30\x40\x50\x60\x70\xff", 9);
    // The frame sits between noise and tail. The third field, 3, makes a 3 × 3 image from the 9
    // bytes that follow, row by row, so byte i is the pixel at (i % 3, i / 3).
    w.he_rec->setData("noise[CVCP,7,3," + pixels + "]tail");
    w.pb_img->click();
    QList<QLabel*> shown = imageWindows(w);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0]->isVisible());
    // Windows delete themselves when closed, so repeated presses do not pile up hidden labels.
    EXPECT_TRUE(shown[0]->testAttribute(Qt::WA_DeleteOnClose));
    const QImage image =
        shown[0]->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(image.size(), QSize(3, 3));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(quint8(image.pixelColor(i % 3, i / 3).red()), quint8(pixels[i])) << "pixel " << i;
    w.pb_img->click();
    EXPECT_EQ(imageWindows(w).size(), 2) << "each press opens one more window";
}

TEST_F(ProtocolImages, MalformedImageRepliesAreIgnored) {
    write(R"({"command":[]})");
    struct Case {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"no CVCP", "[CVCQ,1,1,\x05]"},
        {"two commas only", "[CVCP,1,1"},
        {"size zero", "[CVCP,1,0,]"},
        {"size not a number", "[CVCP,1,x,\x05]"},
        {"one byte short", QByteArray("[CVCP,1,2,\x01\x02\x03]", 14)},
        {"no closing bracket", QByteArray("[CVCP,1,2,\x01\x02\x03\x04", 14)},
        {"crafted huge size", "[CVCP,1,3037000500,\x01\x02]"},
        {"negative size", "[CVCP,1,-3,\x01\x02]"},
    };
    for (const Case& c : cases) {
        Dialog w;
        w.he_rec->setData(c.data);
        w.pb_img->click();
        EXPECT_TRUE(imageWindows(w).isEmpty()) << c.name;
    }
}

// Each pixel's red and green are x × 50 and its blue is that plus y, so the two rows differ
// slightly after conversion to grey.
TEST_F(ProtocolImages, ImodFramesCarryTheSizesTwiceAndTheGreyBytes) {
    write(R"({"command":[{"name":"IMOD","summary":"uploads an image"}]})");
    QImage image(5, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixelColor(x, y, QColor(x * 50, x * 50, x * 50 + y));
    const QString png = dir.filePath("five-by-two.png");
    ASSERT_TRUE(image.save(png));
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    junk.close();

    Dialog w;
    QString chosen;
    QStringList asked;
    // Stands in for the file dialog; returning an empty path acts as a cancel.
    w.chooseImage = [&](const QString& caption, const QString& filter) {
        asked << caption + "|" + filter;
        return chosen;
    };
    QPushButton* imod = w.gb_pb->findChild<QPushButton*>("IMOD");
    ASSERT_NE(imod, nullptr);
    w.he_send->setData("kept");
    // A cancelled choice still switches to the hex tab and shows the documentation, but leaves the
    // hex data as it was.
    imod->click(); // cancelled
    EXPECT_EQ(w.tw_send->currentIndex(), 1);
    EXPECT_EQ(w.he_send->data(), "kept");
    EXPECT_EQ(asked.value(0), QStringLiteral("打开图片|图片 (*.bmp *.jpg *.png *.svg);;jpeg (*.jpeg *.jpg)"));
    EXPECT_TRUE(w.tb_rec->toPlainText().startsWith(QStringLiteral("命令：IMOD\n作用：uploads an image")));

    chosen = dir.filePath("junk.png");
    imod->click();
    EXPECT_EQ(w.he_send->data(), "kept") << "no frame for an unreadable image";

    chosen = png;
    w.rb_zj->setChecked(true); // replaced in append mode as well
    imod->click();
    const QByteArray frame = w.he_send->data();
    // The sizes 5 and 2 appear twice, after the fixed "image1,-1,-1".
    const QByteArray head = "[IMOD,image1,-1,-1,5,2,5,2,";
    ASSERT_TRUE(frame.startsWith(head)) << frame.left(40).toStdString();
    // The frame is the head, then 5 × 2 = 10 grey bytes, then the closing bracket.
    ASSERT_EQ(frame.size(), head.size() + 10 + 1);
    EXPECT_EQ(frame.back(), ']');
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(quint8(frame.at(head.size() + i)), quint8(qGray(grey.pixel(i % 5, i / 5)))) << "byte " << i;
}

TEST(ProtocolHexEdit, LinesAndTyping) {
    PT_HexEdit h;
    // Four bytes per line, in lower case. Each line is an 8-digit address, the hex bytes and the
    // bytes as text, with '.' for unprintable ones.
    h.setBytesPerLine(4);
    h.setHexCaps(false);
    h.setData(QByteArray("AB\x00\xfe\x7f", 5));
    EXPECT_EQ(h.lineCount(), 2);
    EXPECT_EQ(h.lineText(0), "00000000  41 42 00 fe  AB..");
    // The short last line is padded with spaces, so its text column lines up with full lines.
    EXPECT_EQ(h.lineText(1), "00000004  7f           .");
    h.setAddressArea(false);
    h.setHexCaps(true);
    EXPECT_EQ(h.lineText(0), "41 42 00 FE  AB..");

    // Sends each character as a key press carrying only text (key code 0); press sends a key code
    // without text.
    auto type = [&h](const QString& keys) {
        for (QChar k : keys) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(k));
            QApplication::sendEvent(&h, &e);
        }
    };
    auto press = [&h](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&h, &e);
    };
    h.setOverwriteMode(false);
    h.setCursorPosition(1);
    // In insert mode the two nibbles make one new byte 0x5b at index 1, before 'B', and leave the
    // cursor on 'B'.
    type("5b");
    EXPECT_EQ(h.data(), QByteArray("A\x5b"
                                   "B\x00\xfe\x7f",
                                   6))
        << "insert mode adds a byte";
    h.setOverwriteMode(true);
    // Overwriting 'B' (0x42) with the nibble c gives 0xc2; the low nibble stays.
    type("c");
    EXPECT_EQ(h.data(), QByteArray("A\x5b\xc2\x00\xfe\x7f", 6)) << "overwrite mode replaces the high nibble";
    press(Qt::Key_Backspace);
    EXPECT_EQ(h.data(), QByteArray("A\xc2\x00\xfe\x7f", 5)) << "the byte before the cursor goes";
    h.setReadOnly(true);
    type("ff");
    press(Qt::Key_Delete);
    EXPECT_EQ(h.data().size(), 5) << "read-only";
    h.setReadOnly(false);
    // The cursor is clamped to the data size, 5, which is just past the last byte.
    h.setCursorPosition(99);
    EXPECT_EQ(h.cursorPosition(), 5);
    type("1");
    type("2");
    EXPECT_EQ(h.data().right(1), "\x12") << "typing behind the end appends";
}

} // namespace
