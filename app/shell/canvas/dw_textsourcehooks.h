#pragma once
// The program's side of a text's variable fields: the default channels of the channel layer, the
// waiting window and the keyboard entry dialog of the UI manager, and the database reader.

#include "engine/text/dv_textsources.h"

class DW_TextSourceHooks : public DV_TextSourceHooks {
public:
    // Installs the one instance for the rest of the run; further calls return it again.
    static DW_TextSourceHooks* install();

    QByteArray requestOverDefaultChannel(int channel, const QString& text, int timeoutMs,
                                         const std::function<bool()>& keepWaiting) override;
    void showWaitWindow(int waitKind) override;
    void hideWaitWindow() override;
    bool openKeyboardEntry(int expectedLength) override;
    QString keyboardEntryText() override;
    void closeKeyboardEntry() override;
    bool readDatabaseColumn(int driver, const QString& database, const QString& query, QStringList* values,
                            QString* error) override;
};
