// The label bridge's own logic over a scripted engine: document lookup and reuse, the cached
// data sources and when they are rebuilt, values applied by position, buffers cut to their
// size, null inputs, printers listed once, and failures of every kind.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "lb_bridge.h"

namespace {

// A document held in memory: field names and values are parallel vectors indexed by position, and
// `at` throws on a bad index. It records the last print setup and counts each print and export, so
// tests can see what the bridge passed on.
struct ScriptedDoc : LB_Document {
    std::u16string path;
    std::vector<std::u16string> names, values;
    bool printOk = true;
    bool exportOk = true;
    std::u16string printer;
    // number and copies hold the last values given to setPrintSetup; prints and exports count
    // calls whatever their result.
    int number = 0, copies = 0, prints = 0, exports = 0;
    std::u16string fileName() const override { return path; }
    int subStringCount() const override { return int(names.size()); }
    std::u16string subStringName(int i) const override { return names.at(size_t(i)); }
    std::u16string subStringValue(int i) const override { return values.at(size_t(i)); }
    void setSubStringValue(int i, const std::u16string& v) override { values.at(size_t(i)) = v; }
    void setPrintSetup(const std::u16string& p, int n, int c) override {
        printer = p;
        number = n;
        copies = c;
    }
    // The job name must begin with "BarPrint" (rfind with position 0 matches only at the start)
    // and have more after it, and the wait must be 3000 ms, so every print the bridge issues is
    // checked here.
    bool print(const std::u16string& job, int waitMs) override {
        EXPECT_EQ(job.rfind(u"BarPrint", 0), 0u);
        EXPECT_GT(job.size(), 8u);
        EXPECT_EQ(waitMs, 3000);
        ++prints;
        return printOk;
    }
    bool exportImage(const std::u16string&, int, int) override {
        ++exports;
        return exportOk;
    }
};

// An engine whose open succeeds only for paths listed in files. Each successful open creates a new
// document even for a path already open, so opens shows whether the bridge reused a document.
struct ScriptedEngine : LB_Engine {
    // Templates that can be opened: path -> field names.
    std::map<std::u16string, std::vector<std::u16string>> files;
    std::vector<std::unique_ptr<ScriptedDoc>> docs;
    // Returned anew on each printers() call, so a test can grow it to see whether the bridge asks
    // again.
    std::vector<std::u16string> printerList = {u"office", u"label-1"};
    int opens = 0;
    bool throwOnPrinters = false;
    int documentCount() const override { return int(docs.size()); }
    LB_Document* document(int i) override { return docs.at(size_t(i)).get(); }
    LB_Document* open(const std::u16string& path) override {
        auto it = files.find(path);
        if (it == files.end())
            return nullptr;
        ++opens;
        auto d = std::make_unique<ScriptedDoc>();
        d->path = path;
        d->names = it->second;
        // Each field starts as "default-" plus its name, e.g. "default-serial", so untouched
        // values are easy to tell apart.
        for (size_t i = 0; i < d->names.size(); ++i)
            d->values.push_back(u"default-" + d->names[i]);
        docs.push_back(std::move(d));
        return docs.back().get();
    }
    std::vector<std::u16string> printers() override {
        if (throwOnPrinters)
            throw std::runtime_error("spooler gone");
        return printerList;
    }
};

// getEngine throws when throws is set and returns null when none is set. destroyEngine only counts
// calls, so the engine stays usable afterwards.
struct ScriptedProvider : LB_EngineProvider {
    std::unique_ptr<ScriptedEngine> engine = std::make_unique<ScriptedEngine>();
    bool none = false;
    bool throws = false;
    int destroys = 0;
    LB_Engine* getEngine() override {
        if (throws)
            throw std::runtime_error("no engine");
        return none ? nullptr : engine.get();
    }
    void destroyEngine() override { ++destroys; }
};

// Template a has the two fields serial and date, and b has the single field only. bridge is
// declared after provider, so provider is built first.
class LabelBridge : public ::testing::Test {
protected:
    void SetUp() override {
        provider.engine->files[u"/t/a.glabels"] = {u"serial", u"date"};
        provider.engine->files[u"/t/b.glabels"] = {u"only"};
    }
    // Reads the buffer up to its first null unit.
    std::u16string buffer(const char16_t* b) { return std::u16string(b); }
    ScriptedProvider provider;
    LB_Bridge bridge{&provider};
};

TEST_F(LabelBridge, BeforeAnyTemplate) {
    EXPECT_EQ(bridge.start(), 0);
    EXPECT_EQ(bridge.dataCount(), 0);
    // Prefilled so that any write by the bridge would show.
    char16_t v[255] = u"untouched";
    for (int i : {-1, 0, 1})
        EXPECT_EQ(bridge.setValue(i, u"x"), -1) << i;
    EXPECT_EQ(bridge.getValue(0, v, nullptr), -1);
    EXPECT_EQ(buffer(v), u"untouched");
    EXPECT_EQ(bridge.print(u"office", 1, 1), -1);
    EXPECT_EQ(bridge.preview(u"/t/p.jpg", 10, 10), -1);
    // Without a template, getFile returns 0 yet writes nothing.
    EXPECT_EQ(bridge.getFile(v), 0);
    EXPECT_EQ(buffer(v), u"untouched");
}

TEST_F(LabelBridge, OpenSetPrintAppliesValuesByPosition) {
    ASSERT_EQ(bridge.openFile(u"/t/a.glabels"), 0);
    ASSERT_EQ(bridge.dataCount(), 2);
    char16_t value[255], name[255];
    ASSERT_EQ(bridge.getValue(1, value, name), 0);
    EXPECT_EQ(buffer(name), u"date");
    EXPECT_EQ(buffer(value), u"default-date");
    // Null name and value buffers are accepted and simply not filled.
    EXPECT_EQ(bridge.getValue(1, nullptr, nullptr), 0);
    // Position 2 is past the two fields of template a.
    EXPECT_EQ(bridge.setValue(2, u"x"), -1);
    ASSERT_EQ(bridge.setValue(0, u"SN-0001"), 0);
    ScriptedDoc* doc = provider.engine->docs[0].get();
    EXPECT_EQ(doc->values[0], u"default-serial"); // the document waits for the print
    ASSERT_EQ(bridge.print(u"label-1", 3, 2), 0);
    EXPECT_EQ(doc->values[0], u"SN-0001");
    EXPECT_EQ(doc->printer, u"label-1");
    EXPECT_EQ(doc->number, 3);
    EXPECT_EQ(doc->copies, 2);
    // A print refused by the document comes back as -1.
    doc->printOk = false;
    EXPECT_EQ(bridge.print(u"label-1", 1, 1), -1);
}

TEST_F(LabelBridge, DocumentsAreFoundAgainByExactPath) {
    ASSERT_EQ(bridge.openFile(u"/t/a.glabels"), 0);
    ASSERT_EQ(bridge.openFile(u"/t/b.glabels"), 0);
    ASSERT_EQ(bridge.setValue(0, u"set, not printed"), 0);
    // Reopening a finds the document already in the engine, so no third open happens and the field
    // count is a's two again.
    ASSERT_EQ(bridge.openFile(u"/t/a.glabels"), 0);
    EXPECT_EQ(provider.engine->opens, 2);
    EXPECT_EQ(bridge.dataCount(), 2);
    // A path differing only in case is another document.
    provider.engine->files[u"/t/A.glabels"] = {u"x"};
    ASSERT_EQ(bridge.openFile(u"/t/A.glabels"), 0);
    EXPECT_EQ(provider.engine->opens, 3);
}

TEST_F(LabelBridge, FailedOpenEmptiesTheListsAndStopsPrinting) {
    ASSERT_EQ(bridge.openFile(u"/t/a.glabels"), 0);
    ASSERT_EQ(bridge.setValue(0, u"kept?"), 0);
    // The attempted path is kept as the file name even though the open failed.
    EXPECT_EQ(bridge.openFile(u"/t/missing.glabels"), -1);
    EXPECT_EQ(bridge.fileName(), u"/t/missing.glabels");
    EXPECT_EQ(bridge.dataCount(), 0);
    EXPECT_TRUE(bridge.dataValues().empty());
    EXPECT_EQ(bridge.print(u"", 1, 1), -1);
    EXPECT_EQ(bridge.preview(u"/t/p.jpg", 1, 1), -1);
    EXPECT_EQ(bridge.openFile(nullptr), -1); // a null path is the empty one
    EXPECT_EQ(bridge.fileName(), u"");
}

// The document gains a third field after the bridge cached two. At print, the counts 2 and 3
// differ, so the bridge's "new" is not applied: the print still returns 0, and the first field
// keeps "default-serial".
TEST_F(LabelBridge, CountMismatchPrintsTheDocumentsOwnValues) {
    ASSERT_EQ(bridge.openFile(u"/t/a.glabels"), 0);
    ASSERT_EQ(bridge.setValue(0, u"new"), 0);
    provider.engine->docs[0]->names.push_back(u"third");
    provider.engine->docs[0]->values.push_back(u"own");
    ASSERT_EQ(bridge.print(u"", 1, 1), 0);
    EXPECT_EQ(provider.engine->docs[0]->values[0], u"default-serial");
}

TEST_F(LabelBridge, PreviewReportsAFailedExport) {
    ASSERT_EQ(bridge.openFile(u"/t/a.glabels"), 0);
    // preview returns whatever exportImage reported: 0 when it succeeds and -1 once exportOk is
    // false.
    EXPECT_EQ(bridge.preview(u"/t/p.jpg", 300, 200), 0);
    provider.engine->docs[0]->exportOk = false;
    EXPECT_EQ(bridge.preview(u"/t/p.jpg", 300, 200), -1);
}

TEST_F(LabelBridge, LongTextsAreCutToTheBuffer) {
    ASSERT_EQ(bridge.openFile(u"/t/b.glabels"), 0);
    const std::u16string longText(400, u'x');
    ASSERT_EQ(bridge.setValue(0, longText.c_str()), 0);
    EXPECT_EQ(bridge.dataValues()[0], longText); // kept whole for the print
    // 300 units filled with '#', so any write beyond the bridge's 255-unit limit would show.
    std::vector<char16_t> buf(300, u'#');
    ASSERT_EQ(bridge.getValue(0, buf.data(), nullptr), 0);
    // 254 characters plus the terminator fill exactly 255 units.
    EXPECT_EQ(std::u16string(buf.data()), std::u16string(254, u'x'));
    EXPECT_EQ(buf[254], u'\0');
    EXPECT_EQ(buf[255], u'#'); // nothing written past the 255 units
    // A null value is stored as the empty string.
    ASSERT_EQ(bridge.setValue(0, nullptr), 0);
    EXPECT_EQ(bridge.dataValues()[0], u"");
}

TEST_F(LabelBridge, PrintersAreListedOnceEvenWhenTheListingFails) {
    EXPECT_EQ(bridge.printerCount(), 2);
    provider.engine->printerList.push_back(u"later");
    // The list was taken at the first call, so the added printer does not appear.
    EXPECT_EQ(bridge.printerCount(), 2);
    char16_t name[255] = u"untouched";
    // Index 2 is past the two printers, and the buffer is left untouched.
    EXPECT_EQ(bridge.getPrinter(2, name), -1);
    EXPECT_EQ(buffer(name), u"untouched");
    ASSERT_EQ(bridge.getPrinter(1, name), 0);
    EXPECT_EQ(buffer(name), u"label-1");

    ScriptedProvider failing;
    failing.engine->throwOnPrinters = true;
    LB_Bridge other(&failing);
    // When the engine throws while listing, the count is 0.
    EXPECT_EQ(other.printerCount(), 0);
}

TEST_F(LabelBridge, EngineFailuresBecomeMinusOne) {
    provider.throws = true;
    EXPECT_EQ(bridge.start(), -1);
    // The exception from getEngine during openFile also becomes -1.
    EXPECT_EQ(bridge.openFile(u"/t/a.glabels"), -1);
    provider.throws = false;
    provider.none = true;
    EXPECT_EQ(bridge.start(), -1);
    provider.none = false;
    EXPECT_EQ(bridge.start(), 0);
    // stop calls destroyEngine once.
    EXPECT_EQ(bridge.stop(), 0);
    EXPECT_EQ(provider.destroys, 1);
}

} // namespace
