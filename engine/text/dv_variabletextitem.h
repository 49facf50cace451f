#pragma once
// One variable part of a multi-line text: its source kind and the options of every kind
// in one record. Options are mostly held as texts ("1"/"0" flags, decimal numbers, "-1"
// for off, "#"- or "*"-joined lists) because that is how the dialogs and the drawing
// files carry them.

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

class DV_VariableTextItem {
public:
    // Source kinds (sourceType).
    enum Kind {
        KindText = 0,
        KindSerial = 1,
        KindDate = 2,
        KindTime = 3,
        KindNetwork = 4,
        KindSerialPort = 5,
        KindFile = 6,
        KindKeyboard = 7,
        KindDatabase = 8,
        KindRandom = 9,
        KindHook = 10,
        KindProgressFile = 11
    };
    // What a fixed-text item (KindText) gives (textMode).
    enum TextMode { TextFixed = 0, TextLineBreak = 1, TextUserName = 2 };
    // radix values at or above this are a custom radix of base (radix - customRadixBase).
    static constexpr int customRadixBase = 10000;

    DV_VariableTextItem();
    DV_VariableTextItem(const DV_VariableTextItem& other);
    DV_VariableTextItem& operator=(const DV_VariableTextItem& other);
    ~DV_VariableTextItem();

    // Field by field, nullness of texts included.
    bool operator==(const DV_VariableTextItem& other) const;
    bool operator!=(const DV_VariableTextItem& other) const { return !(*this == other); }

    // A flag text is true exactly when it is "1".
    static bool flag(const QString& value) { return value == QLatin1String("1"); }
    // A numeric text that does not convert reads as 0.
    static int number(const QString& value) { return value.trimmed().toInt(); }
    // Base of a custom radix, 0 when radix is not one.
    int customRadix() const { return radix >= customRadixBase ? radix - customRadixBase : 0; }

    // ---- fields, in stored order ----
    int sourceType = 0;
    QString text;
    QString currentValue; // null until assigned
    QString startValue;
    QString endValue;
    QString stepValue;
    QString markCount;
    QString marksPerValue;
    int radix = 0;
    int reservedDateValue = 0;
    QString filterList;
    int subKind = 0;
    int useYearCodes = 0;
    QString yearCodes;
    QString monthCodes;
    QString dayCodes;
    QString weekdayCodes;
    QString weekOfYearCodes;
    QString dateFormat;
    int dateOffsetUnit = 0;
    int dateOffset = 0;
    QString timeSlots;
    QString udiPrefix;
    int textMode = 0;
    int zeroFillDigits = 0;
    int autoLoop = 0;
    int randomRefreshUnit = 0;
    int randomRefreshCount = 0;
    int randomStamp = 0;
    int reservedHookValue = 0;
    int extractEnabled = 0;
    int extractSide = 0;
    int extractMode = 0;
    int extractLength = 0;
    int extractPosition = 0;
    QString customTimeFormat;
    QString randomFormat;
    QString randomFilter;
    QString filePath;
    QString fileColumn;
    QString globalDatabase;
    QString fillDigits;
    QString radixAlphabet;
    QString resetDate;
    QString resetTimes;
    QString resetOnStartup;
    QString resetByInput;
    QString resetByKeyboard;
    QString command;
    QString timeoutMs;
    QString timeoutMode;
    QString ignoreLineEnds;
    QString fixedLength;
    int decimals = 0;
    QString hookName;
};

// The ordered items of a text, with value semantics: copies share the items until one of
// them is written, which then copies every item first; the last list holding the items
// deletes them. Reading never copies.
class DV_VariableTextItemList {
public:
    DV_VariableTextItemList();
    DV_VariableTextItemList(const DV_VariableTextItemList& other);
    DV_VariableTextItemList& operator=(const DV_VariableTextItemList& other);
    ~DV_VariableTextItemList();

    int size() const;
    int count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    // Read access; index must be in range.
    const DV_VariableTextItem& at(int index) const;
    const DV_VariableTextItem& operator[](int index) const { return at(index); }
    // Write access to one item: detaches a shared list first.
    DV_VariableTextItem& item(int index);

    void append(const DV_VariableTextItem& item);
    void insert(int index, const DV_VariableTextItem& item);
    void replace(int index, const DV_VariableTextItem& item);
    // Out-of-range indexes are ignored.
    void removeAt(int index);
    void move(int from, int to);
    void clear();

    // True when both lists hold the very same items (a copy not yet written).
    bool sharesItemsWith(const DV_VariableTextItemList& other) const;
    bool operator==(const DV_VariableTextItemList& other) const;
    bool operator!=(const DV_VariableTextItemList& other) const { return !(*this == other); }

private:
    struct Data;
    QSharedDataPointer<Data> d;
};
