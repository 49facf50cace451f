#pragma once
// Helpers of the dialog tests: answering a modal dialog as a user would, and the settings
// store of this test process read back from its file.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace dlgtest {

// Points the settings store at this process's own settings file (once per process).
void useOwnSettings();
// The value as it stands in the settings file, past every cache; invalid when absent.
QVariant storedSetting(const QString& key);

// Runs `answer` on the first modal widget that opens (gives up after 5 s).
void whenModal(std::function<void(QWidget*)> answer);
// Runs `answer` on the first modal widget other than `outer` (a box opened over a dialog).
void whenModalOver(QWidget* outer, std::function<void(QWidget*)> answer);

} // namespace dlgtest

namespace dlgtest {
// Hatch patterns for the tests: each name becomes a pattern file in a folder of the test
// whose lines ("LINE x1 y1 x2 y2") a stand-in file filter reads; the pattern list is rebuilt.
void usePatterns(const QString& folder, const QList<QPair<QString, QByteArray>>& patterns);
} // namespace dlgtest
