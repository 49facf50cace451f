#pragma once
// The process-wide font registry: one unloaded font per font file base name found on the
// machine and one per barcode symbology name; texts ask it for fonts by name.

#include <QString>
#include <QStringList>

#include <iosfwd>
#include <vector>

class DV_Font;

class DV_FontList {
public:
    // The registry; created empty on first use and never destroyed while the program runs.
    static DV_FontList* instance();

    // A separate list (tests, tools); the program uses instance().
    DV_FontList();
    // Deletes every font, and so their letters: no text may still show them.
    virtual ~DV_FontList();
    DV_FontList(const DV_FontList&) = delete;
    DV_FontList& operator=(const DV_FontList&) = delete;

    // Registers the font files and the barcode fonts; loads none. Called once at start-up.
    void initFonts();
    // Takes ownership; appended after the registered fonts (stroke fonts given by path).
    // Null is ignored.
    void addFont(DV_Font* font);
    // The font for a family, file base name or symbology name, loaded; falls back to
    // "Microsoft YaHei"; null only when that does not resolve either.
    DV_Font* requestFont(const QString& name);
    // The same without the fallback: null when no font answers to the name itself.
    DV_Font* findFont(const QString& name) { return requestFont(name, false); }

    int countFonts() const { return int(fonts.size()); }
    // Null outside 0..countFonts()-1.
    DV_Font* fontAt(int index) const;
    std::vector<DV_Font*>::const_iterator begin() const { return fonts.begin(); }
    std::vector<DV_Font*>::const_iterator end() const { return fonts.end(); }

    // Full paths of the font files in search order: the system font folders (ttf, then
    // ttc), then "fonts/ttf" (ttf), "fonts" (shx) and "fonts/dotmatrixfonts" (ttf, otf)
    // of every search directory.
    static QStringList fontFileList();
    // Replaces the platform's system font folders in fontFileList (portable installs,
    // tests); resetSystemFontFolders returns to the platform's own.
    static void setSystemFontFolders(const QStringList& folders);
    static void resetSystemFontFolders();
    static QStringList systemFontFolders();

private:
    DV_Font* requestFont(const QString& name, bool fallback);

    std::vector<DV_Font*> fonts;
};

std::ostream& operator<<(std::ostream& os, const DV_FontList& l);
