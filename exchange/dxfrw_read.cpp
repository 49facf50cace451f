// Reading side of dxfRW: sections, tables, blocks, objects and the entity loop.
#include "exchange/dxfrw.h"

#include <cstring>

#include "engine/base/dv_debug.h"
#include "exchange/drw_debug.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_interface.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_sections.h"
#include "exchange/drw_vxq_entities.h"
#include "exchange/dxfreader.h"
#include "exchange/dxfwriter.h"

namespace {

// Shorthand for the exchange trace singleton, so each reading step can log its entry in one call.
DRW_Debug& trace() {
    return *DRW_Debug::instance();
}

} // namespace

// A null name becomes an empty file name, so later opens fail cleanly instead of building a string
// from null. The trace starts switched off for every new instance.
dxfRW::dxfRW(const char* name) : fileName(name ? name : "") {
    DRW_Debug::instance()->setLevel(0);
}

dxfRW::~dxfRW() = default;

// Only level 1 turns the trace on; 2, -1 or any other value switch it off.
void dxfRW::setDebug(int level) {
    DRW_Debug::instance()->setLevel(level == 1 ? 1 : 0);
}

// Only the first failure of a read or write is kept and logged: the levels it passes through on
// the way out add nothing to it. A read failure carries the reader's place in the file.
void dxfRW::fail(Error e, const std::string& what) {
    // Because only the first failure is kept, a caller that reports an error and then returns
    // false through several levels does not overwrite the first, more precise text.
    if (error_ != NoError)
        return;
    error_ = e;
    // A place is appended only while a reader exists, so open failures, raised after the reader is
    // dropped, carry the bare text.
    errorText_ = reader ? what + " (" + reader->where(section_, nextentity) + ")" : what;
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DXF file '%s': %s", fileName.c_str(),
                                errorText_.c_str());
}

// The reader stopped before the final 0 "EOF": its status tells why.
void dxfRW::failRead() {
    // An Ok status here means a section already failed on its own, for example with BadStructure,
    // and fail() ignores the later call. End also lands in the default branch: the stream stopped
    // cleanly between groups, but before 0 "EOF".
    switch (reader->status()) {
    case dxfReader::Status::UnknownCode:
    case dxfReader::Status::StreamError:
    case dxfReader::Status::OutOfRange:
        fail(BadGroup, reader->failure());
        break;
    case dxfReader::Status::Truncated:
        fail(Truncated, "the file ends inside a group, before its end marker");
        break;
    default:
        fail(Truncated, "the file ends before its end marker");
        break;
    }
}

// Each call starts from a cleared error, section and record name, so a reused instance never
// reports an earlier file's failure.
bool dxfRW::read(DRW_Interface* interface_, bool ext) {
    applyExt = ext;
    error_ = NoError;
    errorText_.clear();
    section_.clear();
    nextentity.clear();
    if (!interface_) {
        fail(NoInterface, "nothing to receive the drawing");
        return false;
    }
    trace().print("dxfRW::read 1def\n");
    // A probe reads up to the sentinel's length; got is smaller for files shorter than the
    // sentinel.
    char head[DRW_BinarySentinelSize] = {};
    std::size_t got = 0;
    {
        // The probe lives in its own scope, so it is closed before the file is opened again for
        // the real read.
        std::ifstream probe(fileName, std::ios::in | std::ios::binary);
        if (!probe.is_open() || !probe.good()) {
            fail(OpenFailed, "cannot be opened for reading");
            return false;
        }
        probe.read(head, DRW_BinarySentinelSize);
        got = static_cast<std::size_t>(probe.gcount());
    }
    iface = interface_;
    trace().print("dxfRW::read 2\n");

    // The file is binary only when all the sentinel bytes are present and match; any shorter file
    // is read as text.
    binFile =
        got == DRW_BinarySentinelSize && std::memcmp(head, DRW_BinarySentinel, DRW_BinarySentinelSize) == 0;
    std::ifstream in;
    if (binFile) {
        in.open(fileName, std::ios::in | std::ios::binary);
        // The binary reader expects the stream to stand just after the sentinel, and it counts its
        // byte offsets from the start of the stream.
        in.seekg(static_cast<std::streamoff>(DRW_BinarySentinelSize));
        reader.reset(new dxfReaderBinary(in, DRW_BinaryLayout::Published));
        trace().print("dxfRW::read binary file\n");
    } else {
        // Text mode lets the platform convert line endings before the text reader splits lines.
        in.open(fileName, std::ios::in);
        // Some programs start UTF-8 files with a byte-order mark; it is no part of the first group.
        if (got >= 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0)
            in.seekg(3);
        reader.reset(new dxfReaderAscii(in));
    }
    // This check also covers a failed seek past the sentinel or byte-order mark.
    if (!in.is_open() || !in.good()) {
        // Dropping the reader first keeps fail() from asking a reader on an unusable stream for
        // its place.
        reader.reset();
        fail(OpenFailed, "cannot be opened for reading");
        return false;
    }
    const bool ok = processDxf();
    // processDxf() returns false both when the reader stops and when a section rejects its
    // content; in the second case failRead() adds nothing, because the error is already set.
    if (!ok)
        failRead(); // no second log when a section already told why
    // The version comes from the reader's text encoding, whatever it holds at this point, whether
    // or not the read succeeded.
    version = reader->encoding().version();
    // The reader holds a reference to in, so it must be destroyed before the stream is closed and
    // goes out of scope.
    reader.reset();
    in.close();
    return ok;
}

// A small state machine over top-level groups: the 0 SECTION, 2 name and 0 ENDSEC records move
// inSection, and each known section is handed to its processor, which reads through its own
// ENDSEC.
bool dxfRW::processDxf() {
    trace().print("dxfRW::processDxf() start processing dxf\n");
    int code = -1;
    bool inSection = false;
    // Comments are kept only until the first record: the first code 0 switches skipping on, so
    // only 999 groups before it reach the header.
    reader->setSkipComments(false);
    while (reader->readGroup(code)) {
        if (code == 999) {
            header_.addComment(reader->heldString());
        } else if (code == 0) {
            reader->setSkipComments(true);
            const std::string& s = reader->heldString();
            if (!inSection) {
                if (s == "SECTION")
                    inSection = true;
                else if (s == "EOF")
                    return true;
            } else if (s == "ENDSEC") {
                // Reached only for sections that stay in this loop, such as CLASSES after its
                // first non-record group.
                inSection = false;
            }
        } else if (code == 2 && inSection) {
            // The name is copied because heldString() refers to the reader's buffer, which the
            // section processor overwrites.
            const std::string sectionName = reader->heldString();
            section_ = sectionName;
            nextentity.clear();
            bool known = true;
            bool ok = true;
            if (sectionName == "HEADER")
                ok = processHeader();
            else if (sectionName == "TABLES")
                ok = processTables();
            else if (sectionName == "BLOCKS")
                ok = processBlocks();
            else if (sectionName == "ENTITIES")
                ok = processEntities(false);
            else if (sectionName == "OBJECTS")
                ok = processObjects();
            else
                known = false; // CLASSES and others: their groups pass through this loop
            // A known processor returns true only after consuming its ENDSEC, so the loop resets
            // the section state itself.
            if (known) {
                if (!ok)
                    return false;
                inSection = false;
                section_.clear();
                nextentity.clear();
            }
        } else {
            // Example: in CLASSES, 0 CLASS records leave inSection set, the first value group
            // clears it, and the later 0 ENDSEC then matches neither SECTION nor EOF and is
            // ignored.
            inSection = false; // also ends an unknown section's records (CLASSES)
        }
    }
    // Reached when the reader stops. A 0 EOF read while inSection was still set, as in a last
    // section with no ENDSEC, still counts as a complete file.
    return code == 0 && reader->heldString() == "EOF";
}

// Every non-record group goes to the header. The first code 0 must be ENDSEC, and only then is the
// header delivered; at end of stream nothing is delivered.
bool dxfRW::processHeader() {
    trace().print("dxfRW::processHeader\n");
    int code = 0;
    while (reader->readGroup(code)) {
        if (code != 0) {
            header_.parseCode(code, reader.get());
            continue;
        }
        if (reader->heldString() == "ENDSEC") {
            iface->addHeader(header_);
            return true;
        }
        fail(BadStructure, "the HEADER section holds a record");
        return false;
    }
    return false;
}

bool dxfRW::processTables() {
    trace().print("dxfRW::processTables\n");
    // The table loop is shared with the native format and receives this object to reach the table
    // processors.
    return DRW_Sections::readTables(*reader, *this);
}

// One fresh record per table entry: no field carries over from the entry before, and a record
// of a foreign name inside the table is passed over without touching the entry delivered.
template <class Record, class Deliver> bool dxfRW::readTable(const char* recordName, Deliver deliver) {
    // rec stays empty until a record of recordName begins. Example: the table's own 2 LTYPE, 5 and
    // 70 groups after 0 TABLE are dropped, because no record is open yet.
    std::unique_ptr<Record> rec;
    int code = 0;
    while (reader->readGroup(code)) {
        if (code != 0) {
            if (rec)
                rec->parseCode(code, reader.get());
            continue;
        }
        // A record is complete only when the next code 0 arrives, so a record cut off by the end
        // of the stream is never delivered.
        if (rec) {
            deliver(*rec);
            rec.reset();
        }
        // Compared before the next read overwrites the held string.
        const std::string& s = reader->heldString();
        if (s == recordName)
            rec.reset(new Record);
        else if (s == "ENDTAB")
            return true;
    }
    return false;
}

bool dxfRW::processLType() {
    trace().print("dxfRW::processLType\n");
    // The pattern is rebuilt from the parsed groups before the line type is delivered.
    return readTable<DRW_LType>("LTYPE", [this](DRW_LType& r) {
        r.updatePattern();
        iface->addLType(r);
    });
}

bool dxfRW::processLayer() {
    trace().print("dxfRW::processLayer\n");
    return readTable<DRW_Layer>("LAYER", [this](DRW_Layer& r) { iface->addLayer(r); });
}

bool dxfRW::processTextStyle() {
    trace().print("dxfRW::processTextStyle");
    return readTable<DRW_Textstyle>("STYLE", [this](DRW_Textstyle& r) { iface->addTextStyle(r); });
}

bool dxfRW::processVports() {
    trace().print("dxfRW::processVports");
    return readTable<DRW_Vport>("VPORT", [this](DRW_Vport& r) { iface->addVport(r); });
}

bool dxfRW::processAppId() {
    trace().print("dxfRW::processAppId");
    return readTable<DRW_AppId>("APPID", [this](DRW_AppId& r) { iface->addAppId(r); });
}

bool dxfRW::processDimStyle() {
    trace().print("dxfRW::processDimStyle");
    return readTable<DRW_Dimstyle>("DIMSTYLE", [this](DRW_Dimstyle& r) { iface->addDimStyle(r); });
}

bool dxfRW::processBlocks() {
    trace().print("dxfRW::processBlocks\n");
    int code = 0;
    // Groups between blocks are passed over; only 0 BLOCK starts a block and 0 ENDSEC ends the
    // section.
    while (reader->readGroup(code)) {
        if (code != 0)
            continue;
        const std::string& s = reader->heldString();
        if (s == "BLOCK") {
            if (!processBlock())
                return false;
        } else if (s == "ENDSEC") {
            return true;
        }
    }
    return false;
}

bool dxfRW::processBlock() {
    trace().print("dxfRW::processBlock");
    // nextentity is shared with the block reader, so the entity loop in processEntities(true)
    // continues from the record name the block reader left there.
    return readBlockRecord(*reader, *iface, nextentity, [this] { return processEntities(true); });
}

bool dxfRW::processObjects() {
    trace().print("dxfRW::processObjects\n");
    int code = 0;
    // End of stream right after the section name returns false, and read() then reports it through
    // failRead().
    if (!reader->readGroup(code))
        return false;
    if (code != 0) {
        fail(BadStructure, "the OBJECTS section does not start with a record");
        return false;
    }
    nextentity = reader->heldString();
    // The loop has no read of its own: it exits only at ENDSEC or on a failing call, so it depends
    // on each branch leaving nextentity at the name of the following record.
    for (;;) {
        if (nextentity == "ENDSEC")
            return true;
        if (nextentity == "IMAGEDEF") {
            if (!processImageDef())
                return false;
        } else if (nextentity == "PLOTSETTINGS") {
            if (!processPlotSettings())
                return false;
        } else if (!skipRecord()) {
            return false;
        }
    }
}

bool dxfRW::skipRecord() {
    // rec is a local discarded on return, so the groups read into it reach no receiver.
    DRW_SkippedRecord rec;
    return readRecordGroups(*reader, rec, nextentity);
}

bool dxfRW::processImageDef() {
    trace().print("dxfRW::processImageDef");
    DRW_ImageDef def;
    if (!readRecordGroups(*reader, def, nextentity))
        return false;
    // The definition is handed to the interface only after all its groups were read.
    iface->linkImage(def);
    return true;
}

bool dxfRW::processPlotSettings() {
    trace().print("dxfRW::processPlotSettings");
    DRW_PlotSettings ps;
    if (!readRecordGroups(*reader, ps, nextentity))
        return false;
    iface->addPlotSettings(ps);
    return true;
}

// ---------------------------------------------------------------- entities

template <class Record, class Deliver> bool dxfRW::readEntity(bool extrude, Deliver deliver) {
    // A fresh record per entity, so no field carries over from the previous entity of the same
    // kind.
    Record rec;
    if (!readRecordGroups(*reader, rec, nextentity))
        return false;
    // The extrusion is applied only when the entity kind takes it and the caller of read() asked
    // for it with ext.
    if (extrude && applyExt)
        rec.extrudeToWorld();
    deliver(rec);
    return true;
}

// Entities reach the loop through nextentity; each branch must leave it at the next record's name,
// or the loop would handle the same record forever.
bool dxfRW::processEntities(bool isblock) {
    trace().print("dxfRW::processEntities\n");
    if (!isblock) {
        // The section must open with a record; inside a block, processBlock already read the
        // name of the first entity and its groups follow untouched.
        int code = 0;
        if (!reader->readGroup(code))
            return false;
        if (code != 0) {
            fail(BadStructure, "the ENTITIES section does not start with a record");
            return false;
        }
        nextentity = reader->heldString();
    }
    for (;;) {
        // The name is copied because the branch below overwrites nextentity.
        const std::string name = nextentity;
        bool ok = true;
        // ENDBLK ends the loop when it runs inside a block, ENDSEC when it runs for the section.
        if (name == "ENDSEC" || name == "ENDBLK")
            return true;
        if (name == "POINT")
            ok = readEntity<DRW_Point>(false, [this](DRW_Point& r) { iface->addPoint(r); });
        else if (name == "LINE")
            ok = readEntity<DRW_Line>(false, [this](DRW_Line& r) { iface->addLine(r); });
        else if (name == "CIRCLE")
            ok = readEntity<DRW_Circle>(true, [this](DRW_Circle& r) { iface->addCircle(r); });
        else if (name == "MULTIARC")
            ok = readEntity<DRW_MultiArc>(true, [this](DRW_MultiArc& r) { iface->addMultiArc(r); });
        else if (name == "ARC")
            ok = readEntity<DRW_Arc>(true, [this](DRW_Arc& r) { iface->addArc(r); });
        else if (name == "ELLIPSE")
            ok = readEntity<DRW_Ellipse>(true, [this](DRW_Ellipse& r) { iface->addEllipse(r); });
        else if (name == "TRACE")
            ok = readEntity<DRW_Trace>(true, [this](DRW_Trace& r) { iface->addTrace(r); });
        else if (name == "SOLID")
            ok = readEntity<DRW_Solid>(true, [this](DRW_Solid& r) { iface->addSolid(r); });
        else if (name == "INSERT")
            ok = readEntity<DRW_Insert>(false, [this](DRW_Insert& r) { iface->addInsert(r); });
        else if (name == "LWPOLYLINE")
            ok = readEntity<DRW_LWPolyline>(true, [this](DRW_LWPolyline& r) { iface->addLWPolyline(r); });
        else if (name == "POLYLINE")
            ok = processPolyline();
        else if (name == "TEXT")
            ok = readEntity<DRW_Text>(false, [this](DRW_Text& r) { iface->addText(r); });
        else if (name == "MTEXT")
            ok = readEntity<DRW_MText>(false, [this](DRW_MText& r) {
                // The angle is derived from the parsed groups before the text is delivered.
                r.updateAngle();
                iface->addMText(r);
            });
        else if (name == "HATCH")
            ok = readEntity<DRW_Hatch>(false, [this](DRW_Hatch& r) { iface->addHatch(r); });
        else if (name == "SPLINE")
            ok = readEntity<DRW_Spline>(false, [this](DRW_Spline& r) { iface->addSpline(r); });
        else if (name == "3DFACE")
            ok = readEntity<DRW_3Dface>(false, [this](DRW_3Dface& r) { iface->add3dFace(r); });
        else if (name == "VIEWPORT")
            ok = readEntity<DRW_Viewport>(false, [this](DRW_Viewport& r) { iface->addViewport(r); });
        else if (name == "IMAGE")
            ok = readEntity<DRW_Image>(false, [this](DRW_Image& r) { iface->addImage(r); });
        else if (name == "DIMENSION")
            ok = processDimension();
        else if (name == "LEADER")
            ok = readEntity<DRW_Leader>(false, [this](DRW_Leader& r) { iface->addDimLeader(r); });
        else if (name == "RAY")
            ok = readEntity<DRW_Ray>(false, [this](DRW_Ray& r) { iface->addRay(r); });
        else if (name == "XLINE")
            ok = readEntity<DRW_Xline>(false, [this](DRW_Xline& r) { iface->addXline(r); });
        else
            ok = skipRecord(); // every other record, the program's own among them
        // A failure stops the whole section: the entities already delivered stay delivered, and
        // nothing after the failing record is read.
        if (!ok)
            return false;
    }
}

// The polyline's own groups end at the first code 0. If that record is VERTEX, the vertices and
// the SEQEND record are read; otherwise the polyline is delivered with no vertices, and nextentity
// already names the following record.
bool dxfRW::processPolyline() {
    trace().print("dxfRW::processPolyline");
    DRW_Polyline pl;
    int code = 0;
    while (reader->readGroup(code)) {
        if (code != 0) {
            pl.parseCode(code, reader.get());
            continue;
        }
        nextentity = reader->heldString();
        if (nextentity == "VERTEX") {
            if (!processVertex(&pl))
                return false;
            // The SEQEND record's own groups (handle, owner, layer) belong to it, not to the
            // polyline: pass them over up to the next record.
            if (!skipRecord())
                return false;
        }
        // Delivered after its vertices, so the receiver gets the polyline whole.
        iface->addPolyline(pl);
        return true;
    }
    // The stream ended inside the polyline's groups, so nothing is delivered.
    return false;
}

bool dxfRW::processVertex(DRW_Polyline* pl) {
    trace().print("dxfRW::processVertex");
    // Each vertex is a new shared object that the polyline keeps after it is appended.
    std::shared_ptr<DRW_Vertex> v = std::make_shared<DRW_Vertex>();
    int code = 0;
    bool inVertex = true;
    while (reader->readGroup(code)) {
        if (code != 0) {
            if (inVertex)
                v->parseCode(code, reader.get());
            continue;
        }
        // A vertex is appended when its record ends; after a foreign record inVertex is false, so
        // the last vertex is not appended twice.
        if (inVertex)
            pl->appendVertex(v);
        nextentity = reader->heldString();
        // Returns with nextentity at SEQEND, whose groups processPolyline() then skips.
        if (nextentity == "SEQEND")
            return true;
        // A foreign record among the vertices is passed over; each vertex is appended once.
        inVertex = nextentity == "VERTEX";
        if (inVertex)
            v = std::make_shared<DRW_Vertex>();
    }
    return false;
}

bool dxfRW::processDimension() {
    trace().print("dxfRW::processDimension");
    DRW_Dimension dim;
    if (!readRecordGroups(*reader, dim, nextentity))
        return false;
    // Only the low four bits select the kind; the higher bits are flags. Example: type 33 (0x21)
    // gives 1, an aligned dimension.
    switch (dim.type & 0x0F) {
    case 0:
        iface->addDimLinear(DRW_DimLinear(dim));
        break;
    case 1:
        iface->addDimAligned(DRW_DimAligned(dim));
        break;
    case 2:
        iface->addDimAngular(DRW_DimAngular(dim));
        break;
    case 3:
        iface->addDimDiametric(DRW_DimDiametric(dim));
        break;
    case 4:
        iface->addDimRadial(DRW_DimRadial(dim));
        break;
    case 5:
        iface->addDimAngular3P(DRW_DimAngular3p(dim));
        break;
    case 6:
        iface->addDimOrdinate(DRW_DimOrdinate(dim));
        break;
    default:
        // Such a dimension is dropped, but the read still succeeds.
        break; // kinds 7 to 15 do not exist
    }
    return true;
}
