#pragma once
// What the variable fields of a text need from outside the engine: the clock, the
// logged-on operator, the default byte channels, the waiting window and the keyboard
// entry window. The application shell installs its own hooks at start-up; without them
// no input ever arrives, so a field that waits for input fails at once instead of
// blocking a headless process.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class DV_TextSourceHooks {
public:
    // Default channels as the channel layer numbers them.
    enum Channel { SerialPortChannel = 0, NetClientChannel = 1, NetServerChannel = 2 };
    // Titles of the waiting window.
    enum WaitKind { WaitNetwork = 1, WaitSerialPort = 2 };

    virtual ~DV_TextSourceHooks();

    // Name of the logged-on operator, for "user name" parts. The default, used when no
    // shell is installed, is the fixed name "admin".
    virtual QString operatorName();

    // Writes text as UTF-8 to the default channel and returns what arrives within timeoutMs.
    // While waiting, GUI events may run; the wait ends early as soon as keepWaiting()
    // answers false (null: wait the whole time-out). Empty when the channel is missing or
    // closed or the write fails. Default: no channels, always empty.
    virtual QByteArray requestOverDefaultChannel(int channel, const QString& text, int timeoutMs,
                                                 const std::function<bool()>& keepWaiting);

    // The small waiting window shown during a channel request.
    virtual void showWaitWindow(int waitKind);
    virtual void hideWaitWindow();

    // Keyboard entry window: opening clears its text and shows it expecting that many
    // characters (-1 any). False when there is no window to show (the default).
    virtual bool openKeyboardEntry(int expectedLength);
    // The text entered so far.
    virtual QString keyboardEntryText();
    virtual void closeKeyboardEntry();

    // One round of GUI work during a wait. The default runs pending Qt events when an
    // application object exists and yields the processor for a moment.
    virtual void processEvents();

    // The first column of the rows that query gives on the database of a database part
    // (driver index, database file, read-only SELECT). False with a reason when it cannot be
    // read. Default: no database layer, always false.
    virtual bool readDatabaseColumn(int driver, const QString& database, const QString& query,
                                    QStringList* values, QString* error);
};

class DV_TextSources {
public:
    using Clock = std::function<QDateTime()>;

    // The installed hooks, or the built-in defaults; never null.
    static DV_TextSourceHooks* hooks();
    // Not owned: the caller keeps them alive until it installs others or null (defaults).
    static void installHooks(DV_TextSourceHooks* hooks);

    // Local date and time as the fields see it: the system clock unless a clock is set.
    static QDateTime now();
    // Null restores the system clock. For tests and for replaying a mark at a given time.
    static void setClock(Clock clock);

    // Ends every input wait now in progress (the shell calls this when the operator closes
    // the waiting window or the keyboard entry window). Waits started later are not affected.
    static void endAllInputWaits();
    // Changes with every endAllInputWaits; a wait remembers it when it starts.
    static int inputWaitGeneration();

    // Shows the keyboard entry window and lets GUI events run until keepWaiting() answers
    // false (the entry was confirmed or cancelled) or the waits are ended; returns the text
    // entered by then. When limitMs passes first nothing counts as entered, so a scan cut
    // off half way is never taken. Empty at once when there is no entry window.
    static QString waitForKeyboardText(int expectedLength, int limitMs,
                                       const std::function<bool()>& keepWaiting);

    // Whether an input wait (a channel reply or a keyboard entry) is running anywhere. Waits
    // let GUI events run; a second one started from such an event would nest event loops,
    // so it is refused instead.
    static bool inputWaitRunning();

    // Marks one input wait as running for its life.
    class WaitScope {
    public:
        WaitScope();
        ~WaitScope();
        WaitScope(const WaitScope&) = delete;
        WaitScope& operator=(const WaitScope&) = delete;
    };
};
