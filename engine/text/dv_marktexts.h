#pragma once
// The variable parts of the texts a marking run takes part with, around the run: what the
// marking control calls before a run starts and after it has ended. It shows nothing: it
// answers what to refuse and with which message, and the control shows the message boxes
// and asks the operator where a question is due.
//
// Only refreshBeforeMark sends channel requests, opens the keyboard entry or moves rows;
// a plain update of a text (display) never does.

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class DV_Entity;
class DV_Hatch;
class DV_MText;

class DV_MarkTexts {
public:
    enum Refusal {
        None = 0,
        SerialFinished,         // a serial series without loop has been marked to its end
        ProductionListFinished, // a production list's last row has reached its target
        DataFileExhausted,      // a data file without loop has passed its end row
        FileUnreadable,         // a data file or a production list cannot be read
        InputMissing,           // no data from a channel or the keyboard and nothing to keep
        HookInvalid,            // a hook part names no text, or hook parts go round in a circle
        DatabaseUnreadable,     // a database part cannot be read or has no row left
        InputBusy               // another input wait was running
    };

    // One text of the run: a multi-line text, or the text a filled-text hatch was made from.
    struct Entry {
        DV_MText* text = nullptr;
        DV_Hatch* hatch = nullptr; // the filled text, null for a plain text
    };
    // The texts among entities (the top-level entities the run marks), in drawing order;
    // undone entities are left out.
    static QList<Entry> textsOf(const std::vector<DV_Entity*>& entities);

    struct Result {
        Refusal refusal = None;
        DV_MText* text = nullptr; // the text that refused
        // The notice to show ("Notice", button "Confirm"); empty when the run is abandoned
        // without one.
        QString message() const { return DV_MarkTexts::message(refusal); }
        bool ok() const { return refusal == None; }
    };

    // Everything a run needs before it starts, in this order: a finished serial series, a
    // finished production list or an exhausted data file refuses the run before anybody is
    // asked for input; then every text is formed, in mode 1 when it has a channel,
    // keyboard, data-file or database part (requests go out, the operator types) and for
    // display otherwise; a failure refuses the run; last the production lists are booked
    // before the mark. After SerialFinished call holdFinishedSerialNumbers when the operator
    // confirms the notice.
    static Result refreshBeforeMark(const std::vector<DV_Entity*>& entities);
    static void holdFinishedSerialNumbers(const std::vector<DV_Entity*>& entities);

    // After a finished run: texts with serial, data-file, database or random parts move on
    // (mode 2). A data file without loop that has reached its end asks restartAtEnd (the
    // control puts "line pointer has reached the end..." to the operator): true restarts it
    // at its start row, false lets it run past the end.
    static void advanceAfterMark(const std::vector<DV_Entity*>& entities,
                                 const std::function<bool(DV_MText*)>& restartAtEnd);

    // Seconds to wait after the run before the production list is booked: the delay of the
    // row the last production-list text completes with this mark, 0 otherwise.
    static int productionListDelay(const std::vector<DV_Entity*>& entities);
    // Books the mark in the production list of the last text (in drawing order) that has
    // one: its file gets the new finished count (checked, written through a temporary file
    // and a rename), and every production-list text takes the mark. False with the message
    // "Data error, please check if multiple Excel files are used" when nothing could be
    // written. True when there is no production list.
    static bool bookProductionListAfterMark(const std::vector<DV_Entity*>& entities, QString* message = nullptr);

    // The serial-number reset input: in the visible texts among entities, every serial part
    // with resetByInput "1" starts again at its start value; filled texts are rebuilt. True
    // when any text changed.
    static bool resetSerialNumbersByInput(const std::vector<DV_Entity*>& entities);

    static QString message(Refusal refusal);
    static QString returnToStartQuestion();
};
