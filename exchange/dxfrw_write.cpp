// Writing side of dxfRW: the file frame, handles, built-in tables, blocks and objects, and the
// record operations the drawing's DRW_Interface calls while its write operations run.
#include "exchange/dxfrw.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/dv_debug.h"
#include "exchange/drw_debug.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_interface.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_vxq_entities.h"
#include "exchange/dxfreader.h"
#include "exchange/dxfwriter.h"

namespace {

// Degrees per radian (180/π). Angles held in radians are multiplied by it wherever a group carries
// degrees, so 1.5707963 radians is written as 90.
const double kRadToDeg = 57.29577951308232;

// Returns an uppercase copy that changes only the ASCII letters a to z. Other bytes, including
// those of multi-byte characters, pass through unchanged. Names are therefore compared
// case-insensitively only in their ASCII letters, as in the checks for BYLAYER, STANDARD and ACAD
// and in the styleHandles keys.
std::string upper(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Byte length of the unit that starts at s[i] and must not be split: an escape (a surrogate pair
// of escapes counts as one), a backslash sequence, or one character of the file's encoding.
std::size_t unitLength(const std::string& s, std::size_t i, const DRW_TextEncoding& enc) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\\') {
        int len = 0;
        // A non-negative result means a whole escape starts at i, and the byte length decodeEscape
        // stored in len is the unit.
        if (DRW_Converter::decodeEscape(s, i, &len) >= 0)
            return static_cast<std::size_t>(len);
        // A backslash that starts no known escape keeps the following byte with it, so the pair is
        // never split. A backslash that is the last byte stands alone.
        return i + 1 < s.size() ? 2 : 1;
    }
    // ASCII bytes are always a unit of one byte, whatever the encoding.
    if (c < 0x80)
        return 1;
    // From AC1021 on, or with a UTF-8 code page, the continuation bytes (10xxxxxx) after the lead
    // byte are counted, up to four bytes in all. For example, C3 A9 gives 2.
    if (enc.version() >= AC1021 || enc.codePage() == "UTF-8") {
        std::size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80 && n < 4)
            ++n;
        return n;
    }
    const std::string& page = enc.codePage();
    // Shift-JIS style page: a lead byte in 0x81–0x9F or 0xE0–0xFC starts a two-byte character, and
    // any other non-ASCII byte stands alone.
    if (page == "ANSI_932")
        return ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
    // On these double-byte pages, any byte from 0x81 up is taken as the lead byte of a two-byte
    // pair.
    if (page == "ANSI_936" || page == "ANSI_949" || page == "ANSI_950")
        return c >= 0x81 ? 2 : 1;
    // Any other code page is treated as single-byte.
    return 1;
}

// Splits encoded text into pieces of at most `limit` bytes without cutting a unit.
std::vector<std::string> splitText(const std::string& s, std::size_t limit, const DRW_TextEncoding& enc) {
    // Greedy split: each piece is extended unit by unit until the next unit would push it past
    // limit.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        // The min keeps a unit from claiming bytes past the end, for instance a lead byte in the
        // last position of the string.
        const std::size_t n = std::min(unitLength(s, i, enc), s.size() - i);
        // With limit 250, 249 ASCII bytes and then a 2-byte character: 249 + 2 - 0 = 251 > 250, so
        // a 249-byte piece is closed and the next piece starts at the character. The i > start
        // test means a single unit longer than limit becomes its own piece instead of producing an
        // empty piece.
        if (i + n - start > limit && i > start) {
            pieces.push_back(s.substr(start, i - start));
            start = i;
        }
        i += n;
    }
    // The last piece is always pushed, so an empty input gives one empty piece. writeMText relies
    // on there being at least one piece when it calls pieces.back().
    pieces.push_back(s.substr(start));
    return pieces;
}

// Exact comparison with zero. It decides when a spline normal is replaced by +Z and when a
// dimension clone point is left out.
bool isZero(const DRW_Coord& c) {
    return c.x == 0.0 && c.y == 0.0 && c.z == 0.0;
}

} // namespace

// Formats a handle as uppercase hex with no leading zeros, so 31 becomes "1F". A negative int is
// reinterpreted as unsigned, so -1 becomes "FFFFFFFF". The buffer fits the 8 digits plus the
// terminator.
std::string dxfRW::toHexStr(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned int>(n));
    return buf;
}

// ---------------------------------------------------------------- the file

bool dxfRW::write(DRW_Interface* interface_, DRW_Version ver, bool bin) {
    // Clearing the error first means a successful call leaves no error from an earlier call
    // behind.
    error_ = NoError;
    if (!interface_) {
        fail(NoInterface, "nothing to write from");
        return false;
    }
    // Versions this writer produces: R12, R14, 2000, 2004, 2007.
    int v = ver;
    // Any version at or below AC1009 becomes AC1009, AC1012 becomes AC1014, and anything newer
    // than AC1021 becomes AC1021. Every record method later tests version against these values, so
    // it must hold one of them.
    if (v <= AC1009)
        v = AC1009;
    else if (v == AC1012)
        v = AC1014;
    else if (v > AC1021)
        v = AC1021;
    // version, binFile and iface are members that the record methods read while the interface
    // calls back into this object during writeBodyTo.
    version = v;
    binFile = bin;
    iface = interface_;

    // Written next to the target and renamed over it only when complete, so that a failure
    // (full disk, I/O error) never leaves a damaged file in place of the old one. A link is
    // followed, so the file it names is the one replaced.
    std::string target = fileName;
    // lstat looks at the link itself rather than its target. If realpath fails, target stays as
    // fileName.
    struct stat lst;
    if (::lstat(fileName.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* real = ::realpath(fileName.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    struct stat st;
    // exists decides two things: whether the read-only check applies and whether the old
    // permission bits are copied to the new file.
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // A file marked read-only stays as it is, also for a user whom permissions do not stop.
    if (exists && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        fail(OpenFailed, "the file is read-only or not a regular file");
        return false;
    }
    // The static atomic counter is shared by every dxfRW in the process. Together with the pid, it
    // lets concurrent writes pick different temporary names, for example "plan.dxf.tmp4711_3".
    static std::atomic<unsigned> serial{0};
    std::string tmpPath;
    int fd = -1;
    // Up to 100 names are tried. O_EXCL makes open fail with EEXIST when the name is taken, which
    // moves on to the next serial number. Any other error ends the loop, and its errno is reported
    // below.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmpPath = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
        fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666); // the umask applies
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        fail(OpenFailed, std::strerror(errno));
        return false;
    }
    // Copies the old file's permission bits, including setuid, setgid and sticky (07777), so the
    // replacement keeps them. The descriptor is closed straight away because the stream reopens
    // the file by path.
    if (exists)
        ::fchmod(fd, st.st_mode & 07777);
    ::close(fd);

    bool ok = false;
    {
        // Binary mode prevents newline translation of the binary format. trunc empties the file
        // that was just created.
        std::ofstream out(tmpPath, bin ? (std::ios::out | std::ios::binary | std::ios::trunc)
                                       : (std::ios::out | std::ios::trunc));
        if (out.is_open())
            ok = writeBodyTo(out);
        else
            fail(OpenFailed, "cannot create the file");
        // A failure can appear only when buffered data is flushed or when the file is closed, so
        // both steps are checked and combined into ok.
        if (out.is_open()) {
            out.flush();
            ok = ok && out.good();
            out.close();
            ok = ok && !out.fail();
        }
    }
    // fsync goes through a fresh read-only descriptor because the stream gives no access to its
    // own. A failure to open or to sync counts as a write failure.
    if (ok) {
        // On disk before it replaces the old file.
        const int sfd = ::open(tmpPath.c_str(), O_RDONLY);
        ok = sfd >= 0 && ::fsync(sfd) == 0;
        if (sfd >= 0)
            ::close(sfd);
    }
    // The temporary file sits in the target's directory, so rename replaces the target in one step
    // on the same filesystem.
    if (ok && std::rename(tmpPath.c_str(), target.c_str()) != 0)
        ok = false;
    // On any failure the temporary file is removed, and the error reported is WriteFailed even if
    // writeBodyTo set a different error earlier.
    if (!ok) {
        std::remove(tmpPath.c_str());
        fail(WriteFailed, "could not be written; the file on disk is unchanged");
        return false;
    }
    return true;
}

bool dxfRW::writeBodyTo(std::ostream& out) {
    // In binary mode the sentinel bytes come before any group. The writer's last argument is true
    // only for R12 output.
    if (binFile) {
        out.write(DRW_BinarySentinel, DRW_BinarySentinelSize);
        writer.reset(new dxfWriterBinary(out, DRW_BinaryLayout::Published, version <= AC1009));
    } else {
        writer.reset(new dxfWriterAscii(out));
        // Group 999 is a comment line, and it is written only in ASCII files.
        writer->writeStringGroup(999, "drwlib 0.6.3");
    }

    // The interface fills the header variables before any output, so the header section can be
    // written in one pass.
    DRW_HeaderVars head;
    iface->writeHeader(head);
    writer->writeStringGroup(0, "SECTION");
    // entCount is reset before the header, so each write() numbers its handles from the same
    // start. The seed written at the end is derived from it.
    entCount = 0x30;
    head.write(writer.get(), version);
    // The header reports where its handle-seed value sits in the output so it can be overwritten
    // once the final count is known. A negative offset means there is no slot to patch.
    const std::int64_t seedAt = head.handseedOffset();
    writer->writeStringGroup(0, "ENDSEC");

    // The CLASSES section exists only after R12, and here it is always empty.
    if (version > AC1009) {
        writer->writeStringGroup(0, "SECTION");
        writer->writeStringGroup(2, "CLASSES");
        writer->writeStringGroup(0, "ENDSEC");
    }
    writer->writeStringGroup(0, "SECTION");
    writer->writeStringGroup(2, "TABLES");
    writeTables();
    writer->writeStringGroup(0, "ENDSEC");

    writer->writeStringGroup(0, "SECTION");
    writer->writeStringGroup(2, "BLOCKS");
    writeBlocks();
    writer->writeStringGroup(0, "ENDSEC");

    writer->writeStringGroup(0, "SECTION");
    writer->writeStringGroup(2, "ENTITIES");
    // The entities come from the interface, which calls the record methods below. Each of those
    // methods takes handles and so advances entCount.
    iface->writeEntities();
    writer->writeStringGroup(0, "ENDSEC");

    if (version > AC1009) {
        writer->writeStringGroup(0, "SECTION");
        writer->writeStringGroup(2, "OBJECTS");
        writeObjects();
        writer->writeStringGroup(0, "ENDSEC");
    }
    writer->writeStringGroup(0, "EOF");

    // The handle seed is the next free handle, known only now.
    char seed[16];
    // The seed is zero-padded to handseedWidth so the patch has exactly the width of the
    // placeholder the header reserved, and no later byte moves. For example, entCount 0x1A3 gives
    // a seed of 1A4 padded with zeros.
    std::snprintf(seed, sizeof seed, "%0*X", DRW_HeaderVars::handseedWidth,
                  static_cast<unsigned int>(entCount + 1));
    // The first flush makes sure every byte is written before the seed is patched. The second
    // flush pushes the patched bytes, and a failure at any step makes ok false.
    bool ok = writer->flush();
    if (seedAt >= 0)
        ok = writer->overwriteAt(seedAt, seed) && ok;
    ok = writer->flush() && ok;
    // Releasing the writer makes every record method return false once write() is over. Clearing
    // imageDef stops definitions from this file leaking into the next write.
    writer.reset();
    imageDef.clear();
    return ok;
}

// Only versions after R12 get a table handle, a 330 owner (2000 on) and the subclass marker. Group
// 70 carries the count the caller passes, which is a fixed number whatever records the interface
// adds later.
bool dxfRW::writeTableHeader(const char* name, const char* handle, int count) {
    writer->writeStringGroup(0, "TABLE");
    writer->writeStringGroup(2, name);
    if (version > AC1009) {
        writer->writeStringGroup(5, handle);
        if (version >= AC1015)
            writer->writeStringGroup(330, "0");
        writer->writeStringGroup(100, "AcDbSymbolTable");
    }
    return writer->writeInt16Group(70, count);
}

bool dxfRW::writeTables() {
    // VPORT
    writeTableHeader("VPORT", "8", 1);
    // dimstyleStd is reused as a "default record written" flag for the VPORT, STYLE and DIMSTYLE
    // tables, and it is reset before each of them.
    dimstyleStd = false;
    iface->writeVports();
    // writeVport sets the flag on its first call, so a default *ACTIVE viewport is added only when
    // the interface wrote none.
    if (!dimstyleStd) {
        DRW_Vport portact;
        portact.name = "*ACTIVE";
        writeVport(portact);
    }
    writer->writeStringGroup(0, "ENDTAB");

    // LTYPE with the three built-in line types
    writeTableHeader("LTYPE", "5", 4);
    // Each built-in line type has a fixed handle, a mixed-case name for later versions and an
    // uppercase name for R12.
    struct BuiltIn {
        const char* handle;
        const char* name;
        const char* nameR12;
        const char* desc;
    } const ltypes[] = {{"14", "ByBlock", "BYBLOCK", ""},
                        {"15", "ByLayer", "BYLAYER", ""},
                        {"16", "Continuous", "CONTINUOUS", "Solid line"}};
    // None of the built-ins has a dash pattern: 73 gives zero dashes and 40 gives a pattern length
    // of 0.
    for (const BuiltIn& lt : ltypes) {
        writer->writeStringGroup(0, "LTYPE");
        if (version > AC1009) {
            writer->writeStringGroup(5, lt.handle);
            if (version >= AC1015)
                writer->writeStringGroup(330, "5");
            writer->writeStringGroup(100, "AcDbSymbolTableRecord");
            writer->writeStringGroup(100, "AcDbLinetypeTableRecord");
            writer->writeStringGroup(2, lt.name);
        } else {
            writer->writeStringGroup(2, lt.nameR12);
        }
        writer->writeInt16Group(70, 0);
        writer->writeStringGroup(3, lt.desc);
        writer->writeInt16Group(72, 65);
        writer->writeInt16Group(73, 0);
        writer->writeDoubleGroup(40, 0.0);
    }
    // writeLineType skips these three names in any letter case, so the interface may pass them
    // without producing duplicate records.
    iface->writeLTypes();
    writer->writeStringGroup(0, "ENDTAB");

    // LAYER
    writeTableHeader("LAYER", "2", 1);
    // writeLayer sets wlayer0 when it writes a layer named "0", which also receives the fixed
    // handle 10.
    wlayer0 = false;
    iface->writeLayers();
    // Without a layer "0" from the interface, one is added with color 7, the CONTINUOUS line type,
    // plotting on and the default width.
    if (!wlayer0) {
        DRW_Layer lay0;
        lay0.name = "0";
        lay0.color = 7;
        lay0.lineType = "CONTINUOUS";
        lay0.plotFlag = true;
        lay0.lineWeight = widthDefault;
        writeLayer(lay0);
    }
    writer->writeStringGroup(0, "ENDTAB");

    // STYLE
    writeTableHeader("STYLE", "3", 3);
    // styleHandles is cleared here and then filled by writeTextstyle. writeDimstyle reads it for
    // its 340 references, so this table must be written before DIMSTYLE.
    dimstyleStd = false;
    styleHandles.clear();
    iface->writeTextstyles();
    if (!dimstyleStd) {
        DRW_Textstyle tsty;
        tsty.name = "Standard";
        writeTextstyle(tsty);
    }
    writer->writeStringGroup(0, "ENDTAB");

    // VIEW and UCS are always written as empty tables.
    writeTableHeader("VIEW", "6", 0);
    writer->writeStringGroup(0, "ENDTAB");
    writeTableHeader("UCS", "7", 0);
    writer->writeStringGroup(0, "ENDTAB");

    // APPID with the built-in ACAD record
    writeTableHeader("APPID", "9", 1);
    // The ACAD application id is always present, and writeAppId skips that name so it cannot
    // appear twice.
    writer->writeStringGroup(0, "APPID");
    if (version > AC1009) {
        writer->writeStringGroup(5, "12");
        if (version >= AC1015)
            writer->writeStringGroup(330, "9");
        writer->writeStringGroup(100, "AcDbSymbolTableRecord");
        writer->writeStringGroup(100, "AcDbRegAppTableRecord");
    }
    writer->writeStringGroup(2, "ACAD");
    writer->writeInt16Group(70, 0);
    iface->writeAppId();
    writer->writeStringGroup(0, "ENDTAB");

    // DIMSTYLE
    writeTableHeader("DIMSTYLE", "A", 1);
    // From 2000 on, the DIMSTYLE table carries an extra subclass marker and a 71 group.
    if (version >= AC1015) {
        writer->writeStringGroup(100, "AcDbDimStyleTable");
        writer->writeInt16Group(71, 1);
    }
    dimstyleStd = false;
    iface->writeDimstyles();
    if (!dimstyleStd) {
        DRW_Dimstyle dsty;
        dsty.name = "Standard";
        writeDimstyle(dsty);
    }
    writer->writeStringGroup(0, "ENDTAB");

    // BLOCK_RECORD with model and paper space
    if (version > AC1009) {
        writeTableHeader("BLOCK_RECORD", "1", 2);
        struct Space {
            const char* handle;
            const char* name;
        } const spaces[] = {{"1F", "*Model_Space"}, {"1E", "*Paper_Space"}};
        for (const Space& sp : spaces) {
            writer->writeStringGroup(0, "BLOCK_RECORD");
            writer->writeStringGroup(5, sp.handle);
            if (version >= AC1015)
                writer->writeStringGroup(330, "1");
            writer->writeStringGroup(100, "AcDbSymbolTableRecord");
            writer->writeStringGroup(100, "AcDbBlockTableRecord");
            writer->writeStringGroup(2, sp.name);
            if (version >= AC1021) {
                writer->writeInt16Group(70, 0);
                writer->writeInt16Group(280, 1);
                writer->writeInt16Group(281, 0);
            }
        }
    }
    // The interface is called for every version. For R12, writeBlockRecord returns without writing
    // anything, so no record ends up outside a table.
    iface->writeBlockRecords();
    // ENDTAB is written only when the BLOCK_RECORD table was opened above.
    if (version > AC1009)
        writer->writeStringGroup(0, "ENDTAB");
    return writer->good();
}

bool dxfRW::writeBlocks() {
    // begin and end are the handles of each space's BLOCK and ENDBLK records, and owner is the
    // block-record handle written in writeTables.
    struct Space {
        const char* name;
        const char* nameR12;
        const char* begin;
        const char* end;
        const char* owner;
    } const spaces[] = {{"*Model_Space", "$MODEL_SPACE", "20", "21", "1F"},
                        {"*Paper_Space", "$PAPER_SPACE", "1C", "1D", "1E"}};
    // Both space blocks are written with no contents. The layer is "0", the base point is the
    // origin, group 3 repeats the name and group 1 is empty.
    for (const Space& sp : spaces) {
        writer->writeStringGroup(0, "BLOCK");
        if (version > AC1009) {
            writer->writeStringGroup(5, sp.begin);
            if (version >= AC1015)
                writer->writeStringGroup(330, sp.owner);
            writer->writeStringGroup(100, "AcDbEntity");
        }
        writer->writeStringGroup(8, "0");
        if (version > AC1009)
            writer->writeStringGroup(100, "AcDbBlockBegin");
        // R12 uses the $MODEL_SPACE and $PAPER_SPACE names.
        const char* name = version > AC1009 ? sp.name : sp.nameR12;
        writer->writeStringGroup(2, name);
        writer->writeInt16Group(70, 0);
        writer->writeDoubleGroup(10, 0.0);
        writer->writeDoubleGroup(20, 0.0);
        writer->writeDoubleGroup(30, 0.0);
        writer->writeStringGroup(3, name);
        writer->writeStringGroup(1, "");
        writer->writeStringGroup(0, "ENDBLK");
        if (version > AC1009) {
            writer->writeStringGroup(5, sp.end);
            if (version >= AC1015)
                writer->writeStringGroup(330, sp.owner);
            writer->writeStringGroup(100, "AcDbEntity");
        }
        writer->writeStringGroup(8, "0");
        if (version > AC1009)
            writer->writeStringGroup(100, "AcDbBlockEnd");
    }
    // writeBlock closes the previous block each time a new one starts, so the block still open
    // when the interface returns is closed here with its own handle.
    writingBlock = false;
    iface->writeBlocks();
    if (writingBlock) {
        writingBlock = false;
        writeEndBlock(currHandle);
    }
    return writer->good();
}

// Handle scheme shared with writeBlock: if the record has handle h, BLOCK has h+1, ENDBLK has h+2,
// and both are owned by h. For example, record 40 gives BLOCK 41, ENDBLK 42 and owner 40.
bool dxfRW::writeEndBlock(int blockHandle) {
    writer->writeStringGroup(0, "ENDBLK");
    if (version > AC1009) {
        writer->writeStringGroup(5, toHexStr(blockHandle + 2));
        if (version >= AC1015)
            writer->writeStringGroup(330, toHexStr(blockHandle));
        writer->writeStringGroup(100, "AcDbEntity");
    }
    writer->writeStringGroup(8, "0");
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbBlockEnd");
    return writer->good();
}

bool dxfRW::writeObjects() {
    // Root dictionary C, owned by 0. Its ACAD_GROUP entry points to dictionary D, written next.
    writer->writeStringGroup(0, "DICTIONARY");
    writer->writeStringGroup(5, "C");
    if (version >= AC1015)
        writer->writeStringGroup(330, "0");
    writer->writeStringGroup(100, "AcDbDictionary");
    writer->writeInt16Group(281, 1);
    writer->writeStringGroup(3, "ACAD_GROUP");
    writer->writeStringGroup(350, "D");
    std::string imgDictH;
    // The image dictionary entry and its handle exist only when writeImage registered at least one
    // definition in this write.
    if (!imageDef.empty()) {
        writer->writeStringGroup(3, "ACAD_IMAGE_DICT");
        imgDictH = toHexStr(nextHandle());
        writer->writeStringGroup(350, imgDictH);
    }
    // The group dictionary D is owned by C and has no entries.
    writer->writeStringGroup(0, "DICTIONARY");
    writer->writeStringGroup(5, "D");
    writer->writeStringGroup(330, "C");
    writer->writeStringGroup(100, "AcDbDictionary");
    writer->writeInt16Group(281, 1);

    // Each image that used a definition gets a reactor. reactors maps the reactor handle to the
    // image handle, and the image is the reactor's owner.
    for (const auto& def : imageDef) {
        for (const auto& reactor : def->reactors) {
            writer->writeStringGroup(0, "IMAGEDEF_REACTOR");
            writer->writeStringGroup(5, reactor.first);
            writer->writeStringGroup(330, reactor.second);
            writer->writeStringGroup(100, "AcDbRasterImageDefReactor");
            writer->writeInt16Group(90, 2);
            writer->writeStringGroup(330, reactor.second);
        }
    }
    // The image dictionary, owned by C, names each definition by its file's base name, and the
    // definitions follow it.
    if (!imageDef.empty()) {
        writer->writeStringGroup(0, "DICTIONARY");
        writer->writeStringGroup(5, imgDictH);
        writer->writeStringGroup(330, "C");
        writer->writeStringGroup(100, "AcDbDictionary");
        writer->writeInt16Group(281, 1);
        // Directory and extension are removed from the name, so "/img/site.png" and
        // "C:\img\site.png" both become "site".
        for (const auto& def : imageDef) {
            std::string base = def->fileName;
            const std::size_t slash = base.find_last_of("/\\");
            if (slash != std::string::npos)
                base = base.substr(slash + 1);
            const std::size_t dot = base.find_last_of('.');
            if (dot != std::string::npos)
                base = base.substr(0, dot);
            writer->writeUtf8Group(3, base);
            writer->writeStringGroup(350, toHexStr(static_cast<int>(def->handle)));
        }
        // Each IMAGEDEF lists its reactors inside the ACAD_REACTORS group and is owned by the
        // image dictionary.
        for (const auto& def : imageDef) {
            writer->writeStringGroup(0, "IMAGEDEF");
            writer->writeStringGroup(5, toHexStr(static_cast<int>(def->handle)));
            writer->writeStringGroup(102, "{ACAD_REACTORS");
            for (const auto& reactor : def->reactors)
                writer->writeStringGroup(330, reactor.first);
            writer->writeStringGroup(102, "}");
            writer->writeStringGroup(330, imgDictH);
            writer->writeStringGroup(100, "AcDbRasterImageDef");
            writer->writeInt16Group(90, 0);
            writer->writeUtf8Group(1, def->fileName);
            writer->writeDoubleGroup(10, def->pixelsU);
            writer->writeDoubleGroup(20, def->pixelsV);
            writer->writeDoubleGroup(11, def->pixelSizeU);
            writer->writeDoubleGroup(21, def->pixelSizeV);
            writer->writeInt16Group(280, def->loaded);
            writer->writeInt16Group(281, def->resolutionUnits);
        }
    }
    // The definitions are cleared once written. Any objects the interface adds afterwards follow
    // them in the section.
    imageDef.clear();
    iface->writeObjects();
    return writer->good();
}

// ---------------------------------------------------------------- common parts

bool dxfRW::writeEntity(DRW_Entity& ent) {
    // Every call takes a new handle and stores it in ent.handle, replacing any handle the record
    // carried. Callers that write several records for one object, such as writePolyline, leave the
    // last handle taken in ent.handle.
    ent.handle = static_cast<std::uint32_t>(nextHandle());
    writer->writeStringGroup(5, toHexStr(static_cast<int>(ent.handle)));
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbEntity");
    // space 1 marks a paper-space entity with 67 = 1. Any other value writes no 67.
    if (ent.space == 1)
        writer->writeInt16Group(67, 1);
    // R12 layer and line type names are written in uppercase.
    if (version > AC1009) {
        writer->writeUtf8Group(8, ent.layer);
        writer->writeUtf8Group(6, ent.lineType);
    } else {
        writer->writeUtf8UpperGroup(8, ent.layer);
        writer->writeUtf8UpperGroup(6, ent.lineType);
    }
    writer->writeInt16Group(62, ent.color);
    // The 24-bit color is written from 2004 on, and only when it is not negative.
    if (version >= AC1018 && ent.color24 >= 0)
        writer->writeInt32Group(420, ent.color24);
    // Line weight is written from 2000 on, and application data from R14 on.
    if (version >= AC1015)
        writer->writeInt16Group(370, DRW::lineWidthToDxfInt(ent.lWeight));
    if (version >= AC1014)
        writeAppData(ent);
    return writer->good();
}

bool dxfRW::writeAppData(const DRW_Entity& ent) {
    // Each list is one application group, named by its first 102 string entry. Lists without such
    // an entry are skipped completely.
    for (const auto& list : ent.appData) {
        const DRW_Variant* head = nullptr;
        for (const DRW_Variant& v : list) {
            if (v.code() == 102 && v.type() == DRW_Variant::STRING) {
                head = &v;
                break;
            }
        }
        if (!head)
            continue;
        // The group opens with "{" followed by the name. Every 102 entry in the list is skipped
        // inside it, and "}" closes it.
        writer->writeStringGroup(102, "{" + head->str());
        for (const DRW_Variant& v : list) {
            if (v.code() == 102)
                continue;
            // Only strings, integers and doubles are written. Variants of any other type in the
            // list are dropped.
            switch (v.type()) {
            case DRW_Variant::STRING:
                writer->writeStringGroup(v.code(), v.str());
                break;
            case DRW_Variant::INTEGER:
                writer->writeInt32Group(v.code(), v.i());
                break;
            case DRW_Variant::DOUBLE:
                writer->writeDoubleGroup(v.code(), v.d());
                break;
            default:
                break;
            }
        }
        writer->writeStringGroup(102, "}");
    }
    return writer->good();
}

bool dxfRW::writeExtData(const DRW_Layer& ent) {
    // Null entries are skipped. An entry is written only when its code range and variant type
    // match, and any other combination is dropped.
    for (const auto& pv : ent.extendedData) {
        if (!pv)
            continue;
        const DRW_Variant& v = *pv;
        const int c = v.code();
        if (c >= 1000 && c <= 1005 && v.type() == DRW_Variant::STRING) {
            writer->writeUtf8Group(c, v.str());
        } else if (c >= 1010 && c <= 1013 && v.type() == DRW_Variant::COORD) {
            writer->writeDoubleGroup(c, v.coord().x);
            writer->writeDoubleGroup(c + 10, v.coord().y);
            writer->writeDoubleGroup(c + 20, v.coord().z);
        } else if (c >= 1040 && c <= 1042 && v.type() == DRW_Variant::DOUBLE) {
            writer->writeDoubleGroup(c, v.d());
        } else if (c == 1070 && v.type() == DRW_Variant::INTEGER) {
            writer->writeInt16Group(c, v.i());
        } else if (c == 1071 && v.type() == DRW_Variant::INTEGER) {
            writer->writeInt32Group(c, v.i());
        }
    }
    return writer->good();
}

// ---------------------------------------------------------------- table records

bool dxfRW::writeVport(DRW_Vport& ent) {
    if (!writer)
        return false; // only while write() runs
    // The first viewport written in the VPORT table is renamed *ACTIVE and sets the flag, so
    // writeTables adds no default. Later viewports keep their own names.
    if (!dimstyleStd) {
        ent.name = "*ACTIVE";
        dimstyleStd = true;
    }
    writer->writeStringGroup(0, "VPORT");
    if (version > AC1009) {
        // 330 points to the VPORT table, handle 8.
        writer->writeStringGroup(5, toHexStr(nextHandle()));
        if (version >= AC1014)
            writer->writeStringGroup(330, "8");
        writer->writeStringGroup(100, "AcDbSymbolTableRecord");
        writer->writeStringGroup(100, "AcDbViewportTableRecord");
        writer->writeUtf8Group(2, ent.name);
    } else {
        writer->writeUtf8UpperGroup(2, ent.name);
    }
    writer->writeInt16Group(70, ent.flags);
    // Writes x and y of c at code and code+10. The z values that matter are written separately.
    auto pair = [this](int code, const DRW_Coord& c) {
        writer->writeDoubleGroup(code, c.x);
        writer->writeDoubleGroup(code + 10, c.y);
    };
    pair(10, ent.lowerLeft);
    pair(11, ent.UpperRight);
    pair(12, ent.viewCenter);
    pair(13, ent.snapBase);
    pair(14, ent.snapSpacing);
    pair(15, ent.gridSpacing);
    // The z values of the view direction and the target go to 36 and 37, not to code+20.
    pair(16, ent.viewDir);
    writer->writeDoubleGroup(36, ent.viewDir.z);
    pair(17, ent.viewTarget);
    writer->writeDoubleGroup(37, ent.viewTarget.z);
    writer->writeDoubleGroup(40, ent.height);
    writer->writeDoubleGroup(41, ent.ratio);
    writer->writeDoubleGroup(42, ent.lensHeight);
    writer->writeDoubleGroup(43, ent.frontClip);
    writer->writeDoubleGroup(44, ent.backClip);
    writer->writeDoubleGroup(50, ent.snapAngle);
    writer->writeDoubleGroup(51, ent.twistAngle);
    writer->writeInt16Group(71, ent.viewMode);
    writer->writeInt16Group(72, ent.circleZoom);
    writer->writeInt16Group(73, ent.fastZoom);
    writer->writeInt16Group(74, ent.ucsIcon);
    writer->writeInt16Group(75, ent.snap);
    writer->writeInt16Group(76, ent.grid);
    writer->writeInt16Group(77, ent.snapStyle);
    writer->writeInt16Group(78, ent.snapIsopair);
    // From 2000 on, fixed values follow: an origin of zeros, a unit X axis at 111/121/131 and a
    // unit Y axis at 112/122/132.
    if (version >= AC1015) {
        writer->writeInt16Group(281, 0);
        writer->writeInt16Group(65, 1);
        writer->writeDoubleGroup(110, 0.0);
        writer->writeDoubleGroup(120, 0.0);
        writer->writeDoubleGroup(130, 0.0);
        writer->writeDoubleGroup(111, 1.0);
        writer->writeDoubleGroup(121, 0.0);
        writer->writeDoubleGroup(131, 0.0);
        writer->writeDoubleGroup(112, 0.0);
        writer->writeDoubleGroup(122, 1.0);
        writer->writeDoubleGroup(132, 0.0);
        writer->writeInt16Group(79, 0);
        writer->writeDoubleGroup(146, 0.0);
    }
    // The 2007 groups are fixed values, except gridBehavior, which comes from the record.
    if (version >= AC1021) {
        writer->writeStringGroup(348, "10020");
        writer->writeInt16Group(60, ent.gridBehavior);
        writer->writeInt16Group(61, 5);
        writer->writeBoolGroup(292, true);
        writer->writeInt16Group(282, 1);
        writer->writeDoubleGroup(141, 0.0);
        writer->writeDoubleGroup(142, 0.0);
        writer->writeInt16Group(63, 250);
        writer->writeInt32Group(421, 3358443);
    }
    // The result does not reflect the stream state. Write errors surface through the stream checks
    // in write().
    return true;
}

bool dxfRW::writeLineType(DRW_LType& ent) {
    if (!writer)
        return false; // only while write() runs
    // The three built-in names were already written by writeTables and are skipped in any letter
    // case.
    const std::string up = upper(ent.name);
    if (up == "BYLAYER" || up == "BYBLOCK" || up == "CONTINUOUS")
        return true;
    writer->writeStringGroup(0, "LTYPE");
    if (version > AC1009) {
        writer->writeStringGroup(5, toHexStr(nextHandle()));
        if (version >= AC1014)
            writer->writeStringGroup(330, "5");
        writer->writeStringGroup(100, "AcDbSymbolTableRecord");
        writer->writeStringGroup(100, "AcDbLinetypeTableRecord");
        writer->writeUtf8Group(2, ent.name);
    } else {
        writer->writeUtf8UpperGroup(2, ent.name);
    }
    writer->writeInt16Group(70, ent.flags);
    writer->writeUtf8Group(3, ent.desc);
    // updatePattern runs before dashCount and patternLength are written, so those groups carry the
    // values it leaves.
    ent.updatePattern();
    writer->writeInt16Group(72, 65);
    writer->writeInt16Group(73, ent.dashCount);
    writer->writeDoubleGroup(40, ent.patternLength);
    // Each dash length goes into its own 49 group. After R12, a 74 of 0 follows each one.
    for (double dash : ent.dashes) {
        writer->writeDoubleGroup(49, dash);
        if (version > AC1009)
            writer->writeInt16Group(74, 0);
    }
    return true;
}

bool dxfRW::writeLayer(DRW_Layer& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "LAYER");
    // Only the first layer named exactly "0" (case-sensitive) gets the fixed handle 10. Any later
    // "0" gets a fresh handle like other layers.
    if (!wlayer0 && ent.name == "0") {
        wlayer0 = true;
        if (version > AC1009)
            writer->writeStringGroup(5, "10");
    } else if (version > AC1009) {
        writer->writeStringGroup(5, toHexStr(nextHandle()));
    }
    // 330 points to the LAYER table, handle 2.
    if (version >= AC1014)
        writer->writeStringGroup(330, "2");
    if (version > AC1009) {
        writer->writeStringGroup(100, "AcDbSymbolTableRecord");
        writer->writeStringGroup(100, "AcDbLayerTableRecord");
        writer->writeUtf8Group(2, ent.name);
    } else {
        writer->writeUtf8UpperGroup(2, ent.name);
    }
    writer->writeInt16Group(70, ent.flags);
    writer->writeInt16Group(62, ent.color);
    if (version >= AC1018 && ent.trueColor >= 0)
        writer->writeInt32Group(420, ent.trueColor);
    if (version > AC1009) {
        writer->writeUtf8Group(6, ent.lineType);
        // 290 is written only when the layer does not plot, since plotting is assumed when the
        // group is absent.
        if (!ent.plotFlag)
            writer->writeBoolGroup(290, false);
        writer->writeInt16Group(370, DRW::lineWidthToDxfInt(ent.lineWeight));
        // No plot-style handle: nothing in this file could answer to it.
    } else {
        writer->writeUtf8UpperGroup(6, ent.lineType);
    }
    // The layer's extended data comes last, filtered by writeExtData.
    writeExtData(ent);
    return true;
}

bool dxfRW::writeTextstyle(DRW_Textstyle& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "STYLE");
    // A STANDARD style in any letter case tells writeTables not to add a default one.
    if (!dimstyleStd && upper(ent.name) == "STANDARD")
        dimstyleStd = true;
    if (version > AC1009) {
        // The handle is stored under the uppercase name so writeDimstyle can refer to the style.
        // For a duplicate name, the last handle stored wins.
        const int h = nextHandle();
        styleHandles[upper(ent.name)] = h;
        writer->writeStringGroup(5, toHexStr(h));
    }
    if (version >= AC1014)
        writer->writeStringGroup(330, "3");
    if (version > AC1009) {
        writer->writeStringGroup(100, "AcDbSymbolTableRecord");
        writer->writeStringGroup(100, "AcDbTextStyleTableRecord");
        writer->writeUtf8Group(2, ent.name);
    } else {
        writer->writeUtf8UpperGroup(2, ent.name);
    }
    writer->writeInt16Group(70, ent.flags);
    writer->writeDoubleGroup(40, ent.height);
    writer->writeDoubleGroup(41, ent.widthFactor);
    writer->writeDoubleGroup(50, ent.oblique);
    writer->writeInt16Group(71, ent.generationFlags);
    writer->writeDoubleGroup(42, ent.lastHeight);
    if (version > AC1009) {
        writer->writeUtf8Group(3, ent.font);
        writer->writeUtf8Group(4, ent.bigFont);
        // The font family is written only when it is non-zero.
        if (ent.fontFamily != 0) {
            // Extended data always names its application first.
            writer->writeStringGroup(1001, "ACAD");
            writer->writeInt32Group(1071, ent.fontFamily);
        }
    } else {
        writer->writeUtf8UpperGroup(3, ent.font);
        writer->writeUtf8UpperGroup(4, ent.bigFont);
    }
    return true;
}

bool dxfRW::writeDimstyle(DRW_Dimstyle& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "DIMSTYLE");
    if (!dimstyleStd && upper(ent.name) == "STANDARD")
        dimstyleStd = true;
    // A dimension style record carries its handle in group 105, not 5.
    if (version > AC1009)
        writer->writeStringGroup(105, toHexStr(nextHandle()));
    if (version >= AC1014)
        writer->writeStringGroup(330, "A");
    if (version > AC1009) {
        writer->writeStringGroup(100, "AcDbSymbolTableRecord");
        writer->writeStringGroup(100, "AcDbDimStyleTableRecord");
        writer->writeUtf8Group(2, ent.name);
    } else {
        writer->writeUtf8UpperGroup(2, ent.name);
    }
    writer->writeInt16Group(70, ent.flags);
    // dimpost through dimblk2 go to groups 3 to 7. R12 writes all five even when empty, and later
    // versions write only non-empty ones.
    const std::string texts[5] = {ent.dimpost, ent.dimapost, ent.dimblk, ent.dimblk1, ent.dimblk2};
    for (int k = 0; k < 5; ++k)
        if (version == AC1009 || !texts[k].empty())
            writer->writeUtf8Group(3 + k, texts[k]);
    // Groups 40 to 48 in this order: dimscale goes to 40 and dimtm to 48.
    const double d40[] = {ent.dimscale, ent.dimasz, ent.dimexo, ent.dimdli, ent.dimexe,
                          ent.dimrnd,   ent.dimdle, ent.dimtp,  ent.dimtm};
    for (int k = 0; k < 9; ++k)
        writer->writeDoubleGroup(40 + k, d40[k]);
    // 49 is written for 2007, or for older versions when dimfxl is non-zero.
    if (version >= AC1021 || ent.dimfxl != 0.0)
        writer->writeDoubleGroup(49, ent.dimfxl);
    // Groups 140 to 147, with dimtxt at 140 and dimgap at 147. 148 is added from 2000 on.
    const double d140[] = {ent.dimtxt,  ent.dimcen, ent.dimtsz,  ent.dimaltf,
                           ent.dimlfac, ent.dimtvp, ent.dimtfac, ent.dimgap};
    for (int k = 0; k < 8; ++k)
        writer->writeDoubleGroup(140 + k, d140[k]);
    if (version >= AC1015)
        writer->writeDoubleGroup(148, ent.dimaltrnd);
    // Groups 71 to 78, with dimtol at 71 and dimzin at 78. 79 is added from 2000 on.
    const int i71[] = {ent.dimtol, ent.dimlim, ent.dimtih, ent.dimtoh,
                       ent.dimse1, ent.dimse2, ent.dimtad, ent.dimzin};
    for (int k = 0; k < 8; ++k)
        writer->writeInt16Group(71 + k, i71[k]);
    if (version >= AC1015)
        writer->writeInt16Group(79, ent.dimazin);
    // Groups 170 to 178, with dimalt at 170 and dimclrt at 178. 179 is added from 2000 on.
    const int i170[] = {ent.dimalt,  ent.dimaltd, ent.dimtofl, ent.dimsah, ent.dimtix,
                        ent.dimsoxd, ent.dimclrd, ent.dimclre, ent.dimclrt};
    for (int k = 0; k < 9; ++k)
        writer->writeInt16Group(170 + k, i170[k]);
    if (version >= AC1015)
        writer->writeInt16Group(179, ent.dimadec);
    if (version > AC1009) {
        // 270 is written only for R14, the one version that is both after R12 and at most AC1014.
        // Group 277 takes its place from 2000 on.
        if (version <= AC1014)
            writer->writeInt16Group(270, ent.dimunit);
        writer->writeInt16Group(271, ent.dimdec);
        writer->writeInt16Group(272, ent.dimtdec);
        writer->writeInt16Group(273, ent.dimaltu);
        writer->writeInt16Group(274, ent.dimalttd);
        writer->writeInt16Group(275, ent.dimaunit);
    }
    if (version >= AC1015) {
        writer->writeInt16Group(276, ent.dimfrac);
        writer->writeInt16Group(277, ent.dimlunit);
        writer->writeInt16Group(278, ent.dimdsep);
        writer->writeInt16Group(279, ent.dimtmove);
    }
    if (version > AC1009) {
        // Groups 280 to 286, with dimjust at 280 and dimalttz at 286. 287 is again written only
        // for R14.
        const int i280[] = {ent.dimjust, ent.dimsd1,  ent.dimsd2,  ent.dimtolj,
                            ent.dimtzin, ent.dimaltz, ent.dimalttz};
        for (int k = 0; k < 7; ++k)
            writer->writeInt16Group(280 + k, i280[k]);
        if (version <= AC1014)
            writer->writeInt16Group(287, ent.dimfit);
        writer->writeInt16Group(288, ent.dimupt);
    }
    if (version >= AC1015)
        writer->writeInt16Group(289, ent.dimatfit);
    // 290 appears only for 2007, and only when dimfxlon is non-zero.
    if (version >= AC1021 && ent.dimfxlon != 0)
        writer->writeInt16Group(290, ent.dimfxlon);
    if (version > AC1009) {
        // 340 and 341 are references: the handle of the text style (written before this table)
        // and of the leader arrow block; a name no record answers to is left out.
        auto it = styleHandles.find(upper(ent.dimtxsty));
        if (it != styleHandles.end())
            writer->writeStringGroup(340, toHexStr(it->second));
    }
    if (version >= AC1015) {
        writer->writeInt16Group(371, ent.dimlwd);
        writer->writeInt16Group(372, ent.dimlwe);
    }
    return true;
}

bool dxfRW::writeAppId(DRW_AppId& ent) {
    if (!writer)
        return false; // only while write() runs
    // ACAD was already written by writeTables and is skipped in any letter case.
    if (upper(ent.name) == "ACAD")
        return true;
    writer->writeStringGroup(0, "APPID");
    if (version > AC1009) {
        writer->writeStringGroup(5, toHexStr(nextHandle()));
        if (version >= AC1015)
            writer->writeStringGroup(330, "9");
        writer->writeStringGroup(100, "AcDbSymbolTableRecord");
        writer->writeStringGroup(100, "AcDbRegAppTableRecord");
        writer->writeUtf8Group(2, ent.name);
    } else {
        writer->writeUtf8UpperGroup(2, ent.name);
    }
    writer->writeInt16Group(70, ent.flags);
    return true;
}

bool dxfRW::writeBlockRecord(const std::string& name) {
    if (!writer)
        return false; // only while write() runs
    // For R12 no record is written, no handle is taken and blockMap gets no entry, so writeBlock
    // writes no handles for R12 either.
    if (version <= AC1009)
        return true;
    const int h = nextHandle();
    // writeBlock looks the record handle up by exact name. A second record with the same name
    // replaces the first entry.
    blockMap[name] = h;
    entCount += 2; // the block's BLOCK and ENDBLK take the two handles after the record
    writer->writeStringGroup(0, "BLOCK_RECORD");
    writer->writeStringGroup(5, toHexStr(h));
    if (version >= AC1015)
        writer->writeStringGroup(330, "1");
    writer->writeStringGroup(100, "AcDbSymbolTableRecord");
    writer->writeStringGroup(100, "AcDbBlockTableRecord");
    writer->writeUtf8Group(2, name);
    if (version >= AC1021) {
        writer->writeInt16Group(70, 0);
        writer->writeInt16Group(280, 1);
        writer->writeInt16Group(281, 0);
    }
    return true;
}

bool dxfRW::writeBlock(DRW_Block& bk) {
    if (!writer)
        return false; // only while write() runs
    // Starting a new block closes the one before it. The interface therefore never calls a
    // separate end-of-block method, and writeBlocks closes the last one.
    if (writingBlock)
        writeEndBlock(currHandle);
    writingBlock = true;
    writer->writeStringGroup(0, "BLOCK");
    if (version > AC1009) {
        // A block whose name matches a record from writeBlockRecord uses that record's handle h,
        // giving BLOCK h+1 and ENDBLK h+2.
        auto it = blockMap.find(bk.name);
        if (it != blockMap.end()) {
            currHandle = it->second;
        } else {
            // Not registered as a block record: still give it handles of its own.
            currHandle = nextHandle();
            entCount += 2;
        }
        // The BLOCK handle is the record handle plus one, and the owner is the record itself.
        writer->writeStringGroup(5, toHexStr(currHandle + 1));
        if (version >= AC1015)
            writer->writeStringGroup(330, toHexStr(currHandle));
        writer->writeStringGroup(100, "AcDbEntity");
    }
    writer->writeStringGroup(8, "0");
    if (version > AC1009) {
        writer->writeStringGroup(100, "AcDbBlockBegin");
        writer->writeUtf8Group(2, bk.name);
    } else {
        writer->writeUtf8UpperGroup(2, bk.name);
    }
    writer->writeInt16Group(70, bk.flags);
    writer->writeDoubleGroup(10, bk.basePoint.x);
    writer->writeDoubleGroup(20, bk.basePoint.y);
    // The base point's z is written only when it is non-zero.
    if (bk.basePoint.z != 0.0)
        writer->writeDoubleGroup(30, bk.basePoint.z);
    if (version > AC1009)
        writer->writeUtf8Group(3, bk.name);
    else
        writer->writeUtf8UpperGroup(3, bk.name);
    // Application data is written from R14 on.
    if (version >= AC1014)
        writeAppData(bk);
    // The block's entities follow until the next writeBlock or the end of writeBlocks writes its
    // ENDBLK.
    writer->writeStringGroup(1, "");
    return true;
}

bool dxfRW::writePlotSettings(DRW_PlotSettings& ent) {
    if (!writer)
        return false; // only while write() runs
    // Written with the same groups at every version, and it takes a handle like any record.
    writer->writeStringGroup(0, "PLOTSETTINGS");
    writer->writeStringGroup(5, toHexStr(nextHandle()));
    writer->writeStringGroup(100, "AcDbPlotSettings");
    writer->writeUtf8Group(6, ent.pageName);
    writer->writeDoubleGroup(40, ent.marginLeft);
    writer->writeDoubleGroup(41, ent.marginBottom);
    writer->writeDoubleGroup(42, ent.marginRight);
    writer->writeDoubleGroup(43, ent.marginTop);
    return true;
}

// ---------------------------------------------------------------- entities

bool dxfRW::writePoint(DRW_Point& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "POINT");
    writeEntity(ent);
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbPoint");
    writer->writeDoubleGroup(10, ent.basePoint.x);
    writer->writeDoubleGroup(20, ent.basePoint.y);
    // z is left out when it is zero, which makes a 2D point.
    if (ent.basePoint.z != 0.0)
        writer->writeDoubleGroup(30, ent.basePoint.z);
    return true;
}

bool dxfRW::writeLine(DRW_Line& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "LINE");
    writeEntity(ent);
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbLine");
    writer->writeDoubleGroup(10, ent.basePoint.x);
    writer->writeDoubleGroup(20, ent.basePoint.y);
    // If either end has a non-zero z, both z values are written, the start's 30 coming before the
    // end point. Otherwise both ends are written as 2D.
    if (ent.basePoint.z != 0.0 || ent.secPoint.z != 0.0) {
        writer->writeDoubleGroup(30, ent.basePoint.z);
        writer->writeDoubleGroup(11, ent.secPoint.x);
        writer->writeDoubleGroup(21, ent.secPoint.y);
        writer->writeDoubleGroup(31, ent.secPoint.z);
    } else {
        writer->writeDoubleGroup(11, ent.secPoint.x);
        writer->writeDoubleGroup(21, ent.secPoint.y);
    }
    return true;
}

namespace {

// Body shared by RAY and XLINE. secPoint is read as a direction and written as a unit vector, so
// (3,4,0) becomes (0.6,0.8,0). A zero vector is written unchanged.
void writeRayLike(dxfWriter* w, int version, DRW_Ray& ent, const char* marker) {
    if (version > AC1009)
        w->writeStringGroup(100, marker);
    DRW_Coord dir = ent.secPoint;
    const double len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    if (len > 0.0) {
        dir.x /= len;
        dir.y /= len;
        dir.z /= len;
    }
    w->writeDoubleGroup(10, ent.basePoint.x);
    w->writeDoubleGroup(20, ent.basePoint.y);
    // The z groups appear when the base point or the unnormalized direction has a non-zero z.
    if (ent.basePoint.z != 0.0 || ent.secPoint.z != 0.0) {
        w->writeDoubleGroup(30, ent.basePoint.z);
        w->writeDoubleGroup(11, dir.x);
        w->writeDoubleGroup(21, dir.y);
        w->writeDoubleGroup(31, dir.z);
    } else {
        w->writeDoubleGroup(11, dir.x);
        w->writeDoubleGroup(21, dir.y);
    }
}

} // namespace

bool dxfRW::writeRay(DRW_Ray& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "RAY");
    writeEntity(ent);
    writeRayLike(writer.get(), version, ent, "AcDbRay");
    return true;
}

bool dxfRW::writeXline(DRW_Xline& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "XLINE");
    writeEntity(ent);
    writeRayLike(writer.get(), version, ent, "AcDbXline");
    return true;
}

bool dxfRW::writeCircle(DRW_Circle& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "CIRCLE");
    writeEntity(ent);
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbCircle");
    writer->writeDoubleGroup(10, ent.basePoint.x);
    writer->writeDoubleGroup(20, ent.basePoint.y);
    if (ent.basePoint.z != 0.0)
        writer->writeDoubleGroup(30, ent.basePoint.z);
    writer->writeDoubleGroup(40, ent.radious);
    return true;
}

bool dxfRW::writeArc(DRW_Arc& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "ARC");
    writeEntity(ent);
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbCircle");
    writer->writeDoubleGroup(10, ent.basePoint.x);
    writer->writeDoubleGroup(20, ent.basePoint.y);
    if (ent.basePoint.z != 0.0)
        writer->writeDoubleGroup(30, ent.basePoint.z);
    writer->writeDoubleGroup(40, ent.radious);
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbArc");
    // Start and end angles are stored in radians and written in degrees, so π/2 becomes 90.
    writer->writeDoubleGroup(50, ent.staangle * kRadToDeg);
    writer->writeDoubleGroup(51, ent.endangle * kRadToDeg);
    return true;
}

bool dxfRW::writeMultiArc(DRW_MultiArc& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "MULTIARC");
    writeEntity(ent);
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbMultiArc");
    writer->writeDoubleGroup(10, ent.basePoint.x);
    writer->writeDoubleGroup(20, ent.basePoint.y);
    if (ent.basePoint.z != 0.0)
        writer->writeDoubleGroup(30, ent.basePoint.z);
    writer->writeDoubleGroup(40, ent.radious);
    // The 109xx groups carry the record's fields as stored. Unlike writeArc, the angles here are
    // not converted to degrees.
    writer->writeDoubleGroup(10910, ent.startAngle);
    writer->writeDoubleGroup(10911, ent.endAngle);
    writer->writeInt32Group(10912, ent.reversed);
    writer->writeDoubleGroup(10913, ent.value10913);
    writer->writeInt32Group(10914, ent.count10914);
    writer->writeBoolGroup(10915, ent.sector);
    writer->writeBoolGroup(10916, ent.flag10916);
    return true;
}

bool dxfRW::writeEllipse(DRW_Ellipse& ent) {
    if (!writer)
        return false; // only while write() runs
    // correctAxis runs before both the R12 path and the ELLIPSE path, so both see the corrected
    // axes and ratio.
    ent.correctAxis();
    // R12 has no ellipse. It becomes a POLYLINE built by toPolyline with elParts, carrying the
    // ellipse's layer, line type, color, weight and extrusion.
    if (version <= AC1009) {
        DRW_Polyline pol;
        ent.toPolyline(&pol, elParts);
        pol.layer = ent.layer;
        pol.lineType = ent.lineType;
        pol.color = ent.color;
        pol.lWeight = ent.lWeight;
        pol.extPoint = ent.extPoint;
        return writePolyline(pol);
    }
    writer->writeStringGroup(0, "ELLIPSE");
    writeEntity(ent);
    writer->writeStringGroup(100, "AcDbEllipse");
    writer->writeDoubleGroup(10, ent.basePoint.x);
    writer->writeDoubleGroup(20, ent.basePoint.y);
    // Unlike CIRCLE or POINT, every z of the center and the axis end is always written.
    writer->writeDoubleGroup(30, ent.basePoint.z);
    writer->writeDoubleGroup(11, ent.secPoint.x);
    writer->writeDoubleGroup(21, ent.secPoint.y);
    writer->writeDoubleGroup(31, ent.secPoint.z);
    writer->writeDoubleGroup(40, ent.ratio);
    writer->writeDoubleGroup(41, ent.staparam);
    writer->writeDoubleGroup(42, ent.endparam);
    return true;
}

namespace {

// Writes the four corners at 10–13, 20–23 and 30–33, always including z.
void writeCorners(dxfWriter* w, const DRW_Trace& ent) {
    const DRW_Coord* pts[4] = {&ent.basePoint, &ent.secPoint, &ent.thirdPoint, &ent.fourPoint};
    for (int k = 0; k < 4; ++k) {
        w->writeDoubleGroup(10 + k, pts[k]->x);
        w->writeDoubleGroup(20 + k, pts[k]->y);
        w->writeDoubleGroup(30 + k, pts[k]->z);
    }
}

} // namespace

bool dxfRW::writeTrace(DRW_Trace& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "TRACE");
    writeEntity(ent);
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbTrace");
    writeCorners(writer.get(), ent);
    return true;
}

bool dxfRW::writeSolid(DRW_Solid& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "SOLID");
    writeEntity(ent);
    // SOLID uses the same AcDbTrace marker and corner layout as TRACE.
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbTrace");
    writeCorners(writer.get(), ent);
    return true;
}

bool dxfRW::write3dface(DRW_3Dface& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "3DFACE");
    writeEntity(ent);
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbFace");
    writeCorners(writer.get(), ent);
    // 70 carries the invisible-edge flags of the record as stored.
    writer->writeInt16Group(70, ent.invisibleflag);
    return true;
}

bool dxfRW::writeLWPolyline(DRW_LWPolyline& ent) {
    if (!writer)
        return false; // only while write() runs
    if (version <= AC1009) {
        // R12 has no lightweight polyline: the same vertices, widths and bulges as a POLYLINE.
        DRW_Polyline pol;
        pol.layer = ent.layer;
        pol.lineType = ent.lineType;
        pol.color = ent.color;
        pol.color24 = ent.color24;
        pol.lWeight = ent.lWeight;
        pol.space = ent.space;
        // Only the closed bit (1) carries over into the polyline flags.
        pol.flags = ent.flags & 1;
        // The lightweight polyline's single elevation becomes both the polyline's z and each
        // vertex's z.
        pol.basePoint.z = ent.elevation;
        pol.thickness = ent.thickness;
        pol.extPoint = ent.extPoint;
        // A non-zero constant width becomes both default widths of the polyline.
        if (ent.width != 0.0) {
            pol.defstawidth = ent.width;
            pol.defendwidth = ent.width;
        }
        for (const auto& v : ent.vertlist) {
            if (!v)
                continue;
            DRW_Vertex vx(v->x, v->y, ent.elevation, v->bulge);
            vx.stawidth = v->stawidth;
            vx.endwidth = v->endwidth;
            pol.addVertex(vx);
        }
        const bool ok = writePolyline(pol);
        // After the R12 conversion, ent.handle receives the last handle the polyline took, which
        // is the SEQEND's.
        ent.handle = pol.handle;
        return ok;
    }
    writer->writeStringGroup(0, "LWPOLYLINE");
    writeEntity(ent);
    writer->writeStringGroup(100, "AcDbPolyline");
    // The vertex count counts only non-null vertices, matching the vertices written below, and is
    // stored back in vertexnum.
    int count = 0;
    for (const auto& v : ent.vertlist)
        if (v)
            ++count;
    ent.vertexnum = count;
    writer->writeInt32Group(90, ent.vertexnum);
    writer->writeInt16Group(70, ent.flags);
    writer->writeDoubleGroup(43, ent.width);
    // Elevation, thickness, the vertex widths and the bulges are written only when non-zero.
    if (ent.elevation != 0.0)
        writer->writeDoubleGroup(38, ent.elevation);
    if (ent.thickness != 0.0)
        writer->writeDoubleGroup(39, ent.thickness);
    for (const auto& v : ent.vertlist) {
        if (!v)
            continue;
        writer->writeDoubleGroup(10, v->x);
        writer->writeDoubleGroup(20, v->y);
        if (v->stawidth != 0.0)
            writer->writeDoubleGroup(40, v->stawidth);
        if (v->endwidth != 0.0)
            writer->writeDoubleGroup(41, v->endwidth);
        if (v->bulge != 0.0)
            writer->writeDoubleGroup(42, v->bulge);
    }
    return true;
}

bool dxfRW::writePolyline(DRW_Polyline& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "POLYLINE");
    writeEntity(ent);
    // R12 writes 66 = 1, meaning vertices follow. Later versions choose the 3D subclass when flag
    // bit 8 or 16 is set, and the 2D subclass otherwise.
    if (version <= AC1009)
        writer->writeInt16Group(66, 1);
    else if (ent.flags & (8 | 16))
        writer->writeStringGroup(100, "AcDb3dPolyline");
    else
        writer->writeStringGroup(100, "AcDb2dPolyline");
    // The location groups hold zeros for x and y. Only 30, the elevation, carries a value.
    writer->writeDoubleGroup(10, 0.0);
    writer->writeDoubleGroup(20, 0.0);
    writer->writeDoubleGroup(30, ent.basePoint.z);
    if (ent.thickness != 0.0)
        writer->writeDoubleGroup(39, ent.thickness);
    writer->writeInt16Group(70, ent.flags);
    if (ent.defstawidth != 0.0)
        writer->writeDoubleGroup(40, ent.defstawidth);
    if (ent.defendwidth != 0.0)
        writer->writeDoubleGroup(41, ent.defendwidth);
    // Mesh and face counts (71 and 72) are written only when flag bit 16 or 32 is set.
    if (ent.flags & (16 | 32)) {
        writer->writeInt16Group(71, ent.vertexcount);
        writer->writeInt16Group(72, ent.facecount);
    }
    if (ent.smoothM != 0)
        writer->writeInt16Group(73, ent.smoothM);
    if (ent.smoothN != 0)
        writer->writeInt16Group(74, ent.smoothN);
    if (ent.curvetype != 0)
        writer->writeInt16Group(75, ent.curvetype);
    // The extrusion is written only when it differs from (0,0,1).
    if (ent.extPoint.x != 0.0 || ent.extPoint.y != 0.0 || ent.extPoint.z != 1.0) {
        writer->writeDoubleGroup(210, ent.extPoint.x);
        writer->writeDoubleGroup(220, ent.extPoint.y);
        writer->writeDoubleGroup(230, ent.extPoint.z);
    }
    const std::size_t n = ent.vertlist.size();
    for (std::size_t i = 0; i < n; ++i) {
        const DRW_Vertex* v = ent.vertlist[i].get();
        if (!v)
            continue;
        writer->writeStringGroup(0, "VERTEX");
        // Each VERTEX, and the SEQEND, calls writeEntity with the polyline itself. They share its
        // layer, line type and color, and each takes a new handle, which overwrites ent.handle.
        writeEntity(ent);
        if (version > AC1009)
            writer->writeStringGroup(100, "AcDbVertex");
        // A face record (flag 128 without 64) is written with a zero location, since its geometry
        // comes from the vertex indices.
        if ((v->flags & 128) && !(v->flags & 64)) {
            writer->writeDoubleGroup(10, 0.0);
            writer->writeDoubleGroup(20, 0.0);
            writer->writeDoubleGroup(30, 0.0);
        } else {
            writer->writeDoubleGroup(10, v->basePoint.x);
            writer->writeDoubleGroup(20, v->basePoint.y);
            writer->writeDoubleGroup(30, v->basePoint.z);
        }
        if (v->stawidth != 0.0)
            writer->writeDoubleGroup(40, v->stawidth);
        if (v->endwidth != 0.0)
            writer->writeDoubleGroup(41, v->endwidth);
        if (v->bulge != 0.0)
            writer->writeDoubleGroup(42, v->bulge);
        if (v->flags != 0)
            writer->writeInt16Group(70, v->flags);
        // The tangent direction is written only when flag bit 2 is set.
        if (v->flags & 2)
            writer->writeDoubleGroup(50, v->tgdir);
        // For vertices with flag 128, the non-zero indices go to 71–74. A face record (without 64)
        // also writes its 91 identifier.
        if (v->flags & 128) {
            const int idx[4] = {v->vindex1, v->vindex2, v->vindex3, v->vindex4};
            for (int k = 0; k < 4; ++k)
                if (idx[k] != 0)
                    writer->writeInt16Group(71 + k, idx[k]);
            if (!(v->flags & 64))
                writer->writeInt32Group(91, v->identifier);
        }
    }
    writer->writeStringGroup(0, "SEQEND");
    writeEntity(ent);
    return true;
}

namespace {

// Points along a non-rational B-spline (de Boor), or its fit points or control polygon when the
// knots do not fit the control points.
std::vector<DRW_Coord> splinePoints(const DRW_Spline& sp) {
    std::vector<DRW_Coord> ctrl;
    for (const auto& c : sp.controllist)
        if (c)
            ctrl.push_back(*c);
    // The knot vector fits when degree ≥ 1, there are more control points than the degree, and
    // there are n + p + 1 knots. For example, degree 3 with 5 control points needs 9 knots.
    const int p = sp.degree;
    const std::size_t n = ctrl.size();
    if (p < 1 || n <= static_cast<std::size_t>(p) ||
        sp.knotslist.size() != n + static_cast<std::size_t>(p) + 1) {
        std::vector<DRW_Coord> fit;
        for (const auto& c : sp.fitlist)
            if (c)
                fit.push_back(*c);
        // The fallback uses the fit points if there are at least two, otherwise the control
        // polygon, which may have fewer than two points.
        return fit.size() >= 2 ? fit : ctrl;
    }
    const std::vector<double>& U = sp.knotslist;
    // The curve's domain is [U[p], U[n]]. With knots 0,0,0,0,1,2,2,2,2, n = 5 and p = 3, this
    // gives t0 = 0 and t1 = 2.
    const double t0 = U[static_cast<std::size_t>(p)], t1 = U[n];
    // An empty or reversed domain falls back to the control polygon.
    if (!(t1 > t0))
        return ctrl;
    // Sixteen samples per control point, clamped to between 32 and 4096. Five control points give
    // 80 steps, so 81 points.
    const int steps = static_cast<int>(std::min<std::size_t>(4096, std::max<std::size_t>(32, n * 16)));
    std::vector<DRW_Coord> out;
    out.reserve(static_cast<std::size_t>(steps) + 1);
    std::vector<DRW_Coord> d(static_cast<std::size_t>(p) + 1);
    for (int i = 0; i <= steps; ++i) {
        // The last sample is set to exactly t1, so rounding cannot leave the curve short of its
        // end.
        const double t = i == steps ? t1 : t0 + (t1 - t0) * i / steps;
        // Knot span search: k becomes the largest index in [p, n-1] with U[k] ≤ t. The cap at n-1
        // keeps t = t1 in the last span instead of stepping past it.
        std::size_t k = static_cast<std::size_t>(p);
        while (k + 1 < n && U[k + 1] <= t)
            ++k;
        // Copies the p+1 control points that affect span k.
        for (int j = 0; j <= p; ++j)
            d[static_cast<std::size_t>(j)] =
                ctrl[k - static_cast<std::size_t>(p) + static_cast<std::size_t>(j)];
        // de Boor's triangle is computed in place. j runs downward so that d[j-1] still holds the
        // previous level when d[j] is updated.
        for (int r = 1; r <= p; ++r)
            for (int j = p; j >= r; --j) {
                const std::size_t idx = k - static_cast<std::size_t>(p) + static_cast<std::size_t>(j);
                const double den =
                    U[idx + static_cast<std::size_t>(p) + 1 - static_cast<std::size_t>(r)] - U[idx];
                // A zero denominator from repeated knots gives a = 0, which avoids a division by
                // zero.
                const double a = den != 0.0 ? (t - U[idx]) / den : 0.0;
                DRW_Coord& cj = d[static_cast<std::size_t>(j)];
                const DRW_Coord& cp = d[static_cast<std::size_t>(j) - 1];
                cj = DRW_Coord((1 - a) * cp.x + a * cj.x, (1 - a) * cp.y + a * cj.y,
                               (1 - a) * cp.z + a * cj.z);
            }
        // After p levels, d[p] is the point on the curve at t.
        out.push_back(d[static_cast<std::size_t>(p)]);
    }
    return out;
}

} // namespace

bool dxfRW::writeSpline(DRW_Spline& ent) {
    if (!writer)
        return false; // only while write() runs
    if (version <= AC1009) {
        // R12 has no spline: the curve goes out as a polyline through points along it.
        const std::vector<DRW_Coord> pts = splinePoints(ent);
        // With fewer than two points, nothing is written, no handle is taken and the result is
        // still true.
        if (pts.size() < 2)
            return true;
        DRW_Polyline pol;
        pol.layer = ent.layer;
        pol.lineType = ent.lineType;
        pol.color = ent.color;
        pol.lWeight = ent.lWeight;
        pol.space = ent.space;
        // The curve counts as flat when every point has the z of the first point.
        bool flat = true;
        for (const DRW_Coord& c : pts)
            flat = flat && c.z == pts.front().z;
        // A flat curve becomes a 2D polyline at that elevation. Otherwise flag 8 marks a 3D
        // polyline and each vertex gets flag 32. The closed bit comes from the spline.
        pol.flags = (ent.flags & 1) | (flat ? 0 : 8);
        if (flat)
            pol.basePoint.z = pts.front().z;
        for (const DRW_Coord& c : pts)
            pol.addVertex(DRW_Vertex(c.x, c.y, c.z, 0.0));
        if (!flat)
            for (auto& v : pol.vertlist)
                v->flags = 32;
        const bool ok = writePolyline(pol);
        // ent.handle receives the polyline's last handle, the SEQEND's.
        ent.handle = pol.handle;
        return ok;
    }
    writer->writeStringGroup(0, "SPLINE");
    writeEntity(ent);
    writer->writeStringGroup(100, "AcDbSpline");
    // A zero normal is no direction at all: the plane of a 2D spline is the XY plane.
    const DRW_Coord normal = isZero(ent.normalVec) ? DRW_Coord(0.0, 0.0, 1.0) : ent.normalVec;
    writer->writeDoubleGroup(210, normal.x);
    writer->writeDoubleGroup(220, normal.y);
    writer->writeDoubleGroup(230, normal.z);
    // The counts written are those of the lists written, whatever the record declares.
    std::vector<const DRW_Coord*> ctrl, fit;
    for (const auto& c : ent.controllist)
        if (c)
            ctrl.push_back(c.get());
    for (const auto& c : ent.fitlist)
        if (c)
            fit.push_back(c.get());
    writer->writeInt16Group(70, ent.flags);
    writer->writeInt16Group(71, ent.degree);
    writer->writeInt16Group(72, static_cast<int>(ent.knotslist.size()));
    writer->writeInt16Group(73, static_cast<int>(ctrl.size()));
    writer->writeInt16Group(74, static_cast<int>(fit.size()));
    writer->writeDoubleGroup(42, ent.tolknot);
    writer->writeDoubleGroup(43, ent.tolcontrol);
    // The fit tolerance is written only when there are fit points.
    if (!fit.empty())
        writer->writeDoubleGroup(44, ent.tolfit);
    for (double k : ent.knotslist)
        writer->writeDoubleGroup(40, k);
    for (const DRW_Coord* c : ctrl) {
        writer->writeDoubleGroup(10, c->x);
        writer->writeDoubleGroup(20, c->y);
        writer->writeDoubleGroup(30, c->z);
    }
    for (const DRW_Coord* c : fit) {
        writer->writeDoubleGroup(11, c->x);
        writer->writeDoubleGroup(21, c->y);
        writer->writeDoubleGroup(31, c->z);
    }
    // The counts actually written are stored back into the record.
    ent.nknots = static_cast<int>(ent.knotslist.size());
    ent.ncontrol = static_cast<int>(ctrl.size());
    ent.nfit = static_cast<int>(fit.size());
    return true;
}

bool dxfRW::writeInsert(DRW_Insert& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "INSERT");
    writeEntity(ent);
    if (version > AC1009) {
        writer->writeStringGroup(100, "AcDbBlockReference");
        writer->writeUtf8Group(2, ent.name);
    } else {
        writer->writeUtf8UpperGroup(2, ent.name);
    }
    writer->writeDoubleGroup(10, ent.basePoint.x);
    writer->writeDoubleGroup(20, ent.basePoint.y);
    writer->writeDoubleGroup(30, ent.basePoint.z);
    writer->writeDoubleGroup(41, ent.xscale);
    writer->writeDoubleGroup(42, ent.yscale);
    writer->writeDoubleGroup(43, ent.zscale);
    // The rotation is stored in radians and written in degrees. The column and row counts and
    // spacings are always written, even for a single insert.
    writer->writeDoubleGroup(50, ent.angle * kRadToDeg);
    writer->writeInt16Group(70, ent.colcount);
    writer->writeInt16Group(71, ent.rowcount);
    writer->writeDoubleGroup(44, ent.colspace);
    writer->writeDoubleGroup(45, ent.rowspace);
    return true;
}

bool dxfRW::writeText(DRW_Text& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "TEXT");
    writeEntity(ent);
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbText");
    writer->writeDoubleGroup(10, ent.basePoint.x);
    writer->writeDoubleGroup(20, ent.basePoint.y);
    writer->writeDoubleGroup(30, ent.basePoint.z);
    writer->writeDoubleGroup(40, ent.height);
    writer->writeUtf8Group(1, ent.text);
    // The text angle is written as stored, without conversion to degrees.
    writer->writeDoubleGroup(50, ent.angle);
    writer->writeDoubleGroup(41, ent.widthscale);
    writer->writeDoubleGroup(51, ent.oblique);
    if (version > AC1009)
        writer->writeUtf8Group(7, ent.style);
    else
        writer->writeUtf8UpperGroup(7, ent.style);
    writer->writeInt16Group(71, ent.textgen);
    // 72 is written only when it is non-zero. The alignment point follows when either alignment is
    // non-zero.
    if (ent.alignH != 0)
        writer->writeInt16Group(72, ent.alignH);
    if (ent.alignH != 0 || ent.alignV != 0) {
        writer->writeDoubleGroup(11, ent.secPoint.x);
        writer->writeDoubleGroup(21, ent.secPoint.y);
        writer->writeDoubleGroup(31, ent.secPoint.z);
    }
    writer->writeDoubleGroup(210, ent.extPoint.x);
    writer->writeDoubleGroup(220, ent.extPoint.y);
    writer->writeDoubleGroup(230, ent.extPoint.z);
    // A second AcDbText marker comes before the vertical alignment group 73.
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbText");
    if (ent.alignV != 0)
        writer->writeInt16Group(73, ent.alignV);
    return true;
}

bool dxfRW::writeMText(DRW_MText& ent) {
    if (!writer)
        return false; // only while write() runs
    // R12 has no MTEXT. Nothing is written, no handle is taken, and the result is true.
    if (version <= AC1009)
        return true;
    writer->writeStringGroup(0, "MTEXT");
    writeEntity(ent);
    writer->writeStringGroup(100, "AcDbMText");
    writer->writeDoubleGroup(10, ent.basePoint.x);
    writer->writeDoubleGroup(20, ent.basePoint.y);
    writer->writeDoubleGroup(30, ent.basePoint.z);
    writer->writeDoubleGroup(40, ent.height);
    writer->writeDoubleGroup(41, ent.widthscale);
    writer->writeInt16Group(71, ent.textgen);
    writer->writeInt16Group(72, ent.alignH);
    // Pieces of at most 250 bytes, never cutting a character or an escape: readers that
    // decode piece by piece still see whole characters.
    const std::string encoded = writer->encoding().encode(ent.text);
    const std::vector<std::string> pieces = splitText(encoded, 250, writer->encoding());
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        writer->writeStringGroup(3, pieces[i]);
    writer->writeStringGroup(1, pieces.back());
    writer->writeUtf8Group(7, ent.style);
    writer->writeDoubleGroup(210, ent.extPoint.x);
    writer->writeDoubleGroup(220, ent.extPoint.y);
    writer->writeDoubleGroup(230, ent.extPoint.z);
    writer->writeDoubleGroup(50, ent.angle);
    writer->writeInt16Group(73, ent.alignV);
    writer->writeDoubleGroup(44, ent.interlin);
    return true;
}

namespace {

// A spline edge is written only when its knots fit its control points.
bool splineEdgeValid(const DRW_Spline& sp) {
    // The count includes null control entries, which writeHatch writes as 0,0.
    const std::size_t ctrl = sp.controllist.size();
    return sp.degree > 0 && ctrl > static_cast<std::size_t>(sp.degree) &&
           sp.knotslist.size() == ctrl + static_cast<std::size_t>(sp.degree) + 1;
}

// Only lines, arcs, circles, ellipses and valid splines become hatch edges. Any other entity and
// null entries are left out of the loop.
bool edgeWritable(const DRW_Entity* e) {
    if (!e)
        return false;
    switch (e->eType) {
    case ELINE:
    case EARC:
    case ECIRCLE:
    case EELLIPSE:
        return true;
    case ESPLINE:
        return splineEdgeValid(*static_cast<const DRW_Spline*>(e));
    default:
        return false;
    }
}

} // namespace

bool dxfRW::writeHatch(DRW_Hatch& ent) {
    if (!writer)
        return false; // only while write() runs
    // R12 has no HATCH. Nothing is written and the result is true.
    if (version <= AC1009)
        return true;
    writer->writeStringGroup(0, "HATCH");
    writeEntity(ent);
    writer->writeStringGroup(100, "AcDbHatch");
    // The location groups hold zeros for x and y. Only 30, the elevation, carries a value.
    writer->writeDoubleGroup(10, 0.0);
    writer->writeDoubleGroup(20, 0.0);
    writer->writeDoubleGroup(30, ent.basePoint.z);
    writer->writeDoubleGroup(210, ent.extPoint.x);
    writer->writeDoubleGroup(220, ent.extPoint.y);
    writer->writeDoubleGroup(230, ent.extPoint.z);
    // A solid fill without a pattern name still needs one for other programs.
    writer->writeUtf8Group(2, ent.name.empty() && ent.solid ? std::string("SOLID") : ent.name);
    // 70 is the solid-fill flag and 71 the associativity flag.
    writer->writeInt16Group(70, ent.solid);
    writer->writeInt16Group(71, ent.associative);
    // Only non-null loops are counted and written, and the count is stored back in loopsnum.
    std::vector<DRW_HatchLoop*> loops;
    for (const auto& l : ent.looplist)
        if (l)
            loops.push_back(l.get());
    ent.loopsnum = static_cast<int>(loops.size());
    writer->writeInt32Group(91, ent.loopsnum);
    for (DRW_HatchLoop* loop : loops) {
        // Type bit 2 marks a polyline boundary. Only the first LWPOLYLINE among the loop's objects
        // is used, and without one the loop has zero vertices.
        if (loop->type & 2) {
            // Polyline boundary: bulge flag, closed flag, vertex count and the vertices.
            const DRW_LWPolyline* pl = nullptr;
            for (const auto& e : loop->objlist)
                if (e && e->eType == ELWPOLYLINE) {
                    pl = static_cast<const DRW_LWPolyline*>(e.get());
                    break;
                }
            std::vector<const DRW_Vertex2D*> verts;
            if (pl)
                for (const auto& v : pl->vertlist)
                    if (v)
                        verts.push_back(v.get());
            // If any vertex has a bulge, 72 is 1 and every vertex then carries a 42 group, zeros
            // included.
            bool bulges = false;
            for (const DRW_Vertex2D* v : verts)
                bulges = bulges || v->bulge != 0.0;
            writer->writeInt32Group(92, loop->type);
            writer->writeInt16Group(72, bulges ? 1 : 0);
            writer->writeInt16Group(73, (pl && (pl->flags & 1)) ? 1 : 0);
            writer->writeInt32Group(93, static_cast<int>(verts.size()));
            for (const DRW_Vertex2D* v : verts) {
                writer->writeDoubleGroup(10, v->x);
                writer->writeDoubleGroup(20, v->y);
                if (bulges)
                    writer->writeDoubleGroup(42, v->bulge);
            }
            // numedges is set to the vertex count of the polyline boundary. 97 = 0 lists no source
            // boundary objects.
            loop->numedges = static_cast<int>(verts.size());
            writer->writeInt32Group(97, 0);
            continue;
        }
        // In an edge loop, unwritable edges are dropped before counting, so 93 matches the edges
        // that follow.
        std::vector<DRW_Entity*> edges;
        for (const auto& e : loop->objlist)
            if (edgeWritable(e.get()))
                edges.push_back(e.get());
        writer->writeInt32Group(92, loop->type);
        loop->numedges = static_cast<int>(edges.size());
        writer->writeInt32Group(93, loop->numedges);
        for (DRW_Entity* e : edges) {
            switch (e->eType) {
            case ELINE: {
                auto* l = static_cast<DRW_Line*>(e);
                // Edge type 72 is 1 for a line, 2 for an arc or circle, 3 for an ellipse and 4 for
                // a spline. Only x and y are written for every type.
                writer->writeInt16Group(72, 1);
                writer->writeDoubleGroup(10, l->basePoint.x);
                writer->writeDoubleGroup(20, l->basePoint.y);
                writer->writeDoubleGroup(11, l->secPoint.x);
                writer->writeDoubleGroup(21, l->secPoint.y);
                break;
            }
            case EARC: {
                auto* a = static_cast<DRW_Arc*>(e);
                writer->writeInt16Group(72, 2);
                writer->writeDoubleGroup(10, a->basePoint.x);
                writer->writeDoubleGroup(20, a->basePoint.y);
                writer->writeDoubleGroup(40, a->radious);
                writer->writeDoubleGroup(50, a->staangle * kRadToDeg);
                writer->writeDoubleGroup(51, a->endangle * kRadToDeg);
                writer->writeInt16Group(73, a->isccw);
                break;
            }
            // A circle is written as a full counterclockwise arc from 0 to 360 degrees.
            case ECIRCLE: {
                auto* c = static_cast<DRW_Circle*>(e);
                writer->writeInt16Group(72, 2);
                writer->writeDoubleGroup(10, c->basePoint.x);
                writer->writeDoubleGroup(20, c->basePoint.y);
                writer->writeDoubleGroup(40, c->radious);
                writer->writeDoubleGroup(50, 0.0);
                writer->writeDoubleGroup(51, 360.0);
                writer->writeInt16Group(73, 1);
                break;
            }
            case EELLIPSE: {
                auto* el = static_cast<DRW_Ellipse*>(e);
                // correctAxis runs before writing. The start and end parameters are converted from
                // radians to degrees like arc angles.
                el->correctAxis();
                writer->writeInt16Group(72, 3);
                writer->writeDoubleGroup(10, el->basePoint.x);
                writer->writeDoubleGroup(20, el->basePoint.y);
                writer->writeDoubleGroup(11, el->secPoint.x);
                writer->writeDoubleGroup(21, el->secPoint.y);
                writer->writeDoubleGroup(40, el->ratio);
                writer->writeDoubleGroup(50, el->staparam * kRadToDeg);
                writer->writeDoubleGroup(51, el->endparam * kRadToDeg);
                writer->writeInt16Group(73, el->isccw);
                break;
            }
            case ESPLINE: {
                auto* sp = static_cast<DRW_Spline*>(e);
                writer->writeInt16Group(72, 4);
                // 73 is taken from spline flag bit 4 and 74 from flag bit 2. Knots and control
                // points follow, without weights or fit data.
                writer->writeInt32Group(94, sp->degree);
                writer->writeInt16Group(73, (sp->flags & 4) ? 1 : 0);
                writer->writeInt16Group(74, (sp->flags & 2) ? 1 : 0);
                writer->writeInt32Group(95, static_cast<int>(sp->knotslist.size()));
                writer->writeInt32Group(96, static_cast<int>(sp->controllist.size()));
                for (double k : sp->knotslist)
                    writer->writeDoubleGroup(40, k);
                for (const auto& c : sp->controllist) {
                    // A null control point is written as 0,0, so the count in 96 still matches.
                    writer->writeDoubleGroup(10, c ? c->x : 0.0);
                    writer->writeDoubleGroup(20, c ? c->y : 0.0);
                }
                break;
            }
            default:
                break;
            }
        }
        writer->writeInt32Group(97, 0);
    }
    writer->writeInt16Group(75, ent.hstyle);
    writer->writeInt16Group(76, ent.hpattern);
    // Pattern angle, scale and double flag are written only for a non-solid fill.
    if (!ent.solid) {
        writer->writeDoubleGroup(52, ent.angle);
        writer->writeDoubleGroup(41, ent.scale);
        writer->writeInt16Group(77, ent.doubleflag);
        // No pattern-line data travels in the record: the count says so.
        writer->writeInt16Group(78, 0);
    }
    // 98 = 0 writes no seed points.
    writer->writeInt32Group(98, 0);
    return true;
}

bool dxfRW::writeViewport(DRW_Viewport& ent) {
    if (!writer)
        return false; // only while write() runs
    writer->writeStringGroup(0, "VIEWPORT");
    writeEntity(ent);
    if (version > AC1009)
        writer->writeStringGroup(100, "AcDbViewport");
    writer->writeDoubleGroup(10, ent.basePoint.x);
    writer->writeDoubleGroup(20, ent.basePoint.y);
    if (ent.basePoint.z != 0.0)
        writer->writeDoubleGroup(30, ent.basePoint.z);
    writer->writeDoubleGroup(40, ent.pswidth);
    writer->writeDoubleGroup(41, ent.psheight);
    // 68 holds the viewport status and 69 its id, and the view center follows in 12 and 22.
    writer->writeInt16Group(68, ent.vpstatus);
    writer->writeInt16Group(69, ent.vpID);
    writer->writeDoubleGroup(12, ent.centerPX);
    writer->writeDoubleGroup(22, ent.centerPY);
    return true;
}

DRW_ImageDef* dxfRW::writeImage(DRW_Image& ent, const std::string& name) {
    if (!writer)
        return nullptr; // only while write() runs
    // R12 has no raster images, so null is returned and nothing is written.
    if (version <= AC1009)
        return nullptr;
    DRW_ImageDef* def = nullptr;
    // Definitions are shared per exact file name. The first image naming a file creates the
    // definition and takes its handle.
    for (const auto& d : imageDef)
        if (d->fileName == name) {
            def = d.get();
            break;
        }
    if (!def) {
        imageDef.emplace_back(new DRW_ImageDef);
        def = imageDef.back().get();
        def->fileName = name;
        def->handle = static_cast<std::uint32_t>(nextHandle());
    }
    // The reactor's handle is taken before writeEntity takes the image's own handle.
    const std::string reactor = toHexStr(nextHandle());
    writer->writeStringGroup(0, "IMAGE");
    writeEntity(ent);
    writer->writeStringGroup(100, "AcDbRasterImage");
    writer->writeDoubleGroup(10, ent.basePoint.x);
    writer->writeDoubleGroup(20, ent.basePoint.y);
    writer->writeDoubleGroup(30, ent.basePoint.z);
    writer->writeDoubleGroup(11, ent.secPoint.x);
    writer->writeDoubleGroup(21, ent.secPoint.y);
    writer->writeDoubleGroup(31, ent.secPoint.z);
    writer->writeDoubleGroup(12, ent.vVector.x);
    writer->writeDoubleGroup(22, ent.vVector.y);
    writer->writeDoubleGroup(32, ent.vVector.z);
    writer->writeDoubleGroup(13, ent.sizeu);
    writer->writeDoubleGroup(23, ent.sizev);
    // 340 points to the definition and 360 to this image's reactor.
    writer->writeStringGroup(340, toHexStr(static_cast<int>(def->handle)));
    writer->writeInt16Group(70, 1);
    writer->writeInt16Group(280, ent.clip);
    writer->writeInt16Group(281, ent.brightness);
    writer->writeInt16Group(282, ent.contrast);
    writer->writeInt16Group(283, ent.fade);
    writer->writeStringGroup(360, reactor);
    // ent.handle was just set by writeEntity, so the reactor map links this reactor to this image.
    // The returned definition is written later by writeObjects, so fields the caller sets on it
    // before then appear in its IMAGEDEF.
    def->reactors[reactor] = toHexStr(static_cast<int>(ent.handle));
    return def;
}

bool dxfRW::writeLeader(DRW_Leader& ent) {
    if (!writer)
        return false; // only while write() runs
    // R12 has no LEADER. Nothing is written and the result is true.
    if (version <= AC1009)
        return true;
    writer->writeStringGroup(0, "LEADER");
    writeEntity(ent);
    writer->writeStringGroup(100, "AcDbLeader");
    writer->writeUtf8Group(3, ent.style);
    writer->writeInt16Group(71, ent.arrow);
    writer->writeInt16Group(72, ent.leadertype);
    writer->writeInt16Group(73, ent.flag);
    writer->writeInt16Group(74, ent.hookline);
    writer->writeInt16Group(75, ent.hookflag);
    writer->writeDoubleGroup(40, ent.textheight);
    writer->writeDoubleGroup(41, ent.textwidth);
    // Null vertices are skipped, so 76 matches the points written.
    std::vector<const DRW_Coord*> pts;
    for (const auto& v : ent.vertexlist)
        if (v)
            pts.push_back(v.get());
    writer->writeInt16Group(76, static_cast<int>(pts.size()));
    for (const DRW_Coord* v : pts) {
        writer->writeDoubleGroup(10, v->x);
        writer->writeDoubleGroup(20, v->y);
        writer->writeDoubleGroup(30, v->z);
    }
    return true;
}

bool dxfRW::writeDimension(DRW_Dimension& ent) {
    if (!writer)
        return false; // only while write() runs
    // R12 has no DIMENSION. Nothing is written and the result is true.
    if (version <= AC1009)
        return true;
    writer->writeStringGroup(0, "DIMENSION");
    writeEntity(ent);
    writer->writeStringGroup(100, "AcDbDimension");
    // The block name is written only when the record has one.
    if (!ent.name.empty())
        writer->writeStringGroup(2, ent.name);
    writer->writeDoubleGroup(10, ent.defPoint.x);
    writer->writeDoubleGroup(20, ent.defPoint.y);
    writer->writeDoubleGroup(30, ent.defPoint.z);
    writer->writeDoubleGroup(11, ent.textPoint.x);
    writer->writeDoubleGroup(21, ent.textPoint.y);
    writer->writeDoubleGroup(31, ent.textPoint.z);
    // The low bits name the kind; they follow the record's kind so a reader gets the same one.
    int kind = ent.type & 0x0F;
    switch (ent.eType) {
    case EDIMLINEAR:
        kind = 0;
        break;
    case EDIMALIGNED:
        kind = 1;
        break;
    case EDIMANGULAR:
        kind = 2;
        break;
    case EDIMDIAMETRIC:
        kind = 3;
        break;
    case EDIMRADIAL:
        kind = 4;
        break;
    case EDIMANGULAR3P:
        kind = 5;
        break;
    case EDIMORDINATE:
        kind = 6;
        break;
    default:
        break;
    }
    // The high bits are kept, the low four are replaced by the kind, and bit 32 is always set. The
    // result is stored back. For example, type 0x81 on a radial dimension becomes 0x80 | 4 | 32 =
    // 0xA4.
    ent.type = (ent.type & ~0x0F) | kind | 32;
    writer->writeInt16Group(70, ent.type);
    if (!ent.text.empty())
        writer->writeUtf8Group(1, ent.text);
    writer->writeInt16Group(71, ent.align);
    // Values equal to their defaults are left out: line style 1, line factor 1.0 and rotation 0.
    if (ent.linesty != 1)
        writer->writeInt16Group(72, ent.linesty);
    if (ent.linefactor != 1.0)
        writer->writeDoubleGroup(41, ent.linefactor);
    writer->writeUtf8Group(3, ent.style);
    if (ent.rot != 0.0)
        writer->writeDoubleGroup(53, ent.rot);
    writer->writeDoubleGroup(210, ent.extPoint.x);
    writer->writeDoubleGroup(220, ent.extPoint.y);
    writer->writeDoubleGroup(230, ent.extPoint.z);
    // Writes x, y and z of c at code, code+10 and code+20.
    auto point = [this](int code, const DRW_Coord& c) {
        writer->writeDoubleGroup(code, c.x);
        writer->writeDoubleGroup(code + 10, c.y);
        writer->writeDoubleGroup(code + 20, c.z);
    };
    switch (ent.eType) {
    // Aligned and linear dimensions share the aligned subclass, and the clone point is written
    // only when it is non-zero. A linear dimension adds its angle and oblique when non-zero, then
    // the rotated-dimension marker.
    case EDIMALIGNED:
    case EDIMLINEAR:
        writer->writeStringGroup(100, "AcDbAlignedDimension");
        if (!isZero(ent.clonePoint))
            point(12, ent.clonePoint);
        point(13, ent.def1);
        point(14, ent.def2);
        if (ent.eType == EDIMLINEAR) {
            if (ent.angle != 0.0)
                writer->writeDoubleGroup(50, ent.angle);
            if (ent.oblique != 0.0)
                writer->writeDoubleGroup(52, ent.oblique);
            writer->writeStringGroup(100, "AcDbRotatedDimension");
        }
        break;
    case EDIMRADIAL:
    case EDIMDIAMETRIC:
        writer->writeStringGroup(100,
                                 ent.eType == EDIMRADIAL ? "AcDbRadialDimension" : "AcDbDiametricDimension");
        point(15, ent.circlePoint);
        writer->writeDoubleGroup(40, ent.length);
        break;
    case EDIMANGULAR:
        writer->writeStringGroup(100, "AcDb2LineAngularDimension");
        point(13, ent.def1);
        point(14, ent.def2);
        point(15, ent.circlePoint);
        point(16, ent.arcPoint);
        break;
    case EDIMANGULAR3P:
        writer->writeStringGroup(100, "AcDb3PointAngularDimension");
        point(13, ent.def1);
        point(14, ent.def2);
        point(15, ent.circlePoint);
        break;
    case EDIMORDINATE:
        writer->writeStringGroup(100, "AcDbOrdinateDimension");
        point(13, ent.def1);
        point(14, ent.def2);
        break;
    // Other dimension kinds get no subclass data after the common groups.
    default:
        break;
    }
    return true;
}
