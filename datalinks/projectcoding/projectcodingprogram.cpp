/*
 * Turns the program text from the block page into a flat list of statements without executing any
 * JavaScript. flatten walks the text line by line, pushing a marker for each if (already decided
 * true or false), else and for line, and gathers lines into a block that goes to the output when
 * the outermost marker closes. Conditions are decided once, while flattening, by evaluateCondition
 * and evaluateTerm through plain substring tests on whole numbers. For loops are unrolled by their
 * bound, and a readIO if-block is joined into a single statement.
 */
#include "datalinks/projectcoding/projectcodingprogram.h"

#include <QStack>

namespace {

// Example: " 7 " gives 7; text that is not a base-10 integer, such as "x" or "2.5", gives 0, so
// unknown names compare as 0.
int wholeNumber(const QString& s) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

// The text between the first "(" and the last ")"; empty when either is missing.
QString innerText(const QString& line) {
    // Example: if (a < (b)) { gives a < (b), since the last ')' closes the outermost pair.
    const int open = line.indexOf(QLatin1Char('('));
    const int close = line.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return QString();
    return line.mid(open + 1, close - open - 1);
}

// Rules 5 to 10 of a term: a comparison of the two sides of op; false when op does not split
// the term in two, so that the next rule may try.
bool compareSplit(const QString& term, const QString& op, bool& decided, bool& result,
                  const std::function<bool(const QString&, const QString&)>& test) {
    // Example: 1 == 2 == 3 splits into three parts and is left undecided.
    const QStringList parts = term.split(op);
    if (parts.size() != 2)
        return false;
    decided = true;
    result = test(parts[0], parts[1]);
    return true;
}

} // namespace

bool ProjectCodingProgram::evaluateTerm(const QString& term) {
    // Rules 1 and 2: any true makes the term true unless it is written !true; otherwise any false
    // makes it false unless it is written !false. true is looked for first, so a term holding both
    // follows true.
    const int t = term.indexOf(QStringLiteral("true"));
    if (t >= 0)
        return !(t > 0 && term.at(t - 1) == QLatin1Char('!'));
    const int f = term.indexOf(QStringLiteral("false"));
    if (f >= 0)
        return f > 0 && term.at(f - 1) == QLatin1Char('!');
    // Rule 3, a remainder test a % d === r. Example: 7 % 3 === 1 splits into 7, 3 and 1 and gives
    // true; a divisor below 1, including a non-number, gives false without dividing.
    if (term.contains(QLatin1Char('%')) && term.contains(QStringLiteral("==="))) {
        const QStringList a = term.split(QLatin1Char('%'));
        if (a.size() == 2) {
            const QStringList m = a[1].split(QStringLiteral("==="));
            if (m.size() == 2) {
                const int divisor = wholeNumber(m[0]);
                if (divisor < 1)
                    return false;
                return wholeNumber(a[0]) % divisor == wholeNumber(m[1]);
            }
        }
    }
    // Rule 4, an emptiness test: true only when the first and last quotes in the term are next to
    // each other, as in an empty literal ''.
    if (term.contains(QStringLiteral(".length")) && term.contains(QLatin1Char('!'))) {
        const int first = term.indexOf(QLatin1Char('\''));
        const int last = term.lastIndexOf(QLatin1Char('\''));
        return first >= 0 && last - first == 1;
    }
    bool decided = false;
    bool result = false;
    const auto number = [](const QString& s) { return wholeNumber(s); };
    // Two-character operators are kept apart from their one-character forms, so 3 <= 4 is not
    // split on <, and == is skipped when === is present, which rule 3 handles. Example: 5 < 10
    // gives true; non-numbers compare as 0.
    if (term.contains(QStringLiteral("==")) && !term.contains(QStringLiteral("===")) &&
        compareSplit(term, QStringLiteral("=="), decided, result,
                     [&](const QString& l, const QString& r) { return number(l) == number(r); }))
        return result;
    if (term.contains(QStringLiteral("!=")) &&
        compareSplit(term, QStringLiteral("!="), decided, result,
                     [&](const QString& l, const QString& r) { return number(l) != number(r); }))
        return result;
    if (term.contains(QLatin1Char('<')) && !term.contains(QStringLiteral("<=")) &&
        compareSplit(term, QStringLiteral("<"), decided, result,
                     [&](const QString& l, const QString& r) { return number(l) < number(r); }))
        return result;
    if (term.contains(QStringLiteral("<=")) &&
        compareSplit(term, QStringLiteral("<="), decided, result,
                     [&](const QString& l, const QString& r) { return number(l) <= number(r); }))
        return result;
    if (term.contains(QLatin1Char('>')) && !term.contains(QStringLiteral(">=")) &&
        compareSplit(term, QStringLiteral(">"), decided, result,
                     [&](const QString& l, const QString& r) { return number(l) > number(r); }))
        return result;
    if (term.contains(QStringLiteral(">=")) &&
        compareSplit(term, QStringLiteral(">="), decided, result,
                     [&](const QString& l, const QString& r) { return number(l) >= number(r); }))
        return result;
    // No rule applied, so the term counts as false.
    return false;
}

bool ProjectCodingProgram::evaluateCondition(const QString& ifLine) {
    const QString inner = innerText(ifLine);
    // && is tested before ||, so a condition using both is split on && alone; only the first two
    // parts count, so a && b && c tests a and b.
    if (inner.contains(QStringLiteral("&&"))) {
        const QStringList parts = inner.split(QStringLiteral("&&"));
        return parts.size() >= 2 && evaluateTerm(parts[0]) && evaluateTerm(parts[1]);
    }
    if (inner.contains(QStringLiteral("||"))) {
        const QStringList parts = inner.split(QStringLiteral("||"));
        return parts.size() >= 2 && (evaluateTerm(parts[0]) || evaluateTerm(parts[1]));
    }
    // A ternary c ? x : y picks x or y by c and returns the chosen side's own value; an empty side
    // or a split that is not in two gives false.
    if (inner.contains(QLatin1Char('?')) && inner.contains(QLatin1Char(':'))) {
        const QStringList parts = inner.split(QLatin1Char('?'));
        if (parts.size() < 2)
            return false;
        const QStringList branches = parts[1].split(QLatin1Char(':'));
        const QString then = branches.size() == 2 ? branches[0] : QString();
        const QString otherwise = branches.size() == 2 ? branches[1] : QString();
        const QString& chosen = evaluateTerm(parts[0]) ? then : otherwise;
        return !chosen.isEmpty() && evaluateTerm(chosen);
    }
    return evaluateTerm(inner);
}

QString ProjectCodingProgram::joinReadIoBlock(const QStringList& lines, int start, int& end) {
    QString statement;
    // Without a closing line the block runs to the end of the text: its body belongs to the
    // input statement alone and must not be run a second time as ordinary lines.
    end = lines.size() - 1;
    // Example: the lines if (readIO(1,2)) {, mark(); and } join into readIO(1,2)?mark(); with
    // lines appended as they stand, and end is set to the closing line, which flatten then skips.
    for (int i = start; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.contains(QStringLiteral("readIO"))) {
            statement += innerText(line) + QLatin1Char('?');
        } else if (line.contains(QLatin1Char('}'))) {
            end = i;
            break;
        } else {
            statement += line;
        }
    }
    return statement;
}

QStringList ProjectCodingProgram::flatten(const QString& text, const std::function<bool()>& stopRequested) {
    // Only exactly empty lines are skipped; a line holding spaces is handled like any other.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // markers holds if_true, if_false, else or for for each open construct; block collects lines
    // until the outermost marker closes, loop collects one pass of a for body, and repeat is that
    // for's bound.
    QStack<QString> markers;
    QStringList output;
    QStringList block;
    QStringList loop;
    int repeat = 0;
    // skipElse is set when a taken if closes with } else {, so the following else body is dropped.
    bool skipElse = false;
    bool loopHasIf = false;

    const QString ifTrue = QStringLiteral("if_true");
    const QString ifFalse = QStringLiteral("if_false");
    const QString elseMark = QStringLiteral("else");
    const QString forMark = QStringLiteral("for");

    for (int i = 0; i < lines.size(); ++i) {
        if (stopRequested && stopRequested())
            return QStringList();
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        // Lines are classified by substring in a fixed order: any line containing if counts as an
        // if, before else and for are tried. A for line whose bound cannot be read pushes nothing
        // and is dropped.
        auto ordinary = [&] {
            if (line.contains(QStringLiteral("if"))) {
                if (line.contains(QStringLiteral("readIO"))) {
                    int end = i;
                    output << joinReadIoBlock(lines, i, end);
                    i = end;
                } else {
                    markers.push(evaluateCondition(line) ? ifTrue : ifFalse);
                }
            } else if (line.contains(QStringLiteral("else"))) {
                markers.push(elseMark);
            } else if (line.contains(QStringLiteral("for"))) {
                // Example: for (i = 0; i < 3; i++) { splits on ; into three parts; the middle part
                // gives bound 3, and repeat becomes 3.
                const QStringList parts = line.split(QLatin1Char(';'));
                if (parts.size() == 3) {
                    const QStringList bound = parts[1].split(QLatin1Char('<'));
                    if (bound.size() == 2) {
                        repeat = wholeNumber(bound[1]);
                        markers.push(forMark);
                    }
                }
            } else {
                output << line;
            }
        };
        const QString top = markers.isEmpty() ? QString() : markers.top();
        const bool closes = line.contains(QLatin1Char('}'));
        // No construct is open, so the line is classified directly.
        if (top.isEmpty()) {
            ordinary();
        } else if (top == ifTrue || top == elseMark) {
            if (closes) {
                markers.pop();
                if (markers.isEmpty()) {
                    if (!skipElse)
                        output << block;
                    block.clear();
                }
                // A closing } else { after a taken if sets skipElse and opens the else marker, so
                // its body is ignored; a plain } resets skipElse.
                if (line.contains(QStringLiteral("else"))) {
                    skipElse = true;
                    ordinary();
                } else {
                    skipElse = false;
                }
            } else if (line.contains(QStringLiteral("for")) || line.contains(QStringLiteral("if"))) {
                ordinary();
            } else if (!skipElse) {
                // Lines under an if inside a for go to the loop so they repeat; otherwise a body
                // line is kept unless the construct directly below is an untaken if.
                if (loopHasIf)
                    loop << line;
                else if (!(markers.size() >= 2 && markers.at(markers.size() - 2) == ifFalse))
                    block << line;
            }
        } else if (top == ifFalse) {
            // Inside an untaken if the body lines are dropped, but nested if and for lines still
            // push markers so that their braces are matched.
            if (closes) {
                markers.pop();
                if (markers.isEmpty())
                    block.clear();
                // } else { after an untaken if opens the else with skipElse as it stands, so the
                // else body is collected.
                if (line.contains(QStringLiteral("else")))
                    ordinary();
            } else if (line.contains(QStringLiteral("for")) || line.contains(QStringLiteral("if"))) {
                ordinary();
            }
        } else { // for
            // Closing a for adds one pass of the loop repeat times, unless the for lies in an
            // untaken if or a skipped else. Example: a for with bound 3 around a(); adds a();
            // three times.
            if (closes) {
                markers.pop();
                loopHasIf = false;
                if (!markers.isEmpty() && (markers.top() == ifFalse || skipElse)) {
                    repeat = 0;
                } else {
                    for (int n = 0; n < repeat; ++n)
                        block << loop;
                }
                loop.clear();
                // A for at the outermost level sends the block straight to the output.
                if (markers.isEmpty() && !block.isEmpty()) {
                    output << block;
                    block.clear();
                }
            } else if (line.contains(QStringLiteral("if"))) {
                loopHasIf = true;
                ordinary();
            } else {
                loop << line;
            }
        }
    }
    return output;
}
