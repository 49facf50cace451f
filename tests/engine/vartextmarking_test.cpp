// The variable parts of texts around a mark: which updates may ask for input, what a mark
// may never carry, series that end, production lists that are booked, and the marking
// control's view of all of it (DV_MarkTexts).

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_marktexts.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_mtext_fields.h"
#include "engine/text/dv_textsources.h"
#include "platform/spreadsheet.h"

namespace {

using Item = DV_VariableTextItem;

// Scripted input: counts requests and keyboard entries, answers with reply or typed.
class MarkHooks : public DV_TextSourceHooks {
public:
    // Installs this object as the global text-source hooks, and the destructor resets them to
    // nullptr. The scripted input therefore lasts exactly as long as the MarkHooks object in each
    // test.
    MarkHooks() { DV_TextSources::installHooks(this); }
    ~MarkHooks() override { DV_TextSources::installHooks(nullptr); }

    // Counts each request, runs duringWait at most once and returns reply. An empty reply plays a
    // channel that stays silent.
    QByteArray requestOverDefaultChannel(int, const QString&, int, const std::function<bool()>&) override {
        ++requests;
        if (duringWait) {
            auto f = duringWait;
            // The callback is cleared before it runs, so a request made from inside it does not
            // run it again.
            duringWait = nullptr;
            f();
        }
        return reply;
    }
    // Returning keyboard as false plays a keyboard entry window that cannot be opened.
    bool openKeyboardEntry(int) override {
        ++keyboardOpened;
        return keyboard;
    }
    QString keyboardEntryText() override { return typed; }
    // Plays the operator confirming after a set number of event rounds. With 2, the first call
    // leaves 1 and the second reaches 0 and clears the waiting flag on waitingText. With 0, the
    // counter is never decremented.
    void processEvents() override {
        if (confirmAfterRounds > 0 && --confirmAfterRounds == 0 && waitingText)
            waitingText->setInputWaiting(false);
    }

    QByteArray reply;
    bool keyboard = true;
    QString typed;
    int confirmAfterRounds = 0; // the operator confirms after that many event rounds (0: never)
    DV_MText* waitingText = nullptr;
    std::function<void()> duringWait;
    int requests = 0;
    int keyboardOpened = 0;
};

// The name set here is what hook parts in other texts refer to.
DV_MText* addText(DV_Graphic& g, const QString& name, const QList<Item>& parts) {
    auto* t = new DV_MText(&g, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
    t->setName(name);
    DV_VariableTextItemList list;
    for (const Item& it : parts) list.append(it);
    t->setVariableTextItems(list);
    t->setVariableTextEnabled(true);
    g.addEntity(t);
    return t;
}

std::unique_ptr<DV_MText> looseText(const QList<Item>& parts) {
    auto t = std::make_unique<DV_MText>(nullptr, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
    DV_VariableTextItemList list;
    for (const Item& it : parts) list.append(it);
    t->setVariableTextItems(list);
    t->setVariableTextEnabled(true);
    return t;
}

// The timeout and the no-data mode are passed as strings. text is set to the preview that the
// tests check is never marked.
Item channelPart(int kind, const QString& timeout, const QString& noData) {
    Item it;
    it.sourceType = kind;
    it.command = "GET";
    it.timeoutMs = timeout;
    it.timeoutMode = noData;
    it.text = "TCP:string"; // the dialog's preview
    return it;
}

Item fixedPart(const QString& s) {
    Item it;
    it.text = s;
    return it;
}

Item hookPart(const QString& name) {
    Item it;
    it.sourceType = Item::KindHook;
    it.hookName = name;
    return it;
}

// Makes a series from 1 to end in steps of 1, starting at current. marksPerValue says how often
// each value is marked.
Item serialPart(const QString& current, const QString& end, const QString& perValue, int loop) {
    Item it;
    it.sourceType = Item::KindSerial;
    it.currentValue = current;
    it.startValue = "1";
    it.endValue = end;
    it.stepValue = "1";
    it.marksPerValue = perValue;
    it.markCount = "0";
    it.autoLoop = loop;
    it.zeroFillDigits = -1;
    return it;
}

// ---- which updates ask ----

TEST(MarkRefresh, OnlyTheRefreshBeforeAMarkAsks) {
    // Display updates, moded updates and plain updates must not send requests. Only
    // refreshBeforeMark asks the channel.
    MarkHooks hooks;
    hooks.reply = "R1";
    auto t = looseText({channelPart(Item::KindNetwork, "200", "0")});
    t->updateForDisplay();
    t->updateWithMode(2);
    // After a moded update the text stands in mode 1; a plain update is still for display.
    ASSERT_EQ(t->getEvaluationMode(), 1);
    t->update();
    EXPECT_EQ(hooks.requests, 0);
    EXPECT_FALSE(t->isEvaluationAborted());

    t->refreshBeforeMark();
    EXPECT_EQ(hooks.requests, 1);
    EXPECT_EQ(t->getText(), "R1");
    // After the refresh, a plain update keeps the received "R1" and asks nothing.
    t->update();
    EXPECT_EQ(hooks.requests, 1);
    EXPECT_EQ(t->getText(), "R1");
}

// ---- what a mark never carries ----

TEST(MarkRefresh, KeepTheContentNeverMarksThePreview) {
    MarkHooks hooks;
    // Mode "1" keeps the last received content, and the extraction cuts the first character, so
    // "ABCD" becomes "BCD".
    Item it = channelPart(Item::KindNetwork, "200", "1");
    it.extractEnabled = 1;
    it.extractMode = 1; // remove the first character
    it.extractLength = 1;
    auto t = looseText({fixedPart("#"), it});
    // Nothing has arrived yet: the preview "TCP:string" is no value.
    t->refreshBeforeMark();
    EXPECT_FALSE(t->isEvaluationAborted());
    // Only the fixed "#" remains, and the refresh is not aborted.
    EXPECT_EQ(t->getText(), "#");

    hooks.reply = "ABCD";
    t->refreshBeforeMark();
    EXPECT_EQ(t->getText(), "#BCD");
    // Silent again: the value that arrived, as it was taken, not cut a second time.
    hooks.reply.clear();
    t->refreshBeforeMark();
    EXPECT_EQ(t->getText(), "#BCD");
}

// A 30 ms timeout with "12" typed but never confirmed counts as no entry, so the text aborts with
// FailInput.
TEST(MarkRefresh, KeyboardTimeOutIsNoEntry) {
    MarkHooks hooks;
    hooks.typed = "12"; // half a scan when the time runs out
    Item it = channelPart(Item::KindKeyboard, "30", "0");
    auto t = looseText({it});
    t->refreshBeforeMark();
    EXPECT_EQ(hooks.keyboardOpened, 1);
    EXPECT_TRUE(t->isEvaluationAborted());
    EXPECT_EQ(t->evaluationFailure(), DV_MText::FailInput);

    // A confirmed entry counts.
    hooks.typed = "1234";
    hooks.waitingText = t.get();
    hooks.confirmAfterRounds = 2;
    // item(0) gives write access, and "-1" makes the entry wait until the scripted confirmation
    // after two event rounds.
    t->variableTextItems().item(0).timeoutMs = "-1";
    t->refreshBeforeMark();
    EXPECT_FALSE(t->isEvaluationAborted());
    EXPECT_EQ(t->getText(), "1234");
}

// The inner refresh runs while the outer one is waiting. It fails with FailBusy without sending a
// request, so only one request is counted and no wait is left running afterwards.
TEST(MarkRefresh, WaitsAreNeverNested) {
    MarkHooks hooks;
    hooks.reply = "OUTER";
    auto outer = looseText({channelPart(Item::KindNetwork, "200", "0")});
    auto inner = looseText({channelPart(Item::KindSerialPort, "200", "0")});
    hooks.duringWait = [&] { inner->refreshBeforeMark(); };
    outer->refreshBeforeMark();
    EXPECT_EQ(outer->getText(), "OUTER");
    EXPECT_TRUE(inner->isEvaluationAborted());
    EXPECT_EQ(inner->evaluationFailure(), DV_MText::FailBusy);
    EXPECT_EQ(hooks.requests, 1);
    EXPECT_FALSE(DV_TextSources::inputWaitRunning());
}

// A and B hook each other and S hooks itself. Three rounds of updates must leave each text with
// only its own fixed part.
TEST(HookCycles, AreFoundAndNeverGrowOrRecurse) {
    DV_Graphic g;
    DV_MText* a = addText(g, "A", {fixedPart("a"), hookPart("B")});
    DV_MText* b = addText(g, "B", {fixedPart("b"), hookPart("A")});
    DV_MText* self = addText(g, "S", {fixedPart("s"), hookPart("S")});
    for (int i = 0; i < 3; ++i) {
        a->update();
        b->update();
        self->update();
    }
    // Both keep their last values (none yet): no text holds the other's growing copy.
    EXPECT_EQ(a->getText(), "a");
    EXPECT_EQ(b->getText(), "b");
    EXPECT_EQ(self->getText(), "s");
    // hookChainReaches(n) is true when the chain from text n reaches this text. B hooks A, so A
    // hooking B closes a circle.
    EXPECT_TRUE(a->hookChainReaches("B"));

    a->refreshBeforeMark();
    // A text in a hook circle is refused at the refresh before a mark.
    EXPECT_EQ(a->evaluationFailure(), DV_MText::FailHook);

    // A chain that does not close is no circle.
    DV_MText* c = addText(g, "C", {fixedPart("c")});
    DV_MText* d = addText(g, "D", {hookPart("C")});
    c->update();
    d->refreshBeforeMark();
    EXPECT_FALSE(d->isEvaluationAborted());
    EXPECT_EQ(d->getText(), "c");
    // C hooks nothing, so D's chain is not reached from C. D hooks C, however, so C reaches D.
    EXPECT_FALSE(d->hookChainReaches("C"));
    // C hooking D would close one.
    EXPECT_TRUE(c->hookChainReaches("D"));
}

TEST(HookCycles, NoHookedTextShowsANoticeButIsNeverMarked) {
    // A hook part with an empty name shows a notice on display, while the part's own text stays
    // empty and the mark is refused with FailHook.
    auto t = looseText({fixedPart("x"), hookPart(QString())});
    t->updateForDisplay();
    EXPECT_EQ(t->getText(), QString::fromUtf8("x无挂接对象"));
    EXPECT_TRUE(t->variableTextItems().at(1).text.isEmpty());
    t->refreshBeforeMark();
    EXPECT_TRUE(t->isEvaluationAborted());
    EXPECT_EQ(t->evaluationFailure(), DV_MText::FailHook);
}

// ---- serial series ----

struct EndCase {
    const char* name;
    const char* perValue;
    // With perValue "3" every value is marked three times, giving 1,1,1,2,2,2,3,3,3. With "0" or
    // "1" each value is marked once.
    int endMarks; // how often the end value 3 is marked before the series stops
};

class SeriesEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(SeriesEnd, EndValueIsMarkedAsOftenAsEveryOther) {
    const EndCase& c = GetParam();
    auto t = looseText({serialPart("1", "3", c.perValue, 0)});
    QStringList marked;
    // The cap of 20 runs stops a series that never finishes.
    for (int run = 0; run < 20 && !t->isSerialNumberFinished(); ++run) {
        marked << t->evaluateWithMode(0); // the refresh before the mark
        t->evaluateWithMode(2);           // the advance after it
    }
    EXPECT_TRUE(t->isSerialNumberFinished());
    EXPECT_EQ(marked.count("3"), c.endMarks) << marked.join(',').toStdString();
    EXPECT_EQ(marked.count("1"), c.endMarks);
    // Held after the notice, the series stays stopped.
    t->holdFinishedSerialNumbers();
    EXPECT_TRUE(t->isSerialNumberFinished());
    EXPECT_EQ(t->variableTextItems().at(0).currentValue, "3");
}

INSTANTIATE_TEST_SUITE_P(Cases, SeriesEnd,
                         ::testing::Values(EndCase{"NoRepeat", "0", 1}, EndCase{"OnceEach", "1", 1},
                                           EndCase{"ThreeEach", "3", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stepping 2147483647 gives 2147483648 with no wrap at 32 bits. With radix 1 the value is written
// in hex, so 4294967295 + 1 becomes "100000000".
TEST(SeriesEnd, ValuesBeyondThirtyTwoBits) {
    Item big = serialPart("2147483647", "9999999999", "0", 0);
    auto t = looseText({big});
    EXPECT_EQ(t->evaluateWithMode(2), "2147483648");
    Item hex = serialPart("4294967295", "9999999999", "0", 0);
    hex.radix = 1;
    auto h = looseText({hex});
    EXPECT_EQ(h->evaluateWithMode(2), "100000000");
    EXPECT_EQ(formatSerialNumber("4294967296", 16, false, -1, QString()), "100000000");
}

// ---- data files and production lists ----

class MarkFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes raw bytes into the temporary directory and returns the path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString p = dir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    // A production list: heading row, then rows of text, target (col 11), finished (12), delay (13).
    QString workbook(const QList<QList<double>>& rows) {
        const QString p = dir.filePath("plan.xlsx");
        VX_Workbook book(VX_Workbook::Format::Xlsx);
        EXPECT_EQ(book.addSheet("plan"), 0);
        for (int c = 0; c < 13; ++c) EXPECT_TRUE(book.writeString(0, 0, c, QStringLiteral("h%1").arg(c)));
        for (int r = 0; r < rows.size(); ++r) {
            EXPECT_TRUE(book.writeString(0, r + 1, 0, QStringLiteral("P%1").arg(r + 1)));
            for (int c = 1; c < 10; ++c) EXPECT_TRUE(book.writeString(0, r + 1, c, "-"));
            for (int k = 0; k < 3; ++k) EXPECT_TRUE(book.writeNumber(0, r + 1, 10 + k, rows[r][k]));
        }
        EXPECT_TRUE(book.save(p));
        return p;
    }
    Item listPart(const QString& file) {
        Item it;
        it.sourceType = Item::KindProgressFile;
        it.filePath = file;
        it.fileColumn = "1";
        return it;
    }
    QTemporaryDir dir;
};

// The file has two rows, the end value is far past them and no loop is set. The third value is
// empty, and only then is the file reported as exhausted.
TEST_F(MarkFiles, ADataFileWithoutLoopIsExhaustedPastItsEnd) {
    Item it;
    it.sourceType = Item::KindFile;
    it.filePath = write("rows.txt", "A\nB\n");
    it.fileColumn = "1";
    it.currentValue = "1";
    it.startValue = "1";
    it.endValue = "9999";
    it.stepValue = "1";
    it.marksPerValue = "0";
    it.markCount = "0";
    auto t = looseText({it});
    EXPECT_EQ(t->evaluateWithMode(0), "A");
    EXPECT_FALSE(t->isDataFileExhausted());
    EXPECT_EQ(t->evaluateWithMode(2), "B");
    EXPECT_FALSE(t->isDataFileExhausted());
    EXPECT_EQ(t->evaluateWithMode(2), "");
    EXPECT_TRUE(t->isDataFileExhausted());
}

// A text-file production list still evaluates its fixed part in mode 0. It is refused only at the
// refresh before a mark (FailFile) and when booking, where it gives a non-empty reason.
TEST_F(MarkFiles, TextProductionListsAreRefused) {
    QByteArray rows = "h h h h h h h h h h h h h\n";
    rows += "T1 a a a a a a a a a 5 0 0\n";
    const QString txt = write("plan.txt", rows);
    auto t = looseText({fixedPart("x"), listPart(txt)});
    EXPECT_EQ(t->evaluateWithMode(0), "x");
    EXPECT_FALSE(t->isEvaluationAborted());
    t->refreshBeforeMark();
    EXPECT_EQ(t->evaluationFailure(), DV_MText::FailFile);
    QString why;
    EXPECT_FALSE(t->writeProductionListMark(&why));
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(MarkFiles, BookingIsCheckedBeforeItIsWritten) {
    // P1 has target 5 with 2 finished, so booking one mark writes 3.
    const QString file = workbook({{5, 2, 0}, {4, 0, 0}});
    auto t = looseText({listPart(file)});
    EXPECT_EQ(t->evaluateWithMode(0), "P1");
    ASSERT_TRUE(t->writeProductionListMark());
    EXPECT_EQ(DV_System::readTableCell(file, 2, 12), "3");

    // Someone else booked in between: this text's count is stale and is not written over.
    ASSERT_TRUE(DV_System::writeTableCell(file, 2, 12, "4"));
    QString why;
    EXPECT_FALSE(t->writeProductionListMark(&why));
    EXPECT_EQ(DV_System::readTableCell(file, 2, 12), "4");
    EXPECT_TRUE(why.contains("changed"));
}

TEST_F(MarkFiles, MarkingControlRunsAProductionListToItsEnd) {
    // Both rows have target 1 and 0 finished, so two marks finish the list and the third refresh
    // is refused.
    const QString file = workbook({{1, 0, 0}, {1, 0, 0}});
    DV_Graphic g;
    addText(g, "L", {listPart(file)});
    const std::vector<DV_Entity*> run = g.getEntityList();
    QStringList marked;
    for (int i = 0; i < 4; ++i) {
        const DV_MarkTexts::Result r = DV_MarkTexts::refreshBeforeMark(run);
        if (!r.ok()) {
            EXPECT_EQ(r.refusal, DV_MarkTexts::ProductionListFinished);
            EXPECT_EQ(r.message(), "File data has been marked!");
            break;
        }
        // The graphic holds the single text L, so the front entity is that text.
        marked << static_cast<DV_MText*>(run.front())->getText();
        QString message;
        ASSERT_TRUE(DV_MarkTexts::bookProductionListAfterMark(run, &message)) << message.toStdString();
    }
    EXPECT_EQ(marked, QStringList({"P1", "P2"}));
    EXPECT_EQ(DV_System::readTableCell(file, 3, 12), "1");
}

// ---- the marking control's view ----

TEST(MarkTexts, FinishedSeriesRefusesBeforeAnyoneIsAsked) {
    // The series is at its end 3 and already marked once with marksPerValue "1". The run is
    // refused as SerialFinished before the keyboard part is asked, and holding does not lift the
    // refusal.
    MarkHooks hooks;
    DV_Graphic g;
    Item done = serialPart("3", "3", "1", 0);
    done.markCount = "1";
    addText(g, "S", {done, channelPart(Item::KindKeyboard, "-1", "0")});
    const std::vector<DV_Entity*> run = g.getEntityList();
    const DV_MarkTexts::Result r = DV_MarkTexts::refreshBeforeMark(run);
    EXPECT_EQ(r.refusal, DV_MarkTexts::SerialFinished);
    EXPECT_EQ(r.message(), "The serial number has been marked!");
    EXPECT_EQ(hooks.keyboardOpened, 0);
    DV_MarkTexts::holdFinishedSerialNumbers(run);
    EXPECT_EQ(DV_MarkTexts::refreshBeforeMark(run).refusal, DV_MarkTexts::SerialFinished);
}

struct RefusalCase {
    const char* name;
    Item part;
    DV_MarkTexts::Refusal refusal;
    const char* message;
};

// Points at a path that does not exist, so the file part cannot be read.
Item unreadableFile() {
    Item it;
    it.sourceType = Item::KindFile;
    it.filePath = "/nonexistent/rows.txt";
    it.fileColumn = "1";
    it.currentValue = it.startValue = "1";
    it.endValue = "9";
    return it;
}

class MarkRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MarkRefusals, NameTheirReason) {
    const RefusalCase& c = GetParam();
    MarkHooks hooks;
    // With keyboard disabled, the keyboard case finds no entry window.
    hooks.keyboard = false;
    DV_Graphic g;
    addText(g, "T", {fixedPart("x"), c.part});
    const DV_MarkTexts::Result r = DV_MarkTexts::refreshBeforeMark(g.getEntityList());
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
}

// Each case pairs one part with the refusal it must cause. Silent or unavailable input gives
// InputMissing with an empty message, and fixed text alone gives None.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkRefusals,
    ::testing::Values(
        RefusalCase{"SilentChannelStops", channelPart(Item::KindNetwork, "20", "0"), DV_MarkTexts::InputMissing, ""},
        RefusalCase{"NoKeyboardWindow", channelPart(Item::KindKeyboard, "-1", "1"), DV_MarkTexts::InputMissing, ""},
        RefusalCase{"UnreadableFile", unreadableFile(), DV_MarkTexts::FileUnreadable,
                    "Error reading file, please check if the file exists"},
        RefusalCase{"HookWithoutText", hookPart(QString()), DV_MarkTexts::HookInvalid, ""},
        RefusalCase{"FixedTextOnly", fixedPart("y"), DV_MarkTexts::None, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarkTexts, AfterTheRunTheEndOfADataFileIsAskedAbout) {
    QTemporaryDir dir;
    const QString path = dir.filePath("rows.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("A\nB\n");
    }
    Item it;
    it.sourceType = Item::KindFile;
    it.filePath = path;
    it.fileColumn = "1";
    // The pointer already stands on row 2, the last row, so the advance after the mark reaches the
    // end.
    it.currentValue = "2";
    it.startValue = "1";
    it.endValue = "2";
    it.stepValue = "1";
    it.marksPerValue = "0";
    it.markCount = "0";
    DV_Graphic g;
    DV_MText* t = addText(g, "F", {it});
    int asked = 0;
    // The callback is asked about the text whose data file ended. Returning true restarts the file
    // at row 1, so the text shows "A".
    DV_MarkTexts::advanceAfterMark(g.getEntityList(), [&](DV_MText* which) {
        EXPECT_EQ(which, t);
        ++asked;
        return true;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(t->variableTextItems().at(0).currentValue, "1");
    EXPECT_EQ(t->getText(), "A");

    // Declined: the pointer runs past the end and the next run is refused.
    t->variableTextItems().item(0).currentValue = "2";
    // Declining leaves the pointer past the end, so the next refresh is refused as
    // DataFileExhausted.
    DV_MarkTexts::advanceAfterMark(g.getEntityList(), [](DV_MText*) { return false; });
    const DV_MarkTexts::Result r = DV_MarkTexts::refreshBeforeMark(g.getEntityList());
    EXPECT_EQ(r.refusal, DV_MarkTexts::DataFileExhausted);
    EXPECT_EQ(r.message(), "File data has been marked!");
}

} // namespace

namespace {

TEST(MarkTexts, ResetInputRestartsOnlyThePartsMarkedForIt) {
    DV_Graphic g;
    Item byInput = serialPart("7", "99", "0", 0);
    // Only parts with resetByInput "1" restart. The same item is copied into texts A, B and C.
    byInput.resetByInput = "1";
    Item kept = serialPart("5", "99", "0", 0);
    kept.resetByInput = "0";
    DV_MText* shown = addText(g, "A", {byInput, fixedPart("-"), kept});
    DV_MText* hidden = addText(g, "B", {byInput});
    // The hidden text B is skipped by the reset and keeps 7.
    hidden->setVisible(false);
    DV_MText* filled = addText(g, "C", {byInput});
    shown->update();
    hidden->update();
    filled->update();
    DV_HatchData d;
    d.enable = true;
    d.spacing = 0.5;
    // The hatch takes text C as its boundary, so its boundary text follows C's value.
    auto* h = new DV_Hatch(&g, {d});
    h->setOriginalEntities({filled});
    h->initContour(0);
    g.addEntity(h);
    filled->setFlag(DV2::FlagUndone);
    h->update();
    ASSERT_EQ(shown->getText(), "7-5");
    ASSERT_EQ(h->boundaryTextString(), "7");

    const std::vector<DV_Entity*> all = g.getEntityList();
    // Returns true because at least one part was reset. A's first part restarts at 1 while its
    // kept part stays 5, giving "1-5".
    EXPECT_TRUE(DV_MarkTexts::resetSerialNumbersByInput(all));
    EXPECT_EQ(shown->getText(), "1-5");
    EXPECT_EQ(hidden->variableTextItems().at(0).currentValue, "7");
    EXPECT_EQ(filled->variableTextItems().at(0).currentValue, "1");
    EXPECT_EQ(h->boundaryTextString(), "1");

    // Nothing marked for the input: nothing changes and nothing is reported.
    DV_Graphic other;
    addText(other, "D", {kept});
    // A graphic whose parts are not marked for the input reports false.
    EXPECT_FALSE(DV_MarkTexts::resetSerialNumbersByInput(other.getEntityList()));
}

} // namespace
