/*
 * Reads the vendor records of the exchange format (marking objects, variable text, loop records
 * and laser parameters) one group at a time from a dxfReader. Each parseCode takes the group the
 * reader holds, stores its value in a field, and passes any code it does not know to its base
 * class. Some records read further groups themselves. Nested edges and combined parts read until a
 * closing group (20000, 20001, 97 or 98). Parameter runs stop at the first group outside their
 * range and hand that group back, so the caller takes it as an ordinary group. The native hatch
 * and DRW_Luoxuanxian share loop handling through takeLoopGroup, and the edge and nested cursors
 * keep the loop and edge being filled from one call to the next.
 */
#include "exchange/drw_vxq_entities.h"

#include <cmath>
#include <limits>

#include "exchange/drw_record_util.h"
#include "exchange/dxfreader.h"

namespace {

// Group that closes a nested edge of the native hatch and the spiral.
constexpr int kNestedEnd = 20000;
// Group that closes a part of a combined object.
constexpr int kPartEnd = 20001;
// No group is waiting to be taken.
constexpr int kNoPending = std::numeric_limits<int>::min();

// Inclusive on both ends, e.g. vxqCodeIn(10822, 10821, 10822) is true. Callers index arrays with
// code - first, so the index runs from 0 to last - first.
bool vxqCodeIn(int code, int first, int last) {
    return code >= first && code <= last;
}

// Reads records up to and including group 20000, handing each to `take`.
template <typename Take> void readNested(dxfReader* reader, Take take) {
    int code = 0;
    // The closing 20000 is consumed and never reaches `take`. If the reader runs out first, the
    // loop just ends and the record keeps the groups it got.
    while (reader->readGroup(code)) {
        if (code == kNestedEnd)
            return;
        take(code);
    }
}

// Nested edges of the native hatch and the spiral (kinds 4, 5, 6, 15, 31, 32, 33). Kinds 1, 2, 3
// and 7 are read through the edge cursors. Returns false for an unknown kind.
bool makeVxqEdge(int kind, DRW_EdgeCursors& cursors, DRW_NestedCursors& nested, dxfReader* reader) {
    // Kinds 1, 2, 3 and 7 go to the edge cursors, and their result is returned as is. The nested
    // cursors are cleared so that later groups cannot reach an earlier nested record.
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 7:
        nested.clear();
        return cursors.makeEdge(kind);
    default:
        break;
    }
    // Clearing before the new edge is built means the groups after a nested record cannot reach
    // the previous spline or polyline. Every case below then sets only its own cursor.
    cursors.clearEdges();
    nested.clear();
    std::shared_ptr<DRW_Entity> edge;
    switch (kind) {
    case 4: {
        // The record joins the current loop before its groups are read, so the loop keeps it even
        // if the reader stops partway through. cursors.spline (and cursors.pline for kind 6) stays
        // set after the 20000 until the next edge kind or a 98 clears it.
        auto rec = std::make_shared<DRW_Spline>();
        cursors.spline = rec;
        edge = rec;
        if (cursors.loop)
            cursors.loop->objlist.push_back(edge);
        readNested(reader, [&](int c) { rec->parseCode(c, reader); });
        break;
    }
    case 5: {
        auto rec = std::make_shared<DRW_MTextVxq>();
        nested.mtext = rec;
        edge = rec;
        if (cursors.loop)
            cursors.loop->objlist.push_back(edge);
        readNested(reader, [&](int c) { rec->parseCode(c, reader); });
        break;
    }
    case 6: {
        auto rec = std::make_shared<DRW_LWPolyline>();
        cursors.pline = rec;
        edge = rec;
        if (cursors.loop)
            cursors.loop->objlist.push_back(edge);
        readNested(reader, [&](int c) { rec->parseCode(c, reader); });
        break;
    }
    case 15: {
        auto rec = std::make_shared<DRW_InsertVxq>();
        nested.insert = rec;
        edge = rec;
        if (cursors.loop)
            cursors.loop->objlist.push_back(edge);
        readNested(reader, [&](int c) { rec->parseCode(c, reader); });
        break;
    }
    case 31: {
        auto rec = std::make_shared<DRW_Combine>();
        nested.combine = rec;
        edge = rec;
        if (cursors.loop)
            cursors.loop->objlist.push_back(edge);
        readNested(reader, [&](int c) { rec->parseCode(c, reader); });
        break;
    }
    case 32: {
        auto rec = std::make_shared<DRW_ScalePlate>();
        nested.scalePlate = rec;
        edge = rec;
        if (cursors.loop)
            cursors.loop->objlist.push_back(edge);
        readNested(reader, [&](int c) { rec->parseCode(c, reader); });
        break;
    }
    case 33: {
        auto rec = std::make_shared<DRW_Screw>();
        nested.screw = rec;
        edge = rec;
        if (cursors.loop)
            cursors.loop->objlist.push_back(edge);
        readNested(reader, [&](int c) { rec->parseCode(c, reader); });
        break;
    }
    default:
        return false;
    }
    // Without a current loop the nested record was read and dropped.
    if (!cursors.loop) {
        cursors.clearEdges();
        nested.clear();
    }
    return true;
}

// Groups 91, 92, 93 and 98 shared by the native hatch and the spiral.
bool takeLoopGroup(int code, dxfReader* reader, int* loopsnum,
                   std::vector<std::shared_ptr<DRW_HatchLoop>>& looplist, DRW_EdgeCursors& cursors,
                   DRW_NestedCursors& nested) {
    // Returns false only when takeEdgeGroup does. Groups 91, 92, 93, 72 and 98 always count as
    // taken.
    switch (code) {
    // Group 91 gives the declared loop count. The list is sized through reserveDeclared, and the
    // loops themselves come one by one with 92.
    case 91:
        *loopsnum = reader->heldInt();
        DRW_RecordUtil::reserveDeclared(looplist, *loopsnum);
        return true;
    case 92:
        // Group 92 opens a new loop, built from the held integer. The groups 93, 72 and the edge
        // groups that follow go to this loop until the next 92.
        cursors.loop = std::make_shared<DRW_HatchLoop>(reader->heldInt());
        looplist.push_back(cursors.loop);
        return true;
    case 93:
        // An open polyline edge takes 93 as its vertex count. Otherwise the current loop takes it
        // as its edge count, and with neither open the value is dropped.
        if (cursors.pline) {
            cursors.pline->vertexnum = reader->heldInt();
            DRW_RecordUtil::reserveDeclared(cursors.pline->vertlist, cursors.pline->vertexnum);
        } else if (cursors.loop) {
            cursors.loop->numedges = reader->heldInt();
            DRW_RecordUtil::reserveDeclared(cursors.loop->objlist, cursors.loop->numedges);
        }
        return true;
    case 72:
        // The result of makeVxqEdge is ignored. An unknown kind still clears the edge and nested
        // cursors, and the group counts as taken.
        makeVxqEdge(reader->heldInt(), cursors, nested, reader);
        return true;
    case 98:
        // Group 98 closes the edge run, so the following groups no longer reach the last edge or
        // nested record.
        cursors.clearEdges();
        nested.clear();
        return true;
    default:
        return cursors.takeEdgeGroup(code, reader);
    }
}

} // namespace

// Only the cursors are dropped. The records stay in the objlist of the loop that holds them
// through its shared pointers.
void DRW_NestedCursors::clear() {
    mtext.reset();
    combine.reset();
    insert.reset();
    scalePlate.reset();
    screw.reset();
}

// ---------------------------------------------------------------------------------------------
// Marking objects

void DRW_MultiArc::parseCode(int code, dxfReader* reader) {
    // Codes outside this switch, including the position groups, go to DRW_Point.
    switch (code) {
    case 40:
        radious = reader->heldDouble();
        break;
    case 10910:
        startAngle = reader->heldDouble();
        break;
    case 10911:
        endAngle = reader->heldDouble();
        break;
    case 10912:
        reversed = reader->heldInt();
        break;
    case 10913:
        value10913 = reader->heldDouble();
        break;
    case 10914:
        count10914 = reader->heldInt();
        break;
    case 10915:
        // Any nonzero integer counts as true.
        sector = reader->heldInt() != 0;
        break;
    case 10916:
        flag10916 = reader->heldInt() != 0;
        break;
    default:
        DRW_Point::parseCode(code, reader);
        break;
    }
}

// Only basePoint is moved into world coordinates; the radius and angles stay as read. The axes are
// computed from extPoint before the point is converted.
void DRW_MultiArc::extrudeToWorld() {
    if (!usesExtrusion(extPoint))
        return;
    // Skipped entirely when the extrusion direction is not in use, so basePoint then stays in its
    // own coordinates.
    computeExtrusionAxes(extPoint);
    extrudePointToWorld(extPoint, &basePoint);
}

// Position is spread over 10860..10862. Every other code goes to DRW_Entity.
void DRW_Clock::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 10860:
        position.x = reader->heldDouble();
        break;
    case 10861:
        position.y = reader->heldDouble();
        break;
    case 10862:
        position.z = reader->heldDouble();
        break;
    case 10863:
        delay = reader->heldInt();
        break;
    default:
        DRW_Entity::parseCode(code, reader);
        break;
    }
}

// Position, text, port and the axis-move settings each have their own group. Codes not listed go
// to DRW_Entity.
void DRW_IOControl::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 10800:
        position.x = reader->heldDouble();
        break;
    case 10801:
        position.y = reader->heldDouble();
        break;
    case 10802:
        position.z = reader->heldDouble();
        break;
    case 10803:
        text = reader->heldUtf8String();
        break;
    case 10804:
        port = reader->heldInt();
        break;
    case 10805:
        kind = reader->heldInt();
        break;
    case 10806:
        ioMode = reader->heldInt();
        break;
    case 10807:
        ioLevel = reader->heldInt();
        break;
    case 10870:
        axisTarget = reader->heldDouble();
        break;
    case 10871:
        axisAction = reader->heldInt();
        break;
    case 10872:
        axisNumber = reader->heldInt();
        break;
    case 10873:
        moveMode = reader->heldInt();
        break;
    case 10874:
        yTarget = reader->heldDouble();
        break;
    default:
        DRW_Entity::parseCode(code, reader);
        break;
    }
}

void DRW_Screw::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 10810:
        position.x = reader->heldDouble();
        break;
    case 10811:
        position.y = reader->heldDouble();
        break;
    case 10812:
        position.z = reader->heldDouble();
        break;
    case 10813:
        sizeX = reader->heldDouble();
        break;
    case 10814:
        sizeY = reader->heldDouble();
        break;
    case 10815:
        radius = reader->heldDouble();
        break;
    case 10816:
        density = reader->heldDouble();
        break;
    case 10817:
        break; // written by older versions, not used
    case 10818:
        value10818 = reader->heldDouble();
        break;
    case 10819:
        // A count below 3 is replaced by 20, e.g. 2 becomes 20 while 3 stays 3.
        count = reader->heldInt();
        if (count < 3)
            count = 20;
        break;
    case 10900:
        flag = reader->heldInt() != 0;
        break;
    case 10901:
    case 10902:
    case 10903:
    case 10904:
        // 10901..10904 fill transform[0..3], e.g. 10903 goes to transform[2].
        transform[code - 10901] = reader->heldDouble();
        break;
    default:
        DRW_Entity::parseCode(code, reader);
        break;
    }
}

void DRW_ScalePlate::parseCode(int code, dxfReader* reader) {
    // The ranges do not overlap, so the order of the tests does not change the result. Each range
    // fills its array by offset, e.g. 10832 goes to real10830[2] and 10866 to transform[2]. Codes
    // between the ranges, such as 10829, 10833 and 10860..10863, go to DRW_Entity.
    if (code == 10820)
        fontName = reader->heldUtf8String();
    else if (vxqCodeIn(code, 10821, 10822))
        int10821[code - 10821] = reader->heldInt();
    else if (code == 10823)
        position.x = reader->heldDouble();
    else if (code == 10824)
        position.y = reader->heldDouble();
    else if (code == 10825)
        position.z = reader->heldDouble();
    else if (vxqCodeIn(code, 10826, 10828))
        real10826[code - 10826] = reader->heldDouble();
    else if (vxqCodeIn(code, 10830, 10832))
        real10830[code - 10830] = reader->heldDouble();
    else if (vxqCodeIn(code, 10834, 10838))
        real10834[code - 10834] = reader->heldDouble();
    else if (vxqCodeIn(code, 10839, 10847))
        flag10839[code - 10839] = reader->heldInt() != 0;
    else if (vxqCodeIn(code, 10848, 10853))
        int10848[code - 10848] = reader->heldInt();
    else if (vxqCodeIn(code, 10854, 10856))
        real10854[code - 10854] = reader->heldDouble();
    else if (code == 10857)
        int10857 = reader->heldInt();
    else if (code == 10858)
        flag10858 = reader->heldInt() != 0;
    else if (code == 10859)
        flag10859 = reader->heldInt() != 0;
    else if (code == 10905)
        flag10905 = reader->heldInt() != 0;
    else if (code == 10950)
        flag10950 = reader->heldInt() != 0;
    else if (vxqCodeIn(code, 10864, 10867))
        transform[code - 10864] = reader->heldDouble();
    else
        DRW_Entity::parseCode(code, reader);
}

void DRW_InsertVxq::parseCode(int code, dxfReader* reader) {
    if (code == 10200) {
        // Travels as a real; held as the integer it stands for.
        const double v = reader->heldDouble();
        // The bound keeps lround's result inside int. Example: 2.6 gives 3 and -2.5 gives -3,
        // since lround rounds halves away from zero; NaN, infinity or 3e9 give 0.
        if (std::isfinite(v) && std::fabs(v) < 2147483647.0)
            value10200 = static_cast<int>(std::lround(v));
        else
            value10200 = 0;
        return;
    }
    DRW_Insert::parseCode(code, reader);
}

void DRW_ImageVxq::parseCode(int code, dxfReader* reader) {
    // Example: 10072 fills real10070[2] and 10080 fills flag10079[1]. Codes 10077 and 10078 are
    // not listed, so they go to DRW_Image.
    if (vxqCodeIn(code, 10070, 10075))
        real10070[code - 10070] = reader->heldDouble();
    else if (code == 10076)
        int10076 = reader->heldInt();
    else if (vxqCodeIn(code, 10079, 10081))
        flag10079[code - 10079] = reader->heldInt() != 0;
    else if (code == 10100)
        int10100 = reader->heldInt();
    else if (code == 10101)
        int10101 = reader->heldInt();
    else if (code == 22223)
        real22223 = reader->heldDouble();
    else if (code == 22224)
        flag22224 = reader->heldInt() != 0;
    else if (code == 22225)
        text22225 = reader->heldString();
    else
        DRW_Image::parseCode(code, reader);
}

// ---------------------------------------------------------------------------------------------
// Variable text

namespace {

enum class ItemKind { None, Int, Text };

// Sorts the groups of one variable-text item into integer and text values. None means the code is
// not an item group and is handled by parseCode's other branches.
ItemKind itemKindOf(int code) {
    if (code == 10001 || code == 10012 || code == 10020 || code == 10021 || code == 10023 || code == 10030 ||
        code == 10031 || vxqCodeIn(code, 10083, 10094) || code == 10713)
        return ItemKind::Int;
    if (code == 10002 || vxqCodeIn(code, 10006, 10011) || code == 10022 || vxqCodeIn(code, 10024, 10029) ||
        code == 10032 || code == 10033 || vxqCodeIn(code, 10095, 10097) || vxqCodeIn(code, 10600, 10614) ||
        code == 10720)
        return ItemKind::Text;
    return ItemKind::None;
}

} // namespace

// Only when group 11 came after any 50 is the angle taken from the x-axis vector, in degrees.
// Example: secPoint (0, 1) gives 90. Otherwise the angle read from 50 stays.
void DRW_MTextVxq::updateAngle() {
    if (hasXAxisVec)
        angle = std::atan2(secPoint.y, secPoint.x) * DRW_RecordUtil::kDegPerRad;
}

void DRW_MTextVxq::parseCode(int code, dxfReader* reader) {
    // parseTextPiece gets the first look. A group it takes is handled by nothing else here.
    if (parseTextPiece(code, reader))
        return;
    switch (code) {
    // Groups 11 and 50 each set hasXAxisVec, so whichever of the two came last decides what
    // updateAngle does.
    case 11:
        hasXAxisVec = true;
        DRW_Text::parseCode(code, reader);
        return;
    case 50:
        hasXAxisVec = false;
        DRW_Text::parseCode(code, reader);
        return;
    case 44:
        interlin = reader->heldDouble();
        return;
    default:
        break;
    }

    const ItemKind ik = itemKindOf(code);
    if (ik != ItemKind::None) {
        // Group 10001 opens a new item, and the groups of any unfinished item are dropped.
        if (code == 10001)
            varItem.clear();
        if (ik == ItemKind::Int)
            varItem.emplace_back(code, reader->heldInt());
        else
            varItem.emplace_back(code, reader->heldUtf8String());
        if (code == 10033) {
            // The item is complete; the next one starts empty even if its 10001 is missing.
            varItems.push_back(varItem);
            varItem.clear();
        }
        return;
    }

    // The flag is read once and stored only by the flag cases. The other cases read their value
    // again with the type they need.
    const bool flag = reader->heldInt() != 0;
    switch (code) {
    case 10000:
        flag10000 = flag;
        return;
    case 10003:
        int10003 = reader->heldInt();
        return;
    case 10040:
        flag10040 = flag;
        return;
    case 10041:
        real10041 = reader->heldDouble();
        return;
    case 10042:
        real10042 = reader->heldDouble();
        return;
    case 10043:
        flag10043 = flag;
        return;
    case 10044:
        real10044 = reader->heldDouble();
        return;
    case 10045:
        int10045 = reader->heldInt();
        return;
    case 10046:
        int10046 = reader->heldInt();
        return;
    case 10047:
        flag10047 = flag;
        return;
    case 10048:
        flag10048 = flag;
        return;
    case 10049:
        int10049 = reader->heldInt();
        return;
    case 10050:
        flag10050 = flag;
        return;
    case 10051:
        text10051 = reader->heldUtf8String();
        return;
    case 10057:
        flag10057 = flag;
        return;
    case 10058:
        text10058 = reader->heldUtf8String();
        return;
    case 10059:
        flag10059 = flag;
        return;
    case 10064:
        int10064 = reader->heldInt();
        return;
    case 10065:
        int10065 = reader->heldInt();
        return;
    case 10066:
        real10066 = reader->heldDouble();
        return;
    case 10098:
        int10098 = reader->heldInt();
        return;
    case 10711:
        text10711 = reader->heldUtf8String();
        return;
    case 10712:
        flag10712 = flag;
        return;
    case 10714:
        real10714 = reader->heldDouble();
        return;
    case 10715:
        real10715 = reader->heldDouble();
        return;
    default:
        break;
    }
    // Example: 10054 fills real10052[2] and 10068 fills flag10067[1]. Codes outside every range,
    // e.g. 10035, go to DRW_Text.
    if (vxqCodeIn(code, 10052, 10056))
        real10052[code - 10052] = reader->heldDouble();
    else if (vxqCodeIn(code, 10060, 10063))
        real10060[code - 10060] = reader->heldDouble();
    else if (vxqCodeIn(code, 10067, 10069))
        flag10067[code - 10067] = flag;
    else if (vxqCodeIn(code, 10700, 10704))
        int10700[code - 10700] = reader->heldInt();
    else if (vxqCodeIn(code, 10705, 10710))
        real10705[code - 10705] = reader->heldDouble();
    else if (vxqCodeIn(code, 10716, 10719))
        real10716[code - 10716] = reader->heldDouble();
    else
        DRW_Text::parseCode(code, reader);
}

// ---------------------------------------------------------------------------------------------
// Loop records

void DRW_Combine::parseCode(int code, dxfReader* reader) {
    // Handles its own loops like takeLoopGroup but without edge cursors. Group 93 is kept only
    // while a loop is open.
    switch (code) {
    case 91:
        loopsnum = reader->heldInt();
        DRW_RecordUtil::reserveDeclared(looplist, loopsnum);
        break;
    case 92:
        loop = std::make_shared<DRW_HatchLoop>(reader->heldInt());
        looplist.push_back(loop);
        break;
    case 93:
        if (loop) {
            loop->numedges = reader->heldInt();
            DRW_RecordUtil::reserveDeclared(loop->objlist, loop->numedges);
        }
        break;
    case 72:
        // The child's groups are read right here, before parseCode returns.
        readChild(reader->heldInt(), reader);
        break;
    default:
        DRW_Entity::parseCode(code, reader);
        break;
    }
}

// With no open loop, or for an unknown kind, nothing is read here. The groups that follow then
// come back to parseCode as ordinary groups.
void DRW_Combine::readChild(int kind, dxfReader* reader) {
    if (!loop)
        return;
    std::shared_ptr<DRW_Entity> part;
    switch (kind) {
    case 0:
        part = std::make_shared<DRW_Point>();
        break;
    case 1:
        part = std::make_shared<DRW_Line>();
        break;
    case 2:
        part = std::make_shared<DRW_Arc>();
        break;
    case 3:
        part = std::make_shared<DRW_Ellipse>();
        break;
    case 6:
        part = std::make_shared<DRW_LWPolyline>();
        break;
    case 7:
        part = std::make_shared<DRW_Circle>();
        break;
    case 8:
        part = std::make_shared<DRW_MultiArc>();
        break;
    default:
        return;
    }
    // The part joins the loop before its groups are read, so a part cut short by the end of input
    // is kept.
    loop->objlist.push_back(part);
    DRW_Entity* rec = part.get();
    int code = 0;
    while (reader->readGroup(code)) {
        // The closing 20001, 97 or 98 is consumed here. parseCode never sees it, so a 98 does not
        // reach DRW_Entity.
        if (code == kPartEnd || code == 97 || code == 98)
            return;
        // Kind selects the same type that was created above, so each group goes to that type's
        // parseCode.
        switch (kind) {
        case 0:
            static_cast<DRW_Point*>(rec)->parseCode(code, reader);
            break;
        case 1:
            static_cast<DRW_Line*>(rec)->parseCode(code, reader);
            break;
        case 2:
            static_cast<DRW_Arc*>(rec)->parseCode(code, reader);
            break;
        case 3:
            static_cast<DRW_Ellipse*>(rec)->parseCode(code, reader);
            break;
        case 6:
            static_cast<DRW_LWPolyline*>(rec)->parseCode(code, reader);
            break;
        case 7:
            static_cast<DRW_Circle*>(rec)->parseCode(code, reader);
            break;
        case 8:
            static_cast<DRW_MultiArc*>(rec)->parseCode(code, reader);
            break;
        default:
            break;
        }
    }
}

// takeGroup returns a group it read ahead but did not handle, and that group is fed back in.
// kNoPending ends the loop.
void DRW_HatchVxq::parseCode(int code, dxfReader* reader) {
    // A parameter set that ends early hands back the group that ended it.
    while (code != kNoPending)
        code = takeGroup(code, reader);
}

int DRW_HatchVxq::takeGroup(int code, dxfReader* reader) {
    // These hatch groups go straight to DRW_Hatch. Any other group goes to the shared loop
    // handling and then to DRW_Point.
    switch (code) {
    case 2:
    case 41:
    case 52:
    case 70:
    case 71:
    case 75:
    case 76:
    case 77:
    case 78:
        DRW_Hatch::parseCode(code, reader);
        return kNoPending;
    case 10100: {
        // Fill settings: 10100 and up to 18 groups 10101..10118 in rising order. A group that does
        // not belong to the set ends it and is taken as an ordinary group.
        DRW_VariantList set;
        set.emplace_back(10100, reader->heldInt());
        int last = 10100;
        int pending = kNoPending;
        int next = 0;
        // Example: 10100, 10101, 10105, 10103 gives the set {10100, 10101, 10105}. 10103 is not
        // rising, so it is returned and taken as an ordinary group. A repeated 10100 ends the set
        // and starts a new one. After 10118 no further group is read.
        while (last < 10118) {
            if (!reader->readGroup(next))
                break;
            if (next <= last || next > 10118) {
                pending = next;
                break;
            }
            // 10108 is text, 10109..10113 are reals, and every other member is an integer.
            if (next == 10108)
                set.emplace_back(next, reader->heldUtf8String());
            else if (vxqCodeIn(next, 10109, 10113))
                set.emplace_back(next, reader->heldDouble());
            else
                set.emplace_back(next, reader->heldInt());
            last = next;
        }
        // A set cut short, whether by the end of input or by a foreign group, is stored with the
        // groups it has.
        paramSets.push_back(std::move(set));
        return pending;
    }
    default:
        if (!takeLoopGroup(code, reader, &loopsnum, looplist, cursors, nested))
            DRW_Point::parseCode(code, reader);
        return kNoPending;
    }
}

void DRW_Luoxuanxian::parseCode(int code, dxfReader* reader) {
    while (code != kNoPending)
        code = takeGroup(code, reader);
}

// Each 10906 run is added to the one flat params list, not kept as a separate set as in
// DRW_HatchVxq. Example: 10906, 10908, 10907 adds 10906 and 10908, then returns 10907 to
// parseCode.
int DRW_Luoxuanxian::takeGroup(int code, dxfReader* reader) {
    if (code == 10906) {
        // 10906 and up to three reals 10907..10909 in rising order.
        params.emplace_back(10906, reader->heldInt());
        int last = 10906;
        int next = 0;
        while (last < 10909) {
            // At the end of input the partial run stays in params and nothing is pending.
            if (!reader->readGroup(next))
                return kNoPending;
            if (next <= last || next > 10909)
                return next;
            params.emplace_back(next, reader->heldDouble());
            last = next;
        }
        return kNoPending;
    }
    if (!takeLoopGroup(code, reader, &loopsnum, looplist, cursors, nested))
        DRW_Point::parseCode(code, reader);
    return kNoPending;
}

// ---------------------------------------------------------------------------------------------
// Laser parameters

int DRW_LaserParam::parseCode(int code, dxfReader* reader) {
    // Reads groups until it meets a code of 0 or below, or the input ends. It returns 0 after
    // giving that group to DRW_Entity, and -1 when the reader fails. The inner loop chains the
    // runs: a run that stops at a group of another range, e.g. 10548 after pen groups, hands it
    // straight to that range's parser.
    for (;;) {
        for (;;) {
            if (vxqCodeIn(code, 10500, 10531))
                code = parsePenGroups(code, reader);
            else if (vxqCodeIn(code, 10548, 10555))
                code = parseSettingGroups(code, reader);
            else if (vxqCodeIn(code, 10556, 10564))
                code = parseDocumentRecordGroups(code, reader);
            else
                break;
            if (code < 0)
                return code;
        }
        // A group outside the three ranges is stored by DRW_Entity. The next group is then read
        // here, since this parser consumes the whole record.
        DRW_Entity::parseCode(code, reader);
        if (code <= 0)
            return code;
        if (!reader->readGroup(code))
            return -1;
    }
}

// 10500 is an integer, 10501 and 10531 are text, and every other pen group is a real.
int DRW_LaserParam::parsePenGroups(int code, dxfReader* reader) {
    for (;;) {
        if (code == 10500)
            penRun_.emplace_back(code, reader->heldInt());
        else if (code == 10501 || code == 10531)
            penRun_.emplace_back(code, reader->heldUtf8String());
        else
            penRun_.emplace_back(code, reader->heldDouble());
        // penRun_ is a member, so a pen whose groups are split by groups of another kind keeps
        // collecting on the next call until its 10530.
        if (code == 10530) {
            // Each pen gets its own list: the next pen starts empty.
            penParams.push_back(std::move(penRun_));
            penRun_.clear();
        }
        if (!reader->readGroup(code))
            return -1;
        if (!vxqCodeIn(code, 10500, 10531))
            return code;
    }
}

// Every setting group is an integer. A finished run (10548..10555) replaces markSettings, so only
// the last complete run is kept.
int DRW_LaserParam::parseSettingGroups(int code, dxfReader* reader) {
    for (;;) {
        // A new run of settings starts afresh; the values of an unfinished one are dropped.
        if (code == 10548)
            settingRun_.clear();
        settingRun_.emplace_back(code, reader->heldInt());
        if (code == 10555) {
            markSettings = std::move(settingRun_);
            settingRun_.clear();
        }
        if (!reader->readGroup(code))
            return -1;
        if (!vxqCodeIn(code, 10548, 10555))
            return code;
    }
}

int DRW_LaserParam::parseDocumentRecordGroups(int code, dxfReader* reader) {
    for (;;) {
        if (code == 10556)
            recordRun_.clear();
        // 10563 and 10564 are text, and the lower codes are integers.
        if (code >= 10563)
            recordRun_.emplace_back(code, reader->heldUtf8String());
        else
            recordRun_.emplace_back(code, reader->heldInt());
        // A finished record replaces graphicValues, so only the last one that reaches 10564 is
        // kept.
        if (code == 10564) {
            graphicValues = std::move(recordRun_);
            recordRun_.clear();
        }
        if (!reader->readGroup(code))
            return -1;
        if (!vxqCodeIn(code, 10556, 10564))
            return code;
    }
}
