#pragma once
// History pane of the command line: every echoed command and message is appended; the user
// can copy from it, select all of it and clear it. Selecting with the mouse copies at once.

#include <QTextEdit>

class QAction;
class QMouseEvent;

class PW_CommandHistory : public QTextEdit {
    Q_OBJECT
public:
    explicit PW_CommandHistory(QWidget* parent = nullptr);
    ~PW_CommandHistory() override = default;

    QAction* copyAction() const { return actCopy; }
    QAction* selectAllAction() const { return actSelectAll; }
    QAction* clearAction() const { return actClear; }

public slots:
    void slotTextChanged();
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QAction* actCopy;
    QAction* actSelectAll;
    QAction* actClear;
};
