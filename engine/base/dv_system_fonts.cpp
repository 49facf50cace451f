// Font family -> font file, encoding name -> codec name, locale -> 8-bit charset.
// All three tables are process-wide, filled once on first use and read-only afterwards,
// so the GUI thread and a marking thread may ask at the same time.

#include "engine/base/dv_system.h"
#include "engine/base/dv_system_helpers.h"

#include <QHash>

#include <atomic>
#include <mutex>

namespace {

// One row of the font table: a family name as the font chooser shows it, and the base name of its
// font file. Several families may share one file; for example, every "Bahnschrift" variant gives
// "bahnschrift".
struct FontPair {
    // Decoded with QString::fromUtf8 when the table is built, so non-Latin names must be u8
    // literals or they will never match a chooser's text.
    const char* family;  // UTF-8
    const char* file;
};

// Turned into a hash in fontTable(), so row order does not affect lookups. Lookups are exact and
// case-sensitive: "Arial" gives "arial", but "arial" is not a key here. If a family appears twice,
// the later row wins, because QHash::insert replaces the earlier value.
const FontPair kFontPairs[] = {
    {"Agency FB", "AGENCYB"},
    {"Algerian", "ALGER"},
    {"Arial", "arial"},
    {"Arial Black", "ariblk"},
    {"Arial Narrow", "ARIALN"},
    {"Arial Rounded MT Bold", "ARLRDBD"},
    {"Arial Unicode MS", "ARIALUNI"},
    {"Bahnschrift", "bahnschrift"},
    {"Bahnschrift Condensed", "bahnschrift"},
    {"Bahnschrift Light", "bahnschrift"},
    {"Bahnschrift Light Condensed", "bahnschrift"},
    {"Bahnschrift Light SemiCondensed", "bahnschrift"},
    {"Bahnschrift SemiBold", "bahnschrift"},
    {"Bahnschrift SemiBold Condensed", "bahnschrift"},
    {"Bahnschrift SemiBold SemiConden", "bahnschrift"},
    {"Bahnschrift SemiCondensed", "bahnschrift"},
    {"Bahnschrift SemiLight", "bahnschrift"},
    {"Bahnschrift SemiLight Condensed", "bahnschrift"},
    {"Bahnschrift SemiLight SemiConde", "bahnschrift"},
    {"Baskerville Old Face", "BASKVILL"},
    {"Bauhaus 93", "BAUHS93"},
    {"Bell MT", "BELL"},
    {"Berlin Sans FB", "BRLNSB"},
    {"Berlin Sans FB Demi", "BRLNSDB"},
    {"Bernard MT Condensed", "BERNHC"},
    {"Blackadder ITC", "ITCBLKAD"},
    {"Bodoni MT", "BOD_PSTC"},
    {"Bodoni MT Black", "BOD_BLAR"},
    {"Bodoni MT Condensed", "BOD_CR"},
    {"Bodoni MT Poster Compressed", "BOD_PSTC"},
    {"Book Antiqua", "BKANT"},
    {"Bookman Old Style", "BOOKOS"},
    {"Bookshelf Symbol 7", "BSSYM7"},
    {"Bradley Hand ITC", "BRADHITC"},
    {"Britannic Bold", "BRITANIC"},
    {"Broadway", "BROADW"},
    {"Brush Script MT", "BRUSHSCI"},
    {"Calibri", "calibri"},
    {"Calibri Light", "calibril"},
    {"Californian FB", "CALIFR"},
    {"Calisto MT", "CALIST"},
    {"Cambria", "cambria"},
    {"Cambria Math", "cambria"},
    {"Candara", "candara"},
    {"Candara Light", "candaral"},
    {"Castellar", "CASTELAR"},
    {"Centaur", "CENTAUR"},
    {"Century", "CENTURY"},
    {"Century Gothic", "GOTHIC"},
    {"Century Schoolbook", "CENSCBK"},
    {"Chiller", "CHILLER"},
    {"Colonna MT", "COLONNA"},
    {"Comic Sans MS", "comic"},
    {"Consolas", "consola"},
    {"Constantia", "constan"},
    {"Cooper Black", "COOPBL"},
    {"Copperplate Gothic Bold", "COPRGTB"},
    {"Copperplate Gothic Light", "COPRGTL"},
    {"Corbel", "corbel"},
    {"Corbel Light", "arial"},
    {"Courier New", "cour"},
    {"Curlz MT", "CURLZ___"},
    {"DengXian", "Deng"},
    {"Ebrima", "ebrima"},
    {"Edwardian Script ITC", "ITCEDSCR"},
    {"Elephant", "ELEPHNT"},
    {"Engravers MT", "ENGR"},
    {"Eras Bold ITC", "ERASBD"},
    {"Eras Demi ITC", "ERASDEMI"},
    {"Eras Light ITC", "ERASLGHT"},
    {"Eras Medium ITC", "ERASMD"},
    {"Felix Titling", "FELIXTI"},
    {"Fixedsys", "arial"},
    {"Footlight MT Light", "FTLTLT"},
    {"Forte", "FORTE"},
    {"Franklin Gothic Book", "FRABK"},
    {"Franklin Gothic Demi", "FRADMCN"},
    {"Franklin Gothic Demi Cond", "FRADMCN"},
    {"Franklin Gothic Heavy", "FRAHV"},
    {"Franklin Gothic Medium", "framd"},
    {"Franklin Gothic Medium Cond", "FRAMDCN"},
    {"Freestyle Script", "FREESCPT"},
    {"French Script MT", "FRSCRIPT"},
    {"Gadugi", "gadugi"},
    {"Garamond", "GARA"},
    {"Georgia", "georgia"},
    {"Gigi", "GIGI"},
    {"Gill Sans MT", "GILC____"},
    {"Gill Sans MT Condensed", "GILC____"},
    {"Gill Sans MT Ext Condensed Bold", "GLSNECB"},
    {"Gill Sans Ultra Bold", "GILLUBCD"},
    {"Gill Sans Ultra Bold Condensed", "GILLUBCD"},
    {"Gloucester MT Extra Condensed", "GLECB"},
    {"Goudy Old Style", "GOUDOS"},
    {"Goudy Stout", "GOUDYSTO"},
    {"Haettenschweiler", "HATTEN"},
    {"Harlow Solid Italic", "HARLOWSI"},
    {"Harrington", "HARNGTON"},
    {"High Tower Text", "HTOWERT"},
    {"HoloLens MDL2 Assets", "holomdl2"},
    {"Impact", "impact"},
    {"Imprint MT Shadow", "IMPRISHA"},
    {"Informal Roman", "INFROMAN"},
    {"Ink Free", "Inkfree"},
    {"Javanese Text", "javatext"},
    {"Jokerman", "JOKERMAN"},
    {"Juice ITC", "JUICE___"},
    {"Kristen ITC", "ITCKRIST"},
    {"Kunstler Script", "KUNSTLER"},
    {"Leelawadee UI", "leelawui"},
    {"Leelawadee UI Semilight", "leeluisl"},
    {"Lucida Bright", "LBRITE"},
    {"Lucida Calligraphy", "LCALLIG"},
    {"Lucida Console", "lucon"},
    {"Lucida Fax", "LFAX"},
    {"Lucida Handwriting", "LHANDW"},
    {"Lucida Sans", "l_10646"},
    {"Lucida Sans Typewriter", "LTYPE"},
    {"Lucida Sans Unicode", "l_10646"},
    {"Magneto", "MAGNETOB"},
    {"Maiandra GD", "MAIAN"},
    {"Malgun Gothic", "malgun"},
    {"Malgun Gothic Semilight", "malgunsl"},
    {"Marlett", "marlett"},
    {"Matura MT Script Capitals", "MATURASC"},
    {"Meiryo", "MEIRYO"},
    {"Meiryo UI", "MEIRYO"},
    {"Microsoft Himalaya", "himalaya"},
    {"Microsoft JhengHei", "msjh"},
    {"Microsoft JhengHei Light", "msjhl"},
    {"Microsoft JhengHei UI", "msjh"},
    {"Microsoft JhengHei UI Light", "msjhl"},
    {"Microsoft New Tai Lue", "ntailu"},
    {"Microsoft PhagsPa", "phagspa"},
    {"Microsoft Sans Serif", "micross"},
    {"Microsoft Tai Le", "taile"},
    {"Microsoft YaHei", "msyh"},
    {"Microsoft YaHei UI", "msyh"},
    {"Microsoft YaHei UI Light", "msyhl"},
    {"Microsoft Yi Baiti", "msyi"},
    {"MingLiU-ExtB", "mingliub"},
    {"MingLiU_HKSCS-ExtB", "mingliub"},
    {"Mistral", "MISTRAL"},
    {"Modern", "arial"},
    {"Modern No. 20", "MOD20"},
    {"Mongolian Baiti", "monbaiti"},
    {"Monotype Corsiva", "MTCORSVA"},
    {"MS Gothic", "msgothic"},
    {"MS PGothic", "msgothic"},
    {"MS Reference Sans Serif", "REFSAN"},
    {"MS Reference Specialty", "REFSPCL"},
    {"MS Sans Serif", "arial"},
    {"MS Serif", "arial"},
    {"MS UI Gothi", "msgothic"},
    {"MT Extra", "mtextra"},
    {"MV Boli", "mvboli"},
    {"Myanmar Text", "mmrtext"},
    {"Niagara Engraved", "NIAGENG"},
    {"Niagara Solid", "NIAGSOL"},
    {"Nirmala UI", "Nirmala"},
    {"Nirmala UI Semilight", "NirmalaS"},
    {"OCR A Extended", "OCRAEXT"},
    {"Old English Text MT", "OLDENGL"},
    {"Onyx", "ONYX"},
    {"Palace Script MT", "PALSCRI"},
    {"Palatino Linotype", "pala"},
    {"Papyrus", "PAPYRUS"},
    {"Parchment", "PARCHM"},
    {"Perpetua", "PERTIBD"},
    {"Perpetua Titling MT", "PERTIBD"},
    {"Playbill", "PLAYBILL"},
    {"PMingLiU-ExtB", "mingliub"},
    {"Poor Richard", "POORICH"},
    {"Pristina", "PRISTINA"},
    {"Rage Italic", "RAGE"},
    {"Ravie", "RAVIE"},
    {"Rockwell", "ROCKEB"},
    {"Rockwell Condensed", "ROCC____"},
    {"Rockwell Extra Bold", "ROCKEB"},
    {"Roman", "arial"},
    {"Script", "arial"},
    {"Script MT Bold", "SCRIPTBL"},
    {"Segoe MDL2 Assets", "segmdl2"},
    {"Segoe Print", "segoepr"},
    {"Segoe Script", "segoesc"},
    {"Segoe UI", "segoeui"},
    {"Segoe UI Black", "seguibl"},
    {"Segoe UI Emoji", "seguiemj"},
    {"Segoe UI Historic", "seguihis"},
    {"Segoe UI Light", "segoeuil"},
    {"Segoe UI Semibold", "seguisb"},
    {"Segoe UI Semilight", "segoeuisl"},
    {"Segoe UI Symbol", "seguisym"},
    {"Showcard Gothic", "SHOWG"},
    {"SimSun-ExtB", "simsunb"},
    {"Sitka Banner", "Sitka"},
    {"Sitka Display", "Sitka"},
    {"Sitka Heading", "Sitka"},
    {"Sitka Small", "Sitka"},
    {"Sitka Subheading", "Sitka"},
    {"Sitka Text", "Sitka"},
    {"Small Fonts", "SMALLE"},
    {"Snap ITC", "SNAP____"},
    {"Stencil", "STENCIL"},
    {"Sylfaen", "sylfaen"},
    {"Symbol", "symbol"},
    {"System", "arial"},
    {"Tahoma", "tahoma"},
    {"Tempus Sans ITC", "TEMPSITC"},
    {"Terminal", "arial"},
    {"Times New Roman", "times"},
    {"Trebuchet MS", "trebuc"},
    {"Tw Cen MT", "TCM_____"},
    {"Tw Cen MT Condensed", "TCCB____"},
    {"Tw Cen MT Condensed Extra Bold", "TCCEB"},
    {"Verdana", "verdana"},
    {"Viner Hand ITC", "VINERITC"},
    {"Vivaldi", "VIVALDII"},
    {"Vladimir Script", "VLADIMIR"},
    {"Webdings", "webdings"},
    {"Wide Latin", "LATINWD"},
    {"Wingdings", "wingding"},
    {"Wingdings 2", "WINGDNG2"},
    {"Wingdings 3", "WINGDNG3"},
    {"Yu Gothic", "YuGothB"},
    {"Yu Gothic Light", "YuGothL"},
    {"Yu Gothic Medium", "YuGothM"},
    {"Yu Gothic UI", "YuGothB"},
    {"Yu Gothic UI Light", "YuGothL"},
    {"Yu Gothic UI Semibold", "YuGothB"},
    {"Yu Gothic UI Semilight", "YuGothR"},
    {u8"仿宋", "simfang"},
    {u8"华文中宋", "STZHONGS"},
    {u8"华文仿宋", "STFANGSO"},
    {u8"华文宋体", "STSONG"},
    {u8"华文彩云", "STCAIYUN"},
    {u8"华文新魏", "STXINWEI"},
    {u8"华文楷体", "STKAITI"},
    {u8"华文琥珀", "STHUPO"},
    {u8"华文细黑", "STXIHEI"},
    {u8"华文行楷", "STXINGKA"},
    {u8"华文隶书", "STLITI"},
    {u8"宋体", "simsun"},
    {u8"幼圆", "SIMYOU"},
    {u8"微软雅黑", "msyh"},
    {u8"微软雅黑 Light", "msyhl"},
    {u8"新宋体", "simsun"},
    {u8"方正姚体", "FZYTK"},
    {u8"方正舒体", "FZSTK"},
    {u8"楷体", "simkai"},
    {u8"等线", "Deng"},
    {u8"等线 Light", "Dengl"},
    {u8"隶书", "SIMLI"},
    {u8"黑体", "simhei"},
    {"VXQ Single Font -Circle", "Circle"},
    {u8"VXQ Single Font -方正兰亭", "FZLTCXHJW"},
};

// SHX and special fonts whose family name is already the file name.
const char* const kSelfNamedFonts[] = {
    "Gabriola",
    "Sitka",
    "ARCHF",
    "ARCHS",
    "CADSLDXJ",
    "China_ds",
    "HMDXST",
    "hzdx",
    "simplex",
    "Simtxt",
    "Sinotxt1",
    "hztxt",
    "Stdb1",
    "Stkx",
    "txt",
    "XC01",
    "XIAO",
    u8"工程汉字",
    u8"寒鹰中文",
    u8"斜体西文",
    "gbcbig",
};

// The codec name is returned exactly as written. Aliases are compared with the lower-cased input,
// so an alias with an upper-case letter could never match. Slots not listed in a row's initialiser
// are zero-initialised, so they are null and skipped.
struct AliasRow {
    const char* codec;
    const char* aliases[12];  // lower case, unused slots null
};

// Scanned row by row and slot by slot on every call, and the first match wins. For example, "GBK"
// is lower-cased to "gbk", which is found in the GB2312 row, so the result is "GB2312".
const AliasRow kAliasRows[] = {
    {"Latin1", {"latin1", "ansi_1252", "iso-8859-1", "cp819", "csiso", "ibm819", "iso_8859-1", "iso8859-1", "iso-ir-100", "l1"}},
    {"Big5", {"big5", "ansi_950", "cn-big5", "csbig5", "x-x-big5"}},
    {"Big5-HKSCS", {"big5-hkscs"}},
    {"eucJP", {"eucjp", "euc-jp", "cseucpkdfmtjapanese", "x-euc", "x-euc-jp"}},
    {"eucKR", {"euckr"}},
    {"GB2312", {"gb2312", "chinese", "cn-gb", "csgb2312", "csgb231280", "csiso58gb231280", "gb_2312-80", "gb231280", "gb2312-80", "gbk", "iso-ir-58"}},
    {"GB18030", {"gb18030"}},
    {"JIS7", {"jis7"}},
    {"Shift-JIS", {"shift-jis", "ansi_932", "shift_jis", "csshiftjis", "cswindows31j", "ms_kanji", "x-ms-cp932", "x-sjis"}},
    {"TSCII", {"tscii"}},
    {"utf88-bit", {"utf88-bit"}},
    {"utf16", {"utf16"}},
    {"utf-8", {"utf8", "utf-8"}},
    {"KOI8-R", {"koi8-r"}},
    {"KOI8-U", {"koi8-u"}},
    {"ISO8859-2", {"iso8859-2"}},
    {"ISO8859-3", {"iso8859-3"}},
    {"ISO8859-4", {"iso8859-4", "ansi_1257"}},
    {"ISO8859-5", {"iso8859-5"}},
    {"ISO8859-6", {"iso8859-6", "ansi_1256"}},
    {"ISO8859-7", {"iso8859-7", "ansi_1253"}},
    {"ISO8859-8", {"iso8859-8"}},
    {"ISO8859-8-i", {"iso8859-8-i", "ansi_1255"}},
    {"ISO8859-9", {"iso8859-9", "ansi_1254"}},
    {"ISO8859-10", {"iso8859-10"}},
    {"ISO8859-13", {"iso8859-13"}},
    {"ISO8859-14", {"iso8859-14"}},
    {"ISO8859-15", {"iso8859-15"}},
    {"IBM 850", {"ibm 850"}},
    {"IBM 866", {"ibm 866"}},
    {"CP874", {"cp874"}},
    {"CP1250", {"cp1250"}},
    {"CP1251", {"cp1251", "ansi_1251"}},
    {"CP1252", {"cp1252"}},
    {"CP1253", {"cp1253"}},
    {"CP1254", {"cp1254"}},
    {"CP1255", {"cp1255"}},
    {"CP1256", {"cp1256"}},
    {"CP1257", {"cp1257"}},
    {"CP1258", {"cp1258"}},
    {"Apple Roman", {"apple roman"}},
    {"TIS-620", {"tis-620"}},
};

// Keys are used as QByteArray hash keys, so matching is exact and case-sensitive: "de_DE" matches,
// "DE_de" does not. Slots left out of the initialiser are null and are skipped when the hash is
// built.
struct CharsetRow {
    const char* charset;
    const char* keys[35];  // unused slots null
};

// Each key is inserted with its row's charset, so a key placed in two rows would take the charset
// of the later row.
const CharsetRow kCharsetRows[] = {
    {"ISO8859-2", {"croatian", "cs", "cs_CS", "cs_CZ", "cz", "cz_CZ", "czech", "hr", "hr_HR", "hu", "hu_HU", "hungarian", "pl", "pl_PL", "polish", "ro", "ro_RO", "rumanian", "serbocroatian", "sh", "sh_SP", "sh_YU", "sk", "sk_SK", "sl", "sl_CS", "sl_SI", "slovak", "slovene", "sr_SP"}},
    {"ISO8859-3", {"eo"}},
    {"ISO8859-4", {"ee", "ee_EE"}},
    {"ISO8859-5", {"mk", "mk_MK", "sp", "sp_YU"}},
    {"ISO8859-6", {"ar_AA", "ar_SA", "arabic"}},
    {"ISO8859-7", {"el", "el_GR", "greek"}},
    {"ISO8859-8", {"hebrew", "he", "he_IL", "iw", "iw_IL"}},
    {"ISO8859-9", {"tr", "tr_TR", "turkish"}},
    {"ISO8859-13", {"lt", "lt_LT", "lv", "lv_LV"}},
    {"ISO8859-15", {"et", "et_EE", "br_FR", "ca_ES", "de", "de_AT", "de_BE", "de_DE", "de_LU", "en_IE", "es", "es_EC", "es_ES", "eu_ES", "fi", "fi_FI", "finnish", "fr", "fr_FR", "fr_BE", "fr_LU", "french", "ga_IE", "gl_ES", "it", "it_IT", "oc_FR", "nl", "nl_BE", "nl_NL", "pt", "pt_PT", "sv_FI", "wa_BE"}},
    {"KOI8-U", {"uk", "uk_UA", "ru_YA", "ukrainian"}},
    {"KOI8-R", {"be", "be_BY", "bg", "bg_BG", "bulgarian", "ba_RU", "ky", "ky_KG", "kk", "kk_KZ"}},
};

// The font table is observable while empty (isKnownFontFamily answers false until the
// first fontFileForFamily), so it is built explicitly rather than as a local static.
std::mutex g_fontMutex;
// Set with release only after every insert into g_fontTable has finished. A thread that reads true
// with acquire therefore sees the complete table, which is never written again.
std::atomic<bool> g_fontTableBuilt{false};
// Written only under g_fontMutex, before g_fontTableBuilt turns true. After that it is only read,
// without a lock.
QHash<QString, QString> g_fontTable;

// Double-checked build. The first check lets every call after the build return without taking the
// mutex. The second check, under the mutex, stops two threads that both saw false from filling the
// table twice.
const QHash<QString, QString>& fontTable() {
    if (!g_fontTableBuilt.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(g_fontMutex);
        // Relaxed is enough here because the mutex already orders this read after any earlier
        // build done under the same lock.
        if (!g_fontTableBuilt.load(std::memory_order_relaxed)) {
            // Pairs go in first and self-named fonts second, so a self-named entry replaces a pair
            // row with the same family.
            for (const FontPair& p : kFontPairs)
                g_fontTable.insert(QString::fromUtf8(p.family), QString::fromUtf8(p.file));
            for (const char* name : kSelfNamedFonts)
                g_fontTable.insert(QString::fromUtf8(name), QString::fromUtf8(name));
            // This store must stay last. Publishing the flag before the inserts would let
            // isKnownFontFamily and other threads read a half-built hash without a lock.
            g_fontTableBuilt.store(true, std::memory_order_release);
        }
    }
    // Only reached once the table is fully built, so callers may keep reading the reference
    // without a lock.
    return g_fontTable;
}

// A function-local static, so C++ guarantees a single thread-safe initialisation on first use.
// Unlike the font table, nothing can see it before it is built.
const QHash<QByteArray, QByteArray>& charsetTable() {
    static const QHash<QByteArray, QByteArray> table = [] {
        QHash<QByteArray, QByteArray> t;
        for (const CharsetRow& row : kCharsetRows)
            for (const char* key : row.keys)
                if (key) t.insert(QByteArray(key), QByteArray(row.charset));
        return t;
    }();
    return table;
}

}  // namespace

// Examples: "Arial" gives "arial" and "Corbel Light" gives "arial" (both from the table). A
// barcode type name with a symbology number of 1 or more comes back unchanged. Any other text,
// including the empty text, gives "msyh". The call also builds the font table if it has not been
// built yet.
QString DV_System::fontFileForFamily(const QString& family) {
    const QHash<QString, QString>& table = fontTable();
    auto it = table.constFind(family);
    if (it != table.constEnd()) return it.value();
    // Barcodes are fonts too: their names pass through to the font list.
    if (barcodeSymbologyNames(family) >= 1) return family;
    return QStringLiteral("msyh");
}

// Reads g_fontTable without the mutex, which is valid because the table is never written once the
// acquire load sees true. Before the first fontFileForFamily call this answers false even for
// "Arial", and it never consults kAliasRows or barcode names.
bool DV_System::isKnownFontFamily(const QString& family) {
    if (!g_fontTableBuilt.load(std::memory_order_acquire)) return false;
    return g_fontTable.contains(family);
}

// Only lower-cases the input; it does not trim blanks or strip suffixes. "UTF-8" becomes "utf-8"
// and matches the utf-8 row, giving "utf-8", while " utf8" with a leading blank matches nothing
// and gives "latin1".
QString DV_System::encodingAliases(const QString& name) {
    const QString lower = name.toLower();
    for (const AliasRow& row : kAliasRows)
        for (const char* alias : row.aliases)
            if (alias && lower == QLatin1String(alias)) return QString::fromLatin1(row.codec);
    return QStringLiteral("latin1");
}

// The key must match exactly. "pl_PL" gives "ISO8859-2", but "pl_PL.UTF-8" and an empty name are
// not keys and give "ISO8859-1". The isEmpty test can stand for "not found" because every row's
// charset is non-empty.
QByteArray DV_System::charsetForLocale(const QByteArray& name) {
    const QByteArray value = charsetTable().value(name);
    return value.isEmpty() ? QByteArray("ISO8859-1") : value;
}

// Free-function form for callers outside the class. It returns exactly what the static member
// returns, including building the table on first use.
QString fontFileForFamily(const QString& family) {
    return DV_System::fontFileForFamily(family);
}

// Free-function form of the static member, with the same answer: false until the font table has
// been built.
bool isKnownFontFamily(const QString& family) {
    return DV_System::isKnownFontFamily(family);
}
