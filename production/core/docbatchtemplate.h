#pragma once
// The document batch: its template file (".vxdoc", INI in UTF-8) and the two codes each row
// carries, the input word that starts it and the outputs driven after it.

#include <QString>
#include <QVector>

namespace DocBatchCodes {

// Hold times reach the devices as 16-bit values; longer ones are refused, not cut.
constexpr int maxHoldMs = 65535;
constexpr int maxEnteredHoldMs = 999999;

// "n,b;" for every input, b = 1 when it must be active.
QString triggleCode(const QVector<bool>& inputs);
// The input word a trigger code stands for: 2^n over the entries whose b is exactly 1.
int triggleMaskCode(const QString& code);
// Sets inputs named by the code (0..7); others keep their state.
void applyTriggleCode(const QString& code, QVector<bool>& inputs);

enum OutputState { OutputReset = 0, OutputSet = 1, OutputUntouched = 2 };

// Outputs in a state other than untouched, then "#mode,hold".
QString outputCode(const QVector<OutputState>& outputs, int mode, int holdMs);

struct OutputEntry {
    int output = 0;
    int value = 0;
};

// An output code taken apart as the batch run drives it.
struct OutputPlan {
    QVector<OutputEntry> entries; // only entries with a value of 0 or 1
    int mode = 0;                 // 0 level, 1 pulse; another mode drives nothing
    int holdMs = 0;
    QString error;                // set when the code cannot be driven as written
};
OutputPlan parseOutputCode(const QString& code);

// Fills output states, mode and hold time from a code (the add-document dialog's pre-fill).
void applyOutputCode(const QString& code, QVector<OutputState>& outputs, int& mode, int& holdMs);

} // namespace DocBatchCodes

struct DocBatchRow {
    QString device = QStringLiteral("0");
    QString filepath;
    QString times = QStringLiteral("0");
    QString triggstr;
    QString outputstr;
};

struct DocBatchTemplate {
    bool allTrigger = false; // "triggletype" 1
    bool autorun = false;
    bool outputenable = false;
    QVector<DocBatchRow> rows;

    // Writes the keys over whatever the file holds (old extra rows stay, reading follows
    // "docnum"). False with a reason for an empty batch or an unwritable file.
    bool write(const QString& path, QString* error = nullptr) const;
    // A missing or unreadable file reads as an empty batch.
    static DocBatchTemplate read(const QString& path);
    // Rewrites the single "outputenable" key.
    static bool writeOutputEnable(const QString& path, bool enable);
};

// The batch's choice of rows from the input word, polled while a batch runs. A row starts once,
// on the poll at which the word changes to exactly its mask code.
class DocBatchTrigger {
public:
    // Start or stop of a batch: nothing seen, nothing picked, nothing queued.
    void reset();
    // One poll with the word read. Returns the row to mark now, or -1 (first poll of a run, no
    // match, or a queued index that names no row any more: rowMasks.size() rows exist).
    int poll(int word, const QVector<int>& rowMasks, bool ordered);
    // After a document has been marked: the next queued row, or -1.
    int takeQueued(int rowCount);

    int previousWord() const { return preIOValue; }
    int lastPicked() const { return lastFileIndex; }
    int queued() const { return fileIndexQueue.size(); }

private:
    int takeFirst(int rowCount);

    QVector<int> fileIndexQueue;
    int lastFileIndex = -1;
    int preIOValue = -1;
};
