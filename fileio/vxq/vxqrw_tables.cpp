// TABLES and BLOCKS sections: the records the writer adds by itself, the filter's records, and
// their readers.

#include "fileio/vxq/vxqrw.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "exchange/drw_entities.h"
#include "exchange/drw_interface.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_sections.h"
#include "exchange/dxfreader.h"
#include "exchange/dxfwriter.h"

namespace {

// Works on a copy, one byte at a time. The unsigned char cast keeps bytes above 127 in the range
// that toupper accepts. It serves the case-insensitive name checks in the writers below.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

// Writes a TABLE start with the given fixed handle, owner "0" and the flags in group 70.
void vxqRW::writeTableHead(const char* name, const char* handle, int flags) {
    putStr(0, "TABLE");
    putStr(2, name);
    putStr(5, handle);
    putStr(330, "0");
    putStr(100, "AcDbSymbolTable");
    putInt(70, flags);
}

// handleCode is 5 for most records; DIMSTYLE passes 105. Every record carries the common
// symbol-table subclass followed by its own marker.
void vxqRW::writeRecordHead(const char* name, int handleCode, const std::string& handle, const char* owner,
                            const char* marker) {
    putStr(0, name);
    putStr(handleCode, handle);
    putStr(330, owner);
    putStr(100, "AcDbSymbolTableRecord");
    putStr(100, marker);
}

// Null entries are skipped, and a variant whose type does not match its code range is dropped, as
// is any code outside these ranges. A point writes x under its own code, y ten above and z twenty
// above: 1010 gives 1010, 1020 and 1030.
void vxqRW::writeExtData(const std::vector<std::shared_ptr<DRW_Variant>>& ext) {
    for (const std::shared_ptr<DRW_Variant>& v : ext) {
        if (!v)
            continue;
        const int code = v->code();
        if (code >= 1000 && code <= 1005) {
            if (v->type() == DRW_Variant::STRING)
                putUtf8(code, v->str());
        } else if (code >= 1010 && code <= 1013) {
            if (v->type() == DRW_Variant::COORD) {
                putDouble(code, v->coord().x);
                putDouble(code + 10, v->coord().y);
                putDouble(code + 20, v->coord().z);
            }
        } else if (code >= 1040 && code <= 1042) {
            if (v->type() == DRW_Variant::DOUBLE)
                putDouble(code, v->d());
        } else if (code == 1070 || code == 1071) {
            if (v->type() == DRW_Variant::INTEGER)
                putInt(code, v->i());
        }
    }
}

// Each table follows the same order: the head, any fixed records, the interface's own records
// through the write callbacks, a default record only when a callback did not set its flag, and
// ENDTAB. m_dimstyleStd serves as that flag for VPORT, STYLE and DIMSTYLE, so it is reset before
// each of them.
bool vxqRW::writeTables() {
    // VPORT
    writeTableHead("VPORT", "8", 1);
    m_dimstyleStd = false;
    m_iface->writeVports();
    // writeVport sets the flag on the first viewport it writes. The default *ACTIVE viewport is
    // therefore written only when the interface wrote none.
    if (!m_dimstyleStd) {
        DRW_Vport defaultVport;
        defaultVport.name = "*ACTIVE";
        writeVport(&defaultVport);
    }
    putStr(0, "ENDTAB");

    // LTYPE
    writeTableHead("LTYPE", "5", 4);
    struct FixedLType {
        const char* handle;
        const char* name;
        const char* desc;
    };
    // Handles 14, 15 and 16 are fixed. writeLineType skips these three names in any letter case,
    // so the interface cannot write them twice.
    static const FixedLType kLTypes[] = {
        {"14", "ByBlock", ""}, {"15", "ByLayer", ""}, {"16", "Continuous", "Solid line"}};
    for (const FixedLType& lt : kLTypes) {
        writeRecordHead("LTYPE", 5, lt.handle, "5", "AcDbLinetypeTableRecord");
        putStr(2, lt.name);
        putInt(70, 0);
        putStr(3, lt.desc);
        putInt(72, 65);
        putInt(73, 0);
        putDouble(40, 0.0);
    }
    m_iface->writeLTypes();
    putStr(0, "ENDTAB");

    // LAYER
    writeTableHead("LAYER", "2", 1);
    m_wlayer0 = false;
    m_iface->writeLayers();
    // writeLayer sets m_wlayer0 when it writes a layer named exactly "0". Otherwise layer 0 is
    // added here so the table always holds it.
    if (!m_wlayer0) {
        DRW_Layer layer0;
        layer0.name = "0";
        writeLayer(&layer0);
    }
    putStr(0, "ENDTAB");

    // STYLE
    writeTableHead("STYLE", "3", 3);
    m_dimstyleStd = false;
    m_iface->writeTextstyles();
    // Set by writeTextstyle for a style named Standard in any case; otherwise a default Standard
    // style is added.
    if (!m_dimstyleStd) {
        DRW_Textstyle standard;
        standard.name = "Standard";
        writeTextstyle(&standard);
    }
    putStr(0, "ENDTAB");

    // VIEW and UCS are written as empty tables.
    writeTableHead("VIEW", "6", 0);
    putStr(0, "ENDTAB");
    writeTableHead("UCS", "7", 0);
    putStr(0, "ENDTAB");

    // APPID
    writeTableHead("APPID", "9", 1);
    // The ACAD application is always written with handle 12, and writeAppId skips that name so it
    // is not repeated.
    writeRecordHead("APPID", 5, "12", "9", "AcDbRegAppTableRecord");
    putStr(2, "ACAD");
    putInt(70, 0);
    m_iface->writeAppId();
    putStr(0, "ENDTAB");

    // DIMSTYLE
    writeTableHead("DIMSTYLE", "A", 1);
    putStr(100, "AcDbDimStyleTable");
    putInt(71, 1);
    m_dimstyleStd = false;
    m_iface->writeDimstyles();
    if (!m_dimstyleStd) {
        DRW_Dimstyle standard;
        standard.name = "Standard";
        writeDimstyle(&standard);
    }
    putStr(0, "ENDTAB");

    // BLOCK_RECORD
    writeTableHead("BLOCK_RECORD", "1", 2);
    // Handles 1F and 1E are the owners that writeBlocks gives to the fixed model-space and
    // paper-space BLOCK and ENDBLK records.
    static const char* const kSpaces[][2] = {{"1F", "*Model_Space"}, {"1E", "*Paper_Space"}};
    for (const auto& sp : kSpaces) {
        writeRecordHead("BLOCK_RECORD", 5, sp[0], "1", "AcDbBlockTableRecord");
        putStr(2, sp[1]);
        putInt(70, 0);
        putInt(280, 1);
        putInt(281, 0);
    }
    m_iface->writeBlockRecords();
    putStr(0, "ENDTAB");
    return true;
}

bool vxqRW::writeVport(DRW_Vport* ent) {
    std::string name = ent->name;
    // The first viewport written after writeTables clears the flag is renamed *ACTIVE. Later ones
    // keep their own names.
    if (!m_dimstyleStd) {
        name = "*ACTIVE"; // the first viewport is the active one, whatever it was called
        m_dimstyleStd = true;
    }
    writeRecordHead("VPORT", 5, nextHandle(), "8", "AcDbViewportTableRecord");
    putUtf8(2, name);
    putInt(70, ent->flags);
    putDouble(10, ent->lowerLeft.x);
    putDouble(20, ent->lowerLeft.y);
    putDouble(11, ent->UpperRight.x);
    putDouble(21, ent->UpperRight.y);
    putDouble(12, ent->viewCenter.x);
    putDouble(22, ent->viewCenter.y);
    putDouble(13, ent->snapBase.x);
    putDouble(23, ent->snapBase.y);
    putDouble(14, ent->snapSpacing.x);
    putDouble(24, ent->snapSpacing.y);
    putDouble(15, ent->gridSpacing.x);
    putDouble(25, ent->gridSpacing.y);
    putDouble(16, ent->viewDir.x);
    putDouble(26, ent->viewDir.y);
    putDouble(36, ent->viewDir.z);
    putDouble(17, ent->viewTarget.x);
    putDouble(27, ent->viewTarget.y);
    putDouble(37, ent->viewTarget.z);
    putDouble(40, ent->height);
    putDouble(41, ent->ratio);
    putDouble(42, ent->lensHeight);
    putDouble(43, ent->frontClip);
    putDouble(44, ent->backClip);
    putDouble(50, ent->snapAngle);
    putDouble(51, ent->twistAngle);
    putInt(71, ent->viewMode);
    putInt(72, ent->circleZoom);
    putInt(73, ent->fastZoom);
    putInt(74, ent->ucsIcon);
    putInt(75, ent->snap);
    putInt(76, ent->grid);
    putInt(77, ent->snapStyle);
    putInt(78, ent->snapIsopair);
    // From here to the end, every group except 60 is written with a fixed value rather than one
    // taken from ent.
    putInt(281, 0);
    putInt(65, 1);
    putDouble(110, 0.0);
    putDouble(120, 0.0);
    putDouble(130, 0.0);
    putDouble(111, 1.0);
    putDouble(121, 0.0);
    putDouble(131, 0.0);
    putDouble(112, 0.0);
    putDouble(122, 1.0);
    putDouble(132, 0.0);
    putInt(79, 0);
    putDouble(146, 0.0);
    putStr(348, "10020");
    putInt(60, ent->gridBehavior);
    putInt(61, 5);
    putBool(292, true);
    putInt(282, 1);
    putDouble(141, 0.0);
    putDouble(142, 0.0);
    putInt(63, 250);
    putInt(421, 3358443);
    return true;
}

bool vxqRW::writeLineType(DRW_LType* ent) {
    const std::string up = upper(ent->name);
    // These three names were already written with fixed handles by writeTables.
    if (up == "BYLAYER" || up == "BYBLOCK" || up == "CONTINUOUS")
        return true;
    // Called before dashCount, patternLength and dashes are written; each dash is then followed by
    // a 74 group of 0.
    ent->updatePattern();
    writeRecordHead("LTYPE", 5, nextHandle(), "5", "AcDbLinetypeTableRecord");
    putUtf8(2, ent->name);
    putInt(70, ent->flags);
    putUtf8(3, ent->desc);
    putInt(72, 65);
    putInt(73, ent->dashCount);
    putDouble(40, ent->patternLength);
    for (double d : ent->dashes) {
        putDouble(49, d);
        putInt(74, 0);
    }
    return true;
}

bool vxqRW::writeLayer(DRW_Layer* ent) {
    std::string handle;
    // Only the first layer named exactly "0" (case-sensitive here) gets the fixed handle 10; every
    // other layer takes the next free handle.
    if (!m_wlayer0 && ent->name == "0") {
        m_wlayer0 = true;
        handle = "10";
    } else {
        handle = nextHandle();
    }
    writeRecordHead("LAYER", 5, handle, "2", "AcDbLayerTableRecord");
    putUtf8(2, ent->name);
    putInt(70, ent->flags);
    putInt(62, ent->color);
    // A negative trueColor means none is stored, and group 420 is left out.
    if (ent->trueColor >= 0)
        putInt(420, ent->trueColor);
    putUtf8(6, ent->lineType);
    // Group 290 is written only for a layer that is not plotted.
    if (!ent->plotFlag)
        putBool(290, false);
    putInt(370, DRW::lineWidthToDxfInt(ent->lineWeight));
    putStr(390, "F");
    writeExtData(ent->extendedData);
    return true;
}

bool vxqRW::writeTextstyle(DRW_Textstyle* ent) {
    if (upper(ent->name) == "STANDARD")
        m_dimstyleStd = true;
    writeRecordHead("STYLE", 5, nextHandle(), "3", "AcDbTextStyleTableRecord");
    putUtf8(2, ent->name);
    putInt(70, ent->flags);
    putDouble(40, ent->height);
    putDouble(41, ent->widthFactor);
    putDouble(50, ent->oblique);
    putInt(71, ent->generationFlags);
    putDouble(42, ent->lastHeight);
    putUtf8(3, ent->font);
    putUtf8(4, ent->bigFont);
    // Group 1071 is written only for a nonzero fontFamily.
    if (ent->fontFamily != 0)
        putInt(1071, ent->fontFamily);
    return true;
}

bool vxqRW::writeAppId(DRW_AppId* ent) {
    if (upper(ent->name) == "ACAD")
        return true;
    writeRecordHead("APPID", 5, nextHandle(), "9", "AcDbRegAppTableRecord");
    putUtf8(2, ent->name);
    putInt(70, ent->flags);
    return true;
}

bool vxqRW::writeDimstyle(DRW_Dimstyle* ent) {
    if (upper(ent->name) == "STANDARD")
        m_dimstyleStd = true;
    // DIMSTYLE records carry their handle under 105 instead of 5. The five string fields that
    // follow are omitted when empty.
    writeRecordHead("DIMSTYLE", 105, nextHandle(), "A", "AcDbDimStyleTableRecord");
    putUtf8(2, ent->name);
    putInt(70, ent->flags);
    if (!ent->dimpost.empty())
        putUtf8(3, ent->dimpost);
    if (!ent->dimapost.empty())
        putUtf8(4, ent->dimapost);
    if (!ent->dimblk.empty())
        putUtf8(5, ent->dimblk);
    if (!ent->dimblk1.empty())
        putUtf8(6, ent->dimblk1);
    if (!ent->dimblk2.empty())
        putUtf8(7, ent->dimblk2);
    putDouble(40, ent->dimscale);
    putDouble(41, ent->dimasz);
    putDouble(42, ent->dimexo);
    putDouble(43, ent->dimdli);
    putDouble(44, ent->dimexe);
    putDouble(45, ent->dimrnd);
    putDouble(46, ent->dimdle);
    putDouble(47, ent->dimtp);
    putDouble(48, ent->dimtm);
    putDouble(49, ent->dimfxl);
    putDouble(140, ent->dimtxt);
    putDouble(141, ent->dimcen);
    putDouble(142, ent->dimtsz);
    putDouble(143, ent->dimaltf);
    putDouble(144, ent->dimlfac);
    putDouble(145, ent->dimtvp);
    putDouble(146, ent->dimtfac);
    putDouble(147, ent->dimgap);
    putDouble(148, ent->dimaltrnd);
    putInt(71, ent->dimtol);
    putInt(72, ent->dimlim);
    putInt(73, ent->dimtih);
    putInt(74, ent->dimtoh);
    putInt(75, ent->dimse1);
    putInt(76, ent->dimse2);
    putInt(77, ent->dimtad);
    putInt(78, ent->dimzin);
    putInt(79, ent->dimazin);
    putInt(170, ent->dimalt);
    putInt(171, ent->dimaltd);
    putInt(172, ent->dimtofl);
    putInt(173, ent->dimsah);
    putInt(174, ent->dimtix);
    putInt(175, ent->dimsoxd);
    putInt(176, ent->dimclrd);
    putInt(177, ent->dimclre);
    putInt(178, ent->dimclrt);
    putInt(179, ent->dimadec);
    putInt(271, ent->dimdec);
    putInt(272, ent->dimtdec);
    putInt(273, ent->dimaltu);
    putInt(274, ent->dimalttd);
    putInt(275, ent->dimaunit);
    putInt(276, ent->dimfrac);
    putInt(277, ent->dimlunit);
    putInt(278, ent->dimdsep);
    putInt(279, ent->dimtmove);
    putInt(280, ent->dimjust);
    putInt(281, ent->dimsd1);
    putInt(282, ent->dimsd2);
    putInt(283, ent->dimtolj);
    putInt(284, ent->dimtzin);
    putInt(285, ent->dimaltz);
    putInt(286, ent->dimalttz);
    putInt(288, ent->dimupt);
    putInt(289, ent->dimatfit);
    // Group 290 appears only when dimfxlon is nonzero.
    if (ent->dimfxlon != 0)
        putBool(290, true);
    putUtf8(340, ent->dimtxsty);
    putUtf8(341, ent->dimldrblk);
    putInt(371, ent->dimlwd);
    putInt(372, ent->dimlwe);
    return true;
}

bool vxqRW::writeBlockRecord(const std::string& name) {
    // Reserves three consecutive handle numbers per block: h for this record, h+1 for its BLOCK
    // and h+2 for its ENDBLK. For example, with m_entCount at 40, the record gets 41, the BLOCK 42
    // and the ENDBLK 43, and m_entCount ends at 43. A repeated name overwrites its map entry.
    const int h = ++m_entCount;
    m_blockMap[name] = h;
    m_entCount += 2; // the block's BLOCK and ENDBLK records
    writeRecordHead("BLOCK_RECORD", 5, toHexStr(h), "1", "AcDbBlockTableRecord");
    putUtf8(2, name);
    putInt(70, 0);
    putInt(280, 1);
    putInt(281, 0);
    return true;
}

bool vxqRW::writeBlocks() {
    struct FixedBlock {
        const char* record;
        const char* handle;
        const char* owner;
        const char* name;
    };
    // The model-space and paper-space pairs have fixed handles and are written before any
    // interface block.
    static const FixedBlock kBlocks[] = {{"BLOCK", "20", "1F", "*Model_Space"},
                                         {"ENDBLK", "21", "1F", nullptr},
                                         {"BLOCK", "1C", "1E", "*Paper_Space"},
                                         {"ENDBLK", "1D", "1E", nullptr}};
    for (const FixedBlock& b : kBlocks) {
        putStr(0, b.record);
        putStr(5, b.handle);
        putStr(330, b.owner);
        putStr(100, "AcDbEntity");
        putStr(8, "0");
        if (b.name) {
            putStr(100, "AcDbBlockBegin");
            putStr(2, b.name);
            putInt(70, 0);
            putDouble(10, 0.0);
            putDouble(20, 0.0);
            putDouble(30, 0.0);
            putStr(3, b.name);
            putStr(1, "");
        } else {
            putStr(100, "AcDbBlockEnd");
        }
    }
    // Cleared so that closeOpenBlock does not emit a stray ENDBLK. The last block the interface
    // opens is closed after writeBlocks returns.
    m_writingBlock = false;
    m_iface->writeBlocks();
    closeOpenBlock();
    return true;
}

void vxqRW::closeOpenBlock() {
    // The ENDBLK takes the third reserved handle, m_currHandle+2, and is owned by the block's
    // record handle.
    if (!m_writingBlock)
        return;
    m_writingBlock = false;
    putStr(0, "ENDBLK");
    putStr(5, toHexStr(m_currHandle + 2));
    putStr(330, toHexStr(m_currHandle));
    putStr(100, "AcDbEntity");
    putStr(8, "0");
    putStr(100, "AcDbBlockEnd");
}

// Closes any previous block first, then writes the BLOCK and leaves it open with m_writingBlock
// set. Whatever is written before the next writeBlock or closeOpenBlock therefore falls inside
// this block.
bool vxqRW::writeBlock(DRW_Block* ent) {
    closeOpenBlock();
    auto it = m_blockMap.find(ent->name);
    if (it == m_blockMap.end()) {
        // A block without a record of its own in this file: give it one set of handles here so
        // that its BLOCK and ENDBLK still carry distinct, fresh handles.
        const int h = ++m_entCount;
        m_entCount += 2;
        it = m_blockMap.emplace(ent->name, h).first;
    }
    m_currHandle = it->second;
    putStr(0, "BLOCK");
    putStr(5, toHexStr(m_currHandle + 1));
    putStr(330, toHexStr(m_currHandle));
    putStr(100, "AcDbEntity");
    putStr(8, "0");
    putStr(100, "AcDbBlockBegin");
    putUtf8(2, ent->name);
    putInt(70, ent->flags);
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    // z is written only when nonzero.
    if (ent->basePoint.z != 0.0)
        putDouble(30, ent->basePoint.z);
    putUtf8(3, ent->name);
    writeAppData(ent->appData);
    putStr(1, "");
    m_writingBlock = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading

bool vxqRW::processTables() {
    // The tables reader receives this object and reads up to the section's end. Afterwards
    // m_nextEntity is set to ENDSEC, which processDxf picks up as the record that closed the
    // section.
    const bool ok = DRW_Sections::readTables(*m_reader, *this);
    if (!ok) {
        failRead("the file ends too early"); // nothing new when a table reader already told why
        return false;
    }
    m_nextEntity = "ENDSEC";
    return true;
}

namespace {

// One table's records: each starts at 0 <recordName> and is handed over at the next code 0.
template <class R, class Add, class Finish>
bool readTable(vxqRW* rw, dxfReader* reader, bool (vxqRW::*next)(int&), const char* recordName, Add add,
               Finish finish) {
    // A record is finished and handed to add only when the next code 0 arrives, so finish always
    // sees all of its groups. Groups before the first matching record are ignored. If the stream
    // ends before ENDTAB, false is returned with the message already set by the next callback.
    std::unique_ptr<R> rec(new R());
    bool reading = false;
    int code;
    while ((rw->*next)(code)) {
        if (code != 0) {
            if (reading)
                rec->parseCode(code, reader);
            continue;
        }
        if (reading) {
            finish(*rec);
            add(*rec);
        }
        const std::string value = reader->heldString();
        if (value == recordName) {
            rec.reset(new R());
            reading = true;
        } else if (value == "ENDTAB") {
            return true;
        }
    }
    return false;
}

} // namespace

bool vxqRW::processVports() {
    return readTable<DRW_Vport>(
        this, m_reader.get(), &vxqRW::nextGroup, "VPORT", [this](DRW_Vport& r) { m_iface->addVport(r); },
        [](DRW_Vport&) {});
}

// The finish step runs updatePattern, so the interface receives each linetype with its pattern
// already updated.
bool vxqRW::processLType() {
    return readTable<DRW_LType>(
        this, m_reader.get(), &vxqRW::nextGroup, "LTYPE", [this](DRW_LType& r) { m_iface->addLType(r); },
        [](DRW_LType& r) { r.updatePattern(); });
}

bool vxqRW::processLayer() {
    return readTable<DRW_Layer>(
        this, m_reader.get(), &vxqRW::nextGroup, "LAYER", [this](DRW_Layer& r) { m_iface->addLayer(r); },
        [](DRW_Layer&) {});
}

bool vxqRW::processTextStyle() {
    return readTable<DRW_Textstyle>(
        this, m_reader.get(), &vxqRW::nextGroup, "STYLE",
        [this](DRW_Textstyle& r) { m_iface->addTextStyle(r); }, [](DRW_Textstyle&) {});
}

bool vxqRW::processAppId() {
    return readTable<DRW_AppId>(
        this, m_reader.get(), &vxqRW::nextGroup, "APPID", [this](DRW_AppId& r) { m_iface->addAppId(r); },
        [](DRW_AppId&) {});
}

bool vxqRW::processDimStyle() {
    return readTable<DRW_Dimstyle>(
        this, m_reader.get(), &vxqRW::nextGroup, "DIMSTYLE",
        [this](DRW_Dimstyle& r) { m_iface->addDimStyle(r); }, [](DRW_Dimstyle&) {});
}

bool vxqRW::processBlocks() {
    // Groups and record names other than BLOCK are passed over until ENDSEC. After each block, the
    // loop goes on to skip the groups of the ENDBLK that stopped it.
    int code;
    while (nextGroup(code)) {
        if (code != 0)
            continue;
        m_nextEntity = m_reader->heldString();
        if (m_nextEntity == "ENDSEC")
            return true;
        if (m_nextEntity != "BLOCK")
            continue;
        if (!processBlock())
            return false;
        // The block's entity reader stopped at its ENDBLK, whose groups are passed over next; a
        // block cut short by the end of the section ends the section here.
        if (m_nextEntity == "ENDSEC")
            return true;
    }
    return false;
}

bool vxqRW::processBlock() {
    // readBlockRecord is given a callback that reads the block's entities through
    // processEntities(true). That call stops at ENDBLK or ENDSEC and leaves the name in
    // m_nextEntity for processBlocks.
    if (readBlockRecord(*m_reader, *m_iface, m_nextEntity, [this] { return processEntities(true); }))
        return true;
    failRead("the file ends too early"); // nothing new when the entities already told why
    return false;
}
