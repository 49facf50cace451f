// The database link without a server: the ".vxws" template with its protected password, the
// mapping and condition texts, and the time stamp that only a started and finished mark writes.

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "datalinks/dblink/dl_dblink.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"

namespace {

// Empty when the file cannot be opened.
QByteArray dblinkFileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DbLinkTemplate, RoundTripKeepsEveryKeyAndNeverStoresThePasswordInClear) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set-up.VXWS"));
    DL_DbLinkSettings s;
    // The values test escaping: a path with a comma and a space, a password with '=', ';' and a
    // non-ASCII letter, and a statement over two lines.
    s.vxqFile = QStringLiteral("/tmp/a drawing, with comma.vxq");
    s.dbType = QStringLiteral("MySQL");
    s.dbIP = QStringLiteral("192.0.2.7");
    s.dbPort = QStringLiteral("33o6");
    s.dbName = QStringLiteral("fabrik");
    s.dbUsername = QStringLiteral("operator");
    s.dbPassword = QStringLiteral("geheim=Pässwort;1");
    s.sql = QStringLiteral("select * from t where a = 'x'\nsecond line");
    s.sqlCondition = QStringLiteral("create_user=user;gmt_create>time");
    s.tableName = QStringLiteral("view_production_scan_record");
    s.recvParam = QStringList({"gmt_create->T", "qr_code_content->Q"});
    s.sendParam = QStringList({"U->user"});
    ASSERT_TRUE(DL_DbLinkTemplate::save(path, s));

    const QByteArray bytes = dblinkFileBytes(path);
    EXPECT_FALSE(bytes.contains("geheim"));
    EXPECT_FALSE(bytes.contains(s.dbPassword.toUtf8()));
    // Read with UTF-8 so the raw values match what was saved. The receive list is stored as one
    // ';'-joined string.
    QSettings raw(path, QSettings::IniFormat);
    raw.setIniCodec("UTF-8");
    EXPECT_TRUE(DL_DbLinkSecret::isProtected(raw.value("dbPassword").toString()));
    EXPECT_EQ(raw.value("recvParam").toString(), QStringLiteral("gmt_create->T;qr_code_content->Q"));

    DL_DbLinkSettings back;
    ASSERT_TRUE(DL_DbLinkTemplate::load(path, &back));
    EXPECT_EQ(back.vxqFile, s.vxqFile);
    EXPECT_EQ(back.dbType, s.dbType);
    EXPECT_EQ(back.dbIP, s.dbIP);
    EXPECT_EQ(back.dbPort, s.dbPort);
    EXPECT_EQ(back.dbName, s.dbName);
    EXPECT_EQ(back.dbUsername, s.dbUsername);
    EXPECT_EQ(back.dbPassword, s.dbPassword);
    EXPECT_EQ(back.sql, s.sql);
    EXPECT_EQ(back.sqlCondition, s.sqlCondition);
    EXPECT_EQ(back.tableName, s.tableName);
    EXPECT_EQ(back.recvParam, s.recvParam);
    EXPECT_EQ(back.sendParam, s.sendParam);
}

TEST(DbLinkTemplate, OlderClearPasswordLoadsAndIsProtectedOnTheNextSave) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.vxws"));
    {
        QSettings old(path, QSettings::IniFormat);
        old.setIniCodec("UTF-8");
        old.setValue("dbPassword", "plain123");
        // Empty items between the ';' separators are dropped on load.
        old.setValue("recvParam", ";;a->b;;c->d;");
        old.setValue("dbType", "Oracle");
    }
    DL_DbLinkSettings s;
    ASSERT_TRUE(DL_DbLinkTemplate::load(path, &s));
    EXPECT_EQ(s.dbPassword, QStringLiteral("plain123"));
    EXPECT_EQ(s.recvParam, QStringList({"a->b", "c->d"}));
    // A key the file lacks loads as empty.
    EXPECT_EQ(s.vxqFile, QString());
    // Saving again protects the clear password, which then reveals back unchanged.
    ASSERT_TRUE(DL_DbLinkTemplate::save(path, s));
    EXPECT_FALSE(dblinkFileBytes(path).contains("plain123"));
    DL_DbLinkSettings again;
    ASSERT_TRUE(DL_DbLinkTemplate::load(path, &again));
    EXPECT_EQ(again.dbPassword, QStringLiteral("plain123"));

    // A protected value that was tampered with gives no password rather than garbage.
    // One byte of the sealed data flipped (not a base64 character: its padding bits may not count).
    const QString sealed = DL_DbLinkSecret::protect(QStringLiteral("plain123"));
    // The stored form is a prefix up to the first ':' followed by base64 data. The flip is made in
    // the decoded data and encoded again, so the prefix stays and only the content changes.
    const int colon = sealed.indexOf(QLatin1Char(':'));
    QByteArray blob = QByteArray::fromBase64(sealed.mid(colon + 1).toLatin1());
    ASSERT_GT(blob.size(), 20);
    blob[blob.size() / 2] = char(blob[blob.size() / 2] ^ 0x01);
    const QString stored = sealed.left(colon + 1) + QString::fromLatin1(blob.toBase64());
    bool ok = true;
    EXPECT_EQ(DL_DbLinkSecret::reveal(stored, &ok), QString());
    // reveal fails with ok false instead of returning altered text.
    EXPECT_FALSE(ok);
}

TEST(DbLinkTemplate, OnlyTemplatePathsLoadOrSave) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* file;
        bool accepted;
    } cases[] = {
        {"small letters", "a.vxws", true},
        {"capitals", "A.VXWS", true},
        {"a further extension", "a.vxws.bak", false},
        {"another extension", "a.ini", false},
        {"empty", "", false},
    };
    DL_DbLinkSettings s;
    s.dbName = QStringLiteral("x");
    for (const Case& c : cases) {
        // The empty case passes an empty path, not the folder.
        const QString path = *c.file ? dir.filePath(QString::fromUtf8(c.file)) : QString();
        EXPECT_EQ(DL_DbLinkTemplate::save(path, s), c.accepted) << c.name;
        // An accepted save creates the file, and a refused one leaves none.
        EXPECT_EQ(!path.isEmpty() && QFile::exists(path), c.accepted) << c.name;
        DL_DbLinkSettings back;
        back.dbName = QStringLiteral("untouched");
        EXPECT_EQ(DL_DbLinkTemplate::load(path, &back), c.accepted) << c.name;
        // A refused load leaves the settings untouched.
        EXPECT_EQ(back.dbName, c.accepted ? QStringLiteral("x") : QStringLiteral("untouched")) << c.name;
    }
    // A template path that names no file loads as an empty template.
    DL_DbLinkSettings empty;
    empty.dbName = QStringLiteral("before");
    EXPECT_TRUE(DL_DbLinkTemplate::load(dir.filePath(QStringLiteral("missing.vxws")), &empty));
    // The missing file clears dbName, so fields the file lacks are reset, not kept.
    EXPECT_EQ(empty.dbName, QString());
}

TEST(DbLinkTexts, MappingItemsAndConditionRows) {
    struct ItemCase {
        const char* item;
        bool usable;
        const char* left;
        const char* right;
    } items[] = {
        {"gmt_create->T", true, "gmt_create", "T"},
        {"->T", true, "", "T"},
        {"a->", true, "a", ""},
        {"a->b->c", false, "", ""},
        {"ab", false, "", ""},
    };
    // An item is usable only with exactly one "->". Either side may be empty, and "a->b->c" and
    // "ab" are refused.
    for (const ItemCase& c : items) {
        QString l, r;
        EXPECT_EQ(dlSplitMappingItem(QString::fromUtf8(c.item), &l, &r), c.usable) << c.item;
        if (c.usable) {
            EXPECT_EQ(l, QString::fromUtf8(c.left)) << c.item;
            EXPECT_EQ(r, QString::fromUtf8(c.right)) << c.item;
        }
    }
    const QVector<DL_DbLinkCondition> rows =
        dlParseConditions(QStringLiteral(";create_user=user;;gmt_create>time;no operator;a=b=c;x>=1;"));
    // Empty segments, "no operator" and "a=b=c" are dropped, leaving three rows.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].column, QStringLiteral("create_user"));
    EXPECT_EQ(rows[0].op, QStringLiteral("="));
    EXPECT_EQ(rows[0].value, QStringLiteral("user"));
    EXPECT_EQ(rows[1].column, QStringLiteral("gmt_create"));
    EXPECT_EQ(rows[1].op, QStringLiteral(">"));
    EXPECT_EQ(rows[1].value, QStringLiteral("time"));
    // ">" wins over "=" when both occur.
    EXPECT_EQ(rows[2].column, QStringLiteral("x"));
    EXPECT_EQ(rows[2].op, QStringLiteral(">"));
    EXPECT_EQ(rows[2].value, QStringLiteral("=1"));
}

// Running lasts while passes is below runningPasses. Each processEvents counts a pass, may set the
// stop flag at the chosen pass, and checks that no wait exceeds 100 ms.
class DbLinkScriptedMarker : public DL_DbLinkMarker {
public:
    bool starts = true;
    int runningPasses = 3;
    int stopAfterPass = -1;
    bool* stopFlag = nullptr;
    int passes = 0;
    bool startMark() override { return starts; }
    bool isMarkRunning() const override { return starts && passes < runningPasses; }
    void processEvents(int ms) override {
        EXPECT_LE(ms, 100);
        if (++passes == stopAfterPass && stopFlag)
            *stopFlag = true;
    }
};

// One text, named T, holding a fixed time.
class DbLinkOneText : public DL_DbLinkDrawing {
public:
    QString text = QStringLiteral("2026-01-01 00:00:00");
    QVector<QPair<QString, QString>> namedTexts() const override { return {{text, QStringLiteral("T")}}; }
    bool changeTextByName(const QString& name, const QString& t) override {
        if (name != QLatin1String("T"))
            return false;
        text = t;
        return true;
    }
};

TEST(DbLinkMark, OnlyAStartedAndFinishedMarkStampsTheTime) {
    // The clock is passed in as a lambda, so the stamped text is exact.
    const QDateTime now(QDate(2026, 12, 17), QTime(20, 5, 9));
    struct Case {
        const char* name;
        bool starts;
        int stopAfterPass;
        const char* timeObject;
        bool stamped;
    } cases[] = {
        {"finished", true, -1, "T", true},
        {"never started", false, -1, "T", false},
        {"stopped", true, 2, "T", false},
        {"no time object yet", true, -1, "", false},
        {"time object missing from the drawing", true, -1, "other", false},
    };
    // Only the finished case stamps. A refused start, a stop at pass 2, an empty time object name
    // or a name the drawing lacks all leave the text as it was.
    for (const Case& c : cases) {
        DbLinkScriptedMarker marker;
        bool stop = false;
        marker.starts = c.starts;
        marker.stopAfterPass = c.stopAfterPass;
        marker.stopFlag = &stop;
        DbLinkOneText drawing;
        const QString before = drawing.text;
        EXPECT_EQ(DL_DbLink::markAndStamp(&marker, &stop, &drawing, QString::fromUtf8(c.timeObject),
                                          [&] { return now; }),
                  c.stamped)
            << c.name;
        // The fixed moment written in the link's time format.
        EXPECT_EQ(drawing.text, c.stamped ? QStringLiteral("2026-12-17 20:05:09") : before) << c.name;
    }
}

class DbLinkTextsEnv : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        // Initialises the system once for the file, since the document tests below build engine
        // entities.
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
};
const ::testing::Environment* const dblinkTextsEnv = vx_test::AddFileEnvironment(__FILE__, new DbLinkTextsEnv);

// Returns a named text with the given parent, not yet added to it.
DV_MText* dblinkText(DV_EntityContainer* parent, const QString& name, const QString& text) {
    auto* t = new DV_MText(parent, DV_MTextData(9, 1, 0, 0, 0, 1, 1, text, QString()));
    t->setName(name);
    return t;
}

TEST(DbLinkTexts, NamedTextsOfTheDocumentTopLevel) {
    DV_Graphic doc;
    doc.addEntity(dblinkText(&doc, "sn", "S-1"));
    auto* line = new DV_Line(&doc, DV_LineData(DV_Vector(0, 0), DV_Vector(1, 1)));
    line->setName("frame");
    doc.addEntity(line);
    auto* undone = dblinkText(&doc, "gone", "G");
    doc.addEntity(undone);
    // An undone entity is neither listed nor changed.
    undone->setUndoState(true);
    // A fill's text stays a child of the drawing beside the fill; unnamed, it takes the fill's name.
    auto* inner = dblinkText(&doc, QString(), "F-9");
    doc.addEntity(inner);
    auto* hatch = new DV_Hatch(&doc, std::vector<DV_HatchData>{});
    // The fill keeps inner as its original entity, while inner remains in the document itself.
    hatch->setOriginalEntities({inner});
    hatch->setName("filled");
    doc.addEntity(hatch);
    doc.addEntity(dblinkText(&doc, QString(), "anonymous"));

    DL_ContainerTexts texts(&doc);
    ASSERT_TRUE(hatch->isTextFill());
    // Listed: sn, then inner once with its empty name and once under the fill's name, then the
    // unnamed text. The line and the undone text are absent.
    const QVector<QPair<QString, QString>> expected = {
        {"S-1", "sn"}, {"F-9", ""}, {"F-9", "filled"}, {"anonymous", ""}};
    EXPECT_EQ(texts.namedTexts(), expected);
    // A change by the fill's name is written through to inner.
    EXPECT_TRUE(texts.changeTextByName("filled", "F-10"));
    EXPECT_EQ(inner->getText(), QStringLiteral("F-10"));
    EXPECT_FALSE(texts.changeTextByName("gone", "x"));
    EXPECT_EQ(undone->getText(), QStringLiteral("G"));
    // A named line is no text, so it cannot be changed.
    EXPECT_FALSE(texts.changeTextByName("frame", "x"));
    EXPECT_FALSE(texts.changeTextByName("SN", "x")); // names compare with case
    // A null container lists nothing.
    EXPECT_TRUE(DL_ContainerTexts(nullptr).namedTexts().isEmpty());
}

} // namespace
