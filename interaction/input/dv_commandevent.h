#pragma once

#include <QString>

// Typed text for the running tool; the tool sets accepted when it consumed the text.
class DV_CommandEvent {
public:
    explicit DV_CommandEvent(const QString& cmd) : cmd(cmd) {}
    QString getCommand() const { return cmd; }
    void accept() { accepted = true; }
    bool isAccepted() const { return accepted; }

private:
    QString cmd;
    bool accepted = false;
};
