/*
 * Builds a Code 128 bar pattern by hand, with one code set kept throughout. plainInput or gs1Input
 * first turns the content into input units, which are bytes plus an FNC1 marker. symbolValues maps
 * those units to symbol values with start and switch codes. modules then expands the values, a
 * computed check character and the stop into dark and light modules. modules indexes the pattern
 * table with values 0..105, which symbolValues produces for units 0..255 and FNC1.
 */
#include "engine/text/dv_barcode128.h"

namespace DV_Barcode128 {

namespace {

// Bar and space widths of symbol characters 0..105, bar first; the stop has seven.
const char* const kPatterns[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232"};
const char* const kStop = "2331112";

constexpr int kCodeC = 99;
constexpr int kCodeB = 100; // FNC4 inside set B
constexpr int kCodeA = 101; // FNC4 inside set A
constexpr int kFnc1Value = 102;
constexpr int kStartA = 103;

bool isDigit(int unit) {
    return unit >= '0' && unit <= '9';
}

// Sets A and B judge a unit by its low seven bits, so a byte above 127 fits wherever its lower
// half fits and is later sent behind an FNC4. Set C needs this unit and the next one to be digits:
// "12" fits, but a trailing "1" does not.
bool fits(int set, const std::vector<int>& in, size_t i) {
    const int u = in[i];
    if (u == Fnc1)
        return true;
    switch (set) {
    case SetA:
        return (u & 0x7F) < 96;
    case SetB:
        return (u & 0x7F) >= 32;
    case SetC:
        return isDigit(u) && i + 1 < in.size() && isDigit(in[i + 1]);
    default:
        return false;
    }
}

// Widths alternate between bar and space, starting with a bar: "2131" appends 1,1,0,1,1,1,0.
void appendPattern(std::vector<unsigned char>& out, const char* widths) {
    bool bar = true;
    for (const char* p = widths; *p; ++p, bar = !bar)
        out.insert(out.end(), size_t(*p - '0'), bar ? 1 : 0);
}

// Two-digit AI prefixes whose fields have a predefined length and so need no FNC1 after them.
bool predefinedLength(const QByteArray& ai) {
    static const char* const kFixed[] = {"00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
                                         "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41"};
    const QByteArray head = ai.left(2);
    for (const char* f : kFixed)
        if (head == f)
            return true;
    return false;
}

} // namespace

std::vector<int> symbolValues(const std::vector<int>& in, int codeSet) {
    std::vector<int> values;
    if (in.empty() || codeSet < SetA || codeSet > SetC)
        return values;
    int current = Automatic;
    size_t i = 0;
    while (i < in.size()) {
        // Each unit starts again from the forced set, and that is how the symbol returns to it
        // after a fallback. From set C, the fallback prefers B, so a lone digit or a lower-case
        // letter goes to B and a control byte goes to A.
        int set = codeSet;
        if (!fits(set, in, i)) {
            if (codeSet == SetA)
                set = SetB;
            else if (codeSet == SetB)
                set = SetA;
            else
                set = fits(SetB, in, i) ? SetB : SetA;
        }
        // The first unit picks start code 103, 104 or 105 for set A, B or C. A later change of set
        // adds a switch value: 101 into A, 100 into B, 99 into C.
        if (current == Automatic)
            values.push_back(kStartA + set - SetA);
        else if (current != set)
            values.push_back(set == SetA ? kCodeA : set == SetB ? kCodeB : kCodeC);
        current = set;

        const int u = in[i];
        if (u == Fnc1) {
            values.push_back(kFnc1Value);
            ++i;
        } else if (set == SetC) {
            values.push_back((u - '0') * 10 + (in[i + 1] - '0'));
            i += 2;
        } else {
            int b = u;
            // FNC4 has the same value as the switch into the current set. Example in set B: byte
            // 0xC9 gives 100, then 0x49 - 32 = 41.
            if (b >= 128) {
                values.push_back(set == SetA ? kCodeA : kCodeB); // FNC4: the next character + 128
                b -= 128;
            }
            // Set A places control bytes after the printable ones: 0x0D gives 77 and 'A' (65)
            // gives 33. Set B only subtracts 32.
            values.push_back(set == SetA ? (b < 32 ? b + 64 : b - 32) : b - 32);
            ++i;
        }
    }
    return values;
}

std::vector<unsigned char> modules(const std::vector<int>& values) {
    std::vector<unsigned char> out;
    if (values.empty())
        return out;
    // The check sum weights the start value by 1 and each later value by its position. Example:
    // start B (104) then 'A' (33) gives 137, and 137 % 103 = 34 picks the check pattern.
    long sum = values[0];
    for (size_t k = 1; k < values.size(); ++k)
        sum += long(k) * values[k];
    out.reserve(11 * (values.size() + 1) + 13);
    for (int v : values)
        appendPattern(out, kPatterns[v]);
    appendPattern(out, kPatterns[sum % 103]);
    appendPattern(out, kStop);
    return out;
}

bool plainInput(const QString& text, std::vector<int>& input, QString& error) {
    input.clear();
    input.reserve(size_t(text.size()));
    for (const QChar ch : text) {
        if (ch.unicode() > 0xFF) {
            error = QStringLiteral("Invalid character in input data (Latin-1 only)");
            // The unit list is emptied on failure, so a caller never sees a partial list.
            input.clear();
            return false;
        }
        input.push_back(int(ch.unicode()));
    }
    return true;
}

bool gs1Input(const QByteArray& content, bool parentheses, std::vector<int>& input, QString& error) {
    input.clear();
    const char open = parentheses ? '(' : '[';
    const char close = parentheses ? ')' : ']';
    int pos = 0;
    const int n = content.size();
    // Every GS1 unit list opens with FNC1; empty content yields just that unit and returns true.
    input.push_back(Fnc1);
    while (pos < n) {
        if (content[pos] != open) {
            error = QStringLiteral("Malformed GS1 data: application identifier expected");
            input.clear();
            return false;
        }
        const int end = content.indexOf(close, pos + 1);
        const QByteArray ai = end < 0 ? QByteArray() : content.mid(pos + 1, end - pos - 1);
        bool digits = ai.size() >= 2 && ai.size() <= 4;
        for (char c : ai)
            digits = digits && isDigit(c);
        if (!digits) {
            error = QStringLiteral("Malformed GS1 data: invalid application identifier");
            input.clear();
            return false;
        }
        // Data runs up to the next open delimiter, so field data cannot itself contain that
        // character.
        int next = content.indexOf(open, end + 1);
        if (next < 0)
            next = n;
        for (char c : ai)
            input.push_back(c);
        for (int k = end + 1; k < next; ++k)
            input.push_back(static_cast<unsigned char>(content[k]));
        // Example: "(10)ABC(21)X" gets an FNC1 after ABC because "10" is not predefined. A field
        // with prefix "01" followed by another AI gets none, and the last field never gets one.
        if (next < n && !predefinedLength(ai))
            input.push_back(Fnc1);
        pos = next;
    }
    return true;
}

} // namespace DV_Barcode128
