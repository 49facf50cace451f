/*
 * Supplies a QSettings format that reads with Qt's own INI parser and writes by editing the
 * existing file text. iniRead hands the device's bytes to parse, which copies them into a
 * temporary file for a QSettings reader. iniWrite reads the file's current text from disk and lets
 * merge compare the old and new maps. When nothing differs, merge returns the text unchanged.
 * Otherwise iniSpell has Qt write each touched key alone to a scratch file to learn its exact
 * line, and merge drops, replaces or inserts lines by their position in the text.
 */
#include "engine/base/dv_inifile.h"

#include <QFile>
#include <QFileDevice>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QTemporaryFile>

namespace {

// One key as Qt's INI writer spells it: its section header, its key and its whole line.
struct IniSpelling {
    QString section;
    QString key;
    QString line;
};

QSettings::SettingsMap iniParseWithQt(const QString& path) {
    QSettings::SettingsMap map;
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    for (const QString& k : s.allKeys())
        map.insert(k, s.value(k));
    return map;
}

// Qt alone knows how it escapes keys and values: it writes the one key into a scratch file.
IniSpelling iniSpell(const QString& keyPath, const QVariant& value) {
    IniSpelling out;
    QTemporaryFile scratch;
    if (!scratch.open())
        return out;
    // The temporary file is opened only to get a unique name, then closed so QSettings can write
    // to it; the inner scope destroys that QSettings before the file is read back.
    scratch.close();
    {
        QSettings s(scratch.fileName(), QSettings::IniFormat);
        s.setIniCodec("UTF-8");
        s.setValue(keyPath, value);
        s.sync();
    }
    QFile f(scratch.fileName());
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // The last header before the first key line is the key's section; Qt writes a key outside any
    // group under [General], which merge also assumes for lines above the first header.
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            out.section = line.mid(1, line.size() - 2);
        } else if (line.contains(QLatin1Char('='))) {
            out.key = line.left(line.indexOf(QLatin1Char('='))).trimmed();
            out.line = line;
            break;
        }
    }
    return out;
}

bool iniRead(QIODevice& device, QSettings::SettingsMap& map) {
    // Always reports success: bytes the reader cannot parse simply yield fewer keys.
    map = DV_IniFile::parse(device.readAll());
    return true;
}

bool iniWrite(QIODevice& device, const QSettings::SettingsMap& map) {
    // QSettings writes through a save file named after the real one, which still holds the
    // previous text until the write is committed.
    QByteArray original;
    // Any other kind of device merges against empty text, so it receives Qt's plain spelling of
    // every key.
    if (auto* file = qobject_cast<QFileDevice*>(&device)) {
        QFile current(file->fileName());
        if (current.open(QIODevice::ReadOnly))
            original = current.readAll();
    }
    const QByteArray text = DV_IniFile::merge(original, map);
    // Success only when every byte of the merged text was written.
    return device.write(text) == text.size();
}

} // namespace

QSettings::Format DV_IniFile::format() {
    // A function-local static: registered once, on the first call, and initialised safely even
    // when threads race to it; keys compare case-sensitively.
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("ini"), iniRead, iniWrite, Qt::CaseSensitive);
    return registered;
}

QSettings::SettingsMap DV_IniFile::parse(const QByteArray& bytes) {
    // QSettings reads only from a path, so the bytes go through a temporary file; if none can be
    // made, the result is empty.
    QTemporaryFile scratch;
    if (!scratch.open())
        return {};
    scratch.write(bytes);
    scratch.close();
    return iniParseWithQt(scratch.fileName());
}

QByteArray DV_IniFile::merge(const QByteArray& original, const QSettings::SettingsMap& wanted) {
    const QSettings::SettingsMap before = parse(original);
    // A key counts as changed when it is new or its QVariant differs; removed keys are those only
    // the old text has.
    QStringList changed;
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            changed << it.key();
    QStringList removed;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        if (!wanted.contains(it.key()))
            removed << it.key();
    // Nothing to do: the original bytes come back untouched, line endings and all.
    if (changed.isEmpty() && removed.isEmpty())
        return original;

    const QString text = QString::fromUtf8(original);
    // One CRLF anywhere makes every output line CRLF.
    const bool crlf = text.contains(QLatin1String("\r\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A text that ends with a line break splits into a last empty piece.
    const bool endsWithBreak = text.endsWith(QLatin1Char('\n'));
    if (endsWithBreak)
        lines.removeLast();
    // Carriage returns come off so lines compare and trim alike; the join below puts the chosen
    // ending back.
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);

    // Where each section and key stands in the text.
    using Place = QPair<QString, QString>;
    QHash<Place, QList<int>> keyLines;
    QHash<QString, int> sectionEnd; // last header or key line of the section's last occurrence
    QString section = QStringLiteral("General");
    // Example: for "[a]\nx=1\n\n[b]\ny=2", keyLines gets (a,x)->1 and (b,y)->4, and sectionEnd
    // gets a->1 and b->4; lines above any header count as General.
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
            sectionEnd[section] = i;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Matching is by text against Qt's spelling from iniSpell, so a key written with other
        // escaping is not found and gets a new line instead.
        keyLines[Place(section, line.left(eq).trimmed())] << i;
        sectionEnd[section] = i;
    }

    QSet<int> dropped;
    QHash<int, QString> replaced;
    QHash<QString, QStringList> added; // per section, in the order the keys come
    QStringList newSections;
    for (const QString& k : removed) {
        // The old value is passed only so that Qt writes a line; section and key are what matter
        // here, and every repeated line of the key is dropped.
        const IniSpelling s = iniSpell(k, before.value(k));
        for (int i : keyLines.value(Place(s.section, s.key)))
            dropped.insert(i);
    }
    for (const QString& k : changed) {
        const IniSpelling s = iniSpell(k, wanted.value(k));
        // A key Qt could not spell is left as the text has it.
        if (s.line.isEmpty())
            continue;
        const QList<int> at = keyLines.value(Place(s.section, s.key));
        if (!at.isEmpty()) {
            // Qt reads the last of repeated keys; that line gets the value, the others go.
            for (int i : at)
                dropped.insert(i);
            dropped.remove(at.last());
            replaced[at.last()] = s.line;
            continue;
        }
        // A section with no line in the text is created once, in the order its first key comes.
        if (!sectionEnd.contains(s.section) && !newSections.contains(s.section))
            newSections << s.section;
        added[s.section] << s.line;
    }

    QStringList out;
    for (int i = 0; i < lines.size(); ++i) {
        if (!dropped.contains(i))
            out << replaced.value(i, lines[i]);
        // New keys of a section follow its last header or key line, ahead of any blank lines and
        // comments after it; a dropped line still anchors them. Example: adding y=5 to [a] above
        // puts it right after x=1.
        for (auto it = sectionEnd.constBegin(); it != sectionEnd.constEnd(); ++it)
            if (it.value() == i)
                out << added.value(it.key());
    }
    for (const QString& s : newSections) {
        // A blank line separates each new group from the text above it.
        if (!out.isEmpty() && !out.last().trimmed().isEmpty())
            out << QString();
        out << QLatin1Char('[') + s + QLatin1Char(']');
        out << added.value(s);
    }
    QString result = out.join(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    // A file that ended with a line break keeps it, and a new file gets one.
    if (endsWithBreak || original.isEmpty())
        result += crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return result.toUtf8();
}
