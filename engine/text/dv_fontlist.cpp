/*
 * Keeps the program-wide list of fonts. initFonts registers one unloaded DV_Font for each distinct
 * file base name found in the system and program font folders, then one for each barcode symbology
 * name. requestFont later maps a family name to a list entry and loads that font on demand. The
 * folder override is process state guarded by a mutex, and setSystemFontFolders replaces the disk
 * search before initFonts reads it. The list owns its fonts and deletes them when it is destroyed,
 * but its single instance is never destroyed.
 */
#include "engine/text/dv_fontlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>

#include <mutex>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/text/dv_font.h"
#include "platform/fontdirs.h"

namespace {

// Family tried once when a requested name matches no font; a request for this family itself does
// not fall back again.
const char* const kFallbackFamily = "Microsoft YaHei";

// Symbology names registered as barcode fonts, in registration order ("Code 93" twice).
const char* const kBarcodeFonts[] = {
    "Codabar",
    "Code 11",
    "Code 128 (ISO 15417)",
    "Code 16k",
    "Code 2 of 5 Data Logic",
    "Code 2 of 5 IATA",
    "Code 2 of 5 Industrial",
    "Code 2 of 5 Interleaved",
    "Code 2 of 5 Matrix",
    "Code 32 (Italian Pharmacode)",
    "Code 39 (ISO 16388)",
    "Code 39 Extended",
    "Code 49",
    "Code 93",
    "Code One",
    "Databar",
    "Databar Expanded",
    "Databar Expanded Stacked",
    "Databar Limited",
    "Databar Stacked",
    "Databar Stacked Omnidirectional",
    "Data Matrix (ISO 16022)",
    "Deutsche Post Identcode",
    "Deutsche Post Leitcode",
    "Dutch Post KIX",
    "EAN-14",
    "European Article Number (EAN)",
    "Facing Identification Mark (FIM)",
    "Flattermarken",
    "Grid Matrix",
    "ITF-14",
    "International Standard Book Number (ISBN)",
    "Japanese Postal Barcode",
    "Korean Postal Barcode",
    "LOGMARS",
    "Maxicode (ISO 16023)",
    "MicroPDF417 (ISO 24728)",
    "Micro QR Code",
    "MSI Plessey",
    "NVE-18",
    "PDF417",
    "Pharmacode",
    "Pharmacode 2-track",
    "Pharma Zentralnummer (PZN)",
    "PLANET",
    "Postnet",
    "QR Code (ISO 18004)",
    "Royal Mail 4-state Barcode",
    "Telepen",
    "Telepen Numeric",
    "UK Plessey",
    "Universal Product Code (UPC-A)",
    "Universal Product Code (UPC-E)",
    "USPS Intelligent Mail",
    "Code 39",
    "Code 93",
    "Code 128A",
    "Code 128B",
    "Code 128C",
    "Code 128Auto",
    "EAN 128A",
    "EAN 128B",
    "EAN 128C",
    "EAN 128Auto",
    "Data Matrix",
    "QR Code",
    "DataMatrix_GS1",
    "QRCode_GS1",
};

// While g_foldersOverridden is set, systemFontFolders returns g_folders exactly as given instead
// of probing the disk.
std::mutex g_folderMutex;
bool g_foldersOverridden = false;
QStringList g_folders;

} // namespace

DV_FontList* DV_FontList::instance() {
    static DV_FontList* list = new DV_FontList(); // never freed: texts keep its letters
    return list;
}

DV_FontList::DV_FontList() = default;

DV_FontList::~DV_FontList() {
    for (DV_Font* f : fonts)
        delete f;
}

// Index -1 or countFonts() gives null instead of reading past the vector.
DV_Font* DV_FontList::fontAt(int index) const {
    if (index < 0 || index >= countFonts())
        return nullptr;
    return fonts[std::size_t(index)];
}

void DV_FontList::setSystemFontFolders(const QStringList& folders) {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_foldersOverridden = true;
    g_folders = folders;
}

void DV_FontList::resetSystemFontFolders() {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_foldersOverridden = false;
    g_folders.clear();
}

// The lock covers only reading the override; probing drives and asking the platform run unlocked,
// so setSystemFontFolders never waits on disk access.
QStringList DV_FontList::systemFontFolders() {
    {
        std::lock_guard<std::mutex> lock(g_folderMutex);
        if (g_foldersOverridden)
            return g_folders;
    }
    // Where the Windows program looked in "C:/Windows/Fonts" .. "H:/Windows/Fonts".
    QStringList folders;
    for (const char drive : {'C', 'D', 'E', 'F', 'G', 'H'}) {
        const QString f = FontDirs::windowsFontFolder(QLatin1Char(drive));
        if (!f.isEmpty() && QFileInfo(f).isDir())
            folders << f;
    }
    folders << FontDirs::systemFontDirectories();
    return folders;
}

// Order matters: system TrueType files come first, and initFonts keeps only the first file with a
// given base name. For example, "arial.ttf" in a system folder and in fonts/ttf yield one font,
// "arial", and the system file wins.
QStringList DV_FontList::fontFileList() {
    QStringList files;
    const QStringList folders = systemFontFolders();
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir())
            continue;
        files << DV_System::getDirectoryFileList(folder, QStringLiteral("ttf"));
        files << DV_System::getDirectoryFileList(folder, QStringLiteral("ttc"));
    }
    DV_System* sys = DV_System::instance();
    files << sys->getFileList(QStringLiteral("fonts/ttf"), QStringLiteral("ttf"));
    files << sys->getFileList(QStringLiteral("fonts"), QStringLiteral("shx"));
    files << sys->getFileList(QStringLiteral("fonts/dotmatrixfonts"), QStringLiteral("ttf"));
    files << sys->getFileList(QStringLiteral("fonts/dotmatrixfonts"), QStringLiteral("otf"));
    return files;
}

void DV_FontList::initFonts() {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("DV_FontList::initFonts");

    QSet<QString> seen;
    const QStringList files = fontFileList();
    for (const QString& path : files) {
        log->printDebug("font: %s:", qUtf8Printable(path));
        // baseName drops everything after the first dot, so "a.b.ttf" and "a.ttf" share the base
        // "a" and only the first is registered.
        const QString base = QFileInfo(path).baseName();
        if (base.isEmpty() || seen.contains(base))
            continue;
        seen.insert(base);
        fonts.push_back(new DV_Font(base, true));
        log->printDebug("base: %s", qUtf8Printable(base));
    }
    // Barcode names skip the seen check, so "Code 93" is added twice; requestFont always returns
    // the first match.
    for (const char* name : kBarcodeFonts)
        fonts.push_back(new DV_Font(QString::fromUtf8(name), true));

    // The font database needs a GUI application; the engine may run without one.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFontDatabase db;
        const QStringList families = db.families();
        // Only logs the families; no font is added to the list from the database.
        for (const QString& family : families) {
            log->printDebug("system font: %s", qUtf8Printable(family));
            db.styles(family);
        }
    }
}

// Null is ignored; a non-null font is then owned by the list and deleted in its destructor.
void DV_FontList::addFont(DV_Font* font) {
    if (font)
        fonts.push_back(font);
}

DV_Font* DV_FontList::requestFont(const QString& name) {
    return requestFont(name, true);
}

DV_Font* DV_FontList::requestFont(const QString& name, bool fallback) {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("DV_FontList::requestFont %s", qUtf8Printable(name));

    // The key is the file name the system maps the family to, lowered; a font matches when its
    // file name equals the key exactly or after lowering.
    QString key = DV_System::fontFileForFamily(name).toLower();
    // When the mapping yields "msyh" for a family the system does not know, a font whose file name
    // equals the requested name is preferred, and the lowered name becomes the key.
    if (key == QLatin1String("msyh") && !DV_System::isKnownFontFamily(name)) {
        const QString lower = name.toLower();
        for (const DV_Font* f : fonts) {
            if (f->getFileName() == name || f->getFileName().toLower() == name) {
                key = lower;
                break;
            }
        }
    }
    // Barcode symbology names are matched as given and override any file mapping.
    if (DV_System::barcodeSymbologyId(name) > 0)
        key = name;

    for (DV_Font* f : fonts) {
        if (f->getFileName() == key || f->getFileName().toLower() == key) {
            f->loadFont(); // a failed load is logged by the font and tried again next time
            return f;
        }
    }
    log->printDebug("DV_FontList::requestFont %s could not find!!!", qUtf8Printable(key));
    // The recursive call passes fallback false, so at most two lookups happen; requesting the
    // fallback family itself returns null at once.
    if (!fallback || name == QLatin1String(kFallbackFamily))
        return nullptr;
    return requestFont(QString::fromLatin1(kFallbackFamily), false);
}

std::ostream& operator<<(std::ostream& os, const DV_FontList& l) {
    os << "Fontlist: \n";
    for (const DV_Font* f : l)
        os << *f << "\n";
    return os;
}
