// Evaluation of the variable parts of a multi-line text and the bookkeeping that the
// marking control runs around marks.

#include "engine/text/dv_mtext.h"

#include <QStringList>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext_fields.h"
#include "engine/text/dv_textsources.h"

namespace {

using Item = DV_VariableTextItem;

// Numbers held as text; an unreadable text reads as 0. 64 bits so that a step past a
// large end value cannot overflow.
qint64 num(const QString& s) { return s.trimmed().toLongLong(); }
// Writes a number back in the decimal text form that num reads, so every value stored in an item
// stays text.
QString txt(qint64 v) { return QString::number(v); }

// The wait limit used when an item's timeout is below 1 ms, which includes an unreadable or empty
// timeout.
const int noLimitMs = 99999999;
// Column numbers passed to DV_System::readTableCell for each data row of a production list: the
// target count, the finished count and the delay value.
const int progressTargetColumn = 11;
const int progressFinishedColumn = 12;
const int progressDelayColumn = 13;
// Bounds the filter-skipping loop so that filters matching every value cannot keep it running;
// after this many extra steps the value is used even if it still contains a filtered piece.
const int maxFilterSteps = 10000;
// markCount of a channel or keyboard part: its text holds a value that really arrived, not
// the preview the dialog put there.
const char* const receivedMark = "1";

// Empty pieces are skipped because every string contains the empty string, so a list such as
// "4**13" still only tests "4" and "13".
bool containsAny(const QString& s, const QStringList& pieces) {
    for (const QString& p : pieces)
        if (!p.isEmpty() && s.contains(p)) return true;
    return false;
}

// One data row of a production list: its row number, target count and finished count.
struct ProgressRow {
    int row = 0;
    qint64 target = 0;
    qint64 finished = 0;
};

// Finished counts can only be written into a workbook; a list that could never be booked
// is no production list.
bool isWorkbook(const QString& file) {
    // The comparison is case-insensitive, so "List.XLSX" counts as a workbook.
    const QString lower = file.toLower();
    return lower.endsWith(QLatin1String(".xls")) || lower.endsWith(QLatin1String(".xlsx"));
}

// The first data row (from 2) with finished below target, or the last row. False when
// the file is no workbook, cannot be read or has no data row.
bool currentProgressRow(const QString& file, ProgressRow& out) {
    if (!isWorkbook(file)) return false;
    int rows = 0, columns = 0;
    if (!DV_System::getTableSize(file, rows, columns) || rows < 2) return false;
    // Example: rows 2 to 4 with target 5 each and finished 5, 3, 0 stop at row 3; when every row
    // is finished, out keeps the values of the last row.
    for (int m = 2; m <= rows; ++m) {
        out.row = m;
        out.target = num(DV_System::readTableCell(file, m, progressTargetColumn));
        out.finished = num(DV_System::readTableCell(file, m, progressFinishedColumn));
        if (out.finished < out.target) break;
    }
    return true;
}

// How a serial part's current value is written.
QString writeSerial(const Item& c, const QString& value) {
    int radix = 10;
    bool upper = false;
    QString table;
    // Radix codes: 1 is upper-case hex, 2 is lower-case hex, anything above customRadixBase is a
    // radix of its own with a digit table (customRadixBase + 36 gives radix 36), and every other
    // code is decimal.
    if (c.radix == 1) {
        radix = 16;
        upper = true;
    } else if (c.radix == 2) {
        radix = 16;
    } else if (c.radix > Item::customRadixBase) {
        radix = c.radix - Item::customRadixBase;
        // An empty alphabet still passes a non-empty table, so formatSerialNumber takes the table
        // path (unsigned 64-bit reading, default digits) and not the plain 2-to-32 path.
        table = c.radixAlphabet.isEmpty() ? QStringLiteral("0=0") : c.radixAlphabet;
    }
    return formatSerialNumber(value, radix, upper, c.zeroFillDigits, table);
}

// Marks made on the end value before a series without loop stops: each value is marked
// marksPerValue times, and the end value at least once.
qint64 endMarks(const Item& c) { return qMax<qint64>(1, num(c.marksPerValue)); }

// Returns the first match in entity-list order, skipping undone entities; besides plain texts, a
// hatch is searched through its boundary entities.
DV_MText* namedText(DV_Document* doc, const QString& name) {
    if (!doc || name.isEmpty()) return nullptr;
    for (DV_Entity* e : doc->getEntityList()) {
        if (!e || e->isUndone()) continue;
        if (e->entityType() == DV2::EntityMText) {
            if (e->getName() == name) return static_cast<DV_MText*>(e);
        } else if (e->entityType() == DV2::EntityHatch && dynamic_cast<const DV_Hatch*>(e)) {
            // A filled text: the hatch's boundary text stands for it.
            for (DV_Entity* b : static_cast<const DV_Hatch*>(e)->getOriginalEntities()) {
                if (b && b->entityType() == DV2::EntityMText) {
                    if (b->getName() == name) return static_cast<DV_MText*>(b);
                    // Only the first text among a hatch's boundary entities stands for it; a
                    // matching name on a later boundary text is not found.
                    break;
                }
            }
        }
    }
    return nullptr;
}

} // namespace

// ---- evaluation ----

QString DV_MText::evaluateItems(int overrideStep) {
    // Another evaluation of this text while it waits for input would work on the same
    // items and could be torn down under it; the running one finishes first.
    if (m_fields.inputWaitActive) {
        // The refused call returns the text as it is now, so the caller still gets the last shown
        // value.
        DV_DEBUG::instance()->print(DV_DEBUG::D_NOTICE,
                                    "DV_MText::evaluateItems: refused while waiting for input");
        return data.text;
    }
    // The failure state belongs to this one run; the fail lambda below sets it, and a run that
    // returns early leaves the reason there for the caller.
    m_evaluationFailed = false;
    m_failure = FailNone;
    const bool prefix = data.gs1Prefix;
    // Taken once: code that runs during an input wait may set another mode for later.
    const int mode = evaluationMode;
    // Input requests, exhausted database rows and hook failures only count as failures in the
    // refresh made just before a mark: markRefresh set and mode 1.
    const bool beforeMark = m_fields.markRefresh && mode == 1;
    auto fail = [this](EvaluationFailure why) {
        m_evaluationFailed = true;
        m_failure = why;
    };
    QString r;

    // Each item adds its part to r in item order; when store is true, the item's text is also
    // overwritten with that part, so later display-only runs can show it again.
    for (int i = 0; i < items.size(); ++i) {
        // Copied, not referenced: items.item(i) writes and an input wait may replace the list, and
        // c must stay valid through both.
        const Item c = items.at(i);
        const QString pfx = prefix ? c.udiPrefix : QString();
        QString p;
        bool store = true;

        switch (c.sourceType) {
        case Item::KindText:
            p = pfx;
            if (c.textMode == Item::TextFixed) p += c.text;
            else if (c.textMode == Item::TextLineBreak) p += QLatin1Char('\n');
            else if (c.textMode == Item::TextUserName) p += DV_TextSources::hooks()->operatorName();
            // Fixed parts keep their configured text as item text, so it is never replaced by the
            // evaluated part.
            store = false;
            break;

        case Item::KindSerial: {
            const qint64 perValue = num(c.marksPerValue);
            const qint64 marks = num(c.markCount);
            const bool advance = mode >= 2;
            Item& live = items.item(i);
            QString shown;
            // Repeats: with marksPerValue 3 and markCount 0, three marking runs show the same
            // value while the count goes 1, 2; on the next run 2+1 < 3 fails and the value moves
            // on.
            if (perValue > 0 && marks + 1 < perValue) {
                shown = c.currentValue;
                if (advance) live.markCount = txt(marks + 1);
            } else if (!advance && c.stepValue != QLatin1String("0")) {
                shown = c.currentValue;
            } else {
                // A looping series with repeats starts the count of the new value at 0.
                if (perValue > 0 && c.autoLoop == 1) live.markCount = QStringLiteral("0");
                const qint64 d = overrideStep != 0 ? overrideStep : num(c.stepValue);
                // Filter pieces are "*"-separated; "4*13" skips every value whose decimal text
                // contains "4" or "13".
                const QStringList filters = c.filterList.split(QLatin1Char('*'), Qt::SkipEmptyParts);
                qint64 n = num(c.currentValue) + d;
                // Example: current 3, step 1, filter "4": n is 4, which contains "4", so n becomes
                // 5; the test is on the decimal text, not the written radix.
                for (int k = 0; k < maxFilterSteps && containsAny(txt(n), filters); ++k) n += d;
                if (n <= num(c.endValue)) {
                    live.currentValue = txt(n);
                    live.markCount = QStringLiteral("0");
                    shown = live.currentValue;
                } else if (c.autoLoop == 1) {
                    live.currentValue = c.startValue;
                    shown = c.startValue;
                } else {
                    // Written back through num and txt, so an end value such as "0099" is stored
                    // as "99".
                    live.currentValue = txt(num(c.endValue));
                    shown = live.currentValue;
                    // The end value has been marked once more; without repeats it counts as
                    // marked once, so the series stops after exactly one mark of it.
                    if (advance) {
                        // With marksPerValue 0 the count becomes at least 1 (one mark of the end
                        // value); with marksPerValue 2 it counts up to 2 and stays there.
                        const qint64 t = num(live.markCount);
                        if (perValue > 0) {
                            if (t < perValue) live.markCount = txt(t + 1);
                        } else {
                            live.markCount = txt(qMax<qint64>(t, 1));
                        }
                    }
                }
            }
            p = pfx + writeSerial(c, shown);
            break;
        }

        case Item::KindDate:
            // Date and time parts read the clock through DV_TextSources::now, the same source the
            // random and reset code uses.
            p = DV_MTextFields::datePart(c, DV_TextSources::now(), prefix);
            break;

        case Item::KindTime:
            p = DV_MTextFields::timePart(c, DV_TextSources::now(), prefix);
            break;

        case Item::KindNetwork:
        case Item::KindSerialPort:
        case Item::KindKeyboard: {
            // Outside the refresh before a mark, the part shows the item's stored text and the
            // stored text is left as it is.
            if (!beforeMark) {
                // Display updates never send a request or ask the operator.
                p = c.text;
                store = false;
                break;
            }
            EvaluationFailure why = FailNone;
            // False means the text was deleted during the wait, so no member may be touched; the
            // run ends at once.
            if (!evaluateInputItem(i, mode, p, why)) return QString(); // the text is gone
            if (why != FailNone) {
                fail(why);
                return QString();
            }
            // The list may have been replaced while the wait let GUI events run.
            if (i >= items.size() || items.at(i).sourceType != c.sourceType) store = false;
            break;
        }

        case Item::KindFile: {
            int rows = 0, columns = 0;
            // An unreadable data file sets FailFile and clears the item's text; continue skips
            // both r and the store at the end of the loop.
            if (!DV_System::getTableSize(c.filePath, rows, columns)) {
                fail(FailFile);
                items.item(i).text = QString();
                continue;
            }
            // The last usable row is the smaller of the end value and the file's row count: end
            // 100 on a 40-row file gives 40.
            const qint64 last = qMin<qint64>(num(c.endValue), rows);
            const int column = int(num(c.fileColumn));
            const qint64 perValue = num(c.marksPerValue);
            const qint64 marks = num(c.markCount);
            auto cell = [&](qint64 row) {
                return DV_MTextFields::formatCell(DV_System::readTableCell(c.filePath, int(row), column),
                                                  c.decimals);
            };
            bool countMark = true;
            // The stored text already carries the prefix, because the part stored earlier was pfx
            // plus the cell.
            if (perValue > 0 && marks + 1 < perValue) {
                p = c.text; // already carries its prefix
            } else if (mode < 2 || c.stepValue == QLatin1String("0")) {
                p = pfx + cell(num(c.currentValue));
            } else {
                Item& live = items.item(i);
                // Trace with marksPerValue 3: counts 0 and 1 show the stored text and the check at
                // the bottom raises the count; at count 2 the row advances here, the count goes
                // back to 0 and countMark stops it being raised again in the same run.
                if (perValue > 0 && marks + 1 >= perValue) {
                    live.markCount = QStringLiteral("0");
                    countMark = false;
                }
                const qint64 d = overrideStep != 0 ? overrideStep : num(c.stepValue);
                const qint64 row = num(c.currentValue) + d;
                // Stored even past the last row, so isDataFileExhausted can later see current >
                // last.
                live.currentValue = txt(row);
                if (row <= last) {
                    p = pfx + cell(row);
                } else if (c.autoLoop) {
                    p = pfx + cell(num(c.startValue));
                    live.currentValue = c.startValue;
                } else {
                    // Past the last row without loop, only the prefix is shown.
                    p = pfx;
                }
            }
            if (countMark && perValue > 0 && mode > 1 && marks < perValue)
                items.item(i).markCount = txt(marks + 1);
            break;
        }

        case Item::KindDatabase: {
            // A part with no query is the old empty database page: it adds nothing.
            if (c.command.trimmed().isEmpty()) continue;
            QStringList values;
            QString error;
            // The query's values are read in full on every run; a failed read logs the error, sets
            // FailDatabase and clears the item's text.
            if (!DV_TextSources::hooks()->readDatabaseColumn(c.subKind, c.filePath, c.command, &values,
                                                             &error)) {
                DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_MText: database part: %s",
                                            qPrintable(error));
                fail(FailDatabase);
                items.item(i).text = QString();
                continue;
            }
            // Rows are 1-based; the start row and the current row are both kept at least 1.
            const qint64 first = qMax<qint64>(1, num(c.startValue));
            qint64 row = qMax<qint64>(1, num(c.currentValue));
            if (mode >= 2 && num(c.stepValue) != 0) {
                row += num(c.stepValue);
                // Example: five values, current 5, step 1 gives row 6; with autoLoop 1 it becomes
                // the start row, otherwise row 6 is stored and only the prefix is shown.
                if (row > values.size() && c.autoLoop == 1) row = first;
                items.item(i).currentValue = txt(row);
            }
            if (row >= 1 && row <= values.size()) {
                p = pfx + values.at(int(row - 1));
            } else {
                p = pfx;
                // Past the last row without loop: nothing may be marked for it.
                if (beforeMark) fail(FailDatabase);
            }
            break;
        }

        case Item::KindRandom: {
            const int count = c.randomRefreshCount;
            const int unit = c.randomRefreshUnit;
            const qint64 now = DV_TextSources::now().toSecsSinceEpoch();
            static const qint64 periods[] = {0, 86400, 604800, 2592000, 31536000, 3600, 60};
            bool refresh = false;
            // Random values change only in marking modes (2 and up) and only with a positive
            // refresh count; display modes always show the stored text.
            if (count > 0 && mode >= 2) {
                // Unit 0 counts runs in randomStamp: with count 3 the stamp goes 1, 2, then back
                // to 0 with a new value, so every third marking run refreshes.
                if (unit == 0) {
                    const int n = c.randomStamp + 1;
                    if (n >= count) {
                        items.item(i).randomStamp = 0;
                        refresh = true;
                    } else {
                        items.item(i).randomStamp = n;
                    }
                } else if (unit >= 1 && unit <= 6) {
                    // Units 1 to 6 use randomStamp as the second of the last refresh, and the
                    // value is refreshed once more than periods[unit] / count seconds have passed
                    // since then.
                    refresh = periods[unit] / count < now - c.randomStamp;
                }
            }
            if (refresh) {
                p = DV_System::instance()->randomText(c.randomFormat, c.randomFilter);
                // Only the time-based units store the refresh second; unit 0 has already reset its
                // counter above.
                if (mode > 1 && unit != 0) items.item(i).randomStamp = int(now);
            } else {
                p = c.text;
            }
            break;
        }

        case Item::KindHook: {
            // Without a hook name, the refresh before a mark fails, and a display run shows a
            // fixed notice without storing it.
            if (c.hookName.isEmpty()) {
                // The notice is for the screen; a mark never carries it.
                if (beforeMark) {
                    fail(FailHook);
                    return QString();
                }
                r += QString::fromUtf8("无挂接对象");
                continue;
            }
            bool cycle = false;
            const QString hooked = evaluateHookItem(c, &cycle);
            // A cycle makes the refresh before a mark fail; a display run shows the last stored
            // value and logs a warning.
            if (cycle) {
                DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                            "DV_MText: \"%s\" and the texts it hooks hook each other",
                                            qPrintable(c.hookName));
                if (beforeMark) {
                    fail(FailHook);
                    return QString();
                }
                r += c.text;
                continue;
            }
            p = DV_MTextFields::extractPart(c, hooked);
            // A hooked text that is gone or empty: show the last value again.
            if (p.isEmpty()) {
                r += c.text;
                continue;
            }
            break;
        }

        case Item::KindProgressFile: {
            ProgressRow row;
            // A missing, unreadable or empty list only fails the refresh before a mark; otherwise
            // the part adds nothing.
            if (!currentProgressRow(c.filePath, row)) {
                // Nothing to mark and nowhere to book it.
                if (beforeMark) fail(FailFile);
                continue;
            }
            const int column = int(num(c.fileColumn));
            Item& live = items.item(i);
            // The item's fields are reused to hold the row: endValue the target, startValue the
            // finished count, stepValue the delay cell, currentValue the row number; the booking
            // and query methods below read them from there.
            live.endValue = txt(row.target);
            live.startValue = txt(row.finished);
            live.stepValue = DV_System::readTableCell(c.filePath, row.row, progressDelayColumn);
            live.text = DV_System::readTableCell(c.filePath, row.row, column);
            live.currentValue = txt(row.row);
            // Text is stored above, so continue skips the common store.
            r += pfx + live.text;
            continue;
        }

        default: // unknown kinds add nothing
            continue;
        }

        r += p;
        // Parts are stored only when store is still true, which leaves untouched any item in a
        // list that was replaced during a wait.
        if (store) items.item(i).text = p;
    }
    return r;
}

bool DV_MText::evaluateInputItem(int index, int mode, QString& part, EvaluationFailure& why) {
    const Item c = items.at(index);
    why = FailNone;
    Q_UNUSED(mode);
    // Waits run GUI events; one started from such an event would nest inside the other.
    if (DV_TextSources::inputWaitRunning()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_MText: an input wait is already running; this one is refused");
        why = FailBusy;
        return true;
    }
    const int timeout = int(num(c.timeoutMs));
    const int limit = timeout < 1 ? noLimitMs : timeout;
    // Setting waitingForInput false, or a change in the input-wait generation, makes keepWaiting
    // false and ends the wait early.
    waitingForInput = true;
    m_fields.inputWaitActive = true;

    // GUI events run during the wait; the text may be deleted by one of them. The life
    // flag is checked before the text's own flag is read.
    const std::shared_ptr<const bool> alive = lifeWatch();
    const bool* waiting = &waitingForInput;
    const int generation = DV_TextSources::inputWaitGeneration();
    // alive is tested first, so the text's own flag is never read after the text was deleted.
    auto keepWaiting = [alive, waiting, generation]() {
        return *alive && *waiting && DV_TextSources::inputWaitGeneration() == generation;
    };

    QString received;
    {
        DV_TextSources::WaitScope busy;
        DV_TextSourceHooks* hooks = DV_TextSources::hooks();
        // Keyboard input waits for fixedLength characters within the limit; network and serial
        // port items send the command over the default channel and show a wait window meanwhile.
        if (c.sourceType == Item::KindKeyboard) {
            received = DV_TextSources::waitForKeyboardText(int(num(c.fixedLength)), limit, keepWaiting);
        } else {
            const bool network = c.sourceType == Item::KindNetwork;
            hooks->showWaitWindow(network ? DV_TextSourceHooks::WaitNetwork : DV_TextSourceHooks::WaitSerialPort);
            const QByteArray reply = hooks->requestOverDefaultChannel(
                network ? DV_TextSourceHooks::NetClientChannel : DV_TextSourceHooks::SerialPortChannel,
                c.command, limit, keepWaiting);
            hooks->hideWaitWindow();
            received = QString::fromUtf8(reply);
        }
    }
    // The text was deleted during the wait; nothing of it may be touched, not even the flags set
    // above.
    if (!*alive) return false;
    m_fields.inputWaitActive = false;

    // Keyboard text is kept as typed; channel replies lose empty lines and are joined.
    if (c.sourceType != Item::KindKeyboard)
        received = DV_MTextFields::joinReceivedLines(received, c.ignoreLineEnds == QLatin1String("1"));
    if (received.isEmpty()) {
        // An empty reply fails when the timeout mode is "0" or there is no timeout.
        if (c.timeoutMode == QLatin1String("0") || timeout < 1) {
            why = FailInput;
            return true;
        }
        // "Keep the original content": the last value that really arrived, as it was
        // taken then; never the preview the dialog put into a new part.
        const bool real = index < items.size() && items.at(index).markCount == QLatin1String(receivedMark);
        part = real ? items.at(index).text : QString();
        return true;
    }
    // Marks the stored text as really received, which later lets an empty reply keep it.
    if (index < items.size()) items.item(index).markCount = QLatin1String(receivedMark);
    // The extraction cut is applied both here and to hooked texts.
    part = DV_MTextFields::extractPart(c, received);
    return true;
}

// Returns the hooked text, or an empty string when no text has that name; a hook to this text, or
// to a text whose chain of hooks leads back here, reports a cycle.
QString DV_MText::evaluateHookItem(const Item& c, bool* cycle) const {
    if (cycle) *cycle = false;
    DV_MText* hooked = namedText(getDocument(), c.hookName);
    if (!hooked) return QString();
    if (hooked == this || hookChainReaches(c.hookName)) {
        if (cycle) *cycle = true;
        return QString();
    }
    return hooked->getText();
}

// Breadth-first walk over hook names starting at name; seen stops revisits, so the walk ends even
// on cycles that do not include this text. Example: this text A hooks B and B hooks "A": taking
// "B" queues "A", which resolves to this, so the result is true.
bool DV_MText::hookChainReaches(const QString& name) const {
    DV_Document* doc = getDocument();
    if (!doc) return false;
    QStringList pending{name};
    QStringList seen;
    while (!pending.isEmpty()) {
        const QString n = pending.takeFirst();
        if (seen.contains(n)) continue;
        seen << n;
        const DV_MText* t = namedText(doc, n);
        if (!t) continue;
        if (t == this) return true;
        for (int i = 0; i < t->items.size(); ++i) {
            const Item& it = t->items.at(i);
            if (it.sourceType == Item::KindHook && !it.hookName.isEmpty()) pending << it.hookName;
        }
    }
    return false;
}

bool DV_MText::refreshText(int overrideStep) {
    if (items.isEmpty() || !variableTextEnabled) return false;
    if (m_fields.inputWaitActive) return false; // reached again from inside a wait
    const std::shared_ptr<const bool> alive = lifeWatch();
    // The text may be deleted during an input wait inside evaluation; then no member is touched
    // and false is returned.
    QString result = evaluateItems(overrideStep);
    if (!*alive) return false;
    // The change is judged on the evaluated text before takeAlignmentPrefix takes its prefix off.
    const bool changed = result != data.text;
    takeAlignmentPrefix(result);
    data.text = result;
    return changed;
}

QString DV_MText::evaluateWithMode(int mode) {
    if (m_fields.inputWaitActive) return data.text;
    // The mode stays set after the call; it is not restored.
    evaluationMode = mode;
    // Only the outermost call sets markRefresh and clears it afterwards, so a nested call does not
    // end the refresh of the call that started it.
    const bool outer = !m_fields.markRefresh;
    if (outer) m_fields.markRefresh = mode == 1;
    const std::shared_ptr<const bool> alive = lifeWatch();
    const QString r = evaluateItems(0);
    if (*alive && outer) m_fields.markRefresh = false;
    return r;
}

// Sets evaluationMode even when it returns false; modes other than 0 and 1 never need evaluation.
bool DV_MText::needsEvaluation(int mode) {
    evaluationMode = mode;
    if (items.isEmpty() || !variableTextEnabled) return false;
    for (int i = 0; i < items.size(); ++i) {
        const int k = items.at(i).sourceType;
        if (mode == 0 && (k == Item::KindSerial || k == Item::KindNetwork || k == Item::KindSerialPort ||
                          k == Item::KindFile || k == Item::KindKeyboard || k == Item::KindDatabase))
            return true;
        if (mode == 1 && (k == Item::KindSerial || k == Item::KindFile || k == Item::KindRandom ||
                          k == Item::KindDatabase))
            return true;
    }
    return false;
}

// ---- bookkeeping around marks ----

bool DV_MText::resetSerialNumbers(bool force) {
    const qint64 now = DV_TextSources::now().toSecsSinceEpoch();
    const qint64 lastCheck = m_fields.lastScheduleCheck;
    // Schedules are checked over the span since the previous call: a reset time after lastCheck
    // and no later than now.
    m_fields.lastScheduleCheck = now;

    bool result = false;
    for (int i = 0; i < items.size(); ++i) {
        const Item& c = items.at(i);
        if (c.sourceType == Item::KindSerial) {
            // Example: resetDate "0", resetTimes "08:00:00", previous check 07:59:59, now
            // 08:00:00: the series goes back to its start value.
            if (force || DV_MTextFields::resetScheduled(c.resetDate, c.resetTimes, lastCheck, now)) {
                const QString start = c.startValue;
                items.item(i).currentValue = start;
                result = true;
            }
        } else if (c.sourceType == Item::KindTime &&
                   (c.subKind == 3 || (c.subKind == 6 && c.customTimeFormat == QLatin1String("0")))) {
            result = true; // the text shows seconds
        }
    }
    if (!result) return false;

    // A reset outside marking shows the values; it must not ask for input every second.
    const int mode = evaluationMode;
    // Mode 0 makes the refresh display-only, so channels and the keyboard are not asked for input.
    evaluationMode = 0;
    const std::shared_ptr<const bool> alive = lifeWatch();
    const bool changed = refreshText(0);
    // Deleted during the refresh: the mode is not restored and no referencing text is updated.
    if (!*alive) return result;
    evaluationMode = mode;
    if (changed) updateReferencingTexts(this);
    return result;
}

// Sets each serial part with resetByInput "1" back to its start value, then refreshes the display
// once in mode 0.
bool DV_MText::resetSerialNumbersByInput() {
    bool any = false;
    for (int i = 0; i < items.size(); ++i) {
        const Item& c = items.at(i);
        if (c.sourceType != Item::KindSerial || c.resetByInput != QLatin1String("1")) continue;
        const QString start = c.startValue;
        items.item(i).currentValue = start;
        any = true;
    }
    if (any) updateWithMode(0);
    return any;
}

// False when nothing was reset or the text was deleted; otherwise the text is updated in mode 0
// and the previous mode is put back if the text still exists.
bool DV_MText::resetBySchedule() {
    const std::shared_ptr<const bool> alive = lifeWatch();
    if (!resetSerialNumbers(false) || !*alive) return false;
    const int mode = evaluationMode;
    evaluationMode = 0;
    update();
    if (*alive) evaluationMode = mode;
    return true;
}

void DV_MText::restartFinishedFiles() {
    bool changed = false;
    for (int i = 0; i < items.size(); ++i) {
        const Item& c = items.at(i);
        if (c.sourceType != Item::KindFile || c.autoLoop) continue;
        // The same finished test as isFileFinished: current row at or past the end value and the
        // repeats of it used up.
        if (num(c.currentValue) < num(c.endValue) || num(c.markCount) + 1 < num(c.marksPerValue)) continue;
        const QString start = c.startValue;
        const QString value =
            DV_System::readTableCell(c.filePath, int(num(c.startValue)), int(num(c.fileColumn)));
        Item& live = items.item(i);
        live.currentValue = start;
        live.markCount = QStringLiteral("0");
        live.text = value;
        changed = true;
    }
    if (changed) updateWithMode(0);
}

void DV_MText::clampFinishedSerials() {
    bool changed = false;
    for (int i = 0; i < items.size(); ++i) {
        const Item& c = items.at(i);
        if (c.sourceType != Item::KindSerial || c.autoLoop) continue;
        // The same finished test as isSerialFinished; the value is pinned to the end value with a
        // count that keeps that test true.
        if (num(c.currentValue) < num(c.endValue) || num(c.markCount) < endMarks(c)) continue;
        // Example: end "99" with current 105 after a large step shows "99" again.
        const QString end = txt(num(c.endValue));
        // Without repeats the count says "marked once", so the series stays stopped.
        const QString marks = num(c.marksPerValue) > 0 ? c.marksPerValue : txt(endMarks(c));
        Item& live = items.item(i);
        live.currentValue = end;
        live.markCount = marks;
        live.text = end;
        changed = true;
    }
    if (changed) updateWithMode(0);
}

bool DV_MText::isDataFileExhausted() const {
    if (!variableTextEnabled) return false;
    for (int i = 0; i < items.size(); ++i) {
        const Item& c = items.at(i);
        if (c.sourceType != Item::KindFile || c.autoLoop == 1) continue;
        int rows = 0, columns = 0;
        if (!DV_System::getTableSize(c.filePath, rows, columns)) continue; // a read failure of its own
        // Example: end 100, 40 rows, current 41 is exhausted; a file that cannot be read is
        // skipped here.
        if (num(c.currentValue) > qMin<qint64>(num(c.endValue), rows)) return true;
    }
    return false;
}

// Only the first serial part is changed. Example: current 10, step 2, copyIndex 3, factor 4 gives
// current 16 and step 8, so copies started this way interleave their values.
void DV_MText::offsetSerialNumber(int copyIndex, int factor) {
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).sourceType != Item::KindSerial) continue;
        Item& live = items.item(i);
        const qint64 step = num(live.stepValue);
        live.currentValue = txt(num(live.currentValue) + qint64(copyIndex) * step);
        live.stepValue = txt(qint64(factor) * step);
        return;
    }
}

bool DV_MText::bookProductionListMark(bool markMade) {
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).sourceType != Item::KindProgressFile) continue;
        const Item c = items.at(i);
        const int row = int(num(c.currentValue));
        // startValue holds the finished count; a made mark raises it, and while it is below the
        // target the row stays in use.
        if (markMade) items.item(i).startValue = txt(num(c.startValue) + 1);
        if (num(items.at(i).startValue) < num(items.at(i).endValue)) return false;
        // The count is then taken from the file again, so it follows what writeProductionListMark
        // wrote or what someone else changed.
        const qint64 finished = num(DV_System::readTableCell(c.filePath, row, progressFinishedColumn));
        items.item(i).startValue = txt(finished);
        const qint64 delay = num(c.stepValue);
        // The row is done at its target; the text is re-evaluated in mode 1 to move to the next
        // row only when the delay is positive after a mark, or below 1 without one.
        if (finished >= num(c.endValue) && (markMade ? delay > 0 : delay < 1)) {
            updateWithMode(1);
            return true;
        }
    }
    return false;
}

bool DV_MText::writeProductionListMark(QString* error) {
    auto refuse = [&](const QString& why) {
        if (error) *error = why;
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_MText::writeProductionListMark: %s",
                                    qPrintable(why));
        return false;
    };
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).sourceType != Item::KindProgressFile) continue;
        const Item c = items.at(i);
        const int row = int(num(c.currentValue));
        // Row numbers below 2 are not data rows, so nothing was read into this part.
        if (row < 2 || c.filePath.isEmpty()) return refuse(QStringLiteral("no row in use"));
        if (!isWorkbook(c.filePath)) return refuse(c.filePath + QStringLiteral(" is no workbook"));
        // The file must still say what this text read from it; a count changed by someone
        // else in between is not overwritten.
        const qint64 finished = num(DV_System::readTableCell(c.filePath, row, progressFinishedColumn));
        const qint64 target = num(DV_System::readTableCell(c.filePath, row, progressTargetColumn));
        // Example: the text read finished 4 and target 5; if the file now says 6 for finished,
        // nothing is written and the reason is returned.
        if (finished != num(c.startValue) || target != num(c.endValue))
            return refuse(QStringLiteral("%1 row %2 changed since it was read").arg(c.filePath).arg(row));
        const QString next = txt(finished + 1);
        // The write is checked by reading the cell back, so a write that reports success but
        // leaves another value is refused.
        if (!DV_System::writeTableCell(c.filePath, row, progressFinishedColumn, next) ||
            DV_System::readTableCell(c.filePath, row, progressFinishedColumn) != next)
            return refuse(QStringLiteral("cannot write %1 row %2").arg(c.filePath).arg(row));
        if (error) error->clear();
        return true;
    }
    return refuse(QStringLiteral("no production list"));
}

bool DV_MText::advanceProgressFile(bool markDone) {
    // Writing first lets bookProductionListMark re-read the new count; a refused write is only
    // logged.
    if (markDone) writeProductionListMark();
    return bookProductionListMark(markDone);
}

// Sends each network or serial port command once, with 100 ms when no timeout is set; only an
// empty reply under timeout mode "0" fails the test.
bool DV_MText::testInputChannels() {
    DV_TextSourceHooks* hooks = DV_TextSources::hooks();
    for (int i = 0; i < items.size(); ++i) {
        const Item c = items.at(i);
        if (c.sourceType != Item::KindNetwork && c.sourceType != Item::KindSerialPort) continue;
        int timeout = int(num(c.timeoutMs));
        if (timeout < 1) timeout = 100;
        const QByteArray reply = hooks->requestOverDefaultChannel(
            c.sourceType == Item::KindNetwork ? DV_TextSourceHooks::NetClientChannel
                                              : DV_TextSourceHooks::SerialPortChannel,
            c.command, timeout, nullptr);
        if (reply.isEmpty() && c.timeoutMode == QLatin1String("0")) return false;
    }
    return true;
}

int DV_MText::shareDataFileRow(DV_MText* edited) {
    DV_Document* doc = edited ? edited->getDocument() : nullptr;
    // Only the text's last item is used, and only when it is a data-file part and row sharing is
    // on.
    if (!doc || doc->getMarkSettings().syncRowPointer == 0 || edited->items.isEmpty()) return 0;
    const Item& last = edited->items.at(edited->items.size() - 1);
    if (last.sourceType != Item::KindFile) return 0;
    const QString file = last.filePath;
    const QString row = last.currentValue;
    int moved = 0;
    const DV_EntityContainer::EntityList list = doc->getEntityList(); // rebuilding changes nothing here
    for (DV_Entity* e : list) {
        if (!e || e->isUndone() || e->entityType() != DV2::EntityHatch) continue;
        auto* hatch = dynamic_cast<DV_Hatch*>(e);
        // Only filled texts are followed; a plain text entity using the same file keeps its row.
        if (!hatch || !hatch->isTextFill()) continue;
        DV_MText* t = hatch->boundaryMText();
        if (!t || t == edited) continue;
        bool changed = false;
        for (int i = 0; i < t->items.size(); ++i) {
            const Item& c = t->items.at(i);
            if (c.sourceType != Item::KindFile || c.filePath != file) continue;
            const QString cell = DV_MTextFields::formatCell(
                DV_System::readTableCell(file, int(num(row)), int(num(c.fileColumn))), c.decimals);
            Item& live = t->items.item(i);
            // Every data-file part of the other text on the same file takes the row, each with its
            // own column and decimals.
            live.currentValue = row;
            live.text = cell;
            changed = true;
        }
        if (!changed) continue;
        // The hatch's contour is rebuilt from the new text before it is updated, and each changed
        // hatch counts once.
        hatch->initContour(0);
        hatch->update();
        ++moved;
    }
    return moved;
}

// ---- queries ----

namespace {

// Returns a pointer into the list, valid only while the list is not changed; null when no item
// matches.
template <typename Pred>
const Item* firstItem(const DV_VariableTextItemList& list, Pred pred) {
    for (int i = 0; i < list.size(); ++i)
        if (pred(list.at(i))) return &list.at(i);
    return nullptr;
}

bool isKind(const Item& it, int kind) { return it.sourceType == kind; }

} // namespace

int DV_MText::progressFileRow() const {
    const Item* it = firstItem(items, [](const Item& x) { return isKind(x, Item::KindProgressFile); });
    // -1 when there is no production-list part.
    return it ? int(num(it->currentValue)) : -1;
}

int DV_MText::progressFileDelay() const {
    const Item* it = firstItem(items, [](const Item& x) { return isKind(x, Item::KindProgressFile); });
    if (!it) return -1;
    // 0 while at least two marks remain on the row: target 5 with finished 3 gives 0, finished 4
    // gives the delay.
    return num(it->startValue) + 1 < num(it->endValue) ? 0 : int(num(it->stepValue));
}

QString DV_MText::progressFilePath() const {
    const Item* it = firstItem(items, [](const Item& x) { return isKind(x, Item::KindProgressFile); });
    return it ? it->filePath : QString();
}

int DV_MText::progressFileFinished() const {
    const Item* it = firstItem(items, [](const Item& x) { return isKind(x, Item::KindProgressFile); });
    return it ? int(num(it->startValue)) : -1;
}

int DV_MText::progressFileTarget() const {
    const Item* it = firstItem(items, [](const Item& x) { return isKind(x, Item::KindProgressFile); });
    return it ? int(num(it->endValue)) : -1;
}

bool DV_MText::hasKeyboardItem() const {
    return firstItem(items, [](const Item& x) { return isKind(x, Item::KindKeyboard); });
}

bool DV_MText::hasRandomItem() const {
    return firstItem(items, [](const Item& x) { return isKind(x, Item::KindRandom); });
}

bool DV_MText::hasFileItem() const {
    // Only a non-looping data file counts; autoLoop 1 falls under hasLoopingFileItem, and other
    // non-zero values match neither query.
    return firstItem(items, [](const Item& x) { return isKind(x, Item::KindFile) && !x.autoLoop; });
}

bool DV_MText::hasLoopingFileItem() const {
    return firstItem(items, [](const Item& x) { return isKind(x, Item::KindFile) && x.autoLoop == 1; });
}

bool DV_MText::hasSerialItem() const {
    return firstItem(items, [](const Item& x) { return isKind(x, Item::KindSerial); });
}

bool DV_MText::hasSerialItemWithoutLoop() const {
    return firstItem(items, [](const Item& x) { return isKind(x, Item::KindSerial) && !x.autoLoop; });
}

bool DV_MText::hasLoopingSerialItem() const {
    return firstItem(items, [](const Item& x) { return isKind(x, Item::KindSerial) && x.autoLoop == 1; });
}

// Keyboard parts are not counted as input here.
bool DV_MText::hasInputItem() const {
    return firstItem(items, [](const Item& x) {
        return isKind(x, Item::KindNetwork) || isKind(x, Item::KindSerialPort);
    });
}

bool DV_MText::hasProgressFileItem() const {
    // Unlike the other queries, this one and hasRepeatingItem also require variable text to be
    // enabled.
    return !items.isEmpty() && variableTextEnabled &&
           firstItem(items, [](const Item& x) { return isKind(x, Item::KindProgressFile); });
}

bool DV_MText::hasRepeatingItem() const {
    return !items.isEmpty() && variableTextEnabled &&
           firstItem(items, [](const Item& x) { return num(x.marksPerValue) > 0; });
}

bool DV_MText::hasHookItemFor(const QString& name) const {
    return firstItem(items, [&](const Item& x) { return isKind(x, Item::KindHook) && x.hookName == name; });
}

bool DV_MText::isFileFinished() const {
    return firstItem(items, [](const Item& x) {
        // Example: end 10, current 10, marksPerValue 3 is finished once markCount reaches 2,
        // matching the row advance in evaluateItems.
        return isKind(x, Item::KindFile) && !x.autoLoop && num(x.currentValue) >= num(x.endValue) &&
               num(x.markCount) + 1 >= num(x.marksPerValue);
    });
}

bool DV_MText::isSerialFinished() const {
    return firstItem(items, [](const Item& x) {
        return isKind(x, Item::KindSerial) && !x.autoLoop && num(x.currentValue) >= num(x.endValue) &&
               num(x.markCount) >= endMarks(x);
    });
}

bool DV_MText::isProgressFileFinished() const {
    return firstItem(items, [](const Item& x) {
        if (!isKind(x, Item::KindProgressFile)) return false;
        int rows = 0, columns = 0;
        if (!isWorkbook(x.filePath) || !DV_System::getTableSize(x.filePath, rows, columns)) return false;
        // Finished when the last row's finished count has reached its target; a file that is no
        // workbook or cannot be read is never finished.
        return num(x.startValue) >= num(x.endValue) && num(x.currentValue) >= rows;
    });
}
