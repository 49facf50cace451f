/*
 * Turns the document batch's row codes into text and back, stores the batch in an INI template,
 * and picks which row to mark from the polled input word. Trigger codes list inputs as "n,b;" and
 * become a bit mask; output codes add "#mode,hold" and are parsed into the plan a run drives.
 * DocBatchTrigger keeps the previous word, the last row picked and a queue of rows. poll fills the
 * queue when the word changes and returns its head, takeQueued hands out the rest, and reset must
 * come first so the first poll only records the word.
 */
#include "production/core/docbatchtemplate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include "engine/base/dv_debug.h"

namespace {

QString docBatchTr(const char* text) { return QCoreApplication::translate("DocmentsMarkConfig", text); }

// Settings over an INI file in UTF-8; false when the file cannot be written.
bool docBatchWritable(const QSettings& s) { return s.status() == QSettings::NoError && s.isWritable(); }

} // namespace

namespace DocBatchCodes {

QString triggleCode(const QVector<bool>& inputs) {
    QString code;
    // {true,false,true} gives "0,1;1,0;2,1;".
    for (int n = 0; n < inputs.size(); ++n)
        code += QStringLiteral("%1,%2;").arg(n).arg(inputs[n] ? 1 : 0);
    return code;
}

int triggleMaskCode(const QString& code) {
    int mask = 0;
    // "0,1;1,0;2,1;" gives 1 + 4 = 5; the empty part after the last ";" fails the size test.
    for (const QString& part : code.split(QLatin1Char(';'))) {
        const QStringList f = part.split(QLatin1Char(','));
        if (f.size() != 2)
            continue;
        const int n = f[0].toInt();
        // Inputs beyond the 16-bit word cannot be active; the shift would overflow.
        if (f[1].toInt() == 1 && n >= 0 && n < 16)
            mask += 1 << n;
    }
    return mask;
}

void applyTriggleCode(const QString& code, QVector<bool>& inputs) {
    for (const QString& part : code.split(QLatin1Char(';'))) {
        const QStringList f = part.split(QLatin1Char(','));
        if (f.size() != 2)
            continue;
        bool ok = false;
        const int n = f[0].toInt(&ok);
        // Only inputs 0..7 that exist in the vector are set, and unlike triggleMaskCode, any
        // non-zero value marks the input active.
        if (!ok || n < 0 || n > 7 || n >= inputs.size())
            continue;
        inputs[n] = f[1].toInt() != 0;
    }
}

QString outputCode(const QVector<OutputState>& outputs, int mode, int holdMs) {
    QString code;
    for (int n = 0; n < outputs.size(); ++n)
        if (outputs[n] != OutputUntouched)
            code += QStringLiteral("%1,%2;").arg(n).arg(outputs[n] == OutputSet ? 1 : 0);
    return code + QStringLiteral("#%1,%2").arg(mode).arg(holdMs);
}

OutputPlan parseOutputCode(const QString& code) {
    OutputPlan plan;
    const QStringList parts = code.split(QLatin1Char('#'));
    // Without a "#" part, or with one that does not have two fields, the plan keeps mode 0 and a
    // hold of 0.
    if (parts.size() > 1) {
        const QStringList f = parts[1].split(QLatin1Char(','));
        if (f.size() == 2) {
            plan.mode = f[0].toInt();
            plan.holdMs = f[1].toInt();
        }
    }
    // A pulse whose hold does not fit returns the error with no entries, so nothing is driven;
    // "0,1;#1,70000" fails here.
    if (plan.mode == 1 && (plan.holdMs < 0 || plan.holdMs > maxHoldMs)) {
        plan.error = docBatchTr("The hold time %1 ms is beyond the %2 ms the outputs can hold.")
                         .arg(plan.holdMs)
                         .arg(maxHoldMs);
        return plan;
    }
    for (const QString& entry : parts[0].split(QLatin1Char(';'))) {
        const QStringList f = entry.split(QLatin1Char(','));
        if (f.size() != 2)
            continue;
        // Output numbers are not range-checked here; only the value decides whether an entry is
        // kept.
        OutputEntry e{f[0].toInt(), f[1].toInt()};
        if (e.value == 0 || e.value == 1)
            plan.entries.push_back(e);
    }
    if (plan.mode != 0 && plan.mode != 1)
        plan.entries.clear();
    return plan;
}

void applyOutputCode(const QString& code, QVector<OutputState>& outputs, int& mode, int& holdMs) {
    const QStringList parts = code.split(QLatin1Char('#'));
    for (const QString& entry : parts[0].split(QLatin1Char(';'))) {
        const QStringList f = entry.split(QLatin1Char(','));
        if (f.size() != 2)
            continue;
        bool ok = false;
        const int n = f[0].toInt(&ok);
        if (!ok || n < 0 || n > 7 || n >= outputs.size())
            continue;
        outputs[n] = f[1].toInt() != 0 ? OutputSet : OutputReset;
    }
    // Mode and hold change only when the "#" part has two fields, and the hold is not limited
    // here, unlike in parseOutputCode.
    if (parts.size() > 1) {
        const QStringList f = parts[1].split(QLatin1Char(','));
        if (f.size() == 2) {
            mode = f[0].toInt();
            holdMs = f[1].toInt();
        }
    }
}

} // namespace DocBatchCodes

bool DocBatchTemplate::write(const QString& path, QString* error) const {
    // An empty batch is refused before the file is opened, so an existing template is left as it
    // was.
    if (rows.isEmpty()) {
        if (error)
            *error = docBatchTr("data error,save template file fail");
        return false;
    }
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    s.setValue(QStringLiteral("triggletype"), allTrigger ? QStringLiteral("1") : QStringLiteral("0"));
    s.setValue(QStringLiteral("autorun"), autorun ? QStringLiteral("1") : QStringLiteral("0"));
    s.setValue(QStringLiteral("outputenable"), outputenable ? QStringLiteral("1") : QStringLiteral("0"));
    s.setValue(QStringLiteral("docnum"), QString::number(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const DocBatchRow& r = rows[i];
        const auto key = [i](const char* name) { return QStringLiteral("%1/%2").arg(i).arg(QLatin1String(name)); };
        s.setValue(key("device"), r.device);
        s.setValue(key("filepath"), r.filepath);
        s.setValue(key("times"), r.times);
        s.setValue(key("triggstr"), r.triggstr);
        s.setValue(key("outputstr"), r.outputstr);
    }
    // A failed write shows in the status only after sync.
    s.sync();
    if (!docBatchWritable(s)) {
        if (error)
            *error = docBatchTr("Cannot write the template file %1.").arg(path);
        return false;
    }
    return true;
}

DocBatchTemplate DocBatchTemplate::read(const QString& path) {
    DocBatchTemplate t;
    if (!QFileInfo(path).isFile())
        return t;
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    // Any non-zero "triggletype" means all-trigger, while autorun and output enable need exactly
    // 1.
    t.allTrigger = s.value(QStringLiteral("triggletype")).toInt() != 0;
    t.autorun = s.value(QStringLiteral("autorun")).toInt() == 1;
    t.outputenable = s.value(QStringLiteral("outputenable")).toInt() == 1;
    // A missing count reads as 0 rows.
    const int n = s.value(QStringLiteral("docnum")).toInt();
    // A damaged count must not make millions of empty rows.
    const int count = qBound(0, n, 100000);
    t.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto text = [&s, i](const char* name) {
            return s.value(QStringLiteral("%1/%2").arg(i).arg(QLatin1String(name))).toString();
        };
        // Keys absent from the file read as empty text.
        t.rows.push_back({text("device"), text("filepath"), text("times"), text("triggstr"), text("outputstr")});
    }
    return t;
}

bool DocBatchTemplate::writeOutputEnable(const QString& path, bool enable) {
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    s.setValue(QStringLiteral("outputenable"), enable ? QStringLiteral("1") : QStringLiteral("0"));
    s.sync();
    return docBatchWritable(s);
}

void DocBatchTrigger::reset() {
    fileIndexQueue.clear();
    lastFileIndex = -1;
    // -1 marks the word as not yet seen, so the next poll only stores it.
    preIOValue = -1;
}

int DocBatchTrigger::takeFirst(int rowCount) {
    if (fileIndexQueue.isEmpty())
        return -1;
    // An index that names no row is still taken off the queue, so it cannot block the indexes
    // behind it.
    const int row = fileIndexQueue.takeFirst();
    return row >= 0 && row < rowCount ? row : -1;
}

int DocBatchTrigger::takeQueued(int rowCount) {
    return takeFirst(rowCount);
}

int DocBatchTrigger::poll(int word, const QVector<int>& rowMasks, bool ordered) {
    DV_DEBUG* log = DV_DEBUG::instance();
    if (preIOValue == -1) {
        preIOValue = word;
        return -1;
    }
    QVector<int> matches;
    for (int i = 0; i < rowMasks.size(); ++i) {
        // A row matches only when the word equals its mask and differs from the previous poll's
        // word, so an input that stays active starts nothing more.
        if (rowMasks[i] != word || word == preIOValue)
            continue;
        matches << i;
        log->print(DV_DEBUG::D_INFORMATIONAL, "slotCheckTriggleCondition:: tempFileIndex << %d  tempFileIndex:%d", i,
                   int(matches.size()));
        log->print(DV_DEBUG::D_INFORMATIONAL, "slotCheckTriggleCondition:: maskCode:%d preIOValue:%d realInput:%d",
                   rowMasks[i], preIOValue, word);
    }
    // Stored before any return, so the next poll compares against this word.
    preIOValue = word;
    if (matches.isEmpty())
        return -1;
    // Ordered mode marks one row per change, cycling through the rows that share the code: with
    // masks {5,3,5}, successive changes to 5 pick row 0, then row 2, then row 0 again. Unordered
    // mode queues every match in row order and returns the first.
    if (ordered) {
        int target = matches.first();
        if (matches.size() > 1) {
            if (lastFileIndex >= 0) {
                const int at = matches.indexOf(lastFileIndex);
                if (at < 0) {
                    // The row picked last no longer shares this code: start again at the first.
                    log->print(DV_DEBUG::D_INFORMATIONAL, "rb_ordertriggle:: cannot find targetIndex");
                    lastFileIndex = -1;
                } else {
                    target = matches[(at + 1) % matches.size()];
                }
            }
            // Only a shared code updates the row picked last; a single match leaves it as it was.
            lastFileIndex = target;
        }
        log->print(DV_DEBUG::D_INFORMATIONAL, "rb_ordertriggle:: lastFileIndex:%d targetIndex:%d", lastFileIndex,
                   target);
        fileIndexQueue << target;
    } else {
        fileIndexQueue << matches;
    }
    return takeFirst(rowMasks.size());
}
