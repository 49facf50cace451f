// The header section of a DWG file: one bit stream of variables in a fixed order per version.
// Names are stored without "$", so they never meet the names a DXF file brings.

#include <memory>

#include "exchange/drw_header.h"
#include "exchange/dwg/dwgbuffer.h"

namespace {

// Reads the items of the header in order and stores the named ones.
class DwgHeaderReader {
public:
    // The reader holds no ownership: hdr receives every stored value, b is the data stream and hb
    // the handle stream, and all four must outlive the reader.
    DwgHeaderReader(DRW_HeaderVars* h, DRW_Version v, dwgBuffer* b, dwgBuffer* hb)
        : hdr(h), ver(v), buf(b), hBuf(hb) {}

    // A single bit is stored as an integer 0 or 1 under group code 70.
    void b70(const char* name) { hdr->addInt(name, buf->getBit(), 70); }
    // The cast to int16 makes a stored short above 32767 come out negative, e.g. 65535 becomes -1.
    void bs70(const char* name) { hdr->addInt(name, static_cast<std::int16_t>(buf->getBitShort()), 70); }
    // The cast to int32 keeps the sign of a bit long, so 0xFFFFFFFF is stored as -1.
    void bl70(const char* name) { hdr->addInt(name, static_cast<std::int32_t>(buf->getBitLong()), 70); }
    void rc70(const char* name) { hdr->addInt(name, buf->getRawChar(), 70); }
    void bd40(const char* name) { hdr->addDouble(name, buf->getBitDouble(), 40); }
    // Used where the group code is not 40, as for ANGBASE with code 50.
    void bd(const char* name, int code) { hdr->addDouble(name, buf->getBitDouble(), code); }
    void p3(const char* name) { hdr->addCoord(name, buf->getBitPoint3D(), 10); }
    // Unlike p3, the 2D point is read as raw doubles, not bit-coded ones.
    void p2(const char* name) { hdr->addCoord(name, buf->getRawPoint2D(), 10); }
    // The version is passed on because getText takes it to decide how the text is read.
    void t1(const char* name) { hdr->addStr(name, buf->getText(ver), 1); }
    void cmc(const char* name, int code) { hdr->addInt(name, buf->getCmColor(ver), code); }
    // A date is two bit longs, a day number and the milliseconds into that day, combined into
    // fractional days: day 2450000 with ms 43200000 gives 2450000.5.
    void date(const char* name) {
        const double day = static_cast<std::int32_t>(buf->getBitLong());
        const double ms = static_cast<std::int32_t>(buf->getBitLong());
        hdr->addDouble(name, day + ms / 86400000.0, 40);
    }
    // Handles come from the handle stream, not the data stream, and only the ref part is returned.
    std::uint32_t h() { return hBuf->getHandle().ref; }
    // The skip helpers read and discard items so that the bit position stays aligned with the
    // fixed order of the section.
    void skipB(int n) {
        for (int i = 0; i < n; ++i)
            buf->getBit();
    }
    void skipBS(int n) {
        for (int i = 0; i < n; ++i)
            buf->getBitShort();
    }
    void skipBL(int n) {
        for (int i = 0; i < n; ++i)
            buf->getBitLong();
    }
    void skipBD(int n) {
        for (int i = 0; i < n; ++i)
            buf->getBitDouble();
    }
    void skipT(int n) {
        for (int i = 0; i < n; ++i)
            buf->getText(ver);
    }
    void skipH(int n) {
        for (int i = 0; i < n; ++i)
            h();
    }

    DRW_HeaderVars* hdr;
    DRW_Version ver;
    dwgBuffer* buf;
    dwgBuffer* hBuf;
};

} // namespace

// The handle stream is positioned here only from AC1021 on; for older versions it is read from
// wherever the caller left hBbuf. The result is always true, because no read failure is checked in
// this function.
bool DRW_HeaderVars::parseDwg(DRW_Version version, dwgBuffer* buf, dwgBuffer* hBbuf, std::uint8_t mv) {
    DwgHeaderReader r(this, version, buf, hBbuf);
    const DRW_Version v = version;
    // The ranges overlap on purpose: AC1015 satisfies both upTo2000 and from2000, so an item
    // guarded by each is read once per version.
    const bool upToR14 = v <= AC1014;
    const bool upTo2000 = v <= AC1015;
    const bool upTo2004 = v <= AC1018;
    const bool from2000 = v >= AC1015;
    const bool from2004 = v >= AC1018;
    const bool from2007 = v >= AC1021;
    const bool from2010 = v >= AC1024;
    const bool from2013 = v >= AC1027;

    // The size is read only to move past it.
    buf->getRawLong(); // section size
    std::uint64_t bitBase = 160;
    if (from2010 && mv > 3) {
        buf->getRawLong(); // high half of the size
        bitBase = 192;
    }
    std::uint64_t endData = 0;
    // From AC1021 the handle stream begins bitBase + bitSize bits into the section: with bitBase
    // 160 and bitSize 1003, endData is 1163, which is byte 145, bit 3.
    if (from2007) {
        const std::uint32_t bitSize = buf->getRawLong();
        endData = bitBase + bitSize;
        hBbuf->setPosition(endData >> 3);
        hBbuf->setBitPos(static_cast<std::uint8_t>(endData & 7));
    }
    if (from2013)
        buf->getBitLongLong(); // required versions
    // These unnamed values are read only to keep the stream aligned.
    r.skipBD(4);
    if (upTo2004)
        r.skipT(4);
    r.skipBL(2);
    if (upToR14)
        r.skipBS(1);
    if (upTo2000)
        r.skipH(1); // current view

    // Every read below must match the file's order exactly; adding, removing or reordering one
    // read shifts every later value for the versions it applies to.
    r.b70("DIMASO");
    r.b70("DIMSHO");
    if (upToR14)
        r.b70("DIMSAV");
    for (const char* n :
         {"PLINEGEN", "ORTHOMODE", "REGENMODE", "FILLMODE", "QTEXTMODE", "PSLTSCALE", "LIMCHECK"})
        r.b70(n);
    if (upToR14)
        r.b70("BLIPMODE");
    if (from2004)
        r.skipB(1);
    for (const char* n : {"USRTIMER", "SKPOLY", "ANGDIR", "SPLFRAME"})
        r.b70(n);
    if (upToR14) {
        r.b70("ATTREQ");
        r.b70("ATTDIA");
    }
    r.b70("MIRRTEXT");
    r.b70("WORLDVIEW");
    if (upToR14)
        r.b70("WIREFRAME");
    r.b70("TILEMODE");
    r.b70("PLIMCHECK");
    r.b70("VISRETAIN");
    if (upToR14)
        r.b70("DELOBJ");
    r.b70("DISPSILH");
    r.b70("PELLIPSE");
    r.bs70("PROXIGRAPHICS");
    if (upToR14)
        r.bs70("DRAGMODE");
    for (const char* n : {"TREEDEPTH", "LUNITS", "LUPREC", "AUNITS", "AUPREC"})
        r.bs70(n);
    if (upToR14)
        r.bs70("OSMODE");
    r.bs70("ATTMODE");
    if (upToR14)
        r.bs70("COORDS");
    r.bs70("PDMODE");
    if (upToR14)
        r.bs70("PICKSTYLE");
    if (from2004)
        r.skipBL(3);
    for (const char* n : {"USERI1", "USERI2", "USERI3", "USERI4", "USERI5", "SPLINESEGS", "SURFU", "SURFV",
                          "SURFTYPE", "SURFTAB1", "SURFTAB2", "SPLINETYPE", "SHADEDGE", "SHADEDIF",
                          "UNITMODE", "MAXACTVP", "ISOLINES", "CMLJUST", "TEXTQLTY"})
        r.bs70(n);
    for (const char* n : {"LTSCALE", "TEXTSIZE", "TRACEWID", "SKETCHINC", "FILLETRAD", "THICKNESS"})
        r.bd40(n);
    r.bd("ANGBASE", 50);
    for (const char* n : {"PDSIZE", "PLINEWID", "USERR1", "USERR2", "USERR3", "USERR4", "USERR5", "CHAMFERA",
                          "CHAMFERB", "CHAMFERC", "CHAMFERD", "FACETRES", "CMLSCALE", "CELTSCALE"})
        r.bd40(n);
    if (upTo2004)
        r.t1("MENU");
    r.date("TDCREATE");
    r.date("TDUPDATE");
    if (from2004)
        r.skipBL(3);
    r.date("TDINDWG");
    r.date("TDUSRTIMER");
    r.cmc("CECOLOR", 62);
    // HANDSEED is read from the data stream, not the handle stream, and is discarded.
    buf->getHandle(); // HANDSEED, in the data
    r.skipH(3);       // CLAYER, TEXTSTYLE, CELTYPE
    if (from2007)
        r.skipH(1); // CMATERIAL
    r.skipH(2);     // DIMSTYLE, CMLSTYLE
    if (from2000)
        r.bd40("PSVPSCALE");
    r.p3("PINSBASE");
    r.p3("PEXTMIN");
    r.p3("PEXTMAX");
    r.p2("PLIMMIN");
    r.p2("PLIMMAX");
    r.bd40("PELEVATION");
    r.p3("PUCSORG");
    r.p3("PUCSXDIR");
    r.p3("PUCSYDIR");
    r.skipH(1); // PUCSNAME
    if (from2000) {
        r.skipH(1); // PUCSORTHOREF
        r.bs70("PUCSORTHOVIEW");
        r.skipH(1); // PUCSBASE
        for (const char* n :
             {"PUCSORGTOP", "PUCSORGBOTTOM", "PUCSORGLEFT", "PUCSORGRIGHT", "PUCSORGFRONT", "PUCSORGBACK"})
            r.p3(n);
    }
    r.p3("INSBASE");
    r.p3("EXTMIN");
    r.p3("EXTMAX");
    r.p2("LIMMIN");
    r.p2("LIMMAX");
    r.bd40("ELEVATION");
    r.p3("UCSORG");
    r.p3("UCSXDIR");
    r.p3("UCSYDIR");
    r.skipH(1); // UCSNAME
    if (from2000) {
        r.skipH(1); // UCSORTHOREF
        r.bs70("UCSORTHOVIEW");
        r.skipH(1); // UCSBASE
        for (const char* n :
             {"UCSORGTOP", "UCSORGBOTTOM", "UCSORGLEFT", "UCSORGRIGHT", "UCSORGFRONT", "UCSORGBACK"})
            r.p3(n);
    }
    // DIMPOST and DIMAPOST are read here only for AC1015 to AC1018. Up to R14 they come later with
    // the other dimension texts, and from AC1021 on they come from the string area at the end.
    if (from2000 && upTo2004) {
        r.t1("DIMPOST");
        r.t1("DIMAPOST");
    }
    if (upToR14) {
        // Up to R14 these dimension settings are bits and raw chars. From AC1015 on, the same
        // names are read further down, several as bit shorts. The two branches exclude each other,
        // so each name is stored once.
        for (const char* n : {"DIMTOL", "DIMLIM", "DIMTIH", "DIMTOH", "DIMSE1", "DIMSE2", "DIMALT", "DIMTOFL",
                              "DIMSAH", "DIMTIX", "DIMSOXD"})
            r.b70(n);
        r.rc70("DIMALTD");
        r.rc70("DIMZIN");
        r.b70("DIMSD1");
        r.b70("DIMSD2");
        r.rc70("DIMTOLJ");
        r.rc70("DIMJUST");
        r.rc70("DIMFIT");
        r.b70("DIMUPT");
        r.rc70("DIMTZIN");
        r.rc70("DIMALTZ");
        r.rc70("DIMALTTZ");
        r.rc70("DIMTAD");
        for (const char* n : {"DIMUNIT", "DIMAUNIT", "DIMDEC", "DIMTDEC", "DIMALTU", "DIMALTTD"})
            r.bs70(n);
        r.skipH(1); // DIMTXSTY
    }
    for (const char* n :
         {"DIMSCALE", "DIMASZ", "DIMEXO", "DIMDLI", "DIMEXE", "DIMRND", "DIMDLE", "DIMTP", "DIMTM"})
        r.bd40(n);
    if (from2007) {
        r.bd40("DIMFXL");
        r.bd40("DIMJOGANG");
        r.bs70("DIMTFILL");
        r.cmc("DIMTFILLCLR", 62);
    }
    if (from2000) {
        for (const char* n : {"DIMTOL", "DIMLIM", "DIMTIH", "DIMTOH", "DIMSE1", "DIMSE2"})
            r.b70(n);
        r.bs70("DIMTAD");
        r.bs70("DIMZIN");
        r.bs70("DIMAZIN");
    }
    if (from2007)
        r.bs70("DIMARCSYM");
    for (const char* n : {"DIMTXT", "DIMCEN", "DIMTSZ", "DIMALTF", "DIMLFAC", "DIMTVP", "DIMTFAC", "DIMGAP"})
        r.bd40(n);
    if (upToR14) {
        for (const char* n : {"DIMPOST", "DIMAPOST", "DIMBLK", "DIMBLK1", "DIMBLK2"})
            r.t1(n);
    }
    if (from2000) {
        r.bd40("DIMALTRND");
        r.b70("DIMALT");
        r.bs70("DIMALTD");
        for (const char* n : {"DIMTOFL", "DIMSAH", "DIMTIX", "DIMSOXD"})
            r.b70(n);
    }
    // These colours are stored under code 70, while CECOLOR uses 62.
    r.cmc("DIMCLRD", 70);
    r.cmc("DIMCLRE", 70);
    r.cmc("DIMCLRT", 70);
    if (from2000) {
        for (const char* n : {"DIAMDEC", "DIMDEC", "DIMTDEC", "DIMALTU", "DIMALTTD", "DIMAUNIT", "DIMFAC",
                              "DIMLUNIT", "DIMDSEP", "DIMTMOVE", "DIMJUST"})
            r.bs70(n);
        r.b70("DIMSD1");
        r.b70("DIMSD2");
        for (const char* n : {"DIMTOLJ", "DIMTZIN", "DIMALTZ", "DIMALTTZ"})
            r.bs70(n);
        r.b70("DIMUPT");
        r.bs70("DIMATFIT");
    }
    if (from2007)
        r.b70("DIMFXLON");
    if (from2010) {
        r.b70("DIMTXTDIRECTION");
        r.bd40("DIMALTMZF");
        r.bd40("DIMMZF");
    }
    if (from2000)
        r.skipH(5); // DIMTXSTY, DIMLDRBLK, DIMBLK, DIMBLK1, DIMBLK2
    if (from2007)
        r.skipH(3); // DIMLTYPE, DIMLTEX1, DIMLTEX2
    if (from2000) {
        r.bs70("DIMLWD");
        r.bs70("DIMLWE");
    }
    // The table control handles are read in this fixed order from the handle stream and kept as
    // members rather than header variables.
    blockCtrl = r.h();
    layerCtrl = r.h();
    styleCtrl = r.h();
    linetypeCtrl = r.h();
    viewCtrl = r.h();
    ucsCtrl = r.h();
    vportCtrl = r.h();
    appidCtrl = r.h();
    dimstyleCtrl = r.h();
    // For later versions vpEntHeaderCtrl is left unchanged.
    if (upTo2000)
        vpEntHeaderCtrl = r.h();
    r.skipH(3); // group, multi-line style and named-objects dictionaries
    if (from2000) {
        r.bs70("TSTACKALIGN");
        r.bs70("TSTACKSIZE");
        if (upTo2004) {
            r.t1("HYPERLINKBASE");
            r.t1("STYLESHEET");
        }
        r.skipH(3); // layouts, plot settings, plot styles
    }
    if (from2004)
        r.skipH(2); // materials, colours
    if (from2007)
        r.skipH(1); // visual styles
    if (from2013)
        r.skipH(1);
    if (from2000) {
        r.skipBL(1); // flags
        r.bs70("INSUNITS");
        // CEPSNTYPE is read directly because its value decides the layout: when it is 3, one more
        // handle follows.
        const std::uint16_t cepsntype = buf->getBitShort();
        addInt("CEPSNTYPE", cepsntype, 70);
        if (cepsntype == 3)
            r.skipH(1);
        if (upTo2004) {
            r.t1("FINGERPRINTGUID");
            r.t1("VERSIONGUID");
        }
    }
    if (from2004) {
        for (const char* n : {"SORTENTS", "INDEXCTL", "HIDETEXT", "XCLIPFRAME", "DIMASSOC", "HALOGAP"})
            r.rc70(n);
        r.bs70("OBSCUREDCOLOR");
        r.bs70("INTERSECTIONCOLOR");
        r.rc70("OBSCUREDLTYPE");
        r.rc70("INTERSECTIONDISPLAY");
        if (upTo2004)
            r.t1("PROJECTNAME");
    }
    r.skipH(5); // paper and model space blocks, line types BYLAYER, BYBLOCK, CONTINUOUS
    if (from2007) {
        r.b70("CAMERADISPLAY");
        r.skipBL(2);
        r.skipBD(1);
        for (const char* n : {"STEPSPERSEC", "STEPSIZE", "3DDWFPREC", "LENSLENGTH", "CAMERAHEIGHT"})
            r.bd40(n);
        r.rc70("SOLIDHIST");
        r.rc70("SHOWHIST");
        for (const char* n : {"PSOLWIDTH", "PSOLHEIGHT", "LOFTANG1", "LOFTANG2", "LOFTMAG1", "LOFTMAG2"})
            r.bd40(n);
        r.bs70("LOFTPARAM");
        // Here a raw char is stored as an integer under code 40.
        addInt("LOFTNORMALS", buf->getRawChar(), 40);
        for (const char* n : {"LATITUDE", "LONGITUDE", "NORTHDIRECTION"})
            r.bd40(n);
        r.bl70("TIMEZONE");
        for (const char* n : {"LIGHTGLYPHDISPLAY", "TILEMODELIGHTSYNCH", "DWFFRAME", "DGNFRAME"})
            r.rc70(n);
        r.skipB(1);
        r.cmc("INTERFERECOLOR", 70);
        r.skipH(3); // INTERFEREOBJVS, INTERFEREVPVS, DRAGVS
        r.rc70("CSHADOW");
        r.skipBD(1);
    }
    // This condition also covers R14, unlike the from-flags above.
    if (v >= AC1014)
        r.skipBS(4);

    if (from2007 && endData > 0) {
        // The texts lie in a string area at the end of the data.
        std::uint64_t p = endData - 1;
        buf->setPosition(p >> 3);
        buf->setBitPos(static_cast<std::uint8_t>(p & 7));
        if (buf->getBit()) {
            // A 16-bit size sits just below the flag bit.
            p -= 16;
            buf->setPosition(p >> 3);
            buf->setBitPos(static_cast<std::uint8_t>(p & 7));
            std::uint32_t size = buf->getRawShort();
            // When bit 15 is set, another 16-bit word below holds the upper part: a low word of
            // 0x8005 and a high word of 2 give (2 << 15) + 5 = 65541.
            if (size & 0x8000) {
                p -= 16;
                buf->setPosition(p >> 3);
                buf->setBitPos(static_cast<std::uint8_t>(p & 7));
                const std::uint32_t hi = buf->getRawShort();
                size = (hi << 15) + (size & 0x7FFF);
            }
            // The position moves back by size bits and is clamped at 0 rather than wrapping below
            // the start.
            p = p > size ? p - size : 0;
            buf->setPosition(p >> 3);
            buf->setBitPos(static_cast<std::uint8_t>(p & 7));
        }
        // The texts come in the same relative order as the inline texts of older versions: four
        // unnamed, MENU, the dimension texts, then the remaining names.
        r.skipT(4);
        r.t1("MENU");
        r.t1("DIMPOST");
        r.t1("DIMAPOST");
        if (from2010) {
            // These two texts are stored under code 70.
            addStr("DIMALTMZS", buf->getText(v), 70);
            addStr("DIMMZS", buf->getText(v), 70);
        }
        for (const char* n : {"HYPERLINKBASE", "STYLESHEET", "FINGERPRINTGUID", "VERSIONGUID", "PROJECTNAME"})
            r.t1(n);
    }
    // The function returns true even if the stream ran short, since no read result is checked.
    return true;
}
