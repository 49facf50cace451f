/*
 * Typed text becomes command texts here. Enter, and Space when the settings allow it, pass the
 * line to processInput, which expands the relative shorthand and lets checkSpecial consume special
 * words, assignments and calculator lines. Whatever remains is split on semicolons, and each piece
 * is emitted as a command or first has its backslash-marked variables expanded. Up and Down walk
 * the history, whose position is left one past the newest entry after each accepted input. Command
 * files and clipboard pastes use the same path.
 */
#include "interaction/input/pw_commandedit.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextStream>

#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"

PW_CommandEdit::PW_CommandEdit(QWidget* parent) : QLineEdit(parent) {
    setStyleSheet(QStringLiteral("selection-color: white; selection-background-color: green;"));
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
}

bool PW_CommandEdit::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab) {
        // Tab completes the word instead of moving the focus.
        emit tabPressed();
        return true;
    }
    return QLineEdit::event(e);
}

void PW_CommandEdit::focusInEvent(QFocusEvent* e) {
    emit focusIn();
    QLineEdit::focusInEvent(e);
}

void PW_CommandEdit::focusOutEvent(QFocusEvent* e) {
    emit focusOut();
    QLineEdit::focusOutEvent(e);
}

void PW_CommandEdit::keyPressEvent(QKeyEvent* e) {
    // Control combinations such as copy and paste go straight to the base class, skipping the
    // history and Space handling below.
    if (e->modifiers() & Qt::ControlModifier) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Space: {
        // Both settings default to 1. With evaluation off, Space types a blank when the line has
        // text. On an empty line it submits only if the free-snap toggle is on; otherwise the key
        // is dropped.
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup(QStringLiteral("/Keyboard"));
        const bool evaluate = s->readNumEntry(QStringLiteral("/EvaluateCommandOnSpace"), 1) != 0;
        const bool toggleSnap = s->readNumEntry(QStringLiteral("/ToggleFreeSnapOnSpace"), 1) != 0;
        s->endGroup();
        if (evaluate) processInput(text());
        else if (!text().isEmpty()) QLineEdit::keyPressEvent(e);
        else if (toggleSnap) processInput(text());
        break;
    }
    case Qt::Key_Escape:
        if (text().isEmpty()) emit escape();
        else clear();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        processInput(text());
        break;
    case Qt::Key_Up:
        // historyPosition ranges from 0 to history.size(). The value size means past the newest
        // entry, and moving Down to it clears the line.
        if (!history.isEmpty() && historyPosition > 0) {
            --historyPosition;
            setText(history.at(historyPosition));
        }
        break;
    case Qt::Key_Down:
        if (!history.isEmpty() && historyPosition < history.size()) {
            ++historyPosition;
            if (historyPosition < history.size()) setText(history.at(historyPosition));
            else clear();
        }
        break;
    default:
        QLineEdit::keyPressEvent(e);
        break;
    }
    // In keycode mode, any key that leaves exactly two characters emits them, e.g. typing "l" then
    // "i" emits "li". The text is not cleared here.
    if (keycodeMode && text().size() == 2) emit keycode(text());
}

void PW_CommandEdit::processInput(QString input) {
    // A run of word characters, dots, minus signs or backslashes followed by two dots becomes
    // "@run,". For example "10..5" becomes "@10,5".
    static const QRegularExpression relativeShorthand(QStringLiteral("([-\\w\\.\\\\]+)\\.\\."));
    input.replace(relativeShorthand, QStringLiteral("@\\1,"));
    // This is reset for each input, so hitting the depth limit silences only the rest of the
    // current line.
    expansionStopped = false;
    // Only ordinary input is sent and recorded. Special words, assignments and calculator lines
    // are consumed, but the edit is cleared in every case.
    if (checkSpecial(input)) {
        sendPieces(input, 0);
        history.append(input);
        historyPosition = history.size();
    }
    clear();
}

void PW_CommandEdit::sendPieces(const QString& text, int depth) {
    // Without a semicolon the whole text is one piece. "a;;b" yields an empty middle piece, which
    // is emitted as an empty command.
    const QStringList pieces = text.contains(QLatin1Char(';')) ? text.split(QLatin1Char(';')) : QStringList{text};
    for (const QString& piece : pieces) {
        if (piece.contains(QLatin1Char('\\'))) expandVariables(piece, depth);
        else emit command(piece);
    }
}

bool PW_CommandEdit::checkSpecial(const QString& input) {
    // The special words are compared with their translations, so they follow the interface
    // language.
    if (input == tr("clear")) {
        emit clearCommandsHistory();
        return false;
    }
    if (input == tr("cal")) {
        calculatorMode = !calculatorMode;
        emit message(calculatorMode ? tr("Calculator mode: On") : tr("Calculator mode: Off"));
        return false;
    }
    if (calculatorMode) {
        calculate(input);
        return false;
    }
    // "w=10" stores "10" under "w". Only the first two fields count, so "a=b=c" stores "b" under
    // "a".
    if (!input.contains(QLatin1Char('='))) return true;
    const QStringList parts = input.split(QLatin1Char('='));
    variables[parts.at(0)] = parts.value(1);
    return false;
}

void PW_CommandEdit::calculate(const QString& input) {
    static const QRegularExpression degrees(QStringLiteral("([\\d\\.]+)deg|d"));
    QString expr = input;
    // "30deg" becomes "30*pi/180" before evaluation, so the number is taken as radians.
    expr.replace(degrees, QStringLiteral("\\1*pi/180"));
    bool ok = false;
    const double value = DV_Math::eval(expr, &ok);
    if (ok) emit message(expr + QStringLiteral(" = ") + QString::number(value, 'g', 12));
    else emit message(tr("Calculator error for input: ") + expr);
}

void PW_CommandEdit::expandVariables(const QString& input, int depth) {
    if (expansionStopped) return;
    if (depth >= maxExpansionDepth) {
        expansionStopped = true;
        emit message(tr("Variable expansion stopped: too many nested references in \"%1\"").arg(input));
        return;
    }
    // A text without a comma is one name: "\x" looks up "x" and sends its value through sendPieces
    // one level deeper. Stored values may therefore hold semicolons and further references, and an
    // unknown name emits nothing.
    if (!input.contains(QLatin1Char(','))) {
        QString name = input;
        name.remove(QLatin1Char('\\'));
        auto it = variables.constFind(name);
        if (it == variables.constEnd()) return;
        sendPieces(it.value(), depth + 1);
        return;
    }
    QString text = input;
    QString prefix;
    // An "@" anywhere is removed and put back in front of the rebuilt coordinate.
    if (text.contains(QLatin1Char('@'))) {
        prefix = QStringLiteral("@");
        text.remove(QLatin1Char('@'));
    }
    QStringList parts = text.split(QLatin1Char(','));
    // Only the first two comma fields are resolved, and a third one is dropped. An unknown name
    // stays without its backslash. With x=3, "@\x,4" emits "@3,4".
    for (int i = 0; i < 2 && i < parts.size(); ++i) {
        if (!parts[i].contains(QLatin1Char('\\'))) continue;
        QString name = parts[i];
        name.remove(QLatin1Char('\\'));
        auto it = variables.constFind(name);
        parts[i] = it != variables.constEnd() ? it.value() : name;
    }
    emit command(prefix + parts.value(0) + QLatin1Char(',') + parts.value(1));
}

void PW_CommandEdit::readCommandFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Only the ends are trimmed: blanks inside a line separate a word from its value
        // and must not run them together.
        const QString line = in.readLine().trimmed();
        // Lines starting with "#" are skipped. Blank lines still reach processInput and are
        // emitted as empty commands.
        if (line.startsWith(QLatin1Char('#'))) continue;
        processInput(line);
    }
}

void PW_CommandEdit::modifiedPaste() {
    QString t = QApplication::clipboard()->text();
    // Each line break becomes a semicolon, so sendPieces later splits a multi-line paste. The text
    // is only placed in the edit and is not submitted.
    t.replace(QLatin1Char('\n'), QLatin1Char(';'));
    setText(t);
}
