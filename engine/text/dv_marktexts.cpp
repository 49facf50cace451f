/*
 * Prepares the variable texts found among the entities to mark, both before and after a marking
 * run. These are plain multi-line texts and the boundary texts of text-filled hatches.
 * refreshBeforeMark checks finished states, forms each text and books production-list marks.
 * advanceAfterMark moves serial, file, random and database sources on with mode 2, and
 * bookProductionListAfterMark writes the mark for the last production-list text and then books the
 * rest. Each re-formed hatch text also rebuilds its fill, and a text that disappears during an
 * input wait ends the step.
 */
#include "engine/text/dv_marktexts.h"

#include <QCoreApplication>

#include "engine/entities/dv_entity.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"

namespace {

using Item = DV_VariableTextItem;

// Only enabled variable texts count; the result is true as soon as any item's source type is one
// of kinds.
bool hasKind(const DV_MText* t, std::initializer_list<int> kinds) {
    if (!t->isVariableTextEnabled()) return false;
    const DV_VariableTextItemList& items = t->variableTextItems();
    for (int i = 0; i < items.size(); ++i)
        for (int k : kinds)
            if (items.at(i).sourceType == k) return true;
    return false;
}

QString noticeText(const char* s) { return QCoreApplication::translate("DW_ControlcardManager", s); }

// Failures without a case of their own map to InputMissing.
DV_MarkTexts::Refusal refusalOf(DV_MText::EvaluationFailure f) {
    switch (f) {
    case DV_MText::FailFile: return DV_MarkTexts::FileUnreadable;
    case DV_MText::FailHook: return DV_MarkTexts::HookInvalid;
    case DV_MText::FailDatabase: return DV_MarkTexts::DatabaseUnreadable;
    case DV_MText::FailBusy: return DV_MarkTexts::InputBusy;
    default: return DV_MarkTexts::InputMissing;
    }
}

// Forms one text in mode; a filled text also rebuilds its fill. False when the text went
// away during an input wait.
bool formText(const DV_MarkTexts::Entry& e, int mode) {
    // The flag is taken before forming because initContour or updateWithMode may wait for input,
    // and the text may be deleted meanwhile; the shared flag then reads false.
    const std::shared_ptr<const bool> alive = e.text->lifeWatch();
    if (e.hatch) {
        e.hatch->initContour(mode);
        // This check sits between the two steps so that a text lost during initContour ends the
        // step before the fill is rebuilt.
        if (!*alive) return false;
        e.hatch->update();
    } else {
        e.text->updateWithMode(mode);
    }
    return *alive;
}

} // namespace

QList<DV_MarkTexts::Entry> DV_MarkTexts::textsOf(const std::vector<DV_Entity*>& entities) {
    QList<Entry> out;
    for (DV_Entity* e : entities) {
        // Null and undone entities are skipped. A hatch counts only as a text fill, and its entry
        // then holds both its boundary text and the hatch.
        if (!e || e->isUndone()) continue;
        if (e->entityType() == DV2::EntityMText) {
            out.append({static_cast<DV_MText*>(e), nullptr});
        } else if (e->entityType() == DV2::EntityHatch) {
            auto* h = dynamic_cast<DV_Hatch*>(e);
            if (h && h->isTextFill()) out.append({h->boundaryMText(), h});
        }
    }
    return out;
}

DV_MarkTexts::Result DV_MarkTexts::refreshBeforeMark(const std::vector<DV_Entity*>& entities) {
    const QList<Entry> texts = textsOf(entities);
    // Refusals that need no input come first: nobody is asked to type for a run that
    // cannot start.
    for (const Entry& e : texts) {
        if (e.text->isSerialNumberFinished()) return {SerialFinished, e.text};
        if (e.text->isProductionListFinished()) return {ProductionListFinished, e.text};
        if (e.text->isDataFileExhausted()) return {DataFileExhausted, e.text};
    }
    for (const Entry& e : texts) {
        // Texts that draw on a file, network, serial port, keyboard, database, hook or progress
        // file are formed in mode 1; all others are formed in mode 0.
        const bool asks = hasKind(e.text, {Item::KindFile, Item::KindNetwork, Item::KindSerialPort,
                                           Item::KindKeyboard, Item::KindDatabase, Item::KindHook,
                                           Item::KindProgressFile});
        DV_MText* t = e.text;
        // A text lost during input gives InputMissing with no text, since its pointer can no
        // longer be used.
        if (!formText(e, asks ? 1 : 0)) return {InputMissing, nullptr};
        // The run stops at the first text whose evaluation was aborted, with its failure mapped by
        // refusalOf.
        if (t->isEvaluationAborted()) return {refusalOf(t->evaluationFailure()), t};
    }
    for (const Entry& e : texts) {
        if (!hasKind(e.text, {Item::KindProgressFile})) continue;
        // The list may have been completed by someone else since the dialog read it.
        if (e.text->isProductionListFinished()) return {ProductionListFinished, e.text};
        e.text->bookProductionListMark(false);
    }
    return Result();
}

void DV_MarkTexts::holdFinishedSerialNumbers(const std::vector<DV_Entity*>& entities) {
    for (const Entry& e : textsOf(entities)) {
        if (!e.text->isSerialNumberFinished()) continue;
        e.text->holdFinishedSerialNumbers();
        if (e.hatch) formText(e, 0);
    }
}

void DV_MarkTexts::advanceAfterMark(const std::vector<DV_Entity*>& entities,
                                    const std::function<bool(DV_MText*)>& restartAtEnd) {
    for (const Entry& e : textsOf(entities)) {
        // Only sources that step on each mark are advanced: serial, file, random and database.
        if (!hasKind(e.text, {Item::KindSerial, Item::KindFile, Item::KindRandom, Item::KindDatabase})) continue;
        // At a file's end, restartAtEnd decides. An empty callback or a false answer lets the text
        // advance in mode 2 like the rest.
        if (e.text->isFileFinished() && restartAtEnd && restartAtEnd(e.text)) {
            e.text->restartFinishedFiles();
            // After a restart, only a filled text is formed again here, so that its fill is
            // rebuilt.
            if (e.hatch) formText(e, 0);
            continue;
        }
        formText(e, 2);
    }
}

int DV_MarkTexts::productionListDelay(const std::vector<DV_Entity*>& entities) {
    const QList<Entry> texts = textsOf(entities);
    // The scan runs from the back so that the last progress-file text decides; a negative delay
    // counts as 0.
    for (int i = texts.size() - 1; i >= 0; --i)
        if (hasKind(texts.at(i).text, {Item::KindProgressFile}))
            return qMax(0, texts.at(i).text->progressFileDelay());
    return 0;
}

bool DV_MarkTexts::bookProductionListAfterMark(const std::vector<DV_Entity*>& entities, QString* message) {
    const QList<Entry> texts = textsOf(entities);
    const Entry* last = nullptr;
    // last points into texts, which lives until the function returns.
    for (const Entry& e : texts)
        if (hasKind(e.text, {Item::KindProgressFile})) last = &e;
    if (message) message->clear();
    if (!last) return true;
    QString why;
    // One write by the last text serves them all. If it fails, no text is booked and the message
    // points at several Excel files being used.
    if (!last->text->writeProductionListMark(&why)) {
        if (message) *message = noticeText("Data error, please check if multiple Excel files are used");
        return false;
    }
    for (const Entry& e : texts) {
        if (!hasKind(e.text, {Item::KindProgressFile})) continue;
        // A text is formed again only when its booking returns true and it has a fill.
        if (e.text->bookProductionListMark(true) && e.hatch) formText(e, 0);
    }
    return true;
}

bool DV_MarkTexts::resetSerialNumbersByInput(const std::vector<DV_Entity*>& entities) {
    // Only visible entities take part in the reset.
    std::vector<DV_Entity*> shown;
    for (DV_Entity* e : entities)
        if (e && e->isVisible()) shown.push_back(e);
    bool any = false;
    for (const Entry& e : textsOf(shown)) {
        if (!e.text->resetSerialNumbersByInput()) continue;
        any = true;
        if (e.hatch) formText(e, 0);
    }
    // The result is true when at least one text reset its serial numbers.
    return any;
}

QString DV_MarkTexts::message(Refusal refusal) {
    switch (refusal) {
    case SerialFinished: return noticeText("The serial number has been marked!");
    case ProductionListFinished:
    // Both refusals share one message; refusals not listed here, such as InputMissing, give an
    // empty string.
    case DataFileExhausted: return noticeText("File data has been marked!");
    case FileUnreadable: return noticeText("Error reading file, please check if the file exists");
    default: return QString();
    }
}

QString DV_MarkTexts::returnToStartQuestion() {
    return noticeText("line pointer has reached the end. Do you want to return to the starting line position?");
}
