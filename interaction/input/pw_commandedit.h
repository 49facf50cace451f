#pragma once
// The one-line input of the command line: turns what is typed into command texts (with a
// recall history, a relative-coordinate shorthand, text variables, a calculator mode,
// command files and multi-line paste) and emits them one by one.

#include <QLineEdit>
#include <QMap>
#include <QString>
#include <QStringList>

class PW_CommandEdit : public QLineEdit {
    Q_OBJECT
public:
    // Nesting of variables that refer to variables; deeper references are cut off with a
    // message, so a variable that refers to itself cannot loop.
    static constexpr int maxExpansionDepth = 16;

    explicit PW_CommandEdit(QWidget* parent = nullptr);

    bool keycodeMode = false;

    void readCommandFile(const QString& path);
    void processInput(QString input);
    bool checkSpecial(const QString& input);
    void calculate(const QString& input);
    void expandVariables(const QString& input, int depth = 0);

    const QMap<QString, QString>& getVariables() const { return variables; }
    const QStringList& getHistory() const { return history; }
    bool isCalculatorMode() const { return calculatorMode; }

signals:
    void tabPressed();
    void escape();
    void focusIn();
    void focusOut();
    void clearCommandsHistory();
    void command(QString cmd);
    void message(QString msg);
    void keycode(QString code);

public slots:
    void modifiedPaste();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void sendPieces(const QString& text, int depth);

    QMap<QString, QString> variables;
    QStringList history;
    int historyPosition = 0;
    bool calculatorMode = false;
    // Set when one input hit the nesting limit: the rest of it is not expanded either.
    bool expansionStopped = false;
};
