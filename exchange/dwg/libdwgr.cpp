/*
 * Drives one DWG read. read() opens the file and openAndDispatch() picks a version reader from the
 * six-byte version line. The reader then reads its metadata and file header, and processDwg() runs
 * the section steps and hands the header, tables, blocks, entities and objects to the interface.
 * Every failure goes through fail(), which keeps only the first code and detail, so getError() and
 * errorText() name the earliest failing step while later steps still run. The reader exists only
 * while read() runs and is reset before it returns.
 */
#include "exchange/dwg/libdwgr.h"

#include <cstring>
#include <fstream>

#include "exchange/drw_debug.h"
#include "exchange/drw_header.h"
#include "exchange/dwg/dwgreader.h"

// A null name is kept as the empty string, so read() then fails to open it and reports OpenFailed.
dwgR::dwgR(const char* name) : fileName(name ? name : "") {
    DRW_Debug::instance()->setLevel(0);
}

dwgR::~dwgR() = default;

void dwgR::setDebug(int level) {
    DRW_Debug::instance()->setLevel(level == 1 ? 1 : 0);
}

void dwgR::fail(int code, const std::string& detail) {
    // Only the first failure is recorded: a later step that fails as a result of an earlier one
    // cannot overwrite the code and detail of the step that failed first.
    if (error != NoError)
        return;
    error = code;
    detail_ = detail;
}

std::string dwgR::errorText() const {
    static const char* const steps[] = {
        "",
        "no receiver for the drawing",
        "the file cannot be opened",
        "not a DWG file of a supported version (R13 to 2018)",
        "the file's metadata cannot be read",
        "the file header cannot be read",
        "the header section cannot be read",
        "the object map cannot be read",
        "the classes section cannot be read",
        "the tables cannot be read",
        "the blocks cannot be read",
        "the entities cannot be read",
        "the objects cannot be read",
    };
    // steps is indexed by the error code itself, so its order must follow the Error enum: 7
    // (BadHandles) is the object map and 8 the classes. Codes outside 1..12 give empty text.
    if (error <= NoError || error > BadObjects)
        return std::string();
    std::string text = steps[error];
    if (!detail_.empty())
        text += " (" + detail_ + ")";
    return text;
}

bool dwgR::read(DRW_Interface* interface_, bool ext) {
    applyExt = ext;
    iface = interface_;
    if (!iface) {
        fail(NoInterface);
        return false;
    }
    std::ifstream filestr(fileName, std::ios::in | std::ios::binary);
    if (!filestr.is_open() || !filestr.good()) {
        fail(OpenFailed, fileName);
        return false;
    }
    // On an unknown version openAndDispatch leaves reader null, so the block below is skipped and
    // its false result stands. The metadata must be read before the file header, and both before
    // processDwg.
    bool isOk = openAndDispatch(&filestr);
    if (reader) {
        isOk = reader->readMetaData();
        if (!isOk) {
            fail(BadMetaData, reader->problem());
        } else {
            isOk = reader->readFileHeader();
            if (!isOk)
                fail(BadFileHeader, reader->problem());
            else
                isOk = processDwg();
        }
    }
    filestr.close();
    // The reader was built on a pointer to the local stream, so it is destroyed here and does not
    // outlive filestr.
    reader.reset();
    return isOk;
}

bool dwgR::openAndDispatch(std::istream* stream) {
    DRW_Debug::instance()->print("dwgR::read 1\n");
    // Seven bytes with a zero at the end: a file shorter than six bytes leaves zeros behind, and
    // the strlen in the BadVersion message cannot run past the array.
    char line[7] = {0};
    stream->read(line, 6);
    // clear() undoes the eof and fail bits a short file leaves, so the seek back to the start
    // succeeds and the reader sees the file from byte 0.
    stream->clear();
    stream->seekg(0, std::ios::beg);
    DRW_Debug::instance()->print("dwgR::read 2\n");
    static const struct {
        const char* text;
        DRW_Version version;
    } versions[] = {
        {"AC1006", AC1006}, {"AC1009", AC1009}, {"AC1012", AC1012}, {"AC1014", AC1014}, {"AC1015", AC1015},
        {"AC1018", AC1018}, {"AC1021", AC1021}, {"AC1024", AC1024}, {"AC1027", AC1027}, {"AC1032", AC1032},
    };
    version = UNKNOWNV;
    for (const auto& v : versions) {
        if (std::memcmp(line, v.text, 6) == 0) {
            version = v.version;
            break;
        }
    }
    // AC1006 and AC1009 match the table but have no case here, so they end in BadVersion with
    // version still set to them.
    switch (version) {
    case AC1012:
    case AC1014:
    case AC1015:
        reader.reset(new dwgReader15(stream, this));
        break;
    case AC1018:
        reader.reset(new dwgReader18(stream, this));
        break;
    case AC1021:
        reader.reset(new dwgReader21(stream, this));
        break;
    case AC1024:
        reader.reset(new dwgReader24(stream, this));
        break;
    case AC1027:
        reader.reset(new dwgReader27(stream, this));
        break;
    case AC1032:
        reader.reset(new dwgReader32(stream, this));
        break;
    default:
        fail(BadVersion, std::string(line, std::strlen(line)));
        return false;
    }
    return true;
}

bool dwgR::processDwg() {
    DRW_Debug::instance()->print("dwgR::processDwg() start processing dwg\n");
    DRW_HeaderVars hdr;
    bool ret = true;
    // Every step runs even after a failure: a damaged drawing is imported as far as it can be read.
    const struct {
        int code;
        bool ok;
    } steps[] = {
        {BadHeader, reader->readDwgHeader(hdr)},
        {BadClasses, reader->readDwgClasses()},
        {BadHandles, reader->readDwgHandles()},
        {BadTables, reader->readDwgTables(hdr)},
    };
    for (const auto& s : steps) {
        if (!s.ok) {
            fail(s.code, reader->problem());
            ret = false;
        }
    }
    // The header and every table map reach the interface even after a failed step, holding
    // whatever was read. Blocks, entities and objects follow in that order.
    iface->addHeader(hdr);
    for (auto& it : reader->lineTypeMap)
        iface->addLType(*it.second);
    for (auto& it : reader->layerMap)
        iface->addLayer(*it.second);
    for (auto& it : reader->textStyleMap)
        iface->addTextStyle(*it.second);
    for (auto& it : reader->dimStyleMap)
        iface->addDimStyle(*it.second);
    for (auto& it : reader->vportMap)
        iface->addVport(*it.second);
    for (auto& it : reader->appIdMap)
        iface->addAppId(*it.second);
    if (!reader->readDwgBlocks(*iface)) {
        fail(BadBlocks, reader->problem());
        ret = false;
    }
    if (!reader->readDwgEntities(*iface)) {
        fail(BadEntities, reader->problem());
        ret = false;
    }
    if (!reader->readDwgObjects(*iface)) {
        fail(BadObjects, reader->problem());
        ret = false;
    }
    hdr.vars.clear();
    return ret;
}
