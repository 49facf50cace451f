/*
 * Builds the command vocabulary once per process and answers lookups on it. The constructor walks
 * the built-in tables. Each main word and alias is stored under its translation in mainWords or
 * aliasWords, mapped to the row's action id. wordTranslations maps untranslated words to their
 * translations and translated option variants to their canonical word, so one map serves both
 * directions. instance then reads the user's alias file, which may add aliases but never replaces
 * an existing word. cmdToAction and keycodeToAction start tools, while command and checkCommand
 * resolve option words typed inside a running tool.
 */
#include "interaction/input/dv_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "interaction/view/dv_dialogfactory.h"

namespace {

// One vocabulary row: every word in it maps to id. disambiguation is the translation context for
// the main words, and also for the aliases unless aliasDisambiguation is set.
struct CommandRow {
    std::initializer_list<const char*> mainWords;
    std::initializer_list<const char*> aliases;
    const char* disambiguation;
    // The action type id the row starts; several words may share it, as with "offset" and
    // "parallel" for 95.
    int id;
    const char* aliasDisambiguation = nullptr;  // only where the aliases differ
};

// Built-in vocabulary; ids are the action types the action handler starts.
const CommandRow commandTable[] = {
    {{"point"}, {"po"}, "draw point", 108},
    {{"line"}, {"li", "l"}, "draw line", 87},
    {{"polyline"}, {"pl"}, "draw polyline", 111},
    {{"free"}, {"fhl"}, "draw freehand line", 90},
    {{"spline"}, {"spl"}, "draw spline", 109},
    {{"spline2"}, {"stp"}, "spline through points", 110},
    {{"offset", "parallel"}, {"o", "pa"}, "create offset", 95},
    {{"ptp"}, {"pp"}, "parallel through point", 96},
    {{"bisect"}, {"bi"}, "angle bisector", 89},
    {{"tangentpc"}, {"tanpc"}, "tangent point and circle", 102},
    {{"perp"}, {"ortho"}, "perpendicular line", 93},
    {{"vertical"}, {"ver"}, "vertical line", 104},
    {{"horizontal"}, {"hor"}, "horizontal line", 92},
    {{"rectangle"}, {"rectang", "rect", "rec"}, "draw rectangle", 100},
    {{"polygon2v"}, {"poly2"}, "polygon by 2 vertices", 99},
    {{"arc"}, {"a"}, "draw arc", 63},
    {{"circle"}, {"ci"}, "draw circle", 66},
    {{"circle2"}, {"c2"}, "circle 2 points", 67},
    {{"circle3"}, {"c3"}, "circle 3 points", 69},
    {{"circlecr"}, {"cc"}, "circle with center and radius", 70},
    {{"tan3"}, {"ct3"}, "circle tangent to 3", 76},
    {{"ellipseinscribed"}, {"ei", "ie"}, "inscribed ellipse", 83},
    {{"hatch"}, {"ha"}, "draw hatch", 85},
    {{"mtext"}, {"mtxt"}, "draw mtext", 105},
    {{"text"}, {"txt"}, "draw text", 112},
    {{"regen", "redraw"}, {"rg", "zr"}, "zoom - redraw", 46},
    {{"zoomwindow"}, {"zw"}, "zoom - window", 44},
    {{"zoomauto"}, {"za"}, "zoom - auto", 43},
    {{"zoompan"}, {"zp"}, "zoom - pan", 45},
    {{"zoomprevious"}, {"zv"}, "zoom - previous", 47},
    {{"kill"}, {"k"}, "kill all actions", 15},
    {{"undo"}, {"u"}, "undo cycle", 16},
    {{"redo"}, {"r"}, "redo cycle", 17},
    {{"dimaligned"}, {"da"}, "dimension - aligned", 123},
    {{"dimhorizontal"}, {"dh"}, "dimension - horizontal", 126},
    {{"dimvertical"}, {"dv"}, "dimension - vertical", 125},
    {{"dimlinear"}, {"dl", "dr"}, "dimension - linear", 124},
    {{"dimangular"}, {"dan"}, "dimension - angular", 129},
    {{"dimradial"}, {"dimradius"}, "dimension - radial", 127, "dimension - radius"},
    {{"dimdiametric"}, {"dimdiameter", "dd"}, "dimension - diametric", 128},
    {{"dimleader"}, {"ld"}, "dimension - leader", 130},
    {{"dimregen"}, {}, "dimension - regenerate", 215},
    {{"restrictnothing"}, {"rn"}, "restrict - nothing", 170},
    {{"restrictorthogonal"}, {"rr"}, "restrict - orthogonal", 171},
    {{"restricthorizontal"}, {"rh"}, "restrict - horizontal", 172},
    {{"restrictvertical"}, {"rv"}, "restrict - vertical", 173},
    {{"move"}, {"mv"}, "modify - move (copy)", 137},
    {{"bevel"}, {"bev", "ch"}, "modify - bevel", 157},
    {{"fillet"}, {"fi"}, "modify - fillet", 158},
    {{"divide", "cut"}, {"div", "di"}, "modify - divide (cut)", 155},
    {{"mirror"}, {"mi"}, "modify -  mirror", 143},
    {{"revert"}, {"rev"}, "modify -  revert direction", 147},
    {{"rotate"}, {"ro"}, "modify - rotate", 139},
    {{"scale"}, {"sz"}, "modify - scale", 141},
    {{"trim"}, {"tm"}, "modify - trim (extend)", 152},
    {{"trim2"}, {"tm2", "t2"}, "modify - multi trim (extend)", 153},
    {{"lengthen"}, {"le"}, "modify - lengthen", 154},
    {{"stretch"}, {"ss"}, "modify - stretch", 156},
    {{"delete"}, {"er", "del"}, "modify - delete (erase)", 133},
    {{"explode"}, {"xp"}, "explode block/polyline into entities", 205},
    {{"snapfree"}, {"os", "sf"}, "snap - free", 161},
    {{"snapcenter"}, {"sc"}, "snap - center", 165},
    {{"snapdist"}, {"sd"}, "snap - distance to endpoints", 167},
    {{"snapend"}, {"se"}, "snap - end points", 163},
    {{"snapgrid"}, {"sg"}, "snap - grid", 162},
    {{"snapintersection"}, {"si"}, "snap - intersection", 168},
    {{"snapmiddle"}, {"sm"}, "snap - middle points", 166},
    {{"snaponentity"}, {"sn", "np"}, "snap - on entity", 164},
    {{"setrelativezero"}, {"rz"}, "set relative zero position", 174},
    {{"selectall"}, {"sa"}, "Select all entities", 54},
    {{"deselectall"}, {"tn"}, "deselect all entities", 55},
    {{"modifyattr"}, {"attr", "ma"}, "modify attribute", 131},
    {{"properties"}, {"prop", "mp"}, "modify properties", 151},
    {{"distance"}, {"dist", "dpp"}, "distance point to point", 178},
    {{"angle"}, {"ang"}, "measure angle", 180},
    {{"area"}, {"ar"}, "measure area", 183},
};

// A null disambiguation means the word is translated without any context.
struct OptionWord {
    const char* word;
    const char* disambiguation;
};

// Words tools ask for, stored as the word to its translation.
const OptionWord optionWords[] = {
    {"angle", nullptr},   {"dpi", nullptr},         {"close", nullptr},
    {"chord length", nullptr}, {"columns", nullptr}, {"columnspacing", nullptr},
    {"factor", nullptr},  {"length", nullptr},      {"length1", "bevel/fillet length1"},
    {"length2", "bevel/fillet length2"}, {"number", nullptr}, {"radius", nullptr},
    {"rows", nullptr},    {"rowspacing", nullptr},  {"through", nullptr},
    {"trim", nullptr},
};

// variant is what the user may type, and canonical is the untranslated word a tool tests for.
struct OptionVariant {
    const char* variant;
    const char* disambiguation;
    const char* canonical;
};

// Typed variants, stored as the translated variant to the canonical word.
const OptionVariant optionVariants[] = {
    {"angle", nullptr, "angle"},
    {"ang", "angle", "angle"},
    {"an", "angle", "angle"},
    {"center", nullptr, "center"},
    {"cen", "center", "center"},
    {"ce", "center", "center"},
    {"chord length", nullptr, "chord length"},
    {"cl", "chord length", "chord length"},
    {"close", nullptr, "close"},
    {"c", "close", "close"},
    {"columns", nullptr, "columns"},
    {"cols", "columns", "columns"},
    {"co", "columns", "columns"},
    {"columnspacing", "columnspacing for inserts", "columnspacing"},
    {"colspacing", "columnspacing for inserts", "columnspacing"},
    {"cs", "columnspacing for inserts", "columnspacing"},
    {"factor", nullptr, "factor"},
    {"fact", "factor", "factor"},
    {"f", "factor", "factor"},
    {"help", nullptr, "help"},
    {"?", "help", "help"},
    {"length", "length", "length"},
    {"len", "length", "length"},
    {"l", "length", "length"},
    {"length1", "length1", "length1"},
    {"len1", "length1", "length1"},
    {"l1", "length1", "length1"},
    {"length2", "length2", "length2"},
    {"len2", "length2", "length2"},
    {"l2", "length2", "length2"},
    {"number", "number", "number"},
    {"num", "number", "number"},
    {"n", "number", "number"},
    {"radius", nullptr, "radius"},
    {"ra", "radius", "radius"},
    {"reversed", "reversed", "reversed"},
    {"rev", "reversed", "reversed"},
    {"rev", "reversed", "reversed"},
    {"row", "row", "row"},
    {"rowspacing", "rowspacing for inserts", "rowspacing"},
    {"rs", "rowspacing for inserts", "rowspacing"},
    {"text", nullptr, "text"},
    {"t", "text", "text"},
    {"through", nullptr, "through"},
    {"t", "through", "through"},
    {"undo", nullptr, "undo"},
    {"u", "undo", "undo"},
    {"redo", nullptr, "redo"},
    {"r", "redo", "redo"},
    {"back", nullptr, "back"},
    {"b", "back", "back"},
    {"bw", nullptr, "blackwhite"},
    {"blackwhite", nullptr, "blackwhite"},
    {"color", nullptr, "color"},
    {"paperoffset", nullptr, "paperoffset"},
    {"graphoffset", nullptr, "graphoffset"},
};

// Translates in the "QObject" context. With no translation installed Qt returns the source text,
// so the maps then hold the English words as written in the tables.
QString trWord(const char* word, const char* disambiguation = nullptr) {
    return QCoreApplication::translate("QObject", word, disambiguation);
}

void postMessage(const QString& text) {
    DV_DialogFactory::instance()->getFactoryObject()->commandMessage(text);
}

void logDuplicate(const QString& word, const QString& holder) {
    const QString line = QStringLiteral("cmd\\dv_commands")
                         + trWord(": duplicated command: %1 is already taken by %2")
                               .arg(word, holder);
    DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "%s", line.toLocal8Bit().constData());
}

// The first id wins. If "t" already maps to 112, storing "t" for another id logs 112 as the holder
// and keeps 112.
void storeWord(QMap<QString, int>& map, const QString& word, int id) {
    if (map.contains(word)) {
        logDuplicate(word, QString::number(map.value(word)));
        return;
    }
    map.insert(word, id);
}

}  // namespace

DV_Commands* DV_Commands::instance() {
    // The user's aliases are loaded once, right after the built-in words.
    static DV_Commands* commands = [] {
        auto* c = new DV_Commands();
        // Runs after the constructor has filled the built-in maps. The file reader checks those
        // maps for clashes, and when it writes a new file it lists the built-in aliases from them.
        c->readAliasFile();
        return c;
    }();
    return commands;
}

DV_Commands::DV_Commands() {
    for (const CommandRow& row : commandTable) {
        auto addWord = [&](const char* u, const char* dis, QMap<QString, int>& map) {
            const QString word = QString::fromLatin1(u);
            const QString translated = trWord(u, dis);
            // A word that appears in more than one row keeps its first translation here and is
            // logged, but it is still passed to storeWord below.
            if (wordTranslations.contains(word))
                logDuplicate(word, wordTranslations.value(word));
            else
                wordTranslations.insert(word, translated);
            // Stored under the translated form, so the user must type the translation, not the
            // English word, once a translation is installed.
            storeWord(map, translated, row.id);
        };
        for (const char* w : row.mainWords) addWord(w, row.disambiguation, mainWords);
        // For the dimradial row this picks "dimension - radius" as the context of "dimradius",
        // while "dimradial" keeps "dimension - radial".
        const char* aliasDis = row.aliasDisambiguation ? row.aliasDisambiguation : row.disambiguation;
        for (const char* w : row.aliases) addWord(w, aliasDis, aliasWords);
    }
    // insert overwrites, so an option word that is also a command word, such as "angle", replaces
    // the entry the command row left for it.
    for (const OptionWord& o : optionWords)
        wordTranslations.insert(QString::fromLatin1(o.word), trWord(o.word, o.disambiguation));
    // Keyed by the translation and mapped to the canonical word, the reverse direction of the
    // loops above. Later rows overwrite earlier ones with the same key: untranslated, "t" first
    // maps to "text" and then ends up mapping to "through".
    for (const OptionVariant& v : optionVariants)
        wordTranslations.insert(trWord(v.variant, v.disambiguation), QString::fromLatin1(v.canonical));
}

// Main words are tried before aliases, and both lookups are exact and case-sensitive; 0 means the
// string is in neither map. With verbose set, a match is echoed to the user together with a main
// word of the same id.
int DV_Commands::cmdToAction(const QString& cmd, bool verbose) {
    int id = 0;
    auto it = mainWords.constFind(cmd);
    if (it != mainWords.constEnd()) {
        id = it.value();
    } else {
        auto a = aliasWords.constFind(cmd);
        if (a == aliasWords.constEnd()) return 0;
        id = a.value();
    }
    if (verbose) {
        QString mainWord;
        // QMap iterates in key order, so the echoed word is the alphabetically first main word
        // with that id. Untranslated, "pa" (95) is echoed as "offset", not "parallel".
        for (auto m = mainWords.constBegin(); m != mainWords.constEnd(); ++m) {
            if (m.value() == id) {
                mainWord = m.key();
                break;
            }
        }
        // If no main word carries the id, nothing is posted to the user and only a debug line is
        // printed.
        if (!mainWord.isNull()) {
            DV_DEBUG::instance()->printDebug("DV_Commands::cmdToAction: commandMessage");
            postMessage(trWord("Command: %1 (%2)").arg(cmd.toLower(), mainWord));
            DV_DEBUG::instance()->printDebug("DV_Commands::cmdToAction: commandMessage: ok");
        } else {
            DV_DEBUG::instance()->printDebug(
                "%s", trWord("DV_Commands:: command not found: %1").arg(cmd.toLower()).toLocal8Bit().constData());
        }
    }
    return id;
}

int DV_Commands::keycodeToAction(const QString& code) {
    if (code.isEmpty()) return 0;
    QString c = code;
    // Codes starting with Fn, Alt- or Meta- are looked up exactly as given. Any other code must
    // start with a letter and is lowercased, so "LI" becomes "li" and finds the line alias 87,
    // while "1x" returns 0.
    if (!(c.startsWith(QLatin1String("Fn")) || c.startsWith(QLatin1String("Alt-"))
          || c.startsWith(QLatin1String("Meta-")))) {
        static const QRegularExpression letterStart(QStringLiteral("^[a-z].*"),
                                                    QRegularExpression::CaseInsensitiveOption);
        if (!letterStart.match(c).hasMatch()) return 0;
        c = c.toLower();
    }
    int id = 0;
    // Aliases come before main words here, the reverse of the order in cmdToAction.
    auto a = aliasWords.constFind(c);
    if (a != aliasWords.constEnd()) {
        id = a.value();
    } else {
        auto m = mainWords.constFind(c);
        if (m == mainWords.constEnd()) return 0;
        id = m.value();
    }
    postMessage(trWord("Accepted keycode: %1").arg(c));
    return id;
}

// Returns whatever the key maps to, which is a translation for an untranslated word or a canonical
// word for a typed variant. An unknown key tells the user and returns a null QString.
QString DV_Commands::command(const QString& cmd) {
    auto it = wordTranslations.constFind(cmd);
    if (it != wordTranslations.constEnd()) return it.value();
    postMessage(trWord("Command not found: %1").arg(cmd));
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Commands::command: command '%s' unknown",
                                cmd.toLatin1().constData());
    return QString();
}

// Tells whether the typed str means the word cmd. Both are lowercased, and cmd is looked up in the
// map. If the value it maps to names a command, str matches only when it resolves to the same id:
// untranslated, "line" and "l" both give 87. Otherwise str matches when its own entry maps back to
// cmd, as "c" maps to "close". The second cmdToAction call is verbose, so a recognised str is also
// echoed to the user.
bool DV_Commands::checkCommand(const QString& cmd, const QString& str) {
    const QString c = cmd.toLower();
    const QString s = str.toLower();
    auto it = wordTranslations.constFind(c);
    if (it != wordTranslations.constEnd()) {
        const int a = cmdToAction(it.value(), false);
        if (a != 0) return a == cmdToAction(s, true);
    }
    auto t = wordTranslations.constFind(s);
    return t != wordTranslations.constEnd() && t.value() == c;
}

// Case-insensitive prefix match over the main words only, sorted case-sensitively; an empty cmd
// returns every main word.
QStringList DV_Commands::complete(const QString& cmd) const {
    QStringList out;
    for (auto it = mainWords.constBegin(); it != mainWords.constEnd(); ++it)
        if (it.key().startsWith(cmd, Qt::CaseInsensitive)) out << it.key();
    out.sort(Qt::CaseSensitive);
    return out;
}

QString DV_Commands::availableCommandsMessage() {
    return trWord("Available commands:");
}

// Returns what follows the first whitespace run after a cal or calculate prefix. For example, "
// cal 2+3 " trims to "cal 2+3"; the space is at 3, rest is " 2+3" and the result is "2+3". A bare
// "cal", or text with no whitespace, gives a null QString. The untranslated pattern is
// case-sensitive, while the translated checks ignore case.
QString DV_Commands::calculatorExpression(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression calStart(QStringLiteral("^(cal|calculate)"));
    const char* dis = "command to trigger cli calculator";
    const bool isCal = calStart.match(t).hasMatch()
                       || t.startsWith(trWord("cal", dis), Qt::CaseInsensitive)
                       || t.startsWith(trWord("calculate", dis), Qt::CaseInsensitive);
    if (!isCal) return QString();
    static const QRegularExpression space(QStringLiteral("\\s"));
    const int i = t.indexOf(space);
    if (i < 0) return QString();
    const QString rest = t.mid(i);
    static const QRegularExpression nonSpace(QStringLiteral("\\S"));
    const int j = rest.indexOf(nonSpace);
    if (j < 0) return QString();
    return rest.mid(j);
}

bool DV_Commands::readAliasFile() {
    return readAliasFile(DV_System::getAppDataDir());
}

bool DV_Commands::readAliasFile(const QString& dir) {
    // An empty directory gives false without touching the disk.
    if (dir.isEmpty()) return false;
    const QString path = dir + QStringLiteral("/vxcad.alias");
    QFile file(path);
    QMap<QString, QString> pairs;
    if (file.exists()) {
        // An existing file that cannot be opened gives false, and no aliases are added.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
        QTextStream in(&file);
        static const QRegularExpression blank(QStringLiteral("\\s"));
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.at(0) == QLatin1Char('#')) continue;
            // Fields are split on any whitespace. The first two are the alias and the command;
            // extra fields are dropped and single-field lines skipped. QMap insert overwrites, so
            // a repeated alias keeps its last line.
            const QStringList parts = line.split(blank, Qt::SkipEmptyParts);
            if (parts.size() < 2) continue;
            pairs.insert(parts.at(0), parts.at(1));
        }
    } else {
        // A new file is written only when none exists, and it is not read back, so this run adds
        // no user aliases.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
        QTextStream out(&file);
        out << "#VX-CAD alias v1\n\n";
        out << "# lines starting with # are comments\n";
        out << "# format are:\n";
        out << "# <alias>\\t<command-untranslated>\n";
        out << "# example\n";
        out << "# l\tline\n\n";
        for (auto a = aliasWords.constBegin(); a != aliasWords.constEnd(); ++a) {
            for (auto m = mainWords.constBegin(); m != mainWords.constEnd(); ++m) {
                if (m.value() == a.value()) {
                    out << a.key() << '\t' << m.key() << '\n';
                    break;
                }
            }
        }
        out.flush();
        return true;
    }
    for (auto p = pairs.constBegin(); p != pairs.constEnd(); ++p) {
        const QString& alias = p.key();
        const QString& word = p.value();
        // User aliases never shadow a built-in or already added alias or main word.
        if (aliasWords.contains(alias) || mainWords.contains(alias)) continue;
        QString target;
        // The command may be given as a stored main word, or as a word whose wordTranslations
        // entry is a main word. That lets a file written with English words still resolve after a
        // translation is installed.
        if (mainWords.contains(word)) {
            target = word;
        } else {
            auto t = wordTranslations.constFind(word);
            if (t != wordTranslations.constEnd() && mainWords.contains(t.value())) target = t.value();
        }
        if (target.isEmpty()) continue;
        // The alias gets the target's action id, so it starts the same tool as the main word.
        aliasWords.insert(alias, mainWords.value(target));
        DV_DEBUG::instance()->printDebug("adding command alias: %s\t%s\n",
                                         alias.toLocal8Bit().constData(),
                                         target.toLocal8Bit().constData());
    }
    return true;
}
