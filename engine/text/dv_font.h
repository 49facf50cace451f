#pragma once
// One font of the text machinery: the letters of a CXF or nqf stroke-font file, or of a
// TrueType, SHX, dot-matrix or barcode source, each letter a block that texts insert.
// A font reads its file on its first load; letters accumulate in its letter list for the
// life of the font, so a block handed out stays valid as long as the font does.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <iosfwd>
#include <memory>

#include "engine/base/dv_vector.h"
#include "engine/entities/dv_block.h"

class DV_Font;

// One letter of a font: a block named after the letter, base point (0, 0), drawn in
// font units (a letter is 9 units high). Its bold and italic flags record the style a
// TrueType letter was generated with.
class DV_FontChar : public DV_Block {
public:
    DV_FontChar(DV_EntityContainer* parent, const DV_BlockData& data);
    DV_FontChar(const DV_FontChar& other) = default;
    ~DV_FontChar() override;

    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityFontChar; }
};

// Barcode drawing settings that a barcode text hands to its barcode font. The symbology
// is the font's own.
struct DV_BarcodeStyle {
    bool drawBorder = false;
    bool quietFrame = false;
    double marginLeft = 0.0;
    double marginRight = 0.0;
    double marginTop = 0.0;
    double marginBottom = 0.0;
    double barHeight = 24.5;
    double moduleSize = 0.33;
    double fitWidth = -1.0; // with fitHeight, both above 1e-6: fit the symbol to this box
    double fitHeight = -1.0;
    double reserved = 1.0; // carried with the record, not read by the font
    double wrapperValue = 0.0;
    QString pattern = QStringLiteral("1&1&1#2&2&2#3&3&3#4&4&4");
    int sizeOption = 0;
    int option2 = 0;
    int option3 = 0;
    int moduleShape = 0; // 2D modules: 0 lines, 1 points, 2 circles, 3 squares
    int dotPercent = 50;
    int pdfValueA = 0;
    int pdfValueB = 0;
};
using DV_BarcodeOptions = DV_BarcodeStyle;

// Reader of one SHX shape file, kept by its font. The SHX module provides it.
class DV_ShxReader {
public:
    virtual ~DV_ShxReader() = default;
    // 1 shape, 2 bigfont, 3 unifont, -1 not an SHX file. Takes the path as text: an 8-bit
    // conversion would lose characters that the encoding lacks.
    virtual int load(const QString& path) = 0;
    // The letter's straight segments "x1,y1,x2,y2;..." in shape units; lowers lowest and
    // raises highest to the y range of those segments. Empty when the letter has none.
    virtual QString findLetter(const QString& letter, double& lowest, double& highest) = 0;
};

// The letter sources that live outside the font (TrueType outlines, SHX shapes, dot-matrix
// bitmaps, barcode symbols). Their modules install these at start-up; an unset source
// produces no letters, and texts then show the replacement letter.
struct DV_FontSources {
    // The TrueType stroke converter: "[#code]" then one line per contour "x,y;x,y;...",
    // scaled to a 9-unit face height; empty when the face or glyph is missing.
    std::function<QString(const QString& path, const QString& letter, bool bold, bool italic)>
        trueTypeStrokes;
    // A fresh SHX reader for one font.
    std::function<std::unique_ptr<DV_ShxReader>()> makeShxReader;
    // Dot rows of one character of a dot-matrix face ("0,1,0;1,0,1"); empty when none.
    std::function<QString(const QString& path, const QString& letter)> dotMatrixLetter;
    // Fills the font's letter text for the whole content and sets its barcode scale.
    std::function<void(DV_Font& font, const QString& content)> barcodeLetters;
    // Unscaled metrics of a TrueType letter; false when the face or glyph is missing.
    std::function<bool(const QString& path, const QString& letter, double& advance, double& bearingX,
                       int& width)>
        glyphMetrics;
};

class DV_Font {
public:
    // Unloaded: reads no file and allocates no letter. ownsLetters: the letter list
    // deletes its letters (font list fonts); import filters pass false and move the
    // letters into the drawing.
    DV_Font(const QString& fileName, bool ownsLetters);
    ~DV_Font();
    DV_Font(const DV_Font&) = delete;
    DV_Font& operator=(const DV_Font&) = delete;

    static DV_FontSources& sources();

    // Loads once; later calls return true at once. False (and still unloaded) when no
    // file is found or it cannot be opened.
    bool loadFont();
    // The letter's block, generated and cached on demand; null when the font lacks it.
    DV_Block* findLetter(const QString& letter);
    // Builds the letter's block from its letter text; null without text or when the
    // text yields no entity.
    DV_Block* generateFont(const QString& letter);
    void generateAllLetters();

    // File readers. False when the file cannot be read (nothing changed then).
    bool readCxf(const QString& path);
    bool readNqf(const QString& path);

    // Letter producers of the outside sources (see DV_FontSources).
    void readTrueTypeLetter(const QString& letter, bool bold, bool italic);
    void findSHXLetter(const QString& letter);
    QString dotMatrixLetter(const QString& path, const QString& letter);
    void barcodeLetters(const QString& content);
    double glyphAdvance(const QString& letter) const;
    double glyphBearingX(const QString& letter) const;
    int glyphWidth(const QString& letter) const;

    // ---- fields ----
    QString getFileName() const { return fileName; }
    QString getFilePath() const { return filePath; }
    DV_BlockList* getLetterList() { return &letters; }
    const DV_BlockList* getLetterList() const { return &letters; }
    int countLetters() const { return letters.count(); }
    // Null outside 0..countLetters()-1.
    DV_Block* letterAt(int index) const;
    const QMap<QString, QStringList>& getLetterTexts() const { return letterTexts; }
    void setLetterText(const QString& letter, const QStringList& lines) { letterTexts.insert(letter, lines); }
    double getLetterSpacing() const { return letterSpacing; }
    double getWordSpacing() const { return wordSpacing; }
    double getLineSpacingFactor() const { return lineSpacingFactor; }
    QStringList getNames() const { return names; }
    QStringList getAuthors() const { return authors; }
    QString getEncoding() const { return encoding; }
    QString getLicense() const { return licence; }
    QString getCreated() const { return created; }
    bool isLoaded() const { return loaded; }
    bool isBold() const { return bold; }
    void setBold(bool on) { bold = on; }
    bool isItalic() const { return italic; }
    void setItalic(bool on) { italic = on; }
    bool isNqf() const { return nqf; }
    bool isTrueType() const { return trueType; }
    bool isShx() const { return shx; }
    bool isDotMatrix() const { return dotMatrix; }
    bool isBarcodeFont() const { return barcode; }
    int getSymbology() const { return symbology; }
    void setSymbology(int n) { symbology = n; }
    const DV_BarcodeStyle& getBarcodeStyle() const { return barcodeStyle; }
    void setBarcodeStyle(const DV_BarcodeStyle& style) { barcodeStyle = style; }
    void setBarcodeOptions(const DV_BarcodeOptions& options) { barcodeStyle = options; }
    double getShxScale() const { return shxScale; }
    void setShxScale(double s) { shxScale = s; }
    DV_Vector getBarcodeScale() const { return barcodeScale; }
    void setBarcodeScale(const DV_Vector& s) { barcodeScale = s; }
    int getShxLoadResult() const { return shxLoadResult; }

    // Files larger than this are refused by the readers: a stroke font is text of a few
    // megabytes at most, and a stray huge file must not exhaust memory.
    static constexpr qint64 maxFontFileSize = 64 * 1024 * 1024;

private:
    bool readStrokeFile(const QString& path, bool asNqf);
    void addReplacementLetter();
    // Adds a finished block; returns the block the list holds under its name afterwards.
    DV_Block* addLetter(DV_Block* block);
    DV_Block* generateLetter(const QString& letter, int depth);

    QMap<QString, QStringList> letterTexts;
    DV_BlockList letters;
    QString fileName;
    QString filePath;
    QString licence = QStringLiteral("unknown");
    QString created;
    QString encoding;
    QStringList names;
    QStringList authors;
    bool loaded = false;
    double letterSpacing = 3.0;
    double wordSpacing = 6.75;
    double lineSpacingFactor = 1.0;
    bool nqf = false;
    bool trueType = false;
    bool shx = false;
    std::unique_ptr<DV_ShxReader> shxReader; // made on the first SHX load
    double shxScale = 1.0;
    DV_Vector barcodeScale{1.0, 1.0, 0.0};
    int shxLoadResult = 0;
    bool bold = false;
    bool italic = false;
    DV_BarcodeStyle barcodeStyle;
    int symbology = 0;
    bool barcode = false;
    bool dotMatrix = false;
    QSet<QString> generating; // letters being generated: stops "C" reference cycles
};

std::ostream& operator<<(std::ostream& os, const DV_Font& f);
