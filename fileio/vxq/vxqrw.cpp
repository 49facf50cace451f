/*
 * Writes the program's native drawing file and holds the typed group writers that the record
 * writers share. write() resets the per-operation state, creates a temporary file beside the
 * target and starts it with the binary sentinel or a 999 comment. It then writes the sections in a
 * fixed order, calling the interface back for header values, entities, objects and laser
 * parameters, and those callbacks come back through the put* writers. The put* writers pick each
 * group's width from vxqGroupType, not from the caller's value type. A failing stream sets
 * m_writeFailed and keeps only the first reason through fail(); the target is replaced by rename
 * only after every write, the close and fsync succeeded.
 */
#include "fileio/vxq/vxqrw.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/dv_debug.h"
#include "exchange/drw_debug.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_interface.h"
#include "exchange/drw_objects.h"
#include "exchange/dxfreader.h"
#include "exchange/dxfwriter.h"
#include "fileio/vxq/vxq_grouptypes.h"

namespace {

// Removes the temporary file of a write that did not reach its end (error or exception).
class TempFileGuard {
public:
    // The path to delete on destruction; an empty path means there is nothing to delete.
    explicit TempFileGuard(std::string path) : m_path(std::move(path)) {}
    ~TempFileGuard() {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    // Clearing the path turns the destructor into a no-op; write() calls this only after the
    // rename succeeded.
    void release() { m_path.clear(); }

private:
    std::string m_path;
};

// A fresh name beside the target, so that the final rename stays on one file system.
std::string makeTempName(const std::string& target) {
    // mkstemp needs a writable, NUL-terminated template ending in six X's, which it overwrites in
    // place; "a.vxq" gives the template "a.vxq.XXXXXX".
    std::string tmpl = target + ".XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // mkstemp creates the file exclusively, so the name is reserved. The descriptor is closed
    // because write() reopens the file by name; on failure errno stays set for the caller's
    // message.
    const int fd = ::mkstemp(buf.data());
    if (fd < 0)
        return std::string();
    ::close(fd);
    return std::string(buf.data());
}

// The new file gets the old file's permissions, or the usual ones for a new file.
void copyPermissions(const std::string& from, const std::string& to) {
    struct stat st;
    // The mask 07777 keeps the permission and special bits and drops the file-type bits of
    // st_mode.
    if (::stat(from.c_str(), &st) == 0) {
        ::chmod(to.c_str(), st.st_mode & 07777);
        return;
    }
    // A new target (stat failed) has no mode to copy. umask can only be read by setting it, so it
    // is restored at once; a mask of 022 gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(to.c_str(), 0666 & ~mask);
}

// The file is reopened by name because the ofstream exposes no descriptor. fsync makes its bytes
// durable before the rename; false leaves errno for the caller.
bool syncToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// A null name becomes empty, which write() rejects with "no file name".
vxqRW::vxqRW(const char* fileName) : m_fileName(fileName ? fileName : "") {
    DRW_Debug::instance()->setLevel(0);
}

vxqRW::~vxqRW() = default;

std::string vxqRW::toHexStr(int n) {
    char buf[16];
    // %X takes an unsigned value; 49 prints as "31" and 255 as "FF", and 16 bytes hold the at most
    // 8 digits.
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(n));
    return buf;
}

// Pre-increment: after write() sets m_entCount to 48, the first handle is 49, "31".
std::string vxqRW::nextHandle() {
    return toHexStr(++m_entCount);
}

// Only the first failure of an operation is kept and logged: the levels it passes through on the
// way out add nothing to it.
void vxqRW::fail(const std::string& why) {
    // write() clears m_error at its start, so this check only spans one operation.
    if (!m_error.empty())
        return;
    m_error = why;
    DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "vxqRW: %s: %s", m_fileName.c_str(), why.c_str());
}

// ---------------------------------------------------------------------------------------------
// Typed group writers

void vxqRW::noteWriteFailure() {
    // Once the flag is set, later failures add nothing, and write() returns false even if the
    // stream looks good again.
    if (!m_writeFailed) {
        m_writeFailed = true;
        fail("the output stream failed (" + std::string(std::strerror(errno)) + ")");
    }
}

void vxqRW::putStr(int code, const std::string& raw) {
    bool ok = true;
    // The table's type, not the text, picks the writer, so the text is converted. atoi, strtoull
    // and strtod read the leading number and give 0 when there is none; "12abc" in an Int32 group
    // writes 12.
    switch (vxqGroupType(code)) {
    case VxqGroupType::Text:
        ok = m_writer->writeStringGroup(code, raw);
        break;
    case VxqGroupType::Int32:
        ok = m_writer->writeInt32Group(code, std::atoi(raw.c_str()));
        break;
    case VxqGroupType::Int64:
        ok = m_writer->writeInt64Group(code, std::strtoull(raw.c_str(), nullptr, 10));
        break;
    case VxqGroupType::Double:
        ok = m_writer->writeDoubleGroup(code, std::strtod(raw.c_str(), nullptr));
        break;
    case VxqGroupType::Flag:
        ok = m_writer->writeBoolGroup(code, std::atoi(raw.c_str()) != 0);
        break;
    // An untyped group is skipped with a warning rather than written in a guessed width; this does
    // not count as a write failure.
    case VxqGroupType::None:
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "vxqRW: group %d has no type; not written", code);
        return;
    }
    if (!ok)
        noteWriteFailure();
}

// Only Text groups go through the UTF-8 writer; any other type takes putStr's numeric conversion.
void vxqRW::putUtf8(int code, const std::string& utf8) {
    if (vxqGroupType(code) != VxqGroupType::Text) {
        putStr(code, utf8);
        return;
    }
    if (!m_writer->writeUtf8Group(code, utf8))
        noteWriteFailure();
}

void vxqRW::putInt(int code, int value) {
    bool ok = true;
    switch (vxqGroupType(code)) {
    case VxqGroupType::Int32:
        ok = m_writer->writeInt32Group(code, value);
        break;
    case VxqGroupType::Int64:
        ok = m_writer->writeInt64Group(code, static_cast<std::uint64_t>(value));
        break;
    case VxqGroupType::Double:
        ok = m_writer->writeDoubleGroup(code, value);
        break;
    case VxqGroupType::Flag:
        ok = m_writer->writeBoolGroup(code, value != 0);
        break;
    case VxqGroupType::Text:
        // A Text group gets the decimal spelling, so 42 writes "42".
        ok = m_writer->writeStringGroup(code, std::to_string(value));
        break;
    case VxqGroupType::None:
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "vxqRW: group %d has no type; not written", code);
        return;
    }
    if (!ok)
        noteWriteFailure();
}

void vxqRW::putDouble(int code, double value) {
    if (!std::isfinite(value)) {
        // The binary form keeps the value as it is; the text form has no spelling for it and
        // writes 0. Either way the caller learns of it.
        const std::string issue = "group " + std::to_string(code) + " holds a value that is not a number";
        // The list is capped at 1000 entries, while every occurrence is still logged.
        if (m_writeIssues.size() < 1000)
            m_writeIssues.push_back(issue);
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "vxqRW: %s: %s", m_fileName.c_str(), issue.c_str());
    }
    bool ok = true;
    switch (vxqGroupType(code)) {
    case VxqGroupType::Double:
        ok = m_writer->writeDoubleGroup(code, value);
        break;
    case VxqGroupType::Int32:
        // The cast truncates toward zero, so 2.9 writes 2.
        ok = m_writer->writeInt32Group(code, static_cast<int>(value));
        break;
    case VxqGroupType::Int64:
        ok = m_writer->writeInt64Group(code, static_cast<std::uint64_t>(value));
        break;
    case VxqGroupType::Flag:
        ok = m_writer->writeBoolGroup(code, value != 0.0);
        break;
    case VxqGroupType::Text: {
        char buf[40];
        // %.17g gives enough significant digits for a double to read back unchanged; 0.1 writes
        // "0.10000000000000001".
        std::snprintf(buf, sizeof buf, "%.17g", value);
        ok = m_writer->writeStringGroup(code, buf);
        break;
    }
    case VxqGroupType::None:
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "vxqRW: group %d has no type; not written", code);
        return;
    }
    if (!ok)
        noteWriteFailure();
}

void vxqRW::putBool(int code, bool value) {
    // A Flag group takes the bool directly; any other type goes through putInt as 0 or 1.
    if (vxqGroupType(code) == VxqGroupType::Flag) {
        if (!m_writer->writeBoolGroup(code, value))
            noteWriteFailure();
        return;
    }
    putInt(code, value ? 1 : 0);
}

void vxqRW::writeVariant(const DRW_Variant& v) {
    // The code stored in the variant, through the put* writers, decides the group's width.
    switch (v.type()) {
    case DRW_Variant::STRING:
        putStr(v.code(), v.str());
        break;
    case DRW_Variant::INTEGER:
        putInt(v.code(), v.i());
        break;
    case DRW_Variant::DOUBLE:
        putDouble(v.code(), v.d());
        break;
    default: // coordinates and empty values write nothing
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Write driver

// The header writer leaves $HANDSEED as a fixed-width field for writers that patch in the final
// seed; a vxq file always carries "20000" there. The section is made in memory by a group writer
// of the same form, the seed put right, and the bytes passed on; the text converter then follows
// the version and code page that the header chose.
void vxqRW::writeHeaderSection(std::ostream& out) {
    // The memory writer uses the same form and binary layout as m_writer, so its bytes fit the
    // surrounding stream when copied in.
    std::ostringstream mem(std::ios::out | std::ios::binary);
    std::unique_ptr<dxfWriter> w;
    if (m_binary)
        w.reset(new dxfWriterBinary(mem, DRW_BinaryLayout::Native4));
    else
        w.reset(new dxfWriterAscii(mem));
    // m_writeFailed is set here because no stream failed, yet write() must still return false.
    if (!m_header->write(w.get(), m_version)) {
        fail("the header variables cannot be written");
        m_writeFailed = true;
        return;
    }
    w->flush();
    std::string bytes = mem.str();
    // A negative offset means there is no field. The bounds check keeps an offset past the buffer
    // from touching it; otherwise the width bytes there become the text "20000".
    const std::int64_t at = m_header->handseedOffset();
    const std::size_t width = static_cast<std::size_t>(DRW_HeaderVars::handseedWidth);
    if (at >= 0 && static_cast<std::size_t>(at) + width <= bytes.size())
        bytes.replace(static_cast<std::size_t>(at), width, "20000");
    // m_writer is flushed first so that its buffered "0 SECTION" group reaches the file before the
    // raw header bytes.
    m_writer->flush();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good())
        noteWriteFailure();
    // The header writer may have chosen another version or code page while writing; copying both
    // makes later text groups use the same encoding.
    m_writer->encoding().selectVersion(w->encoding().version(), true);
    m_writer->encoding().selectCodePage(w->encoding().codePage(), true);
}

bool vxqRW::write(DRW_Interface* iface, int version, bool binary) {
    // The error, the failure flag and the issues are cleared so that they describe only this call.
    m_error.clear();
    m_writeFailed = false;
    m_writeIssues.clear();
    m_version = version;
    m_binary = binary;
    m_iface = iface;
    if (!iface) {
        fail("no drawing to write");
        return false;
    }
    if (m_fileName.empty()) {
        fail("no file name");
        return false;
    }

    // Saving over a link replaces the file it points at, not the link.
    std::string target = m_fileName;
    // realpath fails when the file does not yet exist, as on a first save; the given name is then
    // used.
    if (char* real = ::realpath(m_fileName.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    const std::string tmpName = makeTempName(target);
    if (tmpName.empty()) {
        fail("cannot create a file beside '" + m_fileName + "' (" + std::strerror(errno) + ")");
        return false;
    }
    // From here on, every early return deletes the temporary file.
    TempFileGuard guard(tmpName);

    std::ofstream out(tmpName, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out.is_open() || !out.good()) {
        fail("cannot open '" + tmpName + "' for writing");
        return false;
    }

    // The binary form starts with the sentinel; the text form instead starts with a 999 comment
    // carrying kWriterVersion.
    if (binary) {
        out.write(DRW_BinarySentinel, DRW_BinarySentinelSize);
        m_writer.reset(new dxfWriterBinary(out, DRW_BinaryLayout::Native4));
    } else {
        m_writer.reset(new dxfWriterAscii(out));
        putStr(999, std::string("vxqRW ") + kWriterVersion);
    }

    m_header.reset(new DRW_HeaderVars());
    iface->writeHeader(*m_header);

    // Handles up to 48 are kept free, so fresh handles start at 49 ("31"); OBJECTS uses the fixed
    // handles "C" (12) and "D" (13) below that.
    m_entCount = 48;
    m_wlayer0 = false;
    m_dimstyleStd = false;
    m_writingBlock = false;
    m_blockMap.clear();
    m_imageDef.clear();

    putStr(0, "SECTION");
    // The header's bytes go straight to out between the two groups, not through m_writer.
    writeHeaderSection(out);
    putStr(0, "ENDSEC");

    putStr(0, "SECTION");
    putStr(2, "CLASSES");
    putStr(0, "ENDSEC");

    putStr(0, "SECTION");
    putStr(2, "TABLES");
    writeTables();
    putStr(0, "ENDSEC");

    putStr(0, "SECTION");
    putStr(2, "BLOCKS");
    writeBlocks();
    putStr(0, "ENDSEC");

    // LASERPARAM comes last, after OBJECTS; its reader reads groups until the next code 0.
    putStr(0, "SECTION");
    putStr(2, "ENTITIES");
    iface->writeEntities();
    putStr(0, "ENDSEC");

    putStr(0, "SECTION");
    putStr(2, "OBJECTS");
    writeObjects();
    putStr(0, "ENDSEC");

    putStr(0, "SECTION");
    putStr(2, "LASERPARAM");
    iface->writeLaserParam();
    putStr(0, "ENDSEC");

    putStr(0, "EOF");
    m_writer->flush();
    out.flush();
    // The stream state is taken before the writer is destroyed and the file closed, and out.fail()
    // is checked again after close, which can fail on its own.
    const bool streamOk = out.good() && !m_writeFailed;
    m_writer.reset();
    out.close();
    if (!streamOk || out.fail()) {
        // When only the close failed, no reason was recorded yet; this records one.
        if (!m_writeFailed)
            noteWriteFailure();
        return false;
    }
    if (!syncToDisk(tmpName)) {
        fail("cannot flush '" + tmpName + "' to disk (" + std::strerror(errno) + ")");
        return false;
    }
    // Permissions are copied before the rename, while the target still holds the old file's mode.
    copyPermissions(target, tmpName);
    // The rename replaces the target in one step; if it fails, the guard deletes the temporary
    // file and the old file stays as it was.
    if (std::rename(tmpName.c_str(), target.c_str()) != 0) {
        fail("cannot replace '" + m_fileName + "' (" + std::strerror(errno) + ")");
        return false;
    }
    guard.release();
    return true;
}
