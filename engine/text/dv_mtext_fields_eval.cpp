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
QString txt(qint64 v) { return QString::number(v); }

const int noLimitMs = 99999999;
const int progressTargetColumn = 11;
const int progressFinishedColumn = 12;
const int progressDelayColumn = 13;

bool containsAny(const QString& s, const QStringList& pieces) {
    for (const QString& p : pieces)
        if (!p.isEmpty() && s.contains(p)) return true;
    return false;
}

struct ProgressRow {
    int row = 0;
    qint64 target = 0;
    qint64 finished = 0;
};

// The first data row (from 2) with finished below target, or the last row. False when
// the file cannot be read or has no data row.
bool currentProgressRow(const QString& file, ProgressRow& out) {
    int rows = 0, columns = 0;
    if (!DV_System::getTableSize(file, rows, columns) || rows < 2) return false;
    for (int m = 2; m <= rows; ++m) {
        out.row = m;
        out.target = num(DV_System::readTableCell(file, m, progressTargetColumn));
        out.finished = num(DV_System::readTableCell(file, m, progressFinishedColumn));
        if (out.finished < out.target) break;
    }
    return true;
}

} // namespace

// ---- evaluation ----

QString DV_MText::evaluateItems(int overrideStep) {
    // Another evaluation of this text while it waits for input would work on the same
    // items and could be torn down under it; the running one finishes first.
    if (m_fields.inputWaitActive) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_NOTICE,
                                    "DV_MText::evaluateItems: refused while waiting for input");
        return data.text;
    }
    m_evaluationFailed = false;
    const bool prefix = data.gs1Prefix;
    // Taken once: code that runs during an input wait may set another mode for later.
    const int mode = evaluationMode;
    QString r;

    for (int i = 0; i < items.size(); ++i) {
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
            store = false;
            break;

        case Item::KindSerial: {
            const qint64 perValue = num(c.marksPerValue);
            const qint64 marks = num(c.markCount);
            int radix = 10;
            bool upper = false;
            QString table;
            if (c.radix == 1) {
                radix = 16;
                upper = true;
            } else if (c.radix == 2) {
                radix = 16;
            } else if (c.radix > Item::customRadixBase) {
                radix = c.radix - Item::customRadixBase;
                table = c.radixAlphabet.isEmpty() ? QStringLiteral("0=0") : c.radixAlphabet;
            }
            auto fmt = [&](const QString& v) {
                return formatSerialNumber(v, radix, upper, c.zeroFillDigits, table);
            };
            p = pfx;
            bool wrapped = false;
            bool stepped = false;
            if ((perValue > 0 && marks + 1 < perValue) ||
                (mode <= 1 && c.stepValue != QLatin1String("0"))) {
                p += fmt(c.currentValue);
            } else {
                Item& live = items.item(i);
                if (perValue > 0 && marks + 1 >= perValue && c.autoLoop) live.markCount = QStringLiteral("0");
                const qint64 d = overrideStep != 0 ? overrideStep : num(c.stepValue);
                qint64 u = num(c.currentValue) + d;
                const QStringList filters = c.filterList.split(QLatin1Char('*'), Qt::SkipEmptyParts);
                for (int n = 0; n < 10000 && containsAny(txt(u), filters); ++n) u += d;
                live.currentValue = txt(u);
                if (u > num(c.endValue)) {
                    if (c.autoLoop) {
                        p += fmt(c.startValue);
                        live.currentValue = c.startValue;
                        wrapped = true;
                    } else {
                        p += fmt(c.endValue);
                        live.currentValue = c.endValue;
                    }
                } else {
                    p += fmt(txt(u));
                    stepped = true;
                }
            }
            if (perValue > 0 && mode > 1 && !wrapped && marks < perValue)
                items.item(i).markCount = txt(marks + 1);
            if (stepped) items.item(i).markCount = QStringLiteral("0");
            break;
        }

        case Item::KindDate:
            p = DV_MTextFields::datePart(c, DV_TextSources::now(), prefix);
            break;

        case Item::KindTime:
            p = DV_MTextFields::timePart(c, DV_TextSources::now(), prefix);
            break;

        case Item::KindNetwork:
        case Item::KindSerialPort:
        case Item::KindKeyboard: {
            bool abort = false;
            if (!evaluateInputItem(i, mode, p, abort)) return QString(); // the text is gone
            if (abort) {
                m_evaluationFailed = true;
                return QString();
            }
            // The list may have been replaced while the wait let GUI events run.
            if (i >= items.size() || items.at(i).sourceType != c.sourceType) store = false;
            break;
        }

        case Item::KindFile: {
            int rows = 0, columns = 0;
            if (!DV_System::getTableSize(c.filePath, rows, columns)) {
                m_evaluationFailed = true;
                break;
            }
            const qint64 last = qMin<qint64>(num(c.endValue), rows);
            const int column = int(num(c.fileColumn));
            const qint64 perValue = num(c.marksPerValue);
            const qint64 marks = num(c.markCount);
            auto cell = [&](qint64 row) {
                return DV_MTextFields::formatCell(DV_System::readTableCell(c.filePath, int(row), column),
                                                  c.decimals);
            };
            bool countMark = true;
            if (perValue > 0 && marks + 1 < perValue) {
                p = c.text; // already carries its prefix
            } else if (mode < 2 || c.stepValue == QLatin1String("0")) {
                p = pfx + cell(num(c.currentValue));
            } else {
                Item& live = items.item(i);
                if (perValue > 0 && marks + 1 >= perValue) {
                    live.markCount = QStringLiteral("0");
                    countMark = false;
                }
                const qint64 d = overrideStep != 0 ? overrideStep : num(c.stepValue);
                const qint64 row = num(c.currentValue) + d;
                live.currentValue = txt(row);
                if (row <= last) {
                    p = pfx + cell(row);
                } else if (c.autoLoop) {
                    p = pfx + cell(num(c.startValue));
                    live.currentValue = c.startValue;
                } else {
                    p = pfx;
                }
            }
            if (countMark && perValue > 0 && mode > 1 && marks < perValue)
                items.item(i).markCount = txt(marks + 1);
            break;
        }

        case Item::KindRandom: {
            const int count = c.randomRefreshCount;
            const int unit = c.randomRefreshUnit;
            const qint64 now = DV_TextSources::now().toSecsSinceEpoch();
            static const qint64 periods[] = {0, 86400, 604800, 2592000, 31536000, 3600, 60};
            bool refresh = false;
            if (count > 0 && mode >= 2) {
                if (unit == 0) {
                    const int n = c.randomStamp + 1;
                    if (n >= count) {
                        items.item(i).randomStamp = 0;
                        refresh = true;
                    } else {
                        items.item(i).randomStamp = n;
                    }
                } else if (unit >= 1 && unit <= 6) {
                    refresh = periods[unit] / count < now - c.randomStamp;
                }
            }
            if (refresh) {
                p = DV_System::instance()->randomText(c.randomFormat, c.randomFilter);
                if (mode > 1 && unit != 0) items.item(i).randomStamp = int(now);
            } else {
                p = c.text;
            }
            break;
        }

        case Item::KindHook:
            p = c.hookName.isEmpty() ? QString::fromUtf8("无挂接对象")
                                     : DV_MTextFields::extractPart(c, evaluateHookItem(c));
            r += p;
            // A hooked text that is gone or empty: show the last value again.
            if (!p.isEmpty()) items.item(i).text = p;
            else r += c.text;
            continue;

        case Item::KindProgressFile: {
            ProgressRow row;
            if (!currentProgressRow(c.filePath, row)) continue;
            const int column = int(num(c.fileColumn));
            Item& live = items.item(i);
            live.endValue = txt(row.target);
            live.startValue = txt(row.finished);
            live.stepValue = DV_System::readTableCell(c.filePath, row.row, progressDelayColumn);
            live.text = DV_System::readTableCell(c.filePath, row.row, column);
            live.currentValue = txt(row.row);
            r += live.text;
            continue;
        }

        default: // database and unknown kinds add nothing
            continue;
        }

        r += p;
        if (store) items.item(i).text = p;
    }
    return r;
}

bool DV_MText::evaluateInputItem(int index, int mode, QString& part, bool& abort) {
    const Item c = items.at(index);
    abort = false;
    if (mode != 1) {
        part = c.text;
        return true;
    }
    const int timeout = int(num(c.timeoutMs));
    const int limit = timeout < 1 ? noLimitMs : timeout;
    waitingForInput = true;
    m_fields.inputWaitActive = true;

    // GUI events run during the wait; the text may be deleted by one of them. The life
    // flag is checked before the text's own flag is read.
    const std::shared_ptr<const bool> alive = lifeWatch();
    const bool* waiting = &waitingForInput;
    const int generation = DV_TextSources::inputWaitGeneration();
    auto keepWaiting = [alive, waiting, generation]() {
        return *alive && *waiting && DV_TextSources::inputWaitGeneration() == generation;
    };

    QString received;
    DV_TextSourceHooks* hooks = DV_TextSources::hooks();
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
    if (!*alive) return false;
    m_fields.inputWaitActive = false;

    if (received.isEmpty()) {
        if (c.timeoutMode == QLatin1String("0") || timeout < 1) {
            abort = true;
            return true;
        }
        if (index < items.size() && !items.at(index).text.isEmpty()) received = items.at(index).text;
    }
    if (c.sourceType != Item::KindKeyboard)
        received = DV_MTextFields::joinReceivedLines(received, c.ignoreLineEnds == QLatin1String("1"));
    part = DV_MTextFields::extractPart(c, received);
    return true;
}

QString DV_MText::evaluateHookItem(const Item& c) const {
    DV_Document* doc = getDocument();
    if (!doc) return QString();
    for (DV_Entity* e : doc->getEntityList()) {
        if (!e || e->isUndone()) continue;
        if (e->entityType() == DV2::EntityMText) {
            if (e->getName() == c.hookName) return static_cast<DV_MText*>(e)->getText();
        } else if (e->entityType() == DV2::EntityHatch && dynamic_cast<const DV_Hatch*>(e)) {
            // A filled text: the hatch's boundary text stands for it.
            for (DV_Entity* b : static_cast<const DV_Hatch*>(e)->getOriginalEntities()) {
                if (b && b->entityType() == DV2::EntityMText) {
                    if (b->getName() == c.hookName) return static_cast<DV_MText*>(b)->getText();
                    break;
                }
            }
        }
    }
    return QString();
}

bool DV_MText::refreshText(int overrideStep) {
    if (items.isEmpty() || !variableTextEnabled) return false;
    if (m_fields.inputWaitActive) return false; // reached again from inside a wait
    const std::shared_ptr<const bool> alive = lifeWatch();
    QString result = evaluateItems(overrideStep);
    if (!*alive) return false;
    const bool changed = result != data.text;
    takeAlignmentPrefix(result);
    data.text = result;
    return changed;
}

QString DV_MText::evaluateWithMode(int mode) {
    if (m_fields.inputWaitActive) return data.text;
    evaluationMode = mode;
    return evaluateItems(0);
}

bool DV_MText::needsEvaluation(int mode) {
    evaluationMode = mode;
    if (items.isEmpty() || !variableTextEnabled) return false;
    for (int i = 0; i < items.size(); ++i) {
        const int k = items.at(i).sourceType;
        if (mode == 0 && (k == Item::KindSerial || k == Item::KindNetwork || k == Item::KindSerialPort ||
                          k == Item::KindFile || k == Item::KindKeyboard))
            return true;
        if (mode == 1 && (k == Item::KindSerial || k == Item::KindFile || k == Item::KindRandom))
            return true;
    }
    return false;
}

// ---- bookkeeping around marks ----

bool DV_MText::resetSerialNumbers(bool force) {
    const qint64 now = DV_TextSources::now().toSecsSinceEpoch();
    const qint64 lastCheck = m_fields.lastScheduleCheck;
    m_fields.lastScheduleCheck = now;

    bool result = false;
    for (int i = 0; i < items.size(); ++i) {
        const Item& c = items.at(i);
        if (c.sourceType == Item::KindSerial) {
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
    evaluationMode = 0;
    const std::shared_ptr<const bool> alive = lifeWatch();
    const bool changed = refreshText(0);
    if (!*alive) return result;
    evaluationMode = mode;
    if (changed) updateReferencingTexts(this);
    return result;
}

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
        if (num(c.currentValue) < num(c.endValue) || num(c.markCount) < num(c.marksPerValue)) continue;
        const QString end = txt(num(c.endValue));
        const QString perValue = c.marksPerValue;
        Item& live = items.item(i);
        live.currentValue = end;
        live.markCount = perValue;
        live.text = end;
        changed = true;
    }
    if (changed) updateWithMode(0);
}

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

bool DV_MText::advanceProgressFile(bool markDone) {
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).sourceType != Item::KindProgressFile) continue;
        const Item c = items.at(i);
        const int row = int(num(c.currentValue));
        if (markDone) {
            const qint64 finished = num(c.startValue) + 1;
            // The finished count is read back from this column, so it is written there too.
            if (!DV_System::writeTableCell(c.filePath, row, progressFinishedColumn, txt(finished)))
                DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                            "DV_MText::advanceProgressFile: cannot write %s row %d",
                                            qPrintable(c.filePath), row);
            items.item(i).startValue = txt(finished);
        }
        if (num(items.at(i).startValue) < num(items.at(i).endValue)) return false;
        const qint64 finished =
            num(DV_System::readTableCell(c.filePath, row, progressFinishedColumn));
        items.item(i).startValue = txt(finished);
        const qint64 delay = num(c.stepValue);
        if (finished >= num(c.endValue) && (markDone ? delay > 0 : delay < 1)) {
            updateWithMode(1);
            return true;
        }
    }
    return false;
}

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

// ---- queries ----

namespace {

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
    return it ? int(num(it->currentValue)) : -1;
}

int DV_MText::progressFileDelay() const {
    const Item* it = firstItem(items, [](const Item& x) { return isKind(x, Item::KindProgressFile); });
    if (!it) return -1;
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

bool DV_MText::hasInputItem() const {
    return firstItem(items, [](const Item& x) {
        return isKind(x, Item::KindNetwork) || isKind(x, Item::KindSerialPort);
    });
}

bool DV_MText::hasProgressFileItem() const {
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
        return isKind(x, Item::KindFile) && !x.autoLoop && num(x.currentValue) >= num(x.endValue) &&
               num(x.markCount) + 1 >= num(x.marksPerValue);
    });
}

bool DV_MText::isSerialFinished() const {
    return firstItem(items, [](const Item& x) {
        return isKind(x, Item::KindSerial) && !x.autoLoop && num(x.currentValue) >= num(x.endValue) &&
               num(x.markCount) >= num(x.marksPerValue);
    });
}

bool DV_MText::isProgressFileFinished() const {
    return firstItem(items, [](const Item& x) {
        if (!isKind(x, Item::KindProgressFile)) return false;
        int rows = 0, columns = 0;
        if (!DV_System::getTableSize(x.filePath, rows, columns)) return false;
        return num(x.startValue) >= num(x.endValue) && num(x.currentValue) >= rows;
    });
}
