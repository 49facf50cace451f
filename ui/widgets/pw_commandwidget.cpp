/*
 * Command line panel made of a history pane, a prompt label and a command edit with an options
 * menu. Commands from PW_CommandEdit signals reach handleCommand, which echoes them and passes
 * them to the action handler set with setActionHandler; Tab completion and keycodes go to the same
 * handler. As an event filter it redirects typing from the watched widget into the edit. Keycode
 * mode is stored in QSettings and restored on the next start.
 */
#include "ui/widgets/pw_commandwidget.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_commands.h"
#include "interaction/input/pw_commandedit.h"
#include "ui/widgets/pw_commandhistory.h"

namespace {
// Settings key that the constructor reads and the destructor writes.
const char* const keycodeKey = "Widgets/KeycodeMode";
}

PW_CommandWidget::PW_CommandWidget(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl) {
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("PW_CommandWidget"));
    resize(332, 196);
    auto* vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName("vboxLayout");
    vboxLayout->setSpacing(1);
    vboxLayout->setContentsMargins(1, 1, 1, 1);

    teHistory = new PW_CommandHistory(this);
    teHistory->setObjectName("teHistory");
    teHistory->setMinimumSize(0, 23);
    // No focus, so clicking the history leaves keyboard input in the command edit.
    teHistory->setFocusPolicy(Qt::NoFocus);
    teHistory->setLineWidth(0);
    teHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    teHistory->setDocumentTitle(QString());
    teHistory->setUndoRedoEnabled(false);
    teHistory->setReadOnly(true);
    teHistory->setAcceptRichText(false);
    teHistory->setProperty("linkUnderline", false);
    teHistory->setHtml(QStringLiteral("<p></p>"));
    vboxLayout->addWidget(teHistory);

    lCommand = new QLabel(this);
    lCommand->setObjectName("lCommand");
    lCommand->setWordWrap(false);
    vboxLayout->addWidget(lCommand);

    frame = new QFrame(this);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(2);
    horizontalLayout->setContentsMargins(2, 2, 2, 2);
    leCommand = new PW_CommandEdit(frame);
    leCommand->setObjectName("leCommand");
    horizontalLayout->addWidget(leCommand);
    options_button = new QToolButton(frame);
    options_button->setObjectName("options_button");
    options_button->setIcon(QIcon(QStringLiteral(":/icons/options.svg")));
    options_button->setIconSize(QSize(12, 12));
    options_button->setPopupMode(QToolButton::InstantPopup);
    options_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    options_button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    horizontalLayout->addWidget(options_button);
    vboxLayout->addWidget(frame);

    connect(leCommand, &PW_CommandEdit::command, this, &PW_CommandWidget::handleCommand);
    connect(leCommand, &PW_CommandEdit::escape, this, &PW_CommandWidget::escape);
    connect(leCommand, &PW_CommandEdit::focusOut, this, &PW_CommandWidget::setNormalMode);
    connect(leCommand, &PW_CommandEdit::focusIn, this, &PW_CommandWidget::setCommandMode);
    connect(leCommand, &PW_CommandEdit::tabPressed, this, &PW_CommandWidget::tabPressed);
    connect(leCommand, &PW_CommandEdit::clearCommandsHistory, teHistory, &QTextEdit::clear);
    connect(leCommand, &PW_CommandEdit::message, this, &PW_CommandWidget::appendHistory);
    connect(leCommand, &PW_CommandEdit::keycode, this, &PW_CommandWidget::handleKeycode);

    keycodeAction = new QAction(this);
    keycodeAction->setObjectName("keycode_action");
    keycodeAction->setCheckable(true);
    connect(keycodeAction, &QAction::toggled, this, &PW_CommandWidget::setKeycodeMode);
    fileAction = new QAction(this);
    connect(fileAction, &QAction::triggered, this, &PW_CommandWidget::chooseCommandFile);
    pasteAction = new QAction(this);
    connect(pasteAction, &QAction::triggered, leCommand, &PW_CommandEdit::modifiedPaste);
    auto* menu = new QMenu(this);
    menu->addAction(keycodeAction);
    menu->addAction(fileAction);
    menu->addAction(pasteAction);
    options_button->setMenu(menu);
    // Needs the three actions above, since it sets their texts.
    languageChange();

    // Restored after the menu is built; setChecked also reaches setKeycodeMode through toggled.
    if (QSettings().value(keycodeKey, false).toBool()) {
        leCommand->keycodeMode = true;
        keycodeAction->setChecked(true);
    }
}

PW_CommandWidget::~PW_CommandWidget() {
    // Found by object name, the one given to keycodeAction.
    auto* action = findChild<QAction*>(QStringLiteral("keycode_action"));
    QSettings().setValue(keycodeKey, action && action->isChecked());
}

void PW_CommandWidget::languageChange() {
    setWindowTitle(tr("Command Line"));
    teHistory->setToolTip(tr("Command history and output"));
    lCommand->setText(tr("Command:"));
    options_button->setText(tr("..."));
    keycodeAction->setText(tr("Keycode mode"));
    fileAction->setText(tr("Load command file"));
    pasteAction->setText(tr("Paste multiple commands"));
}

bool PW_CommandWidget::eventFilter(QObject* obj, QEvent* event) {
    if (event && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        const int key = e->key();
        // Escape, and Enter on an empty command, stay with the watched widget.
        if (key == Qt::Key_Escape)
            return QWidget::eventFilter(obj, event);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && leCommand->text().isEmpty())
            return QWidget::eventFilter(obj, event);
        const Qt::KeyboardModifiers mods = e->modifiers();
        // Plain, shifted and keypad keys, and an @ that arrives with the group switch modifier,
        // count as text for the command line. Any other modifier combination passes on, so
        // shortcuts still work.
        const bool taken = mods == Qt::NoModifier || mods == Qt::ShiftModifier || mods == Qt::KeypadModifier ||
                           (mods == Qt::GroupSwitchModifier && key == Qt::Key_At);
        if (taken) {
            e->accept();
            setFocus();
            // A copy is posted, since the original is eaten here; it is queued after the focus
            // event that setFocus posts, so the key lands in the edit.
            QApplication::postEvent(leCommand, new QKeyEvent(e->type(), key, mods, e->text(),
                                                             e->isAutoRepeat(), ushort(e->count())));
            return true;
        }
    }
    return QWidget::eventFilter(obj, event);
}

void PW_CommandWidget::setFocus() {
    if (!isActiveWindow())
        activateWindow();
    QApplication::postEvent(leCommand, new QFocusEvent(QEvent::FocusIn, Qt::OtherFocusReason));
    leCommand->setFocus(Qt::OtherFocusReason);
}

void PW_CommandWidget::setCommand(const QString& cmd) {
    lCommand->setText(cmd.isEmpty() ? tr("Command:") : cmd);
    leCommand->setText(QString());
}

void PW_CommandWidget::appendHistory(const QString& msg) {
    teHistory->append(msg);
}

void PW_CommandWidget::handleCommand(QString cmd) {
    cmd = cmd.simplified();
    if (!cmd.isEmpty())
        appendHistory(cmd);
    const bool taken = actionHandler && actionHandler->command(cmd);
    // Coordinates the handler refuses are reported by the tool itself.
    if (!taken && !cmd.contains(QLatin1Char(',')) && !cmd.startsWith(QLatin1Char('@')))
        appendHistory(tr("Unknown command: %1").arg(cmd));
    // The edit is cleared whether or not the command was taken.
    leCommand->setText(QString());
}

void PW_CommandWidget::handleKeycode(QString code) {
    // Only a keycode the handler takes clears the edit; otherwise the typed code stays.
    if (actionHandler && actionHandler->keycode(code))
        leCommand->setText(QString());
}

void PW_CommandWidget::tabPressed() {
    if (!actionHandler)
        return;
    const QString typed = leCommand->text();
    QStringList candidates = actionHandler->getAvailableCommands();
    // The global command list is the fallback when the handler offers no commands of its own.
    if (candidates.isEmpty())
        candidates = DV_Commands::instance()->complete(typed);
    QStringList matches;
    // Case-sensitive prefix match; an empty field matches every candidate.
    for (const QString& c : candidates)
        if (typed.isEmpty() || c.startsWith(typed))
            matches << c;
    if (matches.size() == 1) {
        leCommand->setText(matches.first());
    } else if (matches.size() > 1) {
        appendHistory(matches.join(QStringLiteral(", ")));
        // Example: typed "li" with matches "line" and "linear" lists both and fills in "line",
        // their common prefix.
        leCommand->setText(getRootCommand(matches, typed));
    }
}

void PW_CommandWidget::escape() {
    // The command word goes through tr, so the handler receives the word of the current language.
    if (actionHandler)
        actionHandler->command(tr("escape", "escape, go back from action steps"));
}

void PW_CommandWidget::setActionHandler(PW_ActionHandler* ah) {
    actionHandler = ah;
}

void PW_CommandWidget::setCommandMode() {
    QPalette p = lCommand->palette();
    // Blue while the edit has focus and black after, switched by focusIn and focusOut.
    p.setColor(QPalette::All, QPalette::WindowText, Qt::blue);
    lCommand->setPalette(p);
}

void PW_CommandWidget::setNormalMode() {
    QPalette p = lCommand->palette();
    p.setColor(QPalette::All, QPalette::WindowText, Qt::black);
    lCommand->setPalette(p);
}

void PW_CommandWidget::setKeycodeMode(bool state) {
    leCommand->keycodeMode = state;
}

QString PW_CommandWidget::getRootCommand(const QStringList& cmdList, const QString& typed) {
    if (cmdList.isEmpty())
        return QString();
    QString shortest = cmdList.first();
    for (const QString& c : cmdList)
        if (c.size() < shortest.size())
            shortest = c;
    // Binary search on the prefix length: every entry shares the first lo characters.
    int lo = typed.size();
    // hi is one past the shortest length, so the whole shortest entry can be tested. Once a prefix
    // fails, every longer one fails too, which makes the search valid.
    int hi = shortest.size() + 1;
    while (lo + 1 < hi) {
        const int mid = (lo + hi) / 2;
        const QString prefix = shortest.left(mid);
        bool all = true;
        for (const QString& c : cmdList)
            if (!c.startsWith(prefix)) {
                all = false;
                break;
            }
        if (all)
            lo = mid;
        else
            hi = mid;
    }
    // Example: "line" and "linear" with typed "li" start at lo 2, hi 5. "lin" holds, so lo becomes
    // 3; "line" holds, so lo becomes 4; the loop stops and "line" is returned.
    return shortest.left(lo);
}

void PW_CommandWidget::chooseCommandFile() {
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QString());
    // A cancelled dialog gives an empty path and nothing is loaded.
    if (!path.isEmpty())
        leCommand->readCommandFile(path);
}
