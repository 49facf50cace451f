// OBJECTS and LASERPARAM sections.

#include "fileio/vxq/vxqrw.h"

#include <cmath>
#include <istream>

#include "engine/base/dv_debug.h"
#include "exchange/drw_interface.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_sections.h"
#include "exchange/drw_vxq_entities.h"
#include "exchange/dxfreader.h"
#include "exchange/dxfwriter.h"

namespace {

// Dictionary entry of an image: the file name without folder and extension.
std::string imageEntryName(const std::string& fileName) {
    // Both separators count, and only the last dot is cut: "C:\img\logo.v1.png" gives "logo.v1",
    // and a name without a dot stays whole.
    const std::size_t slash = fileName.find_last_of("/\\");
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

// The root dictionary "C" and the group dictionary "D" have fixed handles. The image dictionary
// takes a fresh handle only when images were written, so with none no handle is used up.
bool vxqRW::writeObjects() {
    std::string imgDictHandle;
    putStr(0, "DICTIONARY");
    putStr(5, "C");
    putStr(330, "0");
    putStr(100, "AcDbDictionary");
    putInt(281, 1);
    putStr(3, "ACAD_GROUP");
    putStr(350, "D");
    if (!m_imageDef.empty()) {
        imgDictHandle = nextHandle();
        putStr(3, "ACAD_IMAGE_DICT");
        putStr(350, imgDictHandle);
    }
    putStr(0, "DICTIONARY");
    putStr(5, "D");
    putStr(330, "C");
    putStr(100, "AcDbDictionary");
    putInt(281, 1);

    // Each reactor pair gives one record: first is the reactor's own handle, second its owner,
    // written as both 330 groups.
    for (const std::unique_ptr<DRW_ImageDef>& def : m_imageDef) {
        for (const auto& r : def->reactors) {
            putStr(0, "IMAGEDEF_REACTOR");
            putStr(5, r.first);
            putStr(330, r.second);
            putStr(100, "AcDbRasterImageDefReactor");
            putInt(90, 2);
            putStr(330, r.second);
        }
    }
    if (!m_imageDef.empty()) {
        putStr(0, "DICTIONARY");
        putStr(5, imgDictHandle);
        putStr(330, "C");
        putStr(100, "AcDbDictionary");
        putInt(281, 1);
        // Each entry pairs an image's short name with the handle of its IMAGEDEF record below.
        for (const std::unique_ptr<DRW_ImageDef>& def : m_imageDef) {
            putUtf8(3, imageEntryName(def->fileName));
            putStr(350, toHexStr(static_cast<int>(def->handle)));
        }
    }
    for (const std::unique_ptr<DRW_ImageDef>& def : m_imageDef) {
        putStr(0, "IMAGEDEF");
        putStr(5, toHexStr(static_cast<int>(def->handle)));
        putStr(102, "{ACAD_REACTORS");
        // These handles point the definition back at the reactor records written above.
        for (const auto& r : def->reactors)
            putStr(330, r.first);
        putStr(102, "}");
        putStr(100, "AcDbRasterImageDef");
        putInt(90, 0);
        putUtf8(1, def->fileName);
        putDouble(10, def->pixelsU);
        putDouble(20, def->pixelsV);
        putDouble(11, def->pixelSizeU);
        putDouble(21, def->pixelSizeV);
        putInt(280, def->loaded);
        putInt(281, def->resolutionUnits);
    }
    // The definitions handed out by writeImage are freed here, so the pointers it returned must
    // not be used after OBJECTS.
    m_imageDef.clear();

    // The interface's own objects, such as plot settings through writePlotSettings, follow the
    // fixed dictionaries and image records.
    m_iface->writeObjects();
    return true;
}

// Each plot settings record takes a fresh handle from the same counter as the entities.
bool vxqRW::writePlotSettings(DRW_PlotSettings* ent) {
    putStr(0, "PLOTSETTINGS");
    putStr(5, nextHandle());
    putStr(100, "AcDbPlotSettings");
    putUtf8(6, ent->pageName);
    putDouble(40, ent->marginLeft);
    putDouble(41, ent->marginBottom);
    putDouble(42, ent->marginRight);
    putDouble(43, ent->marginTop);
    return true;
}

bool vxqRW::processObjects() {
    int code;
    if (!nextGroup(code))
        return false;
    if (code != 0) {
        fail("the OBJECTS section does not start with an object (" + where() + ")");
        return false;
    }
    // m_nextEntity holds the name of the record at hand; the loop relies on every handler leaving
    // it at the name of the following record.
    m_nextEntity = m_reader->heldString();
    for (;;) {
        if (m_nextEntity == "ENDSEC")
            return true;
        if (m_nextEntity == "IMAGEDEF") {
            if (!processImageDef())
                return false;
            continue;
        }
        if (m_nextEntity == "PLOTSETTINGS") {
            if (!processPlotSettings())
                return false;
            continue;
        }
        // Object types that are not handled are read and thrown away so that the section can go
        // on.
        DRW_SkippedRecord skipped;
        if (!readRecordGroups(*m_reader, skipped, m_nextEntity)) {
            failRead("the file ends too early");
            return false;
        }
    }
}

bool vxqRW::processImageDef() {
    DRW_ImageDef def;
    if (!readRecordGroups(*m_reader, def, m_nextEntity)) {
        failRead("the file ends too early");
        return false;
    }
    // The definition is handed over only after the whole record was read; when the file ends
    // early, nothing is passed.
    m_iface->linkImage(def);
    return true;
}

bool vxqRW::processPlotSettings() {
    DRW_PlotSettings ps;
    if (!readRecordGroups(*m_reader, ps, m_nextEntity)) {
        failRead("the file ends too early");
        return false;
    }
    m_iface->addPlotSettings(ps);
    return true;
}

// ---------------------------------------------------------------------------------------------
// LASERPARAM

bool vxqRW::writeLaserParam(DRW_LaserParam* ent) {
    // Pens come first, then mark settings, then graphic values; each variant's code decides its
    // group.
    for (const DRW_VariantList& pen : ent->penParams)
        for (const DRW_Variant& v : pen)
            writeVariant(v);
    for (const DRW_Variant& v : ent->markSettings)
        writeVariant(v);
    for (const DRW_Variant& v : ent->graphicValues)
        writeVariant(v);
    return true;
}

// The record reads its groups itself; whether it stopped at the end of the file or at a group it
// could not read tells the stream.
std::string vxqRW::laserReadFailure() const {
    // The status tells a group that could not be read apart from a plain end of input.
    const dxfReader::Status s = m_reader->status();
    if (s == dxfReader::Status::UnknownCode || s == dxfReader::Status::StreamError ||
        s == dxfReader::Status::OutOfRange)
        return "the LASERPARAM section holds a group that cannot be read (" + where() + ")";
    return "the file ends inside the LASERPARAM section (" + where() + ")";
}

bool vxqRW::processLaserParam() {
    // In the text form a parameter line without a number reads as NaN here, not as 0.
    struct MarkBad {
        dxfReaderAscii* r;
        explicit MarkBad(dxfReaderAscii* reader) : r(reader) {
            if (r)
                r->setMarkBadReals(true);
        }
        ~MarkBad() {
            if (r)
                r->setMarkBadReals(false);
        }
    } markBad(m_ascii);
    DRW_LaserParam lp;
    int code;
    if (!nextGroup(code))
        return false;
    for (;;) {
        // A section may be empty: a leading code 0 ends it at once.
        if (code == 0) {
            m_nextEntity = m_reader->heldString();
            break;
        }
        if (code < 0) {
            fail(laserReadFailure());
            return false;
        }
        // parseCode uses up the value and returns the next group code: 0 at the next record,
        // negative on an error.
        code = lp.parseCode(code, m_reader.get());
        if (code < 0) {
            fail(laserReadFailure());
            return false;
        }
        if (code == 0) {
            m_nextEntity = m_reader->heldString();
            break;
        }
    }

    // A document has exactly 100 pens: more than that are cut here, fewer are left for the
    // filter to pad from its default set. What the file held is reported either way.
    m_pensRead = static_cast<int>(lp.penParams.size());
    // With 120 pens, m_pensRead is 120, one issue is noted and 100 pens are kept; 80 pens are left
    // as they are.
    if (m_pensRead > kPenCount) {
        m_laserIssues.push_back("the file holds " + std::to_string(m_pensRead) + " pens; pens after " +
                                std::to_string(kPenCount) + " are dropped");
        lp.penParams.resize(kPenCount);
    }
    for (std::size_t p = 0; p < lp.penParams.size(); ++p) {
        for (const DRW_Variant& v : lp.penParams[p]) {
            // A NaN here comes from a text line without a number, which MarkBad turns into NaN, or
            // from a binary value as stored.
            if (v.type() == DRW_Variant::DOUBLE && !std::isfinite(v.d()))
                m_laserIssues.push_back("pen " + std::to_string(p) + ": group " + std::to_string(v.code()) +
                                        " is not a number");
        }
    }
    // Every issue is logged, and the record is handed over all the same.
    for (const std::string& issue : m_laserIssues)
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "vxqRW: %s: %s", m_fileName.c_str(), issue.c_str());
    m_iface->addLaserParam(lp);
    return true;
}
