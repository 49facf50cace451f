/*
 * Builds the default record of one variable text part, compares records field by field, and keeps
 * an ordered list of parts. Each part in the list is a separately allocated item behind a shared,
 * copy-on-write block. Copying a list shares the block. Any non-const access to d, as in item,
 * append, insert, replace, removeAt, move and clear, first detaches it, which deep-copies every
 * item through Data's copy constructor. Data's destructor deletes the items once the last list
 * holding them lets go.
 */
#include "engine/text/dv_variabletextitem.h"

// Most options start as empty texts, "-1" for off or "0" for a cleared flag. currentValue,
// startValue, endValue, stepValue, markCount, marksPerValue, randomFilter, filePath, fileColumn,
// globalDatabase and fillDigits are left null, which equality below tells apart from empty.
DV_VariableTextItem::DV_VariableTextItem()
    : text(QLatin1String("")), filterList(QLatin1String("")), yearCodes(QLatin1String("")),
      monthCodes(QLatin1String("")), dayCodes(QLatin1String("")), weekdayCodes(QLatin1String("")),
      weekOfYearCodes(QLatin1String("")), dateFormat(QStringLiteral("yyyyMMdd")),
      timeSlots(QLatin1String("")), udiPrefix(QLatin1String("")), customTimeFormat(QStringLiteral("0")),
      randomFormat(QStringLiteral("@@**##")), radixAlphabet(QLatin1String("")),
      resetDate(QStringLiteral("-1")), resetTimes(QLatin1String("")), resetOnStartup(QStringLiteral("0")),
      resetByInput(QStringLiteral("0")), resetByKeyboard(QStringLiteral("0")), command(QLatin1String("")),
      timeoutMs(QStringLiteral("-1")), timeoutMode(QStringLiteral("1")), ignoreLineEnds(QStringLiteral("0")),
      fixedLength(QStringLiteral("-1")), hookName(QLatin1String("")) {}

DV_VariableTextItem::DV_VariableTextItem(const DV_VariableTextItem& other) = default;
DV_VariableTextItem& DV_VariableTextItem::operator=(const DV_VariableTextItem& other) = default;
DV_VariableTextItem::~DV_VariableTextItem() = default;

namespace {
// Equal texts with the same nullness: a never-assigned option is stored differently
// from an empty one by the drawing files.
bool sameOptionText(const QString& a, const QString& b) {
    // For example, a null text and an empty one are equal under QString == but differ here.
    return a == b && a.isNull() == b.isNull();
}
} // namespace

bool DV_VariableTextItem::operator==(const DV_VariableTextItem& o) const {
    // Member pointers let one loop cover every text field. A field left out of this array, or of
    // the int array below, takes no part in equality, so new fields must be listed here.
    const QString DV_VariableTextItem::*texts[] = {
        &DV_VariableTextItem::text,          &DV_VariableTextItem::currentValue,
        &DV_VariableTextItem::startValue,    &DV_VariableTextItem::endValue,
        &DV_VariableTextItem::stepValue,     &DV_VariableTextItem::markCount,
        &DV_VariableTextItem::marksPerValue, &DV_VariableTextItem::filterList,
        &DV_VariableTextItem::yearCodes,     &DV_VariableTextItem::monthCodes,
        &DV_VariableTextItem::dayCodes,      &DV_VariableTextItem::weekdayCodes,
        &DV_VariableTextItem::weekOfYearCodes, &DV_VariableTextItem::dateFormat,
        &DV_VariableTextItem::timeSlots,     &DV_VariableTextItem::udiPrefix,
        &DV_VariableTextItem::customTimeFormat, &DV_VariableTextItem::randomFormat,
        &DV_VariableTextItem::randomFilter,  &DV_VariableTextItem::filePath,
        &DV_VariableTextItem::fileColumn,    &DV_VariableTextItem::globalDatabase,
        &DV_VariableTextItem::fillDigits,    &DV_VariableTextItem::radixAlphabet,
        &DV_VariableTextItem::resetDate,     &DV_VariableTextItem::resetTimes,
        &DV_VariableTextItem::resetOnStartup, &DV_VariableTextItem::resetByInput,
        &DV_VariableTextItem::resetByKeyboard, &DV_VariableTextItem::command,
        &DV_VariableTextItem::timeoutMs,     &DV_VariableTextItem::timeoutMode,
        &DV_VariableTextItem::ignoreLineEnds, &DV_VariableTextItem::fixedLength,
        &DV_VariableTextItem::hookName};
    for (auto m : texts)
        if (!sameOptionText(this->*m, o.*m))
            return false;
    // Numeric fields compare by plain value.
    const int DV_VariableTextItem::*ints[] = {
        &DV_VariableTextItem::sourceType,        &DV_VariableTextItem::radix,
        &DV_VariableTextItem::reservedDateValue, &DV_VariableTextItem::subKind,
        &DV_VariableTextItem::useYearCodes,      &DV_VariableTextItem::dateOffsetUnit,
        &DV_VariableTextItem::dateOffset,        &DV_VariableTextItem::textMode,
        &DV_VariableTextItem::zeroFillDigits,    &DV_VariableTextItem::autoLoop,
        &DV_VariableTextItem::randomRefreshUnit, &DV_VariableTextItem::randomRefreshCount,
        &DV_VariableTextItem::randomStamp,       &DV_VariableTextItem::reservedHookValue,
        &DV_VariableTextItem::extractEnabled,    &DV_VariableTextItem::extractSide,
        &DV_VariableTextItem::extractMode,       &DV_VariableTextItem::extractLength,
        &DV_VariableTextItem::extractPosition,   &DV_VariableTextItem::decimals};
    for (auto m : ints)
        if (this->*m != o.*m)
            return false;
    return true;
}

// ---- list ----

struct DV_VariableTextItemList::Data : public QSharedData {
    Data() = default;
    // Runs when a shared list is written: the writer gets items of its own.
    Data(const Data& other) : QSharedData(other) {
        // Each new item is an independent copy, so later writes through one list never show in the
        // other.
        list.reserve(other.list.size());
        for (const DV_VariableTextItem* i : other.list)
            list.append(new DV_VariableTextItem(*i));
    }
    // The block owns its items, so the last list sharing it frees them here.
    ~Data() { qDeleteAll(list); }
    // Only copy-construction is needed to detach; assignment between blocks is never used.
    Data& operator=(const Data&) = delete;

    QList<DV_VariableTextItem*> list;
};

DV_VariableTextItemList::DV_VariableTextItemList() : d(new Data) {}
DV_VariableTextItemList::DV_VariableTextItemList(const DV_VariableTextItemList& other) = default;
DV_VariableTextItemList& DV_VariableTextItemList::operator=(const DV_VariableTextItemList& other) = default;
DV_VariableTextItemList::~DV_VariableTextItemList() = default;

int DV_VariableTextItemList::size() const { return d->list.size(); }

const DV_VariableTextItem& DV_VariableTextItemList::at(int index) const { return *d->list.at(index); }

// The non-const d detaches before the pointer is taken, so the returned item belongs to this
// list's own block.
DV_VariableTextItem& DV_VariableTextItemList::item(int index) { return *d->list[index]; }

void DV_VariableTextItemList::append(const DV_VariableTextItem& item) {
    d->list.append(new DV_VariableTextItem(item));
}

void DV_VariableTextItemList::insert(int index, const DV_VariableTextItem& item) {
    // Out-of-range indexes are clamped, not ignored: -3 inserts at the front and size()+5 appends.
    d->list.insert(qBound(0, index, d->list.size()), new DV_VariableTextItem(item));
}

void DV_VariableTextItemList::replace(int index, const DV_VariableTextItem& item) {
    if (index < 0 || index >= size())
        return;
    // The source may be an item of this very list: copy before detaching.
    const DV_VariableTextItem copy(item);
    *d->list[index] = copy;
}

void DV_VariableTextItemList::removeAt(int index) {
    if (index < 0 || index >= size())
        return;
    // takeAt removes the pointer from the list; the item it owned is deleted here.
    delete d->list.takeAt(index);
}

void DV_VariableTextItemList::move(int from, int to) {
    if (from < 0 || from >= size() || to < 0 || to >= size() || from == to)
        return;
    // The item ends up at index to: move(0, 2) on [a, b, c] gives [b, c, a].
    d->list.move(from, to);
}

void DV_VariableTextItemList::clear() {
    if (isEmpty())
        return;
    if (d->ref.loadRelaxed() > 1) {
        d = new Data; // the others keep the old items
        return;
    }
    qDeleteAll(d->list);
    d->list.clear();
}

bool DV_VariableTextItemList::sharesItemsWith(const DV_VariableTextItemList& other) const {
    // True only for copies that neither side has written since, because any write detaches to a
    // new block.
    return d.constData() == other.d.constData();
}

bool DV_VariableTextItemList::operator==(const DV_VariableTextItemList& other) const {
    // A shared block needs no item-by-item comparison.
    if (sharesItemsWith(other))
        return true;
    if (size() != other.size())
        return false;
    for (int i = 0; i < size(); ++i)
        if (at(i) != other.at(i))
            return false;
    return true;
}
