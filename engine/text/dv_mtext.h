#pragma once
// The multi-line marking text: lines of letters from a stroke, TrueType, SHX or
// dot-matrix font, or one barcode symbol from a barcode font, optionally bent onto a
// circle and optionally built from variable parts. Its children are generated: every
// update() throws them away and lays the letters out again at the origin, then applies
// the accumulated transform of the container.

#include <QString>

#include <iosfwd>
#include <memory>

#include "engine/entities/dv_entitycontainer.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_variabletextitem.h"

class DV_BlockList;
class DV_Insert;

// The text record handed by readers, tools and the property panel.
class DV_MTextData {
public:
    DV_MTextData() = default;
    DV_MTextData(double height, double width, int valign, int halign, int direction, int lineSpacingStyle,
                 double lineSpacingFactor, const QString& text, const QString& style)
        : height(height), width(width), valign(valign), halign(halign), direction(direction),
          lineSpacingStyle(lineSpacingStyle), lineSpacingFactor(lineSpacingFactor), text(text),
          style(style) {}

    double height = 9.0;            // cap height; letters are built 9 units high
    double width = 1.0;             // horizontal letter scale
    int valign = 0;                 // 0 top, 1 middle, 2 bottom
    int halign = 0;                 // 0 left, 1 centre, 2 right
    int direction = 0;              // 0 horizontal lines, 1 vertical columns
    int lineSpacingStyle = 1;       // for the file formats; the layout ignores it
    double lineSpacingFactor = 1.0; // line pitch = 9 x this, before scaling
    QString text;                   // "\n" separates lines
    QString style;                  // font name
    double letterSpacing = 1.0;
    int sizemode = 2;
    bool bold = false;
    bool italic = false;
    bool gs1Prefix = false;
    double wordSpacing = 2.25;
};

std::ostream& operator<<(std::ostream& os, const DV_MTextData& d);

// Bending the last line onto a circle.
struct DV_ArcLayout {
    bool enable = false;
    double diameter = 40.0;
    double referenceAngle = 1.5707963267948966; // where position 0 of the line lands
    bool enableanglerange = false;               // use angleRange as given
    double angleRange = 0.0;                     // angle covered by the whole line
    double spare = 0.0;
    int spareCount = 0;       // carried with the file, not read by the layout
    bool isreverse = false;  // letters run counter-clockwise
    bool ishandstand = false; // letters upside down in place
    int arcmode = 0;          // 0 outer, 1 inner (mirrored inside), 2 outer less half the thickness
};

// Settings of a barcode text: its human-readable line and the drawing style handed to the
// barcode font (style.drawBorder is the inverse flag of the text).
struct DV_BarcodeParams {
    DV_BarcodeParams();

    int showText = 0;
    QString textFont;
    double textWidthFactor = 1.0;
    double textHeight = 9.0;
    double textLetterSpacing = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double boxWidth = 0.0;
    double boxHeight = 0.0;
    bool customTextOn = false;
    QString customText;
    DV_BarcodeStyle style;
};

class DV_MText : public DV_EntityContainer {
public:
    DV_MText(DV_EntityContainer* parent, const DV_MTextData& data);
    DV_MText(const DV_MText& other);
    DV_MText& operator=(const DV_MText&) = delete;
    ~DV_MText() override;

    // ---- entity slots ----
    void setName(const QString& name) override;
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityMText; }
    bool hasEndpointInWindow(const DV_Vector& c1, const DV_Vector& c2) const override { return false; }
    void update() override;
    DV_VectorSolutions referencePoints() const override;
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) override;

    // ---- record ----
    DV_MTextData getData() const { return data; }
    void setData(const DV_MTextData& d) { data = d; }
    double getHeight() const { return data.height; }
    void setHeight(double h) { data.height = h; }
    double getWidth() const { return data.width; }
    void setWidth(double w) { data.width = w; }
    int getVAlign() const { return data.valign; }
    void setVAlign(int v) { data.valign = v; }
    int getHAlign() const { return data.halign; }
    void setHAlign(int h) { data.halign = h; }
    int getDrawingDirection() const { return data.direction; }
    void setDrawingDirection(int d) { data.direction = d; }
    int getLineSpacingStyle() const { return data.lineSpacingStyle; }
    double getLineSpacingFactor() const { return data.lineSpacingFactor; }
    void setLineSpacingFactor(double f) { data.lineSpacingFactor = f; }
    QString getText() const { return data.text; }
    QString getStyle() const { return data.style; }
    void setStyle(const QString& s) { data.style = s; }
    double getLetterSpacing() const { return data.letterSpacing; }
    void setLetterSpacing(double s) { data.letterSpacing = s; }
    int getSizeMode() const { return data.sizemode; }
    void setSizeMode(int m) { data.sizemode = m; }
    bool isBold() const { return data.bold; }
    void setBold(bool on) { data.bold = on; }
    bool isItalic() const { return data.italic; }
    void setItalic(bool on) { data.italic = on; }
    bool hasGs1Prefix() const { return data.gs1Prefix; }
    void setGs1Prefix(bool on) { data.gs1Prefix = on; }
    double getWordSpacing() const { return data.wordSpacing; }
    void setWordSpacing(double s) { data.wordSpacing = s; }

    // Stores the text; a leading "\A0;", "\A1;" or "\A2;" is removed and sets valign 2, 1
    // or 0. Refreshes the texts that refer to this one when it changed. Always true. The
    // caller lays the text out (update()).
    bool setText(const QString& text);
    // 3 x valign + halign + 1 (1 top left ... 9 bottom right); 1 when out of range.
    int getAlignment() const;
    void setAlignment(int a);

    // ---- layout results ----
    double getTextWidth() const { return textWidth; }
    double getTextHeight() const { return textHeight; }
    double getBarcodeExtent() const { return barcodeExtent; }
    int getLineCount() const { return lineCount; }
    int getMaxLettersPerLine() const { return maxLettersPerLine; }
    int countLines() const;
    int countSpaces() const;
    int countLettersMinusOne() const;
    // Size of the text laid out in `font` by the plain rules (no size mode, no fallback);
    // updates textWidth and textHeight as a side effect.
    DV_Vector getRealTextWidth(DV_Font* font);

    // ---- variable parts ----
    bool isVariableTextEnabled() const { return variableTextEnabled; }
    void setVariableTextEnabled(bool on) { variableTextEnabled = on; }
    const DV_VariableTextItemList& variableTextItems() const { return items; }
    DV_VariableTextItemList& variableTextItems() { return items; }
    void setVariableTextItems(const DV_VariableTextItemList& list);
    int getEvaluationMode() const { return evaluationMode; }
    void setEvaluationMode(int mode) { evaluationMode = mode; }
    // One update in `mode`, then mode 1. Only an update asked for in mode 1 (the refresh
    // right before a mark) sends channel requests and opens the keyboard entry; every other
    // update, also a plain update() while the mode stands at 1, shows the last values.
    void updateWithMode(int mode);
    // The refresh right before a mark, and a plain display update.
    void refreshBeforeMark() { updateWithMode(1); }
    void updateForDisplay() { updateWithMode(0); }

    // Why the last evaluation failed (FailNone when it did not).
    enum EvaluationFailure {
        FailNone = 0,
        FailInput,    // no data from a channel or the keyboard and no value to keep
        FailFile,     // a data file could not be read
        FailHook,     // a hook part names no text, or its texts hook each other
        FailDatabase, // a database part could not be read
        FailBusy      // another input wait was running; waits are never nested
    };
    bool isEvaluationAborted() const { return m_evaluationFailed; }
    EvaluationFailure evaluationFailure() const { return m_failure; }
    void setInputWaiting(bool on) { waitingForInput = on; }
    bool isInputWaiting() const { return waitingForInput; }
    // Older names, kept for callers not yet moved.
    bool evaluationFailed() const { return m_evaluationFailed; }
    bool isWaitingForInput() const { return waitingForInput; }
    void setWaitingForInput(bool on) { waitingForInput = on; }
    // The application-identifier text of the only item, else "".
    QString singleItemPrefix() const;

    // ---- arc layout and barcode ----
    DV_ArcLayout& layoutBlock() { return arcLayout; }
    const DV_ArcLayout& layoutBlock() const { return arcLayout; }
    void setLayoutBlock(const DV_ArcLayout& l) { arcLayout = l; }
    DV_BarcodeParams& barcodeParams() { return barcode; }
    const DV_BarcodeParams& barcodeParams() const { return barcode; }
    void setBarcodeParams(const DV_BarcodeParams& p) { barcode = p; }
    void setInverse(bool on) { barcode.style.drawBorder = on; }
    bool isBarcodeFont() const;
    bool isInverseBarcode() const;
    void applyBarcodeStyle(DV_Font* font) const;
    int getLinkedEntityId() const { return linkedEntityId; }
    void setLinkedEntityId(int id) { linkedEntityId = id; }
    // In a document whose mark settings share a data-file row between texts.
    bool hasDocumentMarkFlag() const;

    // After edited's parts were written back: with the document's row synchronisation on
    // and edited's last part a data-file part, every filled text of the document (other than
    // edited) with a data-file part reading the same file takes edited's current row, with
    // the cell of its own column and its own digits; its fill is rebuilt. Plain texts keep
    // their rows. Returns how many filled texts moved.
    static int shareDataFileRow(DV_MText* edited);

    // ---- references between texts ----
    // Updates every text of source's document that hooks source by name (and rebuilds
    // the hatches that fill such a text).
    static void updateReferencingTexts(DV_MText* source);

    // Spare fields kept for the file formats.
    QString getSpareString() const { return spareString; }
    void setSpareString(const QString& s) { spareString = s; }
    double getSpareDouble() const { return spareDouble; }
    void setSpareDouble(double v) { spareDouble = v; }

    // ---- variable fields (begin) ----
    // Declared here for the layout; defined with the evaluation of the variable parts.
    // Evaluates the items and makes the result the text; true when the text changed.
    bool refreshText(int overrideStep);
    // The concatenated parts of the items; writes each item's new state back into the
    // list. overrideStep 0: every item uses its own step. "" with evaluationFailed() set
    // when an input part got nothing and may not go on without it.
    QString evaluateItems(int overrideStep);
    QString evaluateVariableTexts() { return evaluateItems(0); }
    // Evaluates once in mode; mode 1 counts as the refresh before a mark.
    QString evaluateWithMode(int mode);
    // Sets the mode; whether an evaluation in that mode would take input or advance.
    bool needsEvaluation(int mode);
    // True while an evaluation of this text waits for input; another evaluation of the
    // same text is refused meanwhile.
    bool isEvaluatingInput() const { return m_fields.inputWaitActive; }
    // Turns false when the text is deleted: callers that let GUI events run (an update
    // may wait for input) check it before they touch the text again.
    std::shared_ptr<const bool> lifeWatch() const { return m_fields.alive; }

    // Bookkeeping around marks.
    bool resetSerialNumbers(bool force);
    bool resetBySchedule();
    // Sets currentValue to startValue in every serial item with resetByInput "1" and lays
    // the text out again; true when one was reset.
    bool resetSerialNumbersByInput();
    void restartFinishedFiles();
    // A serial item that stops further marking: no loop, at its end value, and the end
    // value marked as often as each value is (once when marksPerValue is 0).
    bool isSerialNumberFinished() const { return isSerialFinished(); }
    void holdFinishedSerialNumbers() { clampFinishedSerials(); }
    void clampFinishedSerials();
    // A data-file part without loop whose row pointer has passed its end row: a mark would
    // print nothing for it.
    bool isDataFileExhausted() const;
    // A production list whose last row has reached its target (or that cannot be read as a
    // workbook any more).
    bool isProductionListFinished() const { return isProgressFileFinished(); }
    void offsetSerialNumber(int copyIndex, int factor);
    // The production-list step around a mark, writing nothing into the file: after a mark
    // the finished count goes up by one; true when the text moved on to its next row.
    bool bookProductionListMark(bool markMade);
    // Writes the finished count plus one of the row in use into its file, after checking
    // that the file still holds the count and target this text read (no one else booked
    // in between) and that it is a workbook. The workbook is saved through a temporary file
    // and a rename. False with a reason in error when nothing was written.
    bool writeProductionListMark(QString* error = nullptr);
    // writeProductionListMark (after a mark) followed by bookProductionListMark.
    bool advanceProgressFile(bool markDone);
    bool testInputChannels();

    // Queries; the first matching item decides (-1 or "" when there is none).
    int progressFileRow() const;
    int progressFileDelay() const;
    QString progressFilePath() const;
    int progressFileFinished() const;
    int progressFileTarget() const;
    bool hasKeyboardItem() const;
    bool hasRandomItem() const;
    bool hasFileItem() const;
    bool hasLoopingFileItem() const;
    bool hasSerialItem() const;
    bool hasSerialItemWithoutLoop() const;
    bool hasLoopingSerialItem() const;
    bool hasInputItem() const;
    bool hasProgressFileItem() const;
    bool hasRepeatingItem() const;
    bool hasHookItemFor(const QString& name) const;
    // Whether the text named name (in this text's document), or a text it hooks, and so on,
    // hooks this text: hooking name from here would close a circle.
    bool hookChainReaches(const QString& name) const;
    bool isFileFinished() const;
    bool isSerialFinished() const;
    bool isProgressFileFinished() const;
    // ---- variable fields (end) ----

private:
    // How one layout run treats its letters: the text's own update, or the plain
    // measurement of getRealTextWidth.
    struct LayoutRules {
        DV_Vector start;
        DV_Vector spacing; // gap between letters, before turning for columns
        DV_Vector space;   // advance of a space, before turning for columns
        DV_Font* fallback = nullptr;
        bool sizeRules = false; // size modes 2 and 4
        bool main = false;      // counts lines, bends onto the arc, aligns the block
        const char* missingMessage = nullptr;
    };

    void layoutLetters(DV_Font* font, DV_EntityContainer* into, const LayoutRules& rules);
    void layoutBarcode(DV_Font* font);
    // The common end of a straight layout: counts, bottom alignment, barcode caption.
    void finishBlock(DV_EntityContainer* lastLine, double lowest, DV_Font* font);
    void addHumanReadableLine(DV_EntityContainer* codeLine);
    void layoutArc(DV_EntityContainer* line);
    DV_EntityContainer* newLine();
    // Step of a finished line into place; returns its lowest y.
    double finishLine(DV_EntityContainer* line, int index, DV_EntityContainer* into);
    DV_Insert* makeLetter(DV_EntityContainer* line, const QString& name, const DV_Vector& pos,
                          const DV_Vector& scale, DV_BlockList* source);
    void applyTransform();
    void updateCompanion();
    // Removes a leading alignment prefix from t and sets valign from it.
    void takeAlignmentPrefix(QString& t);
    // The barcode block of the current content, owned by this text (see dv_mtext.cpp).
    DV_BlockList* ownBarcodeBlocks();

    DV_MTextData data;
    double textWidth = 0.0;
    double textHeight = 0.0;
    double barcodeExtent = 24.5;
    QString spareString;
    DV_VariableTextItemList items;
    bool variableTextEnabled = false;
    DV_ArcLayout arcLayout;
    DV_BarcodeParams barcode;
    int lineCount = 0;
    int maxLettersPerLine = 0;
    double spareDouble = 0.0;
    int evaluationMode = 0;
    int linkedEntityId = 0;
    bool m_evaluationFailed = false;
    EvaluationFailure m_failure = FailNone;
    bool waitingForInput = true;
    std::unique_ptr<DV_BlockList> m_barcodeBlocks;

    // ---- variable fields (begin) ----
    // Run-time state of the evaluation, never copied: a copy (also one made during a wait)
    // starts idle with a life flag of its own. The flag turns false when the text goes, so
    // a wait that let GUI events run can tell.
    struct FieldRuntime {
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
        bool inputWaitActive = false;
        // Set only for the evaluation that a refresh before a mark asked for.
        bool markRefresh = false;
        qint64 lastScheduleCheck = -1; // seconds since 1970 of the last calendar check
        FieldRuntime() = default;
        FieldRuntime(const FieldRuntime&) {}
        FieldRuntime& operator=(const FieldRuntime&) { return *this; }
        ~FieldRuntime() { *alive = false; }
    };
    // Evaluates the input part at index in mode; false when the text went away during
    // the wait. why tells why the part may not be marked (FailNone: part holds the value).
    bool evaluateInputItem(int index, int mode, QString& part, EvaluationFailure& why);
    // The content of the text named c.hookName; null when there is none. cycle is set when
    // that text takes its content, directly or through others, from this one.
    QString evaluateHookItem(const DV_VariableTextItem& c, bool* cycle) const;
    FieldRuntime m_fields;
    // ---- variable fields (end) ----
};

std::ostream& operator<<(std::ostream& os, const DV_MText& t);
