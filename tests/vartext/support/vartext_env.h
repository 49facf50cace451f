#pragma once
// Shared set-up of the variable text tests: the machine ini in a temporary folder with a few
// date codes and time slots, modal dialogs answered by the test instead of shown, message
// boxes recorded, and the channel registry emptied between tests.

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;

namespace vartext_test {

// Every modal dialog the code under test runs goes here first; without an answer a message
// box is recorded and confirmed, any other dialog rejected.
void setAnswer(std::function<int(QDialog*)> answer);
// "title|text" of every message box run since the last clearBoxes.
QStringList& shownBoxes();
void clearBoxes();
// Deletes every registered channel.
void resetChannels();
// Processes events until cond() holds or ms pass; cond()'s final value.
bool waitFor(const std::function<bool()>& cond, int ms = 3000);
// A folder of this test process for files the test makes.
QString scratchDir();

} // namespace vartext_test
