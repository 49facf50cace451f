#pragma once
// The command-line vocabulary: main command words and aliases bound to action type ids,
// the option words tools test for, their translations and the user's alias file.

#include <QMap>
#include <QString>
#include <QStringList>

class DV_Commands {
public:
    static DV_Commands* instance();

    int cmdToAction(const QString& cmd, bool verbose = true);
    int keycodeToAction(const QString& code);
    QString command(const QString& cmd);
    bool checkCommand(const QString& cmd, const QString& str);
    QStringList complete(const QString& cmd) const;
    static QString availableCommandsMessage();
    static QString calculatorExpression(const QString& text);

    // Reads the user's alias file from the application data directory, or creates it
    // with the built-in aliases; returns whether a file was read or written.
    bool readAliasFile();
    // Same with an explicit directory (for the tests and for callers with their own folder).
    bool readAliasFile(const QString& dir);

    const QMap<QString, int>& getMainWords() const { return mainWords; }
    const QMap<QString, int>& getAliasWords() const { return aliasWords; }
    const QMap<QString, QString>& getWordTranslations() const { return wordTranslations; }

private:
    DV_Commands();
    DV_Commands(const DV_Commands&) = delete;
    DV_Commands& operator=(const DV_Commands&) = delete;

    QMap<QString, int> mainWords;
    QMap<QString, int> aliasWords;
    QMap<QString, QString> wordTranslations;
};
