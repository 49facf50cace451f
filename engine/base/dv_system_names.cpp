// Module and action switches (group "module" of the machine ini) and the barcode
// symbology names that the font list treats as fonts.

#include "engine/base/dv_system.h"
#include "engine/base/app_moduleinfo.h"
#include "engine/base/dv_debug.h"

#include <QHash>

#include <mutex>

namespace {

// A name's position in this list is its module id, 0 to 35. Inserting or reordering names changes
// the ids of every name after it.
const char* const kModuleNames[] = {
    "DrawClock",       "DrawScrew",         "BlocksImport",      "DrawImage",
    "DrawIOControlInput", "DrawIOControlOutput", "DrawIOControlAxis", "DrawVINCode",
    "DrawScalePlate",  "DrawLineCodeMText", "DrawMText",         "DrawPoint",
    "DrawLine",        "DrawLineRectangle", "DrawCircle",        "DrawArc3P",
    "Edit",            "Modify",            "Align",             "Combine",
    "Snap",            "LaserConfig",       "ZazuzivizConfig",   "RedlightConfig",
    "MarkRecordMgr",   "ShortcutConfig",    "CardConfig",        "PortConfig",
    "AxisConfig",      "SerialPortConfig",  "NetPortConfig",     "ShowOutputTextDlg",
    "ShowDocmentsMarkDlg", "AxisStitchMark", "AxisEntitysMark",  "Boolean",
};

// Application modules get ids from this value upward, apart from the positional ids above.
constexpr int kFirstAppModuleId = 1000;

// Maps a display name to the barcode symbology number it is drawn with.
struct BarcodePair {
    const char* name;
    int symbology;
};

// Several names share one number, for example the four "Code 128" variants. The lookup therefore
// goes only from name to number.
const BarcodePair kBarcodes[] = {
    {"Australia Post Redirect Code", 68},
    {"Facing Identification Mark (FIM)", 49},
    {"Australia Post Reply-Paid", 66},
    {"Flattermarken", 28},
    {"Australia Post Routing Code", 67},
    {"Grid Matrix", 142},
    {"Australia Post Standard Customer", 63},
    {"ITF-14", 89},
    {"Aztec Code (ISO 24778)", 92},
    {"International Standard Book Number (ISBN)", 69},
    {"Aztec Runes", 128},
    {"Japanese Postal Barcode", 76},
    {"Channel Code", 140},
    {"Korean Postal Barcode", 77},
    {"Codabar", 18},
    {"LOGMARS", 50},
    {"Code 11", 1},
    {"Maxicode (ISO 16023)", 57},
    {"Code 128 (ISO 15417)", 20},
    {"MicroPDF417 (ISO 24728)", 84},
    {"Code 16k", 23},
    {"Micro QR Code", 97},
    {"Code 2 of 5 Data Logic", 6},
    {"MSI Plessey", 47},
    {"Code 2 of 5 IATA", 4},
    {"NVE-18", 75},
    {"Code 2 of 5 Industrial", 7},
    {"PDF417", 55},
    {"Code 2 of 5 Interleaved", 3},
    {"Pharmacode", 51},
    {"Code 2 of 5 Matrix", 2},
    {"Pharmacode 2-track", 53},
    {"Code 32 (Italian Pharmacode)", 129},
    {"Pharma Zentralnummer (PZN)", 52},
    {"Code 39 (ISO 16388)", 8},
    {"PLANET", 82},
    {"Code 39 Extended", 9},
    {"Postnet", 40},
    {"Code 49", 24},
    {"QR Code (ISO 18004)", 58},
    {"Code 93", 25},
    {"Royal Mail 4-state Barcode", 70},
    {"Code One", 141},
    {"Telepen", 32},
    {"Databar", 29},
    {"Telepen Numeric", 87},
    {"Databar Expanded", 31},
    {"UK Plessey", 86},
    {"Databar Expanded Stacked", 81},
    {"Universal Product Code (UPC-A)", 34},
    {"Databar Limited", 30},
    {"Universal Product Code (UPC-E)", 37},
    {"Databar Stacked", 79},
    {"USPS Intelligent Mail", 85},
    {"Databar Stacked Omnidirectional", 80},
    {"QR Code", 58},
    {"Data Matrix (ISO 16022)", 71},
    {"Code 39", 8},
    {"Deutsche Post Identcode", 22},
    {"Code 128A", 20},
    {"Code 128B", 20},
    {"Code 128C", 20},
    {"Code 128Auto", 20},
    {"Deutsche Post Leitcode", 21},
    {"EAN 128A", 16},
    {"EAN 128B", 16},
    {"EAN 128C", 16},
    {"EAN 128Auto", 16},
    {"Dutch Post KIX", 90},
    {"Data Matrix", 71},
    {"EAN-14", 72},
    {"DataMatrix_GS1", 71},
    {"European Article Number (EAN)", 13},
    {"QRCode_GS1", 58},
};

// g_moduleMutex guards g_modules. The table is filled on first use by whichever public call comes
// first.
std::mutex g_moduleMutex;
QMap<int, DV_System::ModuleEntry> g_modules;

// Reads the name's entry in the "module" group, with "1" as the default, so a missing entry comes
// back as 1. Surrounding blanks are trimmed, so " 0 " gives 0, while "yes" fails toInt and gives
// 0.
int readModuleValue(const QString& name) {
    bool ok = false;
    const int value =
        DV_System::instance()->getLaserParam("module", name, QStringLiteral("1")).trimmed().toInt(&ok);
    return ok ? value : 0;  // a value that is not a number disables its entry
}

// Caller holds g_moduleMutex.
void buildModuleTableLocked() {
    // A non-empty table means it was already built. Later calls keep their in-memory values and do
    // not read the ini again.
    if (!g_modules.isEmpty()) return;
    int id = 0;
    for (const char* name : kModuleNames) {
        DV_System::ModuleEntry entry;
        entry.name = QString::fromLatin1(name);
        entry.enabled = readModuleValue(entry.name);
        g_modules.insert(id++, entry);
    }
    // Application modules follow, keyed at kFirstAppModuleId + m, so the first one is 1000.
    for (int m = 0; m < AppModuleInfo::moduleCount; ++m) {
        DV_System::ModuleEntry entry;
        entry.name = AppModuleInfo::fromId(m).appName;
        entry.enabled = readModuleValue(entry.name);
        g_modules.insert(kFirstAppModuleId + m, entry);
    }
}

// Built once on first use. The function-local static makes that first build happen once even with
// concurrent callers. A name listed twice would keep its last number.
const QHash<QString, int>& barcodeTable() {
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (const BarcodePair& p : kBarcodes) t.insert(QString::fromLatin1(p.name), p.symbology);
        return t;
    }();
    return table;
}

}  // namespace

// Only a stored value of exactly 1 counts as enabled, so 2 or -1 disable. An id that is not in the
// table also gives false.
bool DV_System::isModuleEnabled(int id) {
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    buildModuleTableLocked();
    auto it = g_modules.constFind(id);
    return it != g_modules.constEnd() && it->enabled == 1;
}

bool DV_System::isModuleEnabled(const QString& name) {
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    buildModuleTableLocked();
    // QMap iterates by ascending id, so the lowest id wins for a shared name.
    for (auto it = g_modules.constBegin(); it != g_modules.constEnd(); ++it)
        if (it->name == name) return it->enabled == 1;
    return true;  // names the table does not hold are always offered
}

// The new value goes to the in-memory table under the lock. The name is copied out while the lock
// is held, and the ini is written after the lock has been released.
void DV_System::setModuleEnabled(int id, int value) {
    QString name;
    {
        std::lock_guard<std::mutex> lock(g_moduleMutex);
        // Built first so the change is not overwritten by a later first build.
        buildModuleTableLocked();
        auto it = g_modules.find(id);
        if (it == g_modules.end()) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "DV_System::setModuleEnabled: no module with id %d", id);
            // An unknown id changes neither the table nor the ini.
            return;
        }
        it->enabled = value;
        name = it->name;
    }
    instance()->setLaserParam("module", name, QString::number(value));
}

// Returns a copy, so the caller can read it without the lock and later changes do not show up in
// it.
QMap<int, DV_System::ModuleEntry> DV_System::moduleNameTable() {
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    buildModuleTableLocked();
    return g_modules;
}

// The match is exact and case-sensitive, and names not in kBarcodes give -1. For example "Code
// 128B" gives 20 and "code 128b" gives -1.
int DV_System::barcodeSymbologyNames(const QString& name) {
    return barcodeTable().value(name, -1);
}
