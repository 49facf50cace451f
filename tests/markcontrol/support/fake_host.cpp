#include "fake_host.h"

namespace mctest {

FakeHost::FakeHost() {
    DW_MarkingHost::install(this);
}

FakeHost::~FakeHost() {
    if (DW_MarkingHost::installed() == this)
        DW_MarkingHost::install(nullptr);
}

void FakeHost::showWorkingDlg(const QString& title, int mode, bool, bool, const QString&) {
    dialogTitle = title;
    dialogMode = mode;
    dialogVisible = true;
}

void FakeHost::acceptWorkingDlg() {
    if (dialogVisible)
        ++accepted;
    dialogVisible = false;
}

void FakeHost::showWorkingContent(int kind, const QString& text) {
    contents << QStringLiteral("%1:%2").arg(kind).arg(text);
    if (kind == 0 || kind == 3)
        dialogMode = kind;
}

DW_MarkRunView FakeHost::runView(int) {
    return view;
}

void FakeHost::notice(Icon, const QString& title, const QString& text) {
    notices << title + QLatin1Char('|') + text;
}

bool FakeHost::ask(Icon, const QString& title, const QString& text) {
    questions << title + QLatin1Char('|') + text;
    return answer;
}

} // namespace mctest
