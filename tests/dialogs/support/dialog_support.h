#pragma once
// Helpers of the dialog tests: answering a modal dialog as a user would, and the settings
// store of this test process read back from its file.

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
