// DWG bodies of the entity records. Every body has the same frame: the common entity part, the
// record's own data, the common handle part, the record's own handles.

#include <cmath>

#include "exchange/drw_entities.h"
#include "exchange/drw_vxq_entities.h"
#include "exchange/dwg/dwgbuffer.h"

namespace DRW_Dwg {
// Used only in DRW_Entity::parseDwgCommon, for versions after AC1018 and once objSize has been
// set, on the copy of the record buffer that the text-bearing bodies pass in; those bodies then
// read every string from that copy (sBuf) and every number from buf.
void locateStringArea(dwgBuffer* strBuf, std::uint32_t objSize);
// Called right after the record's own handle is read in DRW_Entity::parseDwgCommon, before the
// graphic-present bit, so buf must already stand past the handle.
void skipExtendedData(dwgBuffer* buf);
} // namespace DRW_Dwg

namespace {

// Equals 180/π. Angles are read in radians and multiplied by it for the text angle, the MText
// x-axis and the aligned dimension angle, so π/2 read from a record becomes 90.
constexpr double kDwgRadToDeg = 57.29577951308232;

// Counts read from a record are bounded by what its remaining bits can hold, at `minBits` each.
bool dwgCountFits(dwgBuffer* buf, std::uint64_t count, std::uint64_t minBits) {
    // The product is taken in 64 bits. Example: 1000 seed points at 128 bits each need 128000
    // bits; with 90000 left, the buffer is marked bad, false comes back and the caller skips its
    // loop instead of allocating or reading past the end.
    if (count * minBits <= buf->remainingBits())
        return true;
    // Marking the buffer makes every later isGood() false, so a body that only skips a loop on a
    // false result still ends by returning false.
    buf->markBad();
    return false;
}

} // namespace

// ---------------------------------------------------------------- common parts

bool DRW_Entity::parseDwgCommon(DRW_Version version, dwgBuffer* buf, dwgBuffer* strBuf, std::uint32_t bs) {
    // Every version path below assigns objSize again. It is reset first so that no value from an
    // earlier record lingers.
    objSize = 0;
    oType = buf->getObjectType(version);
    // AC1015..AC1021 store the record's bit size as a raw long here. AC1024 and later derive it
    // from the buffer size instead, and versions before AC1015 read it after the graphic data
    // further down.
    if (version > AC1014 && version < AC1024)
        objSize = buf->getRawLong();
    // This is the buffer's bit count minus bs. parseDwgEntHandle seeks to this bit. Example: a
    // 100-byte buffer with bs 120 gives 800 − 120 = 680, that is byte 85, bit 0.
    if (version > AC1021)
        objSize = static_cast<std::uint32_t>(buf->size() * 8 - bs);
    // Bodies with no text pass nullptr, and versions up to AC1018 read strings from buf itself in
    // stream order, so only later versions need the string area placed.
    if (strBuf && version > AC1018)
        DRW_Dwg::locateStringArea(strBuf, objSize);
    // This handle is the base for every getOffsetHandle call in parseDwgEntHandle.
    handle = buf->getHandle().ref;
    DRW_Dwg::skipExtendedData(buf);
    // When the bit is set, the graphic data is skipped as a byte count. That count is a raw long
    // before AC1024 and a bit-long-long from AC1024 on.
    if (buf->getBit()) {
        // The graphic's size grew to 64 bits in 2010.
        const std::uint64_t graphSize = version > AC1021 ? buf->getBitLongLong() : buf->getRawLong();
        buf->skipBytes(graphSize);
    }
    if (version < AC1015)
        objSize = buf->getRawLong();
    // Mode 0 makes parseDwgEntHandle read an owner handle. Modes 1 and 3 are copied into space.
    // Mode 2 leaves space at 0 and reads no owner handle.
    const std::uint8_t entmode = buf->getTwoBits();
    space = 0;
    if (entmode == 0)
        hasOwnerHandle = true;
    else if (entmode == 1)
        space = 1;
    else if (entmode == 3)
        space = 3;
    // Only the count is kept; parseDwgEntHandle reads and drops this many reactor handles.
    numReactors = static_cast<std::int32_t>(buf->getBitLong());
    // Before AC1015 one bit chooses the line type. When it is set the type is BYLAYER with flags
    // 0. When it is clear, flags 3 makes parseDwgEntHandle read a line type handle.
    if (version < AC1015) {
        if (buf->getBit()) {
            lineType = "BYLAYER";
            lineTypeFlags = 0;
        } else {
            lineType.clear();
            lineTypeFlags = 3;
        }
    }
    // Only read after AC1015, otherwise the field keeps its earlier value. parseDwgEntHandle reads
    // an extension-dictionary handle whenever it is not 1.
    if (version > AC1015)
        xDictFlag = buf->getBit();
    // The bit is present before AC1018 and after AC1024, and is forced to 1 in between.
    // parseDwgEntHandle only looks at it before AC1018.
    if (version < AC1018 || version > AC1024)
        noLinks = buf->getBit();
    else
        noLinks = 1;
    color = buf->getEnColor(version);
    ltypeScale = buf->getBitDouble();
    // The two bits always index inside the four-entry table: 0 bylayer, 1 byblock, 2 continuous, 3
    // an empty name whose line type handle follows in the handle part.
    if (version > AC1014) {
        lineTypeFlags = buf->getTwoBits();
        static const char* const names[] = {"bylayer", "byblock", "continuous", ""};
        lineType = names[lineTypeFlags];
        plotStyleFlags = buf->getTwoBits();
    }
    // A value of 3 in either flag means parseDwgEntHandle must read a matching handle, so these
    // fields order the handle reads.
    if (version > AC1018) {
        materialFlags = buf->getTwoBits();
        shadowFlags = buf->getRawChar();
    }
    if (version > AC1021) {
        buf->getTwoBits(); // visual styles
        buf->getBit();
    }
    buf->getBitShort(); // invisibility
    if (version > AC1014) {
        // Values 0..23 and 29..31 are kept as line widths; any other value becomes widthDefault.
        // Example: 25 gives widthDefault, 29 stays 29.
        const std::uint8_t lw = buf->getRawChar();
        lWeight =
            (lw <= 23 || lw == 29 || lw == 30 || lw == 31) ? static_cast<DRW_LineWidth>(lw) : widthDefault;
    }
    return buf->isGood();
}

// Needs parseDwgCommon to have run on the same record first, because it relies on objSize, handle,
// hasOwnerHandle, numReactors and all the flag fields set there.
bool DRW_Entity::parseDwgEntHandle(DRW_Version version, dwgBuffer* buf) {
    // From AC1021 on, the handles start at bit objSize, so the buffer seeks there. Example:
    // objSize 683 becomes byte 85, bit 3.
    if (version > AC1018) {
        buf->setPosition(objSize >> 3);
        buf->setBitPos(static_cast<std::uint8_t>(objSize & 7));
    }
    if (hasOwnerHandle)
        ownerHandle = buf->getOffsetHandle(handle).ref;
    // The reactor count comes straight from the record and is not bounded. Stopping on a bad
    // buffer ends a loop that has run past the data.
    for (std::int32_t i = 0; i < numReactors && buf->isGood(); ++i)
        buf->getHandle();
    // Handle order matters: owner, reactors, extension dictionary, then layer and the
    // flag-dependent handles. Reading one out of turn shifts every later handle.
    if (xDictFlag != 1)
        buf->getHandle();
    if (version < AC1015) {
        layerRef = buf->getOffsetHandle(handle);
        if (lineTypeFlags == 3)
            lineTypeRef = buf->getOffsetHandle(handle);
    }
    // When links are present, the previous and next handles are read. Otherwise they are set to
    // the neighbouring handle values. Example: handle 0x40 gives prev 0x3F and next 0x41.
    if (version < AC1018) {
        if (noLinks == 0) {
            prevEntityHandle = buf->getOffsetHandle(handle).ref;
            nextEntityHandle = buf->getOffsetHandle(handle).ref;
        } else {
            nextEntityHandle = handle + 1;
            prevEntityHandle = handle - 1;
        }
    }
    // AC1015 and later read the layer and optional line type here. After AC1018 the material and
    // shadow handles follow when their flag is 3, and the plot style handle comes last when its
    // flag is 3.
    if (version > AC1014) {
        layerRef = buf->getOffsetHandle(handle);
        if (lineTypeFlags == 3)
            lineTypeRef = buf->getOffsetHandle(handle);
        if (version > AC1018) {
            if (materialFlags == 3)
                buf->getOffsetHandle(handle);
            if (shadowFlags == 3)
                buf->getOffsetHandle(handle);
        }
        if (plotStyleFlags == 3)
            buf->getOffsetHandle(handle);
    }
    return buf->isGood();
}

// ---------------------------------------------------------------- simple bodies

bool DRW_Point::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    // Same frame as every body: common part, own data, common handles. A failure in the common
    // part returns at once without reading the body.
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    basePoint.x = buf->getBitDouble();
    basePoint.y = buf->getBitDouble();
    basePoint.z = buf->getBitDouble();
    // The thickness and extrusion readers get a flag that is true only after AC1014, so older
    // records take a different encoding of these two values.
    thickness = buf->getThickness(version > AC1014);
    extPoint = buf->getExtrusion(version > AC1014);
    // The x-axis angle is read only to keep the stream in step; the record has nowhere to store
    // it.
    buf->getBitDouble(); // x-axis angle
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

// Before AC1015 both ends are full 3D points. Later, a z-is-zero bit comes first, then the
// coordinates interleave (base x, second x, base y, second y), each second coordinate coded
// against the base one.
bool DRW_Line::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    if (version < AC1015) {
        basePoint = buf->getBitPoint3D();
        secPoint = buf->getBitPoint3D();
    } else {
        // When the bit is set no z values are read, so basePoint.z and secPoint.z keep whatever
        // they held before.
        const bool zIsZero = buf->getBit() != 0;
        basePoint.x = buf->getRawDouble();
        secPoint.x = buf->getDefaultDouble(basePoint.x);
        basePoint.y = buf->getRawDouble();
        secPoint.y = buf->getDefaultDouble(basePoint.y);
        if (!zIsZero) {
            basePoint.z = buf->getRawDouble();
            secPoint.z = buf->getDefaultDouble(basePoint.z);
        }
    }
    thickness = buf->getThickness(version > AC1014);
    extPoint = buf->getExtrusion(version > AC1014);
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

// Two plain 3D points with nothing coded against each other, followed directly by the handles.
bool DRW_Ray::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    basePoint = buf->getBitPoint3D();
    secPoint = buf->getBitPoint3D();
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

namespace {

// Shared by DRW_Circle, DRW_MultiArc and DRW_Arc, which all have basePoint, radious, thickness and
// extPoint. Callers drop its result; a failure shows up in their own final isGood().
template <class T> bool dwgParseCircleBody(T* rec, DRW_Version version, dwgBuffer* buf) {
    rec->basePoint = buf->getBitPoint3D();
    rec->radious = buf->getBitDouble();
    rec->thickness = buf->getThickness(version > AC1014);
    rec->extPoint = buf->getExtrusion(version > AC1014);
    return buf->isGood();
}

} // namespace

bool DRW_Circle::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    dwgParseCircleBody(this, version, buf);
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

// Only the circle part is read, so startAngle, endAngle, reversed and the other multi-arc fields
// keep their defaults, for example endAngle 360.
bool DRW_MultiArc::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    dwgParseCircleBody(this, version, buf);
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

// The arc reads the circle part and then the two angles, stored as read with no conversion to
// degrees.
bool DRW_Arc::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    dwgParseCircleBody(this, version, buf);
    staangle = buf->getBitDouble();
    endangle = buf->getBitDouble();
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

bool DRW_Ellipse::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    // Ellipse fields come in this order: centre, then secPoint, extrusion, ratio and the start and
    // end parameters.
    basePoint = buf->getBitPoint3D();
    secPoint = buf->getBitPoint3D();
    extPoint = buf->getBitPoint3D();
    ratio = buf->getBitDouble();
    staparam = buf->getBitDouble();
    endparam = buf->getBitDouble();
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

// A single elevation is read and copied into the z of all four corners; only x and y are stored
// per corner. Thickness comes before the points and extrusion after them.
bool DRW_Trace::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    thickness = buf->getThickness(version > AC1014);
    basePoint.z = buf->getBitDouble();
    basePoint.x = buf->getRawDouble();
    basePoint.y = buf->getRawDouble();
    secPoint.x = buf->getRawDouble();
    secPoint.y = buf->getRawDouble();
    secPoint.z = basePoint.z;
    thirdPoint.x = buf->getRawDouble();
    thirdPoint.y = buf->getRawDouble();
    thirdPoint.z = basePoint.z;
    fourPoint.x = buf->getRawDouble();
    fourPoint.y = buf->getRawDouble();
    fourPoint.z = basePoint.z;
    extPoint = buf->getExtrusion(version > AC1014);
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

bool DRW_3Dface::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    // Before AC1015 there are four full points and a flag short. Later, each coordinate is coded
    // against the same coordinate of the previous corner, in a chain from base to second to third
    // to fourth.
    if (version < AC1015) {
        basePoint = buf->getBitPoint3D();
        secPoint = buf->getBitPoint3D();
        thirdPoint = buf->getBitPoint3D();
        fourPoint = buf->getBitPoint3D();
        invisibleflag = buf->getBitShort();
    } else {
        // noFlags set gives invisibleflag 0 without reading it. zIsZero set gives base z 0, and
        // the chained z defaults then start from 0.
        const bool noFlags = buf->getBit() != 0;
        const bool zIsZero = buf->getBit() != 0;
        basePoint.x = buf->getRawDouble();
        basePoint.y = buf->getRawDouble();
        basePoint.z = zIsZero ? 0.0 : buf->getRawDouble();
        secPoint.x = buf->getDefaultDouble(basePoint.x);
        secPoint.y = buf->getDefaultDouble(basePoint.y);
        secPoint.z = buf->getDefaultDouble(basePoint.z);
        thirdPoint.x = buf->getDefaultDouble(secPoint.x);
        thirdPoint.y = buf->getDefaultDouble(secPoint.y);
        thirdPoint.z = buf->getDefaultDouble(secPoint.z);
        fourPoint.x = buf->getDefaultDouble(thirdPoint.x);
        fourPoint.y = buf->getDefaultDouble(thirdPoint.y);
        fourPoint.z = buf->getDefaultDouble(thirdPoint.z);
        invisibleflag = noFlags ? 0 : buf->getBitShort();
    }
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

bool DRW_Block::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    // A copy of buf, so the string area can be located and read without moving buf's own bit
    // position. Before AC1019 sBuf is buf itself.
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_Entity::parseDwgCommon(version, buf, sBuf, bs))
        return false;
    // An end-of-block record carries no name, so nothing is read for it.
    if (!isEnd)
        name = sBuf->getText(version);
    if (version > AC1018)
        buf->getBit();
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

bool DRW_Insert::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    basePoint = buf->getBitPoint3D();
    if (version < AC1015) {
        xscale = buf->getBitDouble();
        yscale = buf->getBitDouble();
        zscale = buf->getBitDouble();
    } else {
        // Scale coding: 3 reads nothing and the scales keep their current values. 1 keeps x and
        // codes y and z against it. 2 reads one raw value for all three. 0 reads x raw and codes y
        // and z against it. Example: code 2 with 2.5 gives 2.5, 2.5, 2.5.
        const std::uint8_t dataFlags = buf->getTwoBits();
        if (dataFlags == 3) {
            // all 1.0
        } else if (dataFlags == 1) {
            yscale = buf->getDefaultDouble(xscale);
            zscale = buf->getDefaultDouble(xscale);
        } else if (dataFlags == 2) {
            xscale = buf->getRawDouble();
            yscale = zscale = xscale;
        } else {
            xscale = buf->getRawDouble();
            yscale = buf->getDefaultDouble(xscale);
            zscale = buf->getDefaultDouble(xscale);
        }
    }
    angle = buf->getBitDouble();
    extPoint = buf->getBitPoint3D();
    // The attribute count is only stored after AC1015. Older records with attributes give just two
    // handles, read further down.
    const bool hasAttrib = buf->getBit() != 0;
    std::uint32_t objCount = 0;
    if (hasAttrib && version > AC1015)
        objCount = buf->getBitLong();
    // Only object type 8 carries the column and row counts and spacings.
    if (oType == 8) {
        colcount = buf->getBitShort();
        rowcount = buf->getBitShort();
        colspace = buf->getBitDouble();
        rowspace = buf->getBitDouble();
    }
    // The result is held rather than returned on, so the block record and attribute handles are
    // still read before false is returned.
    const bool handlesOk = DRW_Entity::parseDwgEntHandle(version, buf);
    blockRecH = buf->getHandle();
    // Before AC1018 the two attribute handles are skipped. Later, objCount handles are skipped,
    // bounded at 8 bits each. The sequence-end handle always comes last.
    if (hasAttrib) {
        if (version < AC1018) {
            buf->getHandle();
            buf->getHandle();
        } else if (dwgCountFits(buf, objCount, 8)) {
            for (std::uint32_t i = 0; i < objCount && buf->isGood(); ++i)
                buf->getHandle();
        }
        seqendH = buf->getHandle();
    }
    if (!handlesOk)
        return false;
    return buf->isGood();
}

bool DRW_Text::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_Entity::parseDwgCommon(version, buf, sBuf, bs))
        return false;
    std::uint8_t dataFlags = 0;
    if (version < AC1015) {
        basePoint.z = buf->getBitDouble();
    } else {
        // Each set bit leaves its field unread, so it keeps its prior value: 0x01 elevation, 0x04
        // oblique, 0x08 angle, 0x10 width, 0x20 generation, 0x40 and 0x80 the two alignments. 0x02
        // copies the insertion point into the alignment point. Height is always read.
        dataFlags = buf->getRawChar();
        if (!(dataFlags & 0x01))
            basePoint.z = buf->getRawDouble();
    }
    basePoint.x = buf->getRawDouble();
    basePoint.y = buf->getRawDouble();
    if (version < AC1015) {
        secPoint.x = buf->getRawDouble();
        secPoint.y = buf->getRawDouble();
    } else if (dataFlags & 0x02) {
        secPoint.x = basePoint.x;
        secPoint.y = basePoint.y;
    } else {
        secPoint.x = buf->getDefaultDouble(basePoint.x);
        secPoint.y = buf->getDefaultDouble(basePoint.y);
    }
    secPoint.z = basePoint.z;
    // The text body reads extrusion before thickness, the reverse of the line body.
    extPoint = buf->getExtrusion(version > AC1014);
    thickness = buf->getThickness(version > AC1014);
    if (version < AC1015) {
        oblique = buf->getBitDouble();
        angle = buf->getBitDouble();
        height = buf->getBitDouble();
        widthscale = buf->getBitDouble();
    } else {
        if (!(dataFlags & 0x04))
            oblique = buf->getRawDouble();
        if (!(dataFlags & 0x08))
            angle = buf->getRawDouble();
        height = buf->getRawDouble();
        if (!(dataFlags & 0x10))
            widthscale = buf->getRawDouble();
    }
    // Applied to whatever angle the field holds, whether it was read now or kept. Example: 0.5236
    // becomes about 30.
    angle *= kDwgRadToDeg;
    // The text comes from sBuf, which from AC1021 on is the copy pointed at the string area, while
    // the numbers around it come from buf.
    text = sBuf->getText(version);
    if (!(dataFlags & 0x20))
        textgen = buf->getBitShort();
    if (!(dataFlags & 0x40))
        alignH = buf->getBitShort();
    if (!(dataFlags & 0x80))
        alignV = buf->getBitShort();
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    // The style handle follows right after the common handles.
    styleH = buf->getHandle();
    return buf->isGood();
}

namespace {

// Shared by DRW_MText and DRW_MTextVxq, which both have hasXAxisVec, angle, widthscale, height,
// textgen and text.
template <class T> bool dwgParseMTextBody(T* rec, DRW_Version version, dwgBuffer* buf, dwgBuffer* sBuf) {
    rec->basePoint = buf->getBitPoint3D();
    rec->extPoint = buf->getBitPoint3D();
    rec->secPoint = buf->getBitPoint3D();
    rec->hasXAxisVec = true;
    // The angle comes from the x-axis direction just read. Example: secPoint (0, 1, 0) gives
    // atan2(1, 0) = π/2, stored as 90.
    rec->angle = std::atan2(rec->secPoint.y, rec->secPoint.x) * kDwgRadToDeg;
    // widthscale receives the first double after the direction, which is the rectangle width. From
    // AC1021 on, the rectangle height follows and is dropped.
    rec->widthscale = buf->getBitDouble();
    if (version > AC1018)
        buf->getBitDouble(); // rectangle height
    rec->height = buf->getBitDouble();
    rec->textgen = buf->getBitShort();
    buf->getBitShort();  // drawing direction
    buf->getBitDouble(); // extents height
    buf->getBitDouble(); // extents width
    rec->text = sBuf->getText(version);
    if (version > AC1014) {
        buf->getBitShort();  // line-spacing style
        buf->getBitDouble(); // line-spacing factor
        buf->getBit();
    }
    if (version > AC1015) {
        // Only a value of exactly 1 is followed by the three background values, all of which are
        // read and dropped.
        const std::uint32_t bkFlags = buf->getBitLong();
        if (bkFlags == 1) {
            buf->getBitLong();
            buf->getCmColor(version);
            buf->getBitLong();
        }
    }
    return buf->isGood();
}

} // namespace

bool DRW_MText::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_Entity::parseDwgCommon(version, buf, sBuf, bs))
        return false;
    dwgParseMTextBody(this, version, buf, sBuf);
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    styleH = buf->getHandle();
    return buf->isGood();
}

// Same reads as DRW_MText::parseDwg, so both text records stay in step with one stream layout.
bool DRW_MTextVxq::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_Entity::parseDwgCommon(version, buf, sBuf, bs))
        return false;
    dwgParseMTextBody(this, version, buf, sBuf);
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    styleH = buf->getHandle();
    return buf->isGood();
}

bool DRW_Image::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_Entity::parseDwgCommon(version, buf, sBuf, bs))
        return false;
    buf->getBitLong(); // class version
    basePoint = buf->getBitPoint3D();
    secPoint = buf->getBitPoint3D();
    vVector = buf->getBitPoint3D();
    // The pixel sizes are raw doubles, and brightness, contrast and fade are single raw bytes.
    sizeu = buf->getRawDouble();
    sizev = buf->getRawDouble();
    buf->getBitShort(); // display properties
    clip = buf->getBit();
    brightness = buf->getRawChar();
    contrast = buf->getRawChar();
    fade = buf->getRawChar();
    if (version > AC1021)
        buf->getBit(); // clip mode
    // Clip type 1 carries two corner points. Any other value carries a count and then that many
    // points, bounded at 128 bits each (two raw doubles).
    const std::uint16_t clipType = buf->getBitShort();
    if (clipType == 1) {
        buf->getRawPoint2D();
        buf->getRawPoint2D();
    } else {
        const std::uint32_t n = buf->getBitLong();
        if (dwgCountFits(buf, n, 128))
            for (std::uint32_t i = 0; i < n && buf->isGood(); ++i)
                buf->getRawPoint2D();
    }
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    // ref keeps the reference of the first handle after the common handles; the next handle is
    // read and dropped.
    ref = buf->getHandle().ref;
    buf->getHandle(); // reactor
    return buf->isGood();
}

// ---------------------------------------------------------------- program's own records

bool DRW_Combine::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    // Only the common part is read: no own data and no handle part.
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    return buf->isGood();
}

// As for DRW_Combine, only the common part is read before returning.
bool DRW_LaserParam::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    return buf->isGood();
}

// These records read nothing from the buffer and report success.
bool DRW_Clock::parseDwg(DRW_Version, dwgBuffer*, std::uint32_t) {
    return true;
}
bool DRW_IOControl::parseDwg(DRW_Version, dwgBuffer*, std::uint32_t) {
    return true;
}
bool DRW_Luoxuanxian::parseDwg(DRW_Version, dwgBuffer*, std::uint32_t) {
    return true;
}
bool DRW_ScalePlate::parseDwg(DRW_Version, dwgBuffer*, std::uint32_t) {
    return true;
}
bool DRW_Screw::parseDwg(DRW_Version, dwgBuffer*, std::uint32_t) {
    return true;
}

// ---------------------------------------------------------------- dimensions and leaders

bool DRW_Dimension::parseDwg(DRW_Version, dwgBuffer*, std::uint32_t) {
    // The base dimension reads nothing. Each kind's own parseDwg reads the whole frame through
    // dwgParseDimension.
    return true;
}

// Runs between the entity common part and the kind's own points. Strings come from sBuf, the same
// string buffer as the entity part.
bool DRW_Dimension::parseDwgCommon(DRW_Version version, dwgBuffer* buf, dwgBuffer* sBuf) {
    if (version > AC1021)
        buf->getRawChar(); // dimension version
    extPoint = buf->getExtrusion(version > AC1014);
    if (version > AC1014) {
        for (int i = 0; i < 5; ++i)
            buf->getBit();
    }
    textPoint.x = buf->getRawDouble();
    textPoint.y = buf->getRawDouble();
    textPoint.z = buf->getBitDouble();
    // Bit 0 clears 0x80 when set and sets it when clear. Bit 1 sets 0x20 when set and clears it
    // when clear. Only the top five bits are kept. Example: 0x03 gives 0x23 and then 0x20; 0x00
    // gives 0x80.
    std::uint8_t t = buf->getRawChar();
    if (t & 0x01)
        t &= 0x7F;
    else
        t |= 0x80;
    if (t & 0x02)
        t |= 0x20;
    else
        t &= 0xDF;
    // The low three bits are left clear for each kind body to OR in its kind number.
    type = t & 0xF8;
    text = sBuf->getText(version);
    rot = buf->getBitDouble();
    hdir = buf->getBitDouble();
    buf->getBitPoint3D(); // insertion scale
    buf->getBitDouble();  // insertion rotation
    if (version > AC1014) {
        align = buf->getBitShort();
        linesty = buf->getBitShort();
        linefactor = buf->getBitDouble();
        buf->getBitDouble(); // actual measurement
        if (version > AC1018) {
            buf->getBit();
            buf->getBit();
            buf->getBit();
        }
    }
    // clonePoint is read as two raw doubles; its z is not touched.
    clonePoint.x = buf->getRawDouble();
    clonePoint.y = buf->getRawDouble();
    return buf->isGood();
}

namespace {

// The frame of every dimension kind around its own points.
template <class T, class Body>
bool dwgParseDimension(T* rec, DRW_Version version, dwgBuffer* buf, std::uint32_t bs, Body body) {
    // DRW_Dimension declares its own three-argument parseDwgCommon, which hides the four-argument
    // entity one, so both calls below name their class explicitly.
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!rec->DRW_Entity::parseDwgCommon(version, buf, sBuf, bs))
        return false;
    if (!rec->DRW_Dimension::parseDwgCommon(version, buf, sBuf))
        return false;
    // The body reads the kind's own points and may OR bits into type. It has no result; read
    // failures show in the final isGood().
    body();
    if (!rec->parseDwgEntHandle(version, buf))
        return false;
    // After the common handles come the dimension style handle and then the block handle, always
    // in that order.
    rec->dimStyleH = buf->getHandle();
    rec->blockH = buf->getHandle();
    return buf->isGood();
}

} // namespace

bool DRW_DimAligned::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    // Only object type 21 carries a rotation angle, converted to degrees. Any other type ORs kind
    // 1 into type instead. Example: type 0x20 becomes 0x21.
    return dwgParseDimension(this, version, buf, bs, [&] {
        def1 = buf->getBitPoint3D();
        def2 = buf->getBitPoint3D();
        defPoint = buf->getBitPoint3D();
        oblique = buf->getBitDouble();
        if (oType == 21)
            angle = buf->getBitDouble() * kDwgRadToDeg;
        else
            type |= 1;
    });
}

bool DRW_DimAngular3p::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    // Kind 5. Points come in the order definition point, def1, def2, then the arc point.
    return dwgParseDimension(this, version, buf, bs, [&] {
        defPoint = buf->getBitPoint3D();
        def1 = buf->getBitPoint3D();
        def2 = buf->getBitPoint3D();
        circlePoint = buf->getBitPoint3D();
        type |= 5;
    });
}

bool DRW_DimAngular::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    // The arc point is 2D raw with z forced to 0. Kind 2.
    return dwgParseDimension(this, version, buf, bs, [&] {
        arcPoint.x = buf->getRawDouble();
        arcPoint.y = buf->getRawDouble();
        arcPoint.z = 0.0;
        def1 = buf->getBitPoint3D();
        def2 = buf->getBitPoint3D();
        circlePoint = buf->getBitPoint3D();
        defPoint = buf->getBitPoint3D();
        type |= 2;
    });
}

bool DRW_DimRadial::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    // Kind 4, with the centre point read before the circle point.
    return dwgParseDimension(this, version, buf, bs, [&] {
        defPoint = buf->getBitPoint3D();
        circlePoint = buf->getBitPoint3D();
        length = buf->getBitDouble();
        type |= 4;
    });
}

bool DRW_DimDiametric::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    // Kind 3; the circle point comes first here, the reverse of the radial order.
    return dwgParseDimension(this, version, buf, bs, [&] {
        circlePoint = buf->getBitPoint3D();
        defPoint = buf->getBitPoint3D();
        length = buf->getBitDouble();
        type |= 3;
    });
}

bool DRW_DimOrdinate::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    // Kind 6, plus 0x40 when flag bit 0 is set. Example: common type 0x20 with flag 1 gives 0x66.
    return dwgParseDimension(this, version, buf, bs, [&] {
        defPoint = buf->getBitPoint3D();
        def1 = buf->getBitPoint3D();
        def2 = buf->getBitPoint3D();
        const std::uint8_t ordinateFlags = buf->getRawChar();
        // Bit 0 set: an X ordinate, group 70 bit 0x40.
        if (ordinateFlags & 1)
            type |= 0x40;
        type |= 6;
    });
}

bool DRW_Leader::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_Entity::parseDwgCommon(version, buf, sBuf, bs))
        return false;
    buf->getBit();
    buf->getBitShort(); // annotation type
    buf->getBitShort(); // path type
    // Each point is three bit doubles of at least 2 bits each, hence the 6-bit bound per point.
    const std::uint32_t nPt = buf->getBitLong();
    if (dwgCountFits(buf, nPt, 6)) {
        for (std::uint32_t i = 0; i < nPt && buf->isGood(); ++i)
            vertexlist.push_back(std::make_shared<DRW_Coord>(buf->getBitPoint3D()));
    }
    buf->getBitPoint3D(); // end-point projection
    extrusionPoint = buf->getExtrusion(version > AC1014);
    if (version > AC1014) {
        for (int i = 0; i < 5; ++i)
            buf->getBit();
    }
    horizdir = buf->getBitPoint3D();
    offsetblock = buf->getBitPoint3D();
    // An extra point is present after AC1012 and is read and dropped.
    if (version > AC1012)
        buf->getBitPoint3D();
    if (version < AC1015)
        buf->getBitDouble(); // dimension gap
    // Text height and width are stored only before AC1024; later records leave both fields
    // unchanged.
    if (version < AC1024) {
        textheight = buf->getBitDouble();
        textwidth = buf->getBitDouble();
    }
    hookline = buf->getBit();
    arrow = buf->getBit();
    // Before AC1015 a run of seven style values follows; later records hold two. All are dropped.
    if (version < AC1015) {
        buf->getBitShort();
        buf->getBitDouble();
        buf->getBit();
        buf->getBit();
        buf->getBitShort();
        buf->getBitShort();
        buf->getBit();
    } else {
        buf->getBitShort();
        buf->getBit();
    }
    buf->getBit();
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    // The annotation handle is kept whole, and its reference is also copied into annotHandle.
    annotH = buf->getHandle();
    annotHandle = annotH.ref;
    dimStyleH = buf->getHandle();
    return buf->isGood();
}

// ---------------------------------------------------------------- hatch

bool DRW_Hatch::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_Entity::parseDwgCommon(version, buf, sBuf, bs))
        return false;
    // The gradient block exists only after AC1015 and is read for position only. Each colour entry
    // is a double, short, long and byte, bounded at 16 bits.
    if (version > AC1015) {
        buf->getBitLong();   // is gradient
        buf->getBitLong();   // reserved
        buf->getBitDouble(); // gradient angle
        buf->getBitDouble(); // gradient shift
        buf->getBitLong();   // single colour
        buf->getBitDouble(); // tint
        const std::uint32_t colours = buf->getBitLong();
        if (dwgCountFits(buf, colours, 16)) {
            for (std::uint32_t i = 0; i < colours && buf->isGood(); ++i) {
                buf->getBitDouble();
                buf->getBitShort();
                buf->getBitLong();
                buf->getRawChar();
            }
        }
        sBuf->getText(version); // gradient name
    }
    // Only the elevation is stored; the seed and boundary points are 2D.
    basePoint.z = buf->getBitDouble();
    extPoint = buf->getBitPoint3D();
    name = sBuf->getText(version);
    solid = buf->getBit();
    associative = buf->getBit();
    loopsnum = static_cast<int>(buf->getBitLong());
    bool havePixelSize = false;
    std::uint64_t totalBoundItems = 0;
    // Loops are bounded at 6 bits each. A count that fails the bound skips every loop but the
    // pattern data is still read; the buffer is then bad, so the body returns false.
    if (dwgCountFits(buf, static_cast<std::uint32_t>(loopsnum), 6)) {
        for (int i = 0; i < loopsnum && buf->isGood(); ++i) {
            // The loop type comes from the bit long. cursors.loop points at the loop being read,
            // and cursors.clearEdges runs before each edge so no earlier edge stays current.
            auto loop = std::make_shared<DRW_HatchLoop>(static_cast<int>(buf->getBitLong()));
            cursors.loop = loop;
            // If any loop has type bit 4, a pixel size follows after the pattern lines.
            havePixelSize |= (loop->type & 4) != 0;
            // Without bit 2 the loop is a list of path segments: 1 line, 2 arc, 3 ellipse, 4
            // spline. Any other segment type adds nothing. With bit 2 the loop is one polyline.
            if (!(loop->type & 2)) {
                const std::uint32_t numPathSeg = buf->getBitLong();
                // break leaves this loop unfinished and unstored, with the buffer already marked
                // bad.
                if (!dwgCountFits(buf, numPathSeg, 8))
                    break;
                for (std::uint32_t j = 0; j < numPathSeg && buf->isGood(); ++j) {
                    cursors.clearEdges();
                    const std::uint8_t typePath = buf->getRawChar();
                    if (typePath == 1) {
                        auto line = std::make_shared<DRW_Line>();
                        line->basePoint = buf->getRawPoint2D();
                        line->secPoint = buf->getRawPoint2D();
                        cursors.line = line;
                        cursors.pt = line;
                        loop->objlist.push_back(line);
                    } else if (typePath == 2) {
                        auto arc = std::make_shared<DRW_Arc>();
                        arc->basePoint = buf->getRawPoint2D();
                        arc->radious = buf->getBitDouble();
                        arc->staangle = buf->getBitDouble();
                        arc->endangle = buf->getBitDouble();
                        arc->isccw = buf->getBit();
                        cursors.arc = arc;
                        cursors.pt = arc;
                        loop->objlist.push_back(arc);
                    } else if (typePath == 3) {
                        auto ellipse = std::make_shared<DRW_Ellipse>();
                        ellipse->basePoint = buf->getRawPoint2D();
                        ellipse->secPoint = buf->getRawPoint2D();
                        ellipse->ratio = buf->getBitDouble();
                        ellipse->staparam = buf->getBitDouble();
                        ellipse->endparam = buf->getBitDouble();
                        ellipse->isccw = buf->getBit();
                        cursors.ellipse = ellipse;
                        cursors.pt = ellipse;
                        loop->objlist.push_back(ellipse);
                    } else if (typePath == 4) {
                        auto spline = std::make_shared<DRW_Spline>();
                        spline->degree = static_cast<int>(buf->getBitLong());
                        const bool isRational = buf->getBit() != 0;
                        // The rational bit becomes flag 4 and the following bit becomes flag 2.
                        spline->flags |= isRational << 2;
                        spline->flags |= buf->getBit() << 1;
                        spline->nknots = static_cast<int>(buf->getBitLong());
                        spline->ncontrol = static_cast<int>(buf->getBitLong());
                        // Knots need at least 2 bits and control points 128 bits (two raw
                        // doubles). On failure break ends the segment loop, and the loop is still
                        // stored with the edges read so far.
                        if (!dwgCountFits(buf, static_cast<std::uint32_t>(spline->nknots), 2) ||
                            !dwgCountFits(buf, static_cast<std::uint32_t>(spline->ncontrol), 128))
                            break;
                        for (int k = 0; k < spline->nknots && buf->isGood(); ++k)
                            spline->knotslist.push_back(buf->getBitDouble());
                        for (int k = 0; k < spline->ncontrol && buf->isGood(); ++k) {
                            auto crd = std::make_shared<DRW_Coord>(buf->getRawPoint2D());
                            // For a rational spline, each control point's z holds the weight that
                            // follows it.
                            if (isRational)
                                crd->z = buf->getBitDouble();
                            spline->controllist.push_back(crd);
                        }
                        // Fit data with start and end tangents exists only after AC1021.
                        if (version > AC1021) {
                            spline->nfit = static_cast<int>(buf->getBitLong());
                            if (!dwgCountFits(buf, static_cast<std::uint32_t>(spline->nfit), 128))
                                break;
                            for (int k = 0; k < spline->nfit && buf->isGood(); ++k)
                                spline->fitlist.push_back(std::make_shared<DRW_Coord>(buf->getRawPoint2D()));
                            spline->tgStart = buf->getRawPoint2D();
                            spline->tgEnd = buf->getRawPoint2D();
                        }
                        cursors.spline = spline;
                        loop->objlist.push_back(spline);
                    }
                }
            } else {
                cursors.clearEdges();
                auto pline = std::make_shared<DRW_LWPolyline>();
                const bool asBulge = buf->getBit() != 0;
                // The polyline's flags come from the single closed bit; bulges follow each vertex
                // only when asBulge is set.
                pline->flags = buf->getBit();
                const std::uint32_t numVert = buf->getBitLong();
                if (!dwgCountFits(buf, numVert, 128))
                    break;
                for (std::uint32_t j = 0; j < numVert && buf->isGood(); ++j) {
                    auto v = std::make_shared<DRW_Vertex2D>();
                    v->x = buf->getRawDouble();
                    v->y = buf->getRawDouble();
                    if (asBulge)
                        v->bulge = buf->getBitDouble();
                    pline->vertlist.push_back(v);
                }
                cursors.pline = pline;
                loop->objlist.push_back(pline);
            }
            // numedges counts the edges actually built, not a declared number.
            loop->numedges = static_cast<int>(loop->objlist.size());
            looplist.push_back(loop);
            // Each loop ends with a count of its boundary handles. The sum is read as handles
            // after the common handle part.
            totalBoundItems += buf->getBitLong();
        }
    }
    hstyle = buf->getBitShort();
    hpattern = buf->getBitShort();
    // A solid fill has no pattern data. Otherwise each pattern line is five doubles followed by a
    // counted run of dash lengths.
    if (!solid) {
        angle = buf->getBitDouble();
        scale = buf->getBitDouble();
        doubleflag = buf->getBit();
        deflines = buf->getBitShort();
        for (int i = 0; i < deflines && buf->isGood(); ++i) {
            for (int k = 0; k < 5; ++k)
                buf->getBitDouble();
            const std::uint16_t dashes = buf->getBitShort();
            for (std::uint16_t k = 0; k < dashes && buf->isGood(); ++k)
                buf->getBitDouble();
        }
    }
    // Read only when a loop had type bit 4, and then dropped.
    if (havePixelSize)
        buf->getBitDouble();
    // Seed points are 2D raw, bounded at 128 bits each, and dropped.
    const std::uint32_t seeds = buf->getBitLong();
    if (dwgCountFits(buf, seeds, 128))
        for (std::uint32_t i = 0; i < seeds && buf->isGood(); ++i)
            buf->getRawPoint2D();
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    // These are the boundary handles counted per loop above, bounded at 8 bits each.
    if (dwgCountFits(buf, totalBoundItems, 8))
        for (std::uint64_t i = 0; i < totalBoundItems && buf->isGood(); ++i)
            buf->getHandle();
    return buf->isGood();
}

// ---------------------------------------------------------------- polylines, vertices, splines

bool DRW_LWPolyline::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    // Flags select optional values: 4 width, 8 elevation, 2 thickness, 1 extrusion, 16 bulge
    // count, 32 width count, and 1024 vertex-id count after AC1021.
    flags = buf->getBitShort();
    if (flags & 4)
        width = buf->getBitDouble();
    if (flags & 8)
        elevation = buf->getBitDouble();
    if (flags & 2)
        thickness = buf->getBitDouble();
    if (flags & 1)
        extPoint = buf->getBitPoint3D();
    vertexnum = static_cast<int>(buf->getBitLong());
    // Each vertex takes at least the two bits of a kept default double pair.
    if (!dwgCountFits(buf, static_cast<std::uint32_t>(vertexnum), 4))
        return false;
    vertlist.reserve(static_cast<std::size_t>(vertexnum));
    std::uint32_t bulgesnum = 0;
    if (flags & 16)
        bulgesnum = buf->getBitLong();
    std::uint32_t vertexIdCount = 0;
    if (version > AC1021 && (flags & 1024))
        vertexIdCount = buf->getBitLong();
    std::uint32_t widthsnum = 0;
    if (flags & 32)
        widthsnum = buf->getBitLong();
    // Bit 512 becomes closed bit 1, then only bits 0x81 survive. Example: 0x230 becomes 0x231 and
    // then 0x01.
    flags = ((flags & 512) ? (flags | 1) : flags) & 0x81;
    // The first vertex is two raw doubles. From AC1015 each later vertex is coded against the
    // previous one, which vertex tracks through the loop.
    if (vertexnum > 0) {
        vertex = std::make_shared<DRW_Vertex2D>();
        vertex->x = buf->getRawDouble();
        vertex->y = buf->getRawDouble();
        vertlist.push_back(vertex);
        for (int i = 1; i < vertexnum && buf->isGood(); ++i) {
            auto v = std::make_shared<DRW_Vertex2D>();
            if (version < AC1015) {
                v->x = buf->getRawDouble();
                v->y = buf->getRawDouble();
            } else {
                v->x = buf->getDefaultDouble(vertex->x);
                v->y = buf->getDefaultDouble(vertex->y);
            }
            vertex = v;
            vertlist.push_back(v);
        }
        // Bulges are assigned by index; any beyond the vertex count are read and dropped.
        if (!dwgCountFits(buf, bulgesnum, 2))
            return false;
        for (std::uint32_t i = 0; i < bulgesnum && buf->isGood(); ++i) {
            const double b = buf->getBitDouble();
            if (i < vertlist.size())
                vertlist[i]->bulge = b;
        }
        // Vertex ids exist only after AC1021 and are read and dropped.
        if (version > AC1021) {
            if (!dwgCountFits(buf, vertexIdCount, 2))
                return false;
            for (std::uint32_t i = 0; i < vertexIdCount && buf->isGood(); ++i)
                buf->getBitLong();
        }
        // Each width pair is two bit doubles, so at least 4 bits. Pairs beyond the vertex count
        // are dropped.
        if (!dwgCountFits(buf, widthsnum, 4))
            return false;
        for (std::uint32_t i = 0; i < widthsnum && buf->isGood(); ++i) {
            const double sw = buf->getBitDouble();
            const double ew = buf->getBitDouble();
            if (i < vertlist.size()) {
                vertlist[i]->stawidth = sw;
                vertlist[i]->endwidth = ew;
            }
        }
    }
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

bool DRW_Polyline::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    // Type 15 carries flags, curve type, default widths, thickness and an elevation kept as
    // basePoint.z.
    if (oType == 15) {
        flags = buf->getBitShort();
        curvetype = buf->getBitShort();
        defstawidth = buf->getBitDouble();
        defendwidth = buf->getBitDouble();
        thickness = buf->getThickness(version > AC1014);
        basePoint = DRW_Coord(0.0, 0.0, buf->getBitDouble());
        extPoint = buf->getExtrusion(version > AC1014);
    } else if (oType == 16) {
        // Type 16 sets flags 4 with curve type 5 or 6 when either low bit is set. The second
        // byte's bit 0 adds closed flag 1, and flags 8 is always added.
        const std::uint8_t tmpFlag = buf->getRawChar();
        if (tmpFlag & 3) {
            flags |= 4;
            // Group 75: 5 quadratic, 6 cubic.
            curvetype = (tmpFlag & 1) ? 5 : 6;
        }
        if (buf->getRawChar() & 1)
            flags |= 1;
        flags |= 8;
    } else if (oType == 29) {
        // Type 29 replaces the flags with 64 and reads the vertex and face counts.
        flags = 64;
        vertexcount = buf->getBitShort();
        facecount = buf->getBitShort();
    }
    // The owned-object count exists only after AC1015 and gives the handle count read after the
    // common handles.
    std::uint32_t ooCount = 0;
    if (version > AC1015)
        ooCount = buf->getBitLong();
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    // Before AC1018 only the first and last entity handles are stored. Later, every owned handle
    // is listed, bounded at 8 bits each. The sequence-end handle comes last in both cases.
    if (version < AC1018) {
        firstEH = buf->getOffsetHandle(handle).ref;
        lastEH = buf->getOffsetHandle(handle).ref;
    } else if (dwgCountFits(buf, ooCount, 8)) {
        handlesList.reserve(ooCount);
        for (std::uint32_t i = 0; i < ooCount && buf->isGood(); ++i)
            handlesList.push_back(buf->getOffsetHandle(handle).ref);
    }
    seqEndH = buf->getOffsetHandle(handle);
    return buf->isGood();
}

// This overload reads nothing; the overload that also takes an elevation does the work.
bool DRW_Vertex::parseDwg(DRW_Version, dwgBuffer*, std::uint32_t) {
    return true;
}

// For type 10 the given elevation replaces the z just read.
bool DRW_Vertex::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs, double el) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    if (oType == 10) {
        flags = buf->getRawChar();
        basePoint = buf->getBitPoint3D();
        basePoint.z = el;
        stawidth = buf->getBitDouble();
        // A negative start width means one width for both ends, with no end width stored. Example:
        // −0.5 gives start and end 0.5.
        if (stawidth < 0) {
            endwidth = stawidth = std::fabs(stawidth);
        } else {
            endwidth = buf->getBitDouble();
        }
        bulge = buf->getBitDouble();
        if (version > AC1021)
            buf->getBitLong(); // vertex id
        tgdir = buf->getBitDouble();
    } else if (oType == 11 || oType == 12 || oType == 13) {
        flags = buf->getRawChar();
        basePoint = buf->getBitPoint3D();
    } else if (oType == 14) {
        // Type 14 carries four signed vertex indexes and no point.
        vindex1 = buf->getSignedBitShort();
        vindex2 = buf->getSignedBitShort();
        vindex3 = buf->getSignedBitShort();
        vindex4 = buf->getSignedBitShort();
    }
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

bool DRW_Spline::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    if (!DRW_Entity::parseDwgCommon(version, buf, nullptr, bs))
        return false;
    // Scenario 1 reads knots and control points; scenario 2 reads fit data. After AC1024, bit 0 of
    // the extra flag forces 2. Any other scenario returns false before the handle part.
    std::uint32_t scenario = buf->getBitLong();
    if (version > AC1024) {
        const std::uint32_t splFlag1 = buf->getBitLong();
        if (splFlag1 & 1)
            scenario = 2;
        buf->getBitLong(); // knot parameter
    }
    degree = static_cast<int>(buf->getBitLong());
    std::uint32_t nCtrl = 0;
    std::uint32_t nKnot = 0;
    std::uint32_t nFit = 0;
    bool weight = false;
    if (scenario == 2) {
        flags = 8;
        tolfit = buf->getBitDouble();
        tgStart = buf->getBitPoint3D();
        tgEnd = buf->getBitPoint3D();
        nFit = buf->getBitLong();
    } else if (scenario == 1) {
        flags = 8;
        // Flags always include 8; the three bits then add 4, 1 and 2 in that order.
        flags |= buf->getBit() << 2;
        flags |= buf->getBit();
        flags |= buf->getBit() << 1;
        tolknot = buf->getBitDouble();
        tolcontrol = buf->getBitDouble();
        nKnot = buf->getBitLong();
        nCtrl = buf->getBitLong();
        // When set, a weight follows each control point and is read and dropped.
        weight = buf->getBit() != 0;
    } else {
        return false;
    }
    nknots = static_cast<int>(nKnot);
    ncontrol = static_cast<int>(nCtrl);
    nfit = static_cast<int>(nFit);
    // Bounds: 2 bits per knot, 6 bits per 3D point. Failing any of them returns false without
    // reading the handles.
    if (!dwgCountFits(buf, nKnot, 2) || !dwgCountFits(buf, nCtrl, 6) || !dwgCountFits(buf, nFit, 6))
        return false;
    knotslist.reserve(nKnot);
    for (std::uint32_t i = 0; i < nKnot && buf->isGood(); ++i)
        knotslist.push_back(buf->getBitDouble());
    controllist.reserve(nCtrl);
    for (std::uint32_t i = 0; i < nCtrl && buf->isGood(); ++i) {
        controllist.push_back(std::make_shared<DRW_Coord>(buf->getBitPoint3D()));
        if (weight)
            buf->getBitDouble();
    }
    fitlist.reserve(nFit);
    for (std::uint32_t i = 0; i < nFit && buf->isGood(); ++i)
        fitlist.push_back(std::make_shared<DRW_Coord>(buf->getBitPoint3D()));
    if (!DRW_Entity::parseDwgEntHandle(version, buf))
        return false;
    return buf->isGood();
}

bool DRW_Viewport::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_Entity::parseDwgCommon(version, buf, sBuf, bs))
        return false;
    basePoint = buf->getBitPoint3D();
    pswidth = buf->getBitDouble();
    psheight = buf->getBitDouble();
    if (version > AC1014) {
        viewTarget = buf->getBitPoint3D();
        viewDir = buf->getBitPoint3D();
        twistAngle = buf->getBitDouble();
        viewHeight = buf->getBitDouble();
        viewLength = buf->getBitDouble();
        frontClip = buf->getBitDouble();
        backClip = buf->getBitDouble();
        snapAngle = buf->getBitDouble();
        centerPX = buf->getRawDouble();
        centerPY = buf->getRawDouble();
        snapPX = buf->getRawDouble();
        snapPY = buf->getRawDouble();
        snapSpPX = buf->getRawDouble();
        snapSpPY = buf->getRawDouble();
        buf->getRawDouble(); // grid spacing
        buf->getRawDouble();
        buf->getBitShort(); // circle zoom
        if (version > AC1018)
            buf->getBitShort(); // grid major
        // Kept for the handle part, where this many frozen-layer handles are skipped.
        frozenLyCount = buf->getBitLong();
        buf->getBitLong(); // status flags
        sBuf->getText(version);
        buf->getRawChar(); // render mode
        buf->getBit();
        buf->getBit();
        buf->getBitPoint3D();
        buf->getBitPoint3D();
        buf->getBitPoint3D();
        buf->getBitDouble();
        buf->getBitShort();
        if (version > AC1015)
            buf->getBitShort(); // shade plot mode
        if (version > AC1018) {
            buf->getBit();
            buf->getRawChar();
            buf->getBitDouble();
            buf->getBitDouble();
            buf->getEnColor(version);
        }
    }
    // The result is held so the viewport's own handles are still read before failure is reported.
    const bool handlesOk = DRW_Entity::parseDwgEntHandle(version, buf);
    // The viewport entity header handle comes before the frozen layers before AC1015, and after
    // the clip boundary in AC1015 only.
    if (version < AC1015)
        buf->getHandle(); // viewport entity header
    if (version > AC1014) {
        if (dwgCountFits(buf, frozenLyCount, 8))
            for (std::uint32_t i = 0; i < frozenLyCount && buf->isGood(); ++i)
                buf->getHandle();
        buf->getHandle(); // clip boundary
        if (version == AC1015)
            buf->getHandle(); // viewport entity header
        buf->getHandle();     // named UCS
        buf->getHandle();     // base UCS
    }
    // After AC1018 four more handles follow and are dropped.
    if (version > AC1018) {
        buf->getHandle();
        buf->getHandle();
        buf->getHandle();
        buf->getHandle();
    }
    if (!handlesOk)
        return false;
    return buf->isGood();
}
