/*
 * Records what the marking code asks of its host: the constructor installs the object as the
 * marking host, the destructor uninstalls it, and each dialog, content, label, notice and question
 * call stores its arguments in the public fields the tests read.
 */
#include "fake_host.h"

#include "engine/entities/dv_entitycontainer.h"
#include "engine/text/dv_mtext.h"

namespace mctest {

FakeHost::FakeHost() {
    DW_MarkingHost::install(this);
}

FakeHost::~FakeHost() {
    // Uninstalls only while still installed, so a host installed later is left in place.
    if (DW_MarkingHost::installed() == this)
        DW_MarkingHost::install(nullptr);
}

void FakeHost::showWorkingDlg(const QString& title, int mode, bool, bool, const QString&) {
    dialogTitle = title;
    dialogMode = mode;
    dialogVisible = true;
}

void FakeHost::acceptWorkingDlg() {
    // Counts an acceptance only when a dialog was showing.
    if (dialogVisible)
        ++accepted;
    dialogVisible = false;
}

void FakeHost::showWorkingContent(int kind, const QString& text) {
    contents << QStringLiteral("%1:%2").arg(kind).arg(text);
    // Content kinds 0 and 3 also become the dialog mode.
    if (kind == 0 || kind == 3)
        dialogMode = kind;
}

void FakeHost::bartenderPrint(bool print) {
    QString value;
    if (document)
        for (int i = 0; i < int(document->count()); ++i)
            if (DV_Entity* e = document->entityAt(i); e->entityType() == DV2::EntityMText) {
                const auto& items = static_cast<DV_MText*>(e)->variableTextItems();
                if (!items.isEmpty())
                    value = items.at(0).currentValue;
                // Stops at the first text entity even when it has no variable parts, so the value
                // then stays empty.
                break;
            }
    labelSteps << QStringLiteral("%1|%2").arg(int(print)).arg(value);
    if (print)
        labelJob = false;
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
