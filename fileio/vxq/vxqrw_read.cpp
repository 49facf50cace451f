// Read driver, section loop and the HEADER section.

#include "fileio/vxq/vxqrw.h"

#include <cstring>
#include <fstream>

#include "engine/base/dv_debug.h"
#include "exchange/drw_header.h"
#include "exchange/drw_interface.h"
#include "exchange/dxfreader.h"

// Returns a place description from the active reader, built from the current section name and the
// last record name. Once read() has finished and dropped the reader, it returns the fixed "before
// the first group" text instead.
std::string vxqRW::where() const {
    return m_reader ? m_reader->where(m_section, m_nextEntity) : std::string("before the first group");
}

// Used by the section readers in place of a bare readGroup, so that every early stop leaves a
// message in m_error. The reader's status then decides that message: an unknown group code or a
// stream fault wins over the generic "ends too early" text.
bool vxqRW::nextGroup(int& code) {
    if (m_reader->readGroup(code))
        return true;
    failRead("the file ends too early");
    return false;
}

// Picks the message from the reader's status. An unknown code names the offending number, a stream
// error or out-of-range value reuses the reader's own failure text, and any other status uses the
// caller's text. Each message ends with the place from where().
void vxqRW::failRead(const char* ended) {
    switch (m_reader->status()) {
    case dxfReader::Status::UnknownCode:
        fail("group code " + std::to_string(m_reader->groupCode()) + " is not a vxq group code (" + where() +
             ")");
        break;
    case dxfReader::Status::StreamError:
    case dxfReader::Status::OutOfRange:
        fail(m_reader->failure() + " (" + where() + ")");
        break;
    default:
        fail(ended + (" (" + where() + ")"));
        break;
    }
}

// Clears all per-read state first, so a second call on the same object does not carry issues,
// errors or section names over from the previous file.
bool vxqRW::read(DRW_Interface* iface, bool applyExtrusion) {
    m_error.clear();
    m_applyExt = applyExtrusion;
    m_iface = iface;
    m_section.clear();
    m_nextEntity.clear();
    m_pensRead = 0;
    m_laserIssues.clear();
    m_numberIssues.clear();
    if (!iface) {
        fail("no drawing to read into");
        return false;
    }

    // Probes the first DRW_BinarySentinelSize bytes in a separate stream. A file shorter than
    // that, or one whose bytes differ from DRW_BinarySentinel, is read as text.
    char head[DRW_BinarySentinelSize] = {};
    {
        std::ifstream probe(m_fileName, std::ios::in | std::ios::binary);
        if (!probe.is_open() || !probe.good()) {
            fail("cannot open the file");
            return false;
        }
        probe.read(head, sizeof head);
        m_binary = probe.gcount() == static_cast<std::streamsize>(sizeof head) &&
                   std::memcmp(head, DRW_BinarySentinel, DRW_BinarySentinelSize) == 0;
    }

    std::ifstream in;
    if (m_binary) {
        in.open(m_fileName, std::ios::in | std::ios::binary);
        // Skips past the sentinel so that the binary reader's first readGroup lands on the first
        // real group.
        in.seekg(DRW_BinarySentinelSize);
    } else {
        in.open(m_fileName, std::ios::in);
    }
    if (!in.is_open() || !in.good()) {
        fail("cannot open the file");
        return false;
    }
    if (m_binary) {
        m_reader.reset(new dxfReaderBinary(in, DRW_BinaryLayout::Native4));
    } else {
        // m_ascii is a second, non-owning pointer to the text reader, which m_reader owns. It is
        // kept so that the bad-number list can be fetched after parsing.
        m_ascii = new dxfReaderAscii(in);
        m_ascii->setNoteBadNumbers(true);
        m_reader.reset(m_ascii);
    }
    // A fresh header object for each read; processHeader fills it and hands it to the interface.
    m_header.reset(new DRW_HeaderVars());

    const bool ok = processDxf();
    // Gives a failed parse a message when the section code stopped without setting one.
    if (!ok && m_error.empty())
        fail("the file is not a complete drawing (" + where() + ")");
    // Taken before the reader is destroyed a few lines below.
    m_version = m_reader->encoding().version();
    if (m_ascii) {
        for (const dxfReaderAscii::BadNumber& b : m_ascii->badNumbers()) {
            const std::string issue = "line " + std::to_string(b.line) + ": group " + std::to_string(b.code) +
                                      " holds \"" + b.text + "\", not a number";
            m_numberIssues.push_back(issue);
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "vxqRW: %s: %s", m_fileName.c_str(),
                                        issue.c_str());
        }
    }
    // Cleared before m_reader.reset destroys the object it points to.
    m_ascii = nullptr;
    m_reader.reset();
    // A read that succeeds reports no error, even if a message was set along the way.
    if (ok)
        m_error.clear();
    return ok;
}

bool vxqRW::processDxf() {
    // Comments are kept only until the first code 0 group. This lets 999 lines at the top of the
    // file reach the header, while later comments are skipped by the reader.
    m_reader->setSkipComments(false);
    bool inSection = false;
    int code = -1;
    std::string lastValue;
    while (m_reader->readGroup(code)) {
        if (code == 999) {
            m_header->addComment(m_reader->heldString());
            continue;
        }
        // Outside a section, only SECTION and EOF are acted on; any other record name is ignored.
        // Inside a section, ENDSEC closes it.
        if (code == 0) {
            m_reader->setSkipComments(true);
            lastValue = m_reader->heldString();
            if (!inSection) {
                if (lastValue == "SECTION")
                    inSection = true;
                else if (lastValue == "EOF")
                    return true;
            } else if (lastValue == "ENDSEC") {
                inSection = false;
            }
            continue;
        }
        // ENTITIES gets a null member pointer because its reader takes a bool and cannot be stored
        // in this pointer type. It is called as processEntities(false) below.
        if (code == 2 && inSection) {
            const std::string name = m_reader->heldString();
            bool (vxqRW::*reader)() = nullptr;
            if (name == "HEADER")
                reader = &vxqRW::processHeader;
            else if (name == "TABLES")
                reader = &vxqRW::processTables;
            else if (name == "BLOCKS")
                reader = &vxqRW::processBlocks;
            else if (name == "ENTITIES")
                reader = nullptr;
            else if (name == "OBJECTS")
                reader = &vxqRW::processObjects;
            else if (name == "LASERPARAM")
                reader = &vxqRW::processLaserParam;
            else
                continue; // a section of another name is passed over
            // Kept for where(), so that errors raised by the section reader name the section.
            m_section = name;
            m_nextEntity.clear();
            const bool ok = reader ? (this->*reader)() : processEntities(false);
            if (!ok)
                return false;
            // The section reader consumed the record that ended it (normally 0 "ENDSEC").
            lastValue = m_nextEntity;
            m_section.clear();
            inSection = false;
            continue;
        }
        if (code == 2)
            continue;
        // Any group other than 0, 2 or 999 clears the flag. A code 2 is therefore taken as a
        // section name only while nothing but those codes has followed SECTION.
        inSection = false;
    }
    // A text file whose last line "EOF" has no line end fails to read that line but is complete.
    if (code == 0 && m_reader->heldString() == "EOF")
        return true;
    // Reached when readGroup stops before an EOF record, either at the end of the stream or on a
    // read fault; failRead tells these apart by the reader's status.
    failRead("the file ends without its EOF record");
    return false;
}

// Every group up to the first code 0 goes to the header vars. That record must be ENDSEC, which
// hands the header to the interface exactly once. Any other record name fails the read, and an
// early end returns false with nextGroup's message already set.
bool vxqRW::processHeader() {
    int code;
    while (nextGroup(code)) {
        if (code == 0) {
            m_nextEntity = m_reader->heldString();
            if (m_nextEntity == "ENDSEC") {
                m_iface->addHeader(*m_header);
                return true;
            }
            fail("record " + m_nextEntity + " inside the HEADER section (" + where() + ")");
            return false;
        }
        m_header->parseCode(code, m_reader.get());
    }
    return false;
}
