/*
 * Turns DXF groups into the fields of table entries and of the image-definition and plot-settings
 * objects. Each parseCode takes one group: its code, with the value already held by the reader,
 * and a case picks the held accessor that matches the field type. Table-entry subclasses send any
 * code they do not handle to DRW_TableEntry::parseCode, which fills the shared name, handle,
 * owner, flags and extended data, while DRW_ImageDef and DRW_PlotSettings drop unhandled codes.
 * updatePattern brings a line type's count and length back in line with its dash list.
 */
#include "exchange/drw_objects.h"

#include <cmath>

#include "exchange/drw_record_util.h"
#include "exchange/dxfreader.h"

// Extended data keeps file order in extendedData; its strings come through heldString, without the
// UTF-8 conversion used for the entry's name.
void DRW_TableEntry::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 2:
        name = reader->heldUtf8String();
        break;
    case 5:
        handle = static_cast<std::uint32_t>(reader->heldHandle());
        break;
    case 330:
        ownerHandle = static_cast<std::uint32_t>(reader->heldHandle());
        break;
    case 70:
        flags = reader->heldInt();
        break;
    // Groups 1000 to 1005 are all stored as string variants, handle references (1005) included.
    case 1000:
    case 1001:
    case 1002:
    case 1003:
    case 1004:
    case 1005:
        extendedData.push_back(std::make_shared<DRW_Variant>(code, reader->heldString()));
        break;
    case 1010:
    case 1011:
    case 1012:
    // A point arrives as three groups: the x group creates the coordinate and remembers it in
    // currentVariant so the following y and z groups can finish it. Because the variant sits
    // behind a shared_ptr, later push_backs that move the vector leave that pointer valid.
    case 1013: {
        auto v = std::make_shared<DRW_Variant>(code, DRW_Coord(reader->heldDouble(), 0.0, 0.0));
        currentVariant = v.get();
        extendedData.push_back(std::move(v));
        break;
    }
    // A y group updates the last coordinate started, even when other extended-data groups came in
    // between; with none started it is dropped.
    case 1020:
    case 1021:
    case 1022:
    case 1023:
        if (currentVariant && currentVariant->type() == DRW_Variant::COORD)
            currentVariant->setCoordY(reader->heldDouble());
        break;
    // A z group completes the point and clears currentVariant, so a later y or z without a new x
    // is ignored. Example: 1010 1.0, 1020 2.0, 1030 3.0 yields one variant (1, 2, 3); 1020 and
    // 1030 alone yield nothing.
    case 1030:
    case 1031:
    case 1032:
    case 1033:
        if (currentVariant && currentVariant->type() == DRW_Variant::COORD)
            currentVariant->setCoordZ(reader->heldDouble());
        currentVariant = nullptr;
        break;
    case 1040:
    case 1041:
    case 1042:
        extendedData.push_back(std::make_shared<DRW_Variant>(code, reader->heldDouble()));
        break;
    case 1070:
    case 1071:
        extendedData.push_back(std::make_shared<DRW_Variant>(code, reader->heldInt()));
        break;
    // Any other code, including extended-data codes not listed above, is dropped.
    default:
        break;
    }
}

void DRW_LType::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 3:
        desc = reader->heldUtf8String();
        break;
    case 40:
        patternLength = reader->heldDouble();
        break;
    case 73:
        // The declared count only sizes a first reservation; the dashes grow as they are read.
        dashCount = reader->heldInt();
        // Clearing here means a second 73 group discards the dashes read before it.
        dashes.clear();
        DRW_RecordUtil::reserveDeclared(dashes, dashCount);
        break;
    // Each 49 group appends one dash in file order; dashCount is not checked against the number
    // that arrive, and updatePattern is what reconciles the two.
    case 49:
        dashes.push_back(reader->heldDouble());
        ++dashIndex;
        break;
    default:
        DRW_TableEntry::parseCode(code, reader);
        break;
    }
}

// Recomputes both values from the dash list: the count is its size and the length is the sum of
// absolute lengths, so gaps (negative) count by magnitude. Example: dashes 0.5, -0.25, 0.0 give
// dashCount 3 and patternLength 0.75; an empty list gives 0 and 0.0.
void DRW_LType::updatePattern() {
    dashCount = static_cast<int>(dashes.size());
    patternLength = 0.0;
    for (double d : dashes)
        patternLength += std::fabs(d);
}

void DRW_Layer::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 6:
        lineType = reader->heldUtf8String();
        break;
    case 62:
        color = reader->heldInt();
        break;
    // Any nonzero value turns plotting on; only 0 turns it off.
    case 290:
        plotFlag = reader->heldInt() != 0;
        break;
    // Material and plot-style references are kept as the raw text of the group, not converted to a
    // number like the handles of groups 5 and 330.
    case 347:
        materialHandle = reader->heldString();
        break;
    case 370:
        // The file's integer is mapped through DRW::dxfIntToLineWidth before the cast, so
        // lineWeight holds the enum value rather than the number in the file.
        lineWeight = static_cast<DRW_LineWidth>(DRW::dxfIntToLineWidth(reader->heldInt()));
        break;
    case 390:
        plotStyleHandle = reader->heldString();
        break;
    case 420:
        trueColor = reader->heldInt();
        break;
    default:
        DRW_TableEntry::parseCode(code, reader);
        break;
    }
}

void DRW_Textstyle::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 3:
        font = reader->heldUtf8String();
        break;
    case 4:
        bigFont = reader->heldUtf8String();
        break;
    case 40:
        height = reader->heldDouble();
        break;
    case 41:
        widthFactor = reader->heldDouble();
        break;
    case 42:
        lastHeight = reader->heldDouble();
        break;
    case 50:
        oblique = reader->heldDouble();
        break;
    case 71:
        generationFlags = reader->heldInt();
        break;
    // In a text style, 1071 is taken as the font family and so never reaches the extended-data
    // list the base class would build.
    case 1071:
        fontFamily = reader->heldInt();
        break;
    default:
        DRW_TableEntry::parseCode(code, reader);
        break;
    }
}

void DRW_Dimstyle::parseCode(int code, dxfReader* reader) {
    switch (code) {
    // A dimension style's own handle comes from group 105, because group 5 here is an arrow block
    // name; a 5 group never reaches the base handle.
    case 105:
        handle = static_cast<std::uint32_t>(reader->heldHandle());
        break;
    case 3:
        dimpost = reader->heldUtf8String();
        break;
    case 4:
        dimapost = reader->heldUtf8String();
        break;
    // The arrow block fields accept both the name groups (5, 6, 7) and the handle groups (342,
    // 343, 344); whichever comes last wins, so a field may hold either text.
    case 5:
    case 342:
        dimblk = reader->heldUtf8String();
        break;
    case 6:
    case 343:
        dimblk1 = reader->heldUtf8String();
        break;
    case 7:
    case 344:
        dimblk2 = reader->heldUtf8String();
        break;
    case 40:
        dimscale = reader->heldDouble();
        break;
    case 41:
        dimasz = reader->heldDouble();
        break;
    case 42:
        dimexo = reader->heldDouble();
        break;
    case 43:
        dimdli = reader->heldDouble();
        break;
    case 44:
        dimexe = reader->heldDouble();
        break;
    case 45:
        dimrnd = reader->heldDouble();
        break;
    case 46:
        dimdle = reader->heldDouble();
        break;
    case 47:
        dimtp = reader->heldDouble();
        break;
    case 48:
        dimtm = reader->heldDouble();
        break;
    case 49:
        dimfxl = reader->heldDouble();
        break;
    case 140:
        dimtxt = reader->heldDouble();
        break;
    case 141:
        dimcen = reader->heldDouble();
        break;
    case 142:
        dimtsz = reader->heldDouble();
        break;
    case 143:
        dimaltf = reader->heldDouble();
        break;
    case 144:
        dimlfac = reader->heldDouble();
        break;
    case 145:
        dimtvp = reader->heldDouble();
        break;
    case 146:
        dimtfac = reader->heldDouble();
        break;
    case 147:
        dimgap = reader->heldDouble();
        break;
    case 148:
        dimaltrnd = reader->heldDouble();
        break;
    case 71:
        dimtol = reader->heldInt();
        break;
    case 72:
        dimlim = reader->heldInt();
        break;
    case 73:
        dimtih = reader->heldInt();
        break;
    case 74:
        dimtoh = reader->heldInt();
        break;
    case 75:
        dimse1 = reader->heldInt();
        break;
    case 76:
        dimse2 = reader->heldInt();
        break;
    case 77:
        dimtad = reader->heldInt();
        break;
    case 78:
        dimzin = reader->heldInt();
        break;
    case 79:
        dimazin = reader->heldInt();
        break;
    case 170:
        dimalt = reader->heldInt();
        break;
    case 171:
        dimaltd = reader->heldInt();
        break;
    case 172:
        dimtofl = reader->heldInt();
        break;
    case 173:
        dimsah = reader->heldInt();
        break;
    case 174:
        dimtix = reader->heldInt();
        break;
    case 175:
        dimsoxd = reader->heldInt();
        break;
    case 176:
        dimclrd = reader->heldInt();
        break;
    case 177:
        dimclre = reader->heldInt();
        break;
    case 178:
        dimclrt = reader->heldInt();
        break;
    case 179:
        dimadec = reader->heldInt();
        break;
    case 270:
        dimunit = reader->heldInt();
        break;
    case 271:
        dimdec = reader->heldInt();
        break;
    case 272:
        dimtdec = reader->heldInt();
        break;
    case 273:
        dimaltu = reader->heldInt();
        break;
    case 274:
        dimalttd = reader->heldInt();
        break;
    case 275:
        dimaunit = reader->heldInt();
        break;
    case 276:
        dimfrac = reader->heldInt();
        break;
    case 277:
        dimlunit = reader->heldInt();
        break;
    case 278:
        dimdsep = reader->heldInt();
        break;
    case 279:
        dimtmove = reader->heldInt();
        break;
    case 280:
        dimjust = reader->heldInt();
        break;
    case 281:
        dimsd1 = reader->heldInt();
        break;
    case 282:
        dimsd2 = reader->heldInt();
        break;
    case 283:
        dimtolj = reader->heldInt();
        break;
    case 284:
        dimtzin = reader->heldInt();
        break;
    case 285:
        dimaltz = reader->heldInt();
        break;
    case 286:
        dimalttz = reader->heldInt();
        break;
    case 287:
        dimfit = reader->heldInt();
        break;
    case 288:
        dimupt = reader->heldInt();
        break;
    case 289:
        dimatfit = reader->heldInt();
        break;
    // Group 290 fills dimfxlon here; table flags (70) still reach the base through the default
    // case.
    case 290:
        dimfxlon = reader->heldInt();
        break;
    // Text style and leader block references are stored as the group's text.
    case 340:
        dimtxsty = reader->heldUtf8String();
        break;
    case 341:
        dimldrblk = reader->heldUtf8String();
        break;
    default:
        DRW_TableEntry::parseCode(code, reader);
        break;
    }
}

void DRW_Vport::parseCode(int code, dxfReader* reader) {
    switch (code) {
    // Only x and y are read for the corner, centre, snap and grid points, so their z keeps
    // whatever the record held; view direction and target also take z from 36 and 37.
    case 10:
        lowerLeft.x = reader->heldDouble();
        break;
    case 20:
        lowerLeft.y = reader->heldDouble();
        break;
    case 11:
        UpperRight.x = reader->heldDouble();
        break;
    case 21:
        UpperRight.y = reader->heldDouble();
        break;
    case 12:
        viewCenter.x = reader->heldDouble();
        break;
    case 22:
        viewCenter.y = reader->heldDouble();
        break;
    case 13:
        snapBase.x = reader->heldDouble();
        break;
    case 23:
        snapBase.y = reader->heldDouble();
        break;
    case 14:
        snapSpacing.x = reader->heldDouble();
        break;
    case 24:
        snapSpacing.y = reader->heldDouble();
        break;
    case 15:
        gridSpacing.x = reader->heldDouble();
        break;
    case 25:
        gridSpacing.y = reader->heldDouble();
        break;
    case 16:
        viewDir.x = reader->heldDouble();
        break;
    case 26:
        viewDir.y = reader->heldDouble();
        break;
    case 36:
        viewDir.z = reader->heldDouble();
        break;
    case 17:
        viewTarget.x = reader->heldDouble();
        break;
    case 27:
        viewTarget.y = reader->heldDouble();
        break;
    case 37:
        viewTarget.z = reader->heldDouble();
        break;
    case 40:
        height = reader->heldDouble();
        break;
    case 41:
        ratio = reader->heldDouble();
        break;
    case 42:
        lensHeight = reader->heldDouble();
        break;
    case 43:
        frontClip = reader->heldDouble();
        break;
    case 44:
        backClip = reader->heldDouble();
        break;
    case 50:
        snapAngle = reader->heldDouble();
        break;
    case 51:
        twistAngle = reader->heldDouble();
        break;
    case 71:
        viewMode = reader->heldInt();
        break;
    case 72:
        circleZoom = reader->heldInt();
        break;
    case 73:
        fastZoom = reader->heldInt();
        break;
    case 74:
        ucsIcon = reader->heldInt();
        break;
    case 75:
        snap = reader->heldInt();
        break;
    case 76:
        grid = reader->heldInt();
        break;
    case 77:
        snapStyle = reader->heldInt();
        break;
    case 78:
        snapIsopair = reader->heldInt();
        break;
    default:
        DRW_TableEntry::parseCode(code, reader);
        break;
    }
}

// Unlike table entries, this object has no base fallback: name (2), owner (330), extended data and
// any other unlisted group are dropped.
void DRW_ImageDef::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 1:
        fileName = reader->heldUtf8String();
        break;
    case 5:
        handle = static_cast<std::uint32_t>(reader->heldHandle());
        break;
    case 10:
        pixelsU = reader->heldDouble();
        break;
    case 20:
        pixelsV = reader->heldDouble();
        break;
    case 11:
        pixelSizeU = reader->heldDouble();
        break;
    // Both 12 and 21 set pixelSizeV; the later group in the file wins.
    case 12:
    case 21:
        pixelSizeV = reader->heldDouble();
        break;
    case 280:
        loaded = reader->heldInt();
        break;
    case 281:
        resolutionUnits = reader->heldInt();
        break;
    default:
        break;
    }
}

// Keeps only the handle, page name and four margins; every other group, owner and extended data
// included, is dropped.
void DRW_PlotSettings::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 5:
        handle = static_cast<std::uint32_t>(reader->heldHandle());
        break;
    case 6:
        pageName = reader->heldUtf8String();
        break;
    case 40:
        marginLeft = reader->heldDouble();
        break;
    case 41:
        marginBottom = reader->heldDouble();
        break;
    case 42:
        marginRight = reader->heldDouble();
        break;
    case 43:
        marginTop = reader->heldDouble();
        break;
    default:
        break;
    }
}
