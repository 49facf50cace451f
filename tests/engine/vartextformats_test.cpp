// The file parts of a text read the same table the same way whatever file holds it: a text
// file, an .xls or an .xlsx workbook made here. Production lists are workbooks of either kind
// and are booked in the file they were read from.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_marktexts.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_variabletextitem.h"
#include "platform/spreadsheet.h"

namespace {

using Item = DV_VariableTextItem;

// Chooses the branch in writeTable: Txt writes plain lines, while Xls and Xlsx go through
// VX_Workbook in the matching format.
enum class TableKind { Txt, Xls, Xlsx };

// The name becomes the suffix of the parameterised test through the naming lambda in
// INSTANTIATE_TEST_SUITE_P.
struct TableCase {
    const char* name;
    TableKind kind;
};

// Rows of two columns: a word and a number.
const char* const tableWords[] = {"alpha", "beta", "gamma", "delta"};
// Paired with tableWords by index, so table row r holds tableWords[r] and tableNumbers[r]. The
// loops in writeTable and in the test hard-code 4, which is the length of both arrays.
const double tableNumbers[] = {12, 7.5, -3, 100};

// EXPECT rather than ASSERT is used here because gtest's ASSERT macros only work in functions
// returning void. A failed write is recorded, and the path is still returned.
QString writeTable(const QTemporaryDir& dir, TableKind kind) {
    if (kind == TableKind::Txt) {
        const QString p = dir.filePath("rows.txt");
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (int r = 0; r < 4; ++r)
            f.write(QStringLiteral("%1 %2\n").arg(tableWords[r]).arg(tableNumbers[r]).toUtf8());
        return p;
    }
    const bool xls = kind == TableKind::Xls;
    const QString p = dir.filePath(xls ? "rows.xls" : "rows.xlsx");
    VX_Workbook book(xls ? VX_Workbook::Format::Xls : VX_Workbook::Format::Xlsx);
    // The new sheet must be index 0, because every writeString and writeNumber call below
    // addresses sheet 0 as its first argument.
    EXPECT_EQ(book.addSheet("rows"), 0);
    for (int r = 0; r < 4; ++r) {
        EXPECT_TRUE(book.writeString(0, r, 0, tableWords[r]));
        EXPECT_TRUE(book.writeNumber(0, r, 1, tableNumbers[r]));
    }
    // errorString is streamed into the failure message so a failed save explains itself.
    EXPECT_TRUE(book.save(p)) << book.errorString().toStdString();
    return p;
}

// Builds a file part over rows 1 to 4, starting at row 1 and stepping 1. autoLoop 1 lets the fifth
// value wrap back to row 1, which the test below expects.
Item filePart(const QString& path, const QString& column, int decimals) {
    Item it;
    it.sourceType = Item::KindFile;
    it.filePath = path;
    it.fileColumn = column;
    it.currentValue = "1";
    it.startValue = "1";
    it.endValue = "4";
    it.stepValue = "1";
    it.autoLoop = 1;
    it.marksPerValue = "0";
    it.markCount = "0";
    // decimals shapes numbers from the column: with 1, the value 12 is rendered as "12.0".
    it.decimals = decimals;
    return it;
}

// A part with only text set acts as fixed text between the two file parts.
Item separator() {
    Item it;
    it.text = "/";
    return it;
}

// The text has no parent graphic and is owned solely by the returned unique_ptr.
std::unique_ptr<DV_MText> looseTextOf(const QList<Item>& parts) {
    auto t = std::make_unique<DV_MText>(nullptr, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
    DV_VariableTextItemList list;
    for (const Item& it : parts) list.append(it);
    t->setVariableTextItems(list);
    t->setVariableTextEnabled(true);
    return t;
}

class TableFormats : public ::testing::TestWithParam<TableCase> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

// One mode-1 evaluation gives the current row, then each of four mode-2 evaluations advances one
// row and returns it. The rows come out as 1, 2, 3, 4, then 1 again through autoLoop. Column 1
// with 0 decimals gives the word, and column 2 with 1 decimal gives for example "alpha/12.0".
TEST_P(TableFormats, DataFileRowsAreTheSameInEveryFormat) {
    const QString path = writeTable(dir, GetParam().kind);
    auto t = looseTextOf({filePart(path, "1", 0), separator(), filePart(path, "2", 1)});
    QStringList got;
    got << t->evaluateWithMode(1);
    // Stops early when the first read failed, for example because the file could not be parsed,
    // instead of reporting five mismatches.
    ASSERT_FALSE(t->evaluationFailed());
    for (int i = 0; i < 4; ++i) got << t->evaluateWithMode(2);
    // Expected values built from the table itself: each row once, then round again.
    QStringList expected;
    for (int i = 0; i < 5; ++i) {
        const int r = i % 4;
        // Formats with 'f' and one decimal, matching the decimals of 1 passed for column 2. For
        // example, -3 becomes "-3.0".
        expected << QStringLiteral("%1/%2").arg(tableWords[r]).arg(tableNumbers[r], 0, 'f', 1);
    }
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableFormats,
                         ::testing::Values(TableCase{"Txt", TableKind::Txt}, TableCase{"Xls", TableKind::Xls},
                                           TableCase{"Xlsx", TableKind::Xlsx}),
                         [](const auto& info) { return std::string(info.param.name); });

// A production list: heading row, then rows of a text, nine fillers, target, finished, delay.
QString writeProductionList(const QTemporaryDir& dir, TableKind kind, const QList<QList<double>>& rows) {
    // Only Xls selects the .xls format; every other kind writes plan.xlsx.
    const bool xls = kind == TableKind::Xls;
    const QString p = dir.filePath(xls ? "plan.xls" : "plan.xlsx");
    VX_Workbook book(xls ? VX_Workbook::Format::Xls : VX_Workbook::Format::Xlsx);
    EXPECT_EQ(book.addSheet("plan"), 0);
    // Row 0 holds the headings h0 to h12 across the 13 columns.
    for (int c = 0; c < 13; ++c) EXPECT_TRUE(book.writeString(0, 0, c, QStringLiteral("h%1").arg(c)));
    for (int r = 0; r < rows.size(); ++r) {
        EXPECT_TRUE(book.writeString(0, r + 1, 0, QStringLiteral("P%1").arg(r + 1)));
        for (int c = 1; c < 10; ++c) EXPECT_TRUE(book.writeString(0, r + 1, c, "-"));
        // Columns 10 to 12 take the target, finished and delay numbers, so each inner list must
        // have at least three values.
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(book.writeNumber(0, r + 1, 10 + k, rows[r][k]));
    }
    EXPECT_TRUE(book.save(p)) << book.errorString().toStdString();
    return p;
}

class ProductionListFormats : public ::testing::TestWithParam<TableCase> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

// Row P1 has target 2 with 1 finished, and row P2 has target 1 with 0 finished, so only two marks
// remain: one for each row.
TEST_P(ProductionListFormats, RunToTheEndAndBookEveryMarkInTheFile) {
    const QString file = writeProductionList(dir, GetParam().kind, {{2, 1, 0}, {1, 0, 0}});
    DV_Graphic g;
    auto* t = new DV_MText(&g, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
    Item part;
    part.sourceType = Item::KindProgressFile;
    part.filePath = file;
    part.fileColumn = "1";
    DV_VariableTextItemList list;
    list.append(part);
    t->setVariableTextItems(list);
    t->setVariableTextEnabled(true);
    g.addEntity(t);
    // The text is updated once after it joins the graphic, before the first mark is prepared.
    t->update();

    const std::vector<DV_Entity*> run = g.getEntityList();
    QStringList marked;
    DV_MarkTexts::Result last;
    for (int i = 0; i < 4; ++i) {
        // On a refusal the loop stops and last keeps that refusal for the checks below. The loop
        // cap of 4 only guards against a run that never ends.
        last = DV_MarkTexts::refreshBeforeMark(run);
        if (!last.ok())
            break;
        marked << t->getText();
        QString message;
        // After each mark the booking writes the row's new finished count back into the workbook.
        ASSERT_TRUE(DV_MarkTexts::bookProductionListAfterMark(run, &message)) << message.toStdString();
    }
    // Row 2 had one of two marks done, row 3 none of one.
    EXPECT_EQ(marked, QStringList({"P1", "P2"}));
    EXPECT_EQ(last.refusal, DV_MarkTexts::ProductionListFinished);
    EXPECT_EQ(last.message(), "File data has been marked!");
    // readTableCell counts rows and columns from 1. Cell (2, 12) is P1's finished column, which
    // has gone from 1 to 2.
    EXPECT_EQ(DV_System::readTableCell(file, 2, 12), "2");
    EXPECT_EQ(DV_System::readTableCell(file, 3, 12), "1");
    // The other cells of the rows are as they were.
    EXPECT_EQ(DV_System::readTableCell(file, 2, 1), "P1");
    // Cell (3, 11) is P2's target, which stays 1.
    EXPECT_EQ(DV_System::readTableCell(file, 3, 11), "1");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProductionListFormats,
                         ::testing::Values(TableCase{"Xls", TableKind::Xls}, TableCase{"Xlsx", TableKind::Xlsx}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
