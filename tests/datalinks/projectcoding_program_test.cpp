// The block program flattened before it runs: conditions decided, loops unrolled once,
// else chains, input blocks kept as one statement, and the terms a condition is made of.

#include <gtest/gtest.h>

#include "datalinks/projectcoding/projectcodingprogram.h"

namespace {

// Checks ProjectCodingProgram's static helpers on short block programs. flatten turns program text
// into the flat list of statements to be run, deciding if-lines, unrolling counted loops and
// keeping input blocks whole. evaluateTerm and evaluateCondition decide single terms and whole
// if-lines. Every table row pairs an input with its expected result, and SCOPED_TRACE or a
// streamed value names the row that fails. flatten also accepts a callback that it asks before
// each line; once the callback answers true, flatten returns an empty list.
TEST(ProjectCodingFlatten, Programs) {
    const struct {
        const char* name;
        const char* text;
        QStringList statements;
    } cases[] = {
        {"taken if, else skipped", "if (1 < 2) {\na();\n} else {\nb();\n}", {"a();"}},
        {"not taken if, else runs", "if (1 > 2) {\na();\n} else {\nb();\n}", {"b();"}},
        {"loop unrolled", "for (var i = 0; i < 3; i++) {\na();\n}", {"a();", "a();", "a();"}},
        {"loop inside a false if", "if (false) {\nfor (var i = 0; i < 3; i++) {\na();\n}\n}", {}},
        {"false if inside a loop",
         "for (var i = 0; i < 2; i++) {\nif (false) {\nx();\n}\nb();\n}",
         {"b();", "b();"}},
        {"else-if chain after a taken branch",
         "if (true) {\na();\n} else if (true) {\nb();\n} else {\nc();\n}",
         {"a();"}},
        {"nested for header is no loop",
         "for (a; i < 2; b) {\nfor (c; j < 5; d) {\nx();\n}\n}",
         {"for (c; j < 5; d) {", "x();", "for (c; j < 5; d) {", "x();", "}"}},
        {"input block is one statement ahead of its enclosing block",
         "if (true) {\na();\nif (readIO(1,0)) {\nb();\nc();\n}\n}",
         {"readIO(1,0)?b();c();", "a();"}},
        {"input block inside a false if still runs",
         "if (false) {\nif (readIO(2,1)) {\nb();\n}\n}",
         {"readIO(2,1)?b();"}},
        {"input block without a closing line runs its body once",
         "if (readIO(1,1)) {\nb();\nc();",
         {"readIO(1,1)?b();c();"}},
        {"plain lines pass unchanged, empty ones are dropped", "a();\n\nb();", {"a();", "b();"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Text is decoded as UTF-8 before flattening, and the whole statement list is compared in
        // order.
        EXPECT_EQ(ProjectCodingProgram::flatten(QString::fromUtf8(c.text)), c.statements);
    }
}

TEST(ProjectCodingFlatten, AStopRequestRunsNothing) {
    int asked = 0;
    // The first call answers false and the second answers true. The stop arrives at the second
    // line, and the statement already taken from the first line is discarded as well, so the
    // result is empty.
    EXPECT_TRUE(ProjectCodingProgram::flatten("a();\nb();", [&] { return ++asked > 1; }).isEmpty());
    EXPECT_EQ(asked, 2) << "looked at before each line";
}

TEST(ProjectCodingFlatten, TermsAndConditions) {
    const struct {
        const char* text;
        bool term;
    } terms[] = {
        {"true", true},         {"!true", false},        {"!false", true},       {"7 % 3 === 1", true},
        {"7 % 3 === 2", false}, {"-7 % 3 === -1", true}, {"7 % 0 === 0", false}, {"!'' .length", true},
        {"!'x'.length", false}, {" 4 == 4", true},       {"4 != 4", false},      {"3 < 4", true},
        {"4 <= 4", true},       {"5 > 4", true},         {"3 >= 4", false},      {"abc", false},
    };
    // The remainder takes the sign of the dividend (-7 % 3 is -1), a remainder by zero makes the
    // term false, and an unrecognised term such as abc is false.
    for (const auto& t : terms)
        EXPECT_EQ(ProjectCodingProgram::evaluateTerm(QString::fromUtf8(t.text)), t.term) << t.text;

    const struct {
        const char* line;
        bool result;
    } conditions[] = {
        {"if (true && 1 < 2) {", true},         {"if (true && false) {", false},
        {"if (false || 2 > 1) {", true},        {"if (true ? 1 < 2 : false) {", true},
        {"if (false ? true : 3 > 4) {", false},
    };
    // Whole if-lines join terms with &&, || and ?:, and the expected results follow JavaScript's
    // rules for these operators.
    for (const auto& c : conditions)
        EXPECT_EQ(ProjectCodingProgram::evaluateCondition(QString::fromUtf8(c.line)), c.result) << c.line;
}

} // namespace
