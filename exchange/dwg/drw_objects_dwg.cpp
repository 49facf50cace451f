// DWG decoding of the table records: the part every entry shares, then each kind's own values
// and handles.

#include "exchange/drw_debug.h"
#include "exchange/drw_objects.h"
#include "exchange/dwg/dwgbuffer.h"

namespace DRW_Dwg {

// From 2007 a record's texts lie in a string area that ends just before its handle stream: the
// last data bit says whether there is one, the 16 bits before it give its size in bits (with a
// second, high, word in front when bit 15 is set). strBuf starts at the object's first bit.
void locateStringArea(dwgBuffer* strBuf, std::uint32_t objSize) {
    // A zero size gives no end to measure back from, so strBuf is left at the object's first bit.
    if (objSize == 0)
        return;
    // A relative move of objSize - 1 bits lands on the last data bit, which is the flag.
    strBuf->moveBitPos(static_cast<std::int64_t>(objSize) - 1);
    if (strBuf->getBit() == 0)
        return;
    // Reading the flag left the cursor at objSize, so stepping back 17 bits reaches objSize - 17,
    // where the 16-bit low size word starts, just before the flag.
    strBuf->moveBitPos(-17);
    std::uint32_t strDataSize = strBuf->getRawShort();
    if (strDataSize & 0x8000) {
        // The high word lies right in front of the low one.
        strBuf->moveBitPos(-32);
        const std::uint32_t hi = strBuf->getRawShort();
        // Bit 15 of the low word is only a marker, so its other 15 bits are the low part and the
        // high word supplies the bits from 15 up. For example, low 0x8005 and high 2 give 5 | (2
        // << 15) = 65541.
        strDataSize = (strDataSize & 0x7FFF) | (hi << 15);
    }
    // The cursor sits just past the last size word read, so stepping back over that word's 16 bits
    // and then strDataSize bits reaches the first text bit. With objSize 1000, a set flag, no high
    // word and a size of 200, the word is at 983..998 and the cursor at 999. The move lands at
    // 783, so the texts occupy 783..982.
    strBuf->moveBitPos(-static_cast<std::int64_t>(strDataSize) - 16);
}

// The extended data of an object: blocks of a signed size behind an application handle, skipped.
void skipExtendedData(dwgBuffer* buf) {
    // The size is signed, so zero or a negative value ends the list. Each positive block is an
    // application handle followed by that many bytes, and a failed skip also ends the loop.
    std::int16_t size = buf->getSignedBitShort();
    while (size > 0 && buf->isGood()) {
        buf->getHandle();
        if (!buf->skipBytes(static_cast<std::uint64_t>(size)))
            break;
        size = buf->getSignedBitShort();
    }
}

// From 2007 the handles follow the data at bit objSize.
void jumpToHandles(DRW_Version version, dwgBuffer* buf, std::uint32_t objSize) {
    // For older versions nothing moves: the handles are read from wherever the data reading
    // stopped.
    if (version < AC1021)
        return;
    // objSize counts bits, so the byte is objSize / 8 and the bit within it is objSize % 8; for
    // 1003 that is byte 125, bit 3. setPosition clears the bit offset, which makes setBitPos fetch
    // that byte.
    buf->setPosition(objSize >> 3);
    buf->setBitPos(static_cast<std::uint8_t>(objSize & 7));
}

} // namespace DRW_Dwg

// Decodes the header that every table record shares and leaves buf at the record's own data; the
// derived parsers rely on objSize, numReactors, xDictFlag and handle being set here. bs is
// subtracted from the buffer's size in bits to give objSize for the newest versions.
bool DRW_TableEntry::parseDwg(DRW_Version version, dwgBuffer* buf, dwgBuffer* strBuf, std::uint32_t bs) {
    objSize = 0;
    objectType = static_cast<std::int16_t>(buf->getObjectType(version));
    // Only versions after AC1014 and before AC1024 store the size as a raw long at this point.
    // Versions after AC1021 replace it at the next step, and versions before AC1015 read it after
    // the extended data.
    if (version > AC1014 && version < AC1024)
        objSize = buf->getRawLong();
    // For example, a 100-byte buffer with bs 200 gives 800 - 200 = 600 bits.
    if (version > AC1021)
        objSize = static_cast<std::uint32_t>(buf->size() * 8 - bs);
    // The string area must be found here because strBuf is measured from the object's first bit.
    // For AC1018 and earlier nothing is located, so strBuf stays where it is.
    if (strBuf && version > AC1018)
        DRW_Dwg::locateStringArea(strBuf, objSize);
    const dwgHandleRef ho = buf->getHandle();
    handle = ho.ref;
    DRW_Dwg::skipExtendedData(buf);
    if (version < AC1015)
        objSize = buf->getRawLong();
    // Callers skip this many reactor handles in the handle stream.
    numReactors = static_cast<std::int32_t>(buf->getBitLong());
    // This is set only for versions after AC1015; for older ones xDictFlag keeps its earlier
    // value. Callers read an extension dictionary handle whenever it is not 1.
    if (version > AC1015)
        xDictFlag = buf->getBit();
    if (version > AC1024)
        buf->getBit(); // binary data present
    // Reads past the end yield zero bytes rather than stopping, so the buffer state is the only
    // sign of a truncated record.
    return buf->isGood();
}

// Each record parser follows this shape. sBuff is a copy with its own stream position, so after
// AC1018 texts come from the string area while buf walks the data. For earlier versions sBuf is
// buf itself and texts are read inline, in order.
bool DRW_AppId::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_TableEntry::parseDwg(version, buf, sBuf, bs))
        return false;
    name = sBuf->getText(version);
    // Flag bit 6 comes from the first data bit and bit 4 from the bit after the short, which is
    // read and dropped.
    flags |= buf->getBit() << 6;
    buf->getBitShort();
    flags |= buf->getBit() << 4;
    buf->getRawChar();
    // From here on only handles are read: the owner, the extension dictionary when xDictFlag is
    // not 1, and one more that is dropped.
    DRW_Dwg::jumpToHandles(version, buf, objSize);
    ownerHandle = buf->getHandle().ref;
    if (xDictFlag != 1)
        buf->getHandle();
    buf->getHandle();
    return buf->isGood();
}

// Besides the common header, this collects the block's flags, its base point and the handles that
// tie the record to its block, its end-block and its entities. The number of insert handles is
// known only by counting bytes in the data stage, so that count must survive until the handle
// stream.
bool DRW_Block_Record::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_TableEntry::parseDwg(version, buf, sBuf, bs))
        return false;
    name = sBuf->getText(version);
    flags |= buf->getBit() << 6;
    // This short exists only before AC1021.
    if (version < AC1021)
        buf->getBitShort();
    flags |= buf->getBit() << 4;
    flags |= buf->getBit();      // anonymous
    flags |= buf->getBit() << 1; // attribute definitions
    // These are kept in locals because, besides setting flag bits 2 and 3, they decide whether old
    // versions carry first and last entity handles.
    const int blockIsXref = buf->getBit();
    const int xrefOverlaid = buf->getBit();
    flags |= blockIsXref << 2;
    flags |= xrefOverlaid << 3;
    if (version > AC1014)
        flags |= buf->getBit() << 5;
    std::uint32_t objectCount = 0;
    if (version > AC1015) {
        // After AC1015 this count gives the number of entity handles in the handle stream. Each
        // handle takes at least one byte, so with 40 bits left a count above 5 reserves nothing.
        objectCount = buf->getBitLong();
        // The handles cannot outnumber the bits left.
        if (objectCount <= buf->remainingBits() / 8)
            entityHandles.reserve(objectCount);
    }
    insertionPoint = buf->getBitPoint3D();
    // The xref path is read from sBuf and dropped, which keeps sBuf in step for the description
    // that follows.
    sBuf->getText(version); // xref path
    std::uint32_t insertCount = 0;
    if (version > AC1014) {
        // Each nonzero byte counts one insert handle read at the end of the handle stream, and a
        // zero byte ends the run.
        std::uint8_t i = buf->getRawChar();
        while (i != 0 && buf->isGood()) {
            ++insertCount;
            i = buf->getRawChar();
        }
        sBuf->getText(version); // description
        // This is a byte count of data that is skipped whole; skipBytes marks the buffer bad if it
        // runs past the end.
        const std::uint32_t prevData = buf->getBitLong();
        buf->skipBytes(prevData);
    }
    if (version > AC1018) {
        buf->getBitShort(); // insert units
        buf->getBit();      // explodable
        buf->getRawChar();  // block scaling
    }
    DRW_Dwg::jumpToHandles(version, buf, objSize);
    // The handles follow in a fixed order, so each dropped handle still has to be consumed to
    // reach the next one.
    ownerHandle = buf->getHandle().ref;
    // One handle is read per reactor counted in the header, and the loop stops early on a bad
    // buffer.
    for (std::int32_t i = 0; i < numReactors && buf->isGood(); ++i)
        buf->getHandle();
    if (xDictFlag != 1)
        buf->getHandle();
    buf->getHandle(); // null handle
    // Block and end-block handles may be coded relative to this record's handle, so
    // getOffsetHandle resolves them against it.
    blockHandle = buf->getOffsetHandle(handle).ref;
    // After AC1015 the handle stream lists every entity. Older versions give only the first and
    // last entity, and only for blocks that are neither xref nor overlaid.
    if (version > AC1015) {
        for (std::uint32_t i = 0; i < objectCount && buf->isGood(); ++i)
            entityHandles.push_back(buf->getHandle().ref);
    } else if (!blockIsXref && !xrefOverlaid) {
        firstEntityHandle = buf->getHandle().ref;
        lastEntityHandle = buf->getHandle().ref;
    }
    endBlockHandle = buf->getOffsetHandle(handle).ref;
    if (version > AC1014) {
        // This count matches the nonzero bytes counted in the data stage.
        for (std::uint32_t i = 0; i < insertCount && buf->isGood(); ++i)
            buf->getHandle();
        buf->getHandle(); // layout
    }
    return buf->isGood();
}

// Only the common header and the name are decoded, so the returned state covers no more than that.
bool DRW_Dimstyle::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_TableEntry::parseDwg(version, buf, sBuf, bs))
        return false;
    name = sBuf->getText(version);
    return buf->isGood();
}

// The values are read in sequence from buf, and the owner handle directly follows the pixel sizes
// with no jump to a handle stream.
bool DRW_ImageDef::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_TableEntry::parseDwg(version, buf, sBuf, bs))
        return false;
    // A class version and a raw 2D point are read and dropped.
    buf->getBitLong(); // class version
    buf->getRawPoint2D();
    fileName = sBuf->getText(version);
    loaded = buf->getBit();
    resolutionUnits = buf->getRawChar();
    pixelSizeU = buf->getRawDouble();
    pixelSizeV = buf->getRawDouble();
    ownerHandle = buf->getHandle().ref;
    if (xDictFlag != 1)
        buf->getHandle();
    buf->getHandle();
    return buf->isGood();
}

// Reads the pattern header, then one fixed-layout entry per dash of which only the length is kept,
// then a version-dependent text block, then the handles.
bool DRW_LType::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_TableEntry::parseDwg(version, buf, sBuf, bs))
        return false;
    name = sBuf->getText(version);
    // flags is replaced here rather than merged, so only bits 6 and 4 from this record remain.
    flags = buf->getBit() << 6;
    if (version < AC1021)
        buf->getBitShort();
    flags |= buf->getBit() << 4;
    desc = sBuf->getText(version);
    patternLength = buf->getBitDouble();
    buf->getRawChar(); // alignment
    // This is one raw byte, so there are at most 255 dashes; dashes gets one length appended per
    // entry.
    dashCount = buf->getRawChar();
    bool haveStrArea = false;
    for (int i = 0; i < dashCount && buf->isGood(); ++i) {
        dashes.push_back(buf->getBitDouble());
        buf->getBitShort();  // shape number
        buf->getRawDouble(); // x offset
        buf->getRawDouble(); // y offset
        buf->getBitDouble(); // scale
        buf->getBitDouble(); // rotation
        const std::uint16_t shapeFlag = buf->getBitShort();
        // Any dash whose shape flag has the 2 bit set means a text block follows for versions from
        // AC1021.
        if (shapeFlag & 2)
            haveStrArea = true;
    }
    // Before AC1021 a 256-byte block is always skipped. From AC1021 a 512-byte block is skipped
    // only when some dash set that flag bit.
    if (version < AC1021)
        buf->skipBytes(256);
    else if (haveStrArea)
        buf->skipBytes(512);
    DRW_Dwg::jumpToHandles(version, buf, objSize);
    ownerHandle = buf->getHandle().ref;
    for (std::int32_t i = 0; i < numReactors && buf->isGood(); ++i)
        buf->getHandle();
    if (xDictFlag != 1)
        buf->getHandle();
    // These two extra handles are present only when the pattern has dashes.
    if (dashCount > 0) {
        buf->getHandle(); // xref block
        buf->getHandle(); // shape file
    }
    buf->getHandle();
    return buf->isGood();
}

bool DRW_Layer::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_TableEntry::parseDwg(version, buf, sBuf, bs))
        return false;
    name = sBuf->getText(version);
    flags |= buf->getBit() << 6;
    if (version < AC1021)
        buf->getBitShort();
    flags |= buf->getBit() << 4;
    // Before AC1015 the state comes as four separate bits, with the second dropped. Later versions
    // pack it into the one short decoded below.
    if (version < AC1015) {
        flags |= buf->getBit(); // frozen
        buf->getBit();
        flags |= buf->getBit() << 1; // frozen in new viewports
        flags |= buf->getBit() << 2; // locked
    } else {
        // Bit 0 goes to flag bit 0, bit 2 to flag bit 1, bit 3 to flag bit 2, bit 4 to plotFlag,
        // and bits 5..9 to the line weight index. For w = 0x0125 that gives flags |= 3, plotFlag
        // false and lw 9.
        const std::int16_t w = buf->getSignedBitShort();
        flags |= w & 1;
        flags |= ((w >> 2) & 1) << 1;
        flags |= ((w >> 3) & 1) << 2;
        plotFlag = ((w >> 4) & 1) != 0;
        int lw = (w & 0x03E0) >> 5;
        // Indexes 24 to 28 are replaced by widthDefault before the cast.
        if (lw > 23 && lw < 29)
            lw = widthDefault;
        lineWeight = static_cast<DRW_LineWidth>(lw);
    }
    color = buf->getCmColor(version);
    DRW_Dwg::jumpToHandles(version, buf, objSize);
    ownerHandle = buf->getHandle().ref;
    if (xDictFlag != 1)
        buf->getHandle();
    buf->getHandle(); // xref block
    // After AC1014 the plot style handle follows, and after AC1018 the material handle does; both
    // are kept as hex text through handleToHex.
    if (version > AC1014)
        plotStyleHandle = dwgBuffer::handleToHex(buf->getHandle().ref);
    if (version > AC1018)
        materialHandle = dwgBuffer::handleToHex(buf->getHandle().ref);
    // The line type handle is kept whole, with its code and size.
    lineTypeRef = buf->getHandle();
    return buf->isGood();
}

bool DRW_PlotSettings::parseDwg(DRW_Version, dwgBuffer* buf, std::uint32_t) {
    // Nothing is read from buf, so the result only reports the state the buffer already had.
    DRW_Debug::instance()->print(
        "\n********************** parsing Plot Settings not yet implemented **************************\n");
    return buf->isGood();
}

bool DRW_Textstyle::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_TableEntry::parseDwg(version, buf, sBuf, bs))
        return false;
    name = sBuf->getText(version);
    flags |= buf->getBit() << 6;
    // Unlike in the layer and line type records, this short is read for every version.
    buf->getBitShort();
    flags |= buf->getBit() << 4;
    flags |= buf->getBit() << 2; // vertical
    flags |= buf->getBit();      // shape file
    height = buf->getBitDouble();
    widthFactor = buf->getBitDouble();
    oblique = buf->getBitDouble();
    // The generation flags are one raw byte, kept as is.
    generationFlags = buf->getRawChar();
    lastHeight = buf->getBitDouble();
    // The font names come from sBuf after the name, in the order they were written.
    font = sBuf->getText(version);
    bigFont = sBuf->getText(version);
    DRW_Dwg::jumpToHandles(version, buf, objSize);
    ownerHandle = buf->getHandle().ref;
    if (xDictFlag != 1)
        buf->getHandle();
    buf->getHandle(); // xref block
    return buf->isGood();
}

bool DRW_Vport::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    dwgBuffer sBuff = *buf;
    dwgBuffer* sBuf = version > AC1018 ? &sBuff : buf;
    if (!DRW_TableEntry::parseDwg(version, buf, sBuf, bs))
        return false;
    name = sBuf->getText(version);
    flags |= buf->getBit() << 6;
    if (version < AC1021)
        buf->getBitShort();
    flags |= buf->getBit() << 4;
    height = buf->getBitDouble();
    ratio = buf->getBitDouble();
    viewCenter = buf->getRawPoint2D();
    viewTarget = buf->getBitPoint3D();
    viewDir = buf->getBitPoint3D();
    twistAngle = buf->getBitDouble();
    lensHeight = buf->getBitDouble();
    frontClip = buf->getBitDouble();
    backClip = buf->getBitDouble();
    // viewMode bits 0, 1, 2 and 4 come from these four bits; bit 3 is filled later from the
    // UCS-follow bit.
    viewMode = buf->getBit();
    viewMode |= buf->getBit() << 1;
    viewMode |= buf->getBit() << 2;
    viewMode |= buf->getBit() << 4;
    if (version > AC1014)
        buf->getRawChar(); // render mode
    // After AC1018, lighting values and a colour are read and dropped; getCmColor also consumes
    // any colour name texts.
    if (version > AC1018) {
        buf->getBit();       // default lights
        buf->getRawChar();   // lighting type
        buf->getBitDouble(); // brightness
        buf->getBitDouble(); // contrast
        buf->getCmColor(version);
    }
    lowerLeft = buf->getRawPoint2D();
    UpperRight = buf->getRawPoint2D();
    viewMode |= buf->getBit() << 3; // UCS follow
    circleZoom = buf->getBitShort();
    fastZoom = buf->getBit();
    ucsIcon = buf->getBit();
    // The first bit becomes ucsIcon bit 0 and the second becomes bit 1.
    ucsIcon |= buf->getBit() << 1;
    grid = buf->getBit();
    gridSpacing = buf->getRawPoint2D();
    snap = buf->getBit();
    snapStyle = buf->getBit();
    snapIsopair = buf->getBitShort();
    snapAngle = buf->getBitDouble();
    snapBase = buf->getRawPoint2D();
    snapSpacing = buf->getRawPoint2D();
    // After AC1014, two bits, three 3D points, a double and a short are read and dropped to reach
    // the fields that follow.
    if (version > AC1014) {
        buf->getBit();
        buf->getBit();
        buf->getBitPoint3D();
        buf->getBitPoint3D();
        buf->getBitPoint3D();
        buf->getBitDouble();
        buf->getBitShort();
    }
    if (version > AC1018) {
        gridBehavior = buf->getBitShort();
        buf->getBitShort(); // grid major
    }
    DRW_Dwg::jumpToHandles(version, buf, objSize);
    ownerHandle = buf->getHandle().ref;
    if (xDictFlag != 1)
        buf->getHandle();
    buf->getHandle(); // xref block
    // After AC1014 the record has two UCS handles, and after AC1018 three more handles come before
    // them.
    if (version > AC1014) {
        if (version > AC1018) {
            buf->getHandle(); // background
            buf->getHandle(); // visual style
            buf->getHandle(); // sun
        }
        buf->getHandle(); // named UCS
        buf->getHandle(); // base UCS
    }
    return buf->isGood();
}
