#pragma once
// The block program of project coding turned into a flat list of statement lines before any
// of it runs: if conditions are decided and for loops unrolled once; only an if block whose
// condition reads an input stays, as one "readIO" statement that waits at run time.

#include <QString>
#include <QStringList>

#include <functional>

class ProjectCodingProgram {
public:
    // The statements of text in order; empty when stopRequested says so before a line.
    static QStringList flatten(const QString& text, const std::function<bool()>& stopRequested = {});
    // One "readIO" statement from the if line at start on: the input call, "?" and the body;
    // end is the index of the closing line.
    static QString joinReadIoBlock(const QStringList& lines, int start, int& end);
    static bool evaluateCondition(const QString& ifLine);
    static bool evaluateTerm(const QString& term);
};
