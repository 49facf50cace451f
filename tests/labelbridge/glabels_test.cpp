// The label bridge end to end: the shared library exports exactly its eleven functions, and a
// .glabels template opened through it is merged by glabels-3-batch with the values set, checked
// in the PDF text by pdftotext and as a JPEG preview.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

#include "lb_bridge.h"
#include "lb_glabels.h"

namespace {

// One 200 by 100 pt label holding one text object. Its fields are serial (used twice) and "lot &
// batch" (written with the XML entity for &). The bridge is expected to report two fields, so the
// repeat counts once.
const char* const labelTemplateXml = R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="VX" part="TEST-1" size="Other" width="200pt" height="100pt" description="test label">
    <Meta category="label"/>
    <Label-rectangle id="0" width="200pt" height="100pt" round="0pt" x_waste="0pt" y_waste="0pt">
      <Markup-margin size="5pt"/>
      <Layout nx="1" ny="1" x0="0pt" y0="0pt" dx="200pt" dy="100pt"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="5pt" y="5pt" w="190pt" h="80pt" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="DejaVu Sans" font_size="10" font_weight="Normal" font_italic="False" line_spacing="1">SN <Field name="serial"/><NL/>Lot <Field name="lot &amp; batch"/><NL/>Again <Field name="serial"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="none.csv"/>
</Glabels-document>
)";

std::string labelTempDir() {
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set and not empty.
    return tmp && *tmp ? tmp : "/tmp";
}

std::string writeLabelTemplate() {
    const std::string path = labelTempDir() + "/label.glabels";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is returned. Each call overwrites the same file.
    std::ofstream(path) << labelTemplateXml;
    return path;
}

// Output of a command line made only of fixed words and test-made paths.
std::string commandOutput(const std::string& cmd) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    // If popen fails, the result is empty, so the test sees no symbols or text rather than
    // crashing.
    if (!p)
        return out;
    std::array<char, 4096> buf;
    size_t n;
    // Reads in 4 KB pieces until fread returns 0 at end of output.
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    ::pclose(p);
    return out;
}

bool haveProgram(const char* name) {
    // command -v exits with 0 when the shell finds the program.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(LabelBridgeLibrary, ExportsExactlyTheElevenFunctions) {
    // Each output line is address, type letter, name. Defined code (T), weak (W), initialised data
    // (D) and zero-filled data (B) symbols count as exported.
    const std::string nm = commandOutput(std::string("nm -D --defined-only '") + VQX_BRIDGE_PATH + "'");
    std::set<std::string> exported;
    std::istringstream lines(nm);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string addr, type, name;
        // Lines that do not yield three fields are skipped.
        if (fields >> addr >> type >> name && (type == "T" || type == "W" || type == "D" || type == "B"))
            exported.insert(name);
    }
    const std::set<std::string> expected = {"vbt_start",        "vbt_stop",       "vbt_openFile", "vbt_getFile",
                                            "vbt_print",        "vbt_preview",    "vbt_printerCount",
                                            "vbt_getPrinter",   "vbt_dataCount",  "vbt_setValue", "vbt_getValue"};
    EXPECT_EQ(exported, expected);

    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here instead of at
    // a later call.
    void* lib = ::dlopen(VQX_BRIDGE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    using Start = int32_t (*)();
    using Open = int32_t (*)(const char16_t*);
    using Count = int32_t (*)();
    using Get = int32_t (*)(int32_t, char16_t*, char16_t*);
    auto start = reinterpret_cast<Start>(::dlsym(lib, "vbt_start"));
    auto open = reinterpret_cast<Open>(::dlsym(lib, "vbt_openFile"));
    auto count = reinterpret_cast<Count>(::dlsym(lib, "vbt_dataCount"));
    auto get = reinterpret_cast<Get>(::dlsym(lib, "vbt_getValue"));
    ASSERT_TRUE(start && open && count && get);
    EXPECT_EQ(start(), 0);
    // The template path converted from UTF-8 to the UTF-16 the C interface takes.
    const std::u16string path = lbFromUtf8(writeLabelTemplate());
    ASSERT_EQ(open(path.c_str()), 0);
    EXPECT_EQ(count(), 2);
    char16_t name[255];
    // Only the name is asked for. The value buffer may be null.
    ASSERT_EQ(get(1, nullptr, name), 0);
    EXPECT_EQ(std::u16string(name), u"lot & batch");
    EXPECT_EQ(open(u"/nonexistent/x.glabels"), -1);
    // A failed open through the exported functions also empties the field list.
    EXPECT_EQ(count(), 0);
    ::dlclose(lib);
}

TEST(LabelBridgeGlabels, MergedValuesReachThePdfAndThePreview) {
    // Skipped rather than failed when the external tools are not installed.
    if (!haveProgram("glabels-3-batch") || !haveProgram("pdftotext") || !haveProgram("pdftoppm"))
        GTEST_SKIP() << "glabels or poppler-utils missing (scripts/deps.sh)";
    LB_GlabelsProvider provider;
    LB_Bridge bridge(&provider);
    ASSERT_EQ(bridge.start(), 0);
    const std::u16string path = lbFromUtf8(writeLabelTemplate());
    ASSERT_EQ(bridge.openFile(path.c_str()), 0);
    ASSERT_EQ(bridge.dataNames(), (std::vector<std::u16string>{u"serial", u"lot & batch"}));
    // A non-ASCII letter, a comma and double quotes check that values survive the merge unchanged.
    ASSERT_EQ(bridge.setValue(0, u"SN-0042 \u00fc"), 0);
    ASSERT_EQ(bridge.setValue(1, u"L7, \"quoted\""), 0);

    const std::string jpg = labelTempDir() + "/btw_preview.jpg";
    ASSERT_EQ(bridge.preview(lbFromUtf8(jpg).c_str(), 300, 150), 0);
    std::ifstream img(jpg, std::ios::binary);
    char magic[3] = {0, 0, 0};
    img.read(magic, 3);
    // The first three bytes of any JPEG file are FF D8 FF.
    EXPECT_EQ(std::string(magic, 3), std::string("\xFF\xD8\xFF"));

    // The values were applied to the document by the preview; merge it once more to a PDF.
    auto* doc = static_cast<LB_GlabelsDocument*>(provider.getEngine()->document(0));
    const std::string pdf = labelTempDir() + "/merged.pdf";
    ASSERT_TRUE(doc->mergeToPdf(pdf, 1));
    const std::string text = commandOutput("pdftotext '" + pdf + "' -");
    // ü is C3 BC in UTF-8, the encoding pdftotext writes here.
    EXPECT_NE(text.find("SN SN-0042 \xC3\xBC"), std::string::npos) << text;
    EXPECT_NE(text.find("Lot L7, \"quoted\""), std::string::npos) << text;
    // The second use of serial receives the same value.
    EXPECT_NE(text.find("Again SN-0042"), std::string::npos) << text;

    // A preview into a folder that does not exist fails and says so.
    EXPECT_EQ(bridge.preview(u"/nonexistent-folder/p.jpg", 10, 10), -1);
}

} // namespace
