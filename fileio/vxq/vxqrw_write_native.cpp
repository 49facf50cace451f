// The program's own entity records: marking steps and generators, the variable text, the records
// with nested children and the marking image.

#include "fileio/vxq/vxqrw.h"

#include "exchange/drw_entities.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_vxq_entities.h"
#include "exchange/dxfwriter.h"

namespace {
constexpr double kDegPerRad = 57.29577951308232; // degrees per radian, as the file stores angles
// A 600-byte text gives two groups of 250 under code 3 and a last group of 100 under code 1.
constexpr std::size_t kTextPiece = 250;    // bytes per text group of a long text
} // namespace

bool vxqRW::writeClock(DRW_Clock* ent) {
    putStr(0, "CLOCK");
    writeEntity(ent);
    putStr(100, "AcDbClock");
    putDouble(10860, ent->position.x);
    putDouble(10861, ent->position.y);
    putDouble(10862, ent->position.z);
    putInt(10863, ent->delay);
    return true;
}

bool vxqRW::writeIOControl(DRW_IOControl* ent) {
    putStr(0, "IOCONTROL");
    writeEntity(ent);
    putStr(100, "AcDbIOControl");
    // The I/O record uses its own groups 10800–10807 and 10870–10874, with no standard geometry
    // groups.
    putDouble(10800, ent->position.x);
    putDouble(10801, ent->position.y);
    putDouble(10802, ent->position.z);
    putStr(10803, ent->text);
    putInt(10804, ent->port);
    putInt(10805, ent->kind);
    putInt(10806, ent->ioMode);
    putInt(10807, ent->ioLevel);
    putDouble(10870, ent->axisTarget);
    putInt(10871, ent->axisAction);
    putInt(10872, ent->axisNumber);
    putInt(10873, ent->moveMode);
    putDouble(10874, ent->yTarget);
    return true;
}

bool vxqRW::writeMultiArc(DRW_MultiArc* ent) {
    putStr(0, "MULTIARC");
    writeEntity(ent);
    putStr(100, "AcDbMultiArc");
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    if (ent->basePoint.z != 0.0)
        putDouble(30, ent->basePoint.z);
    putDouble(40, ent->radious);
    // The body matches CIRCLE's, angles unconverted, followed by four groups of its own from 10913
    // to 10916.
    putDouble(10910, ent->startAngle);
    putDouble(10911, ent->endAngle);
    putInt(10912, ent->reversed);
    putDouble(10913, ent->value10913);
    putInt(10914, ent->count10914);
    putBool(10915, ent->sector);
    putBool(10916, ent->flag10916);
    return true;
}

bool vxqRW::writeScrew(DRW_Screw* ent) {
    putStr(0, "SCREW");
    writeEntity(ent);
    putStr(100, "AcDbScrew");
    putDouble(10810, ent->position.x);
    putDouble(10811, ent->position.y);
    putDouble(10812, ent->position.z);
    putDouble(10813, ent->sizeX);
    putDouble(10814, ent->sizeY);
    putDouble(10815, ent->radius);
    putDouble(10816, ent->density);
    putDouble(10818, ent->value10818);
    putInt(10819, ent->count);
    putBool(10900, ent->flag);
    // The four transform values go to 10901 through 10904.
    for (int i = 0; i < 4; ++i)
        putDouble(10901 + i, ent->transform[i]);
    return true;
}

bool vxqRW::writeScalePlate(DRW_ScalePlate* ent) {
    putStr(0, "SCALEPLATE");
    writeEntity(ent);
    putStr(100, "AcDbScalePlate");
    putStr(10820, ent->fontName);
    // The two elements of int10821 are written as 10821 and 10822.
    putInt(10821, ent->int10821[0]);
    putInt(10822, ent->int10821[1]);
    putDouble(10823, ent->position.x);
    putDouble(10824, ent->position.y);
    putDouble(10825, ent->position.z);
    for (int i = 0; i < 3; ++i)
        putDouble(10826 + i, ent->real10826[i]);
    for (int i = 0; i < 3; ++i)
        putDouble(10830 + i, ent->real10830[i]);
    // 10834 repeats the text height (10831); readers take the height from 10831.
    putDouble(10834, ent->real10830[1]);
    // Starting at 1 maps real10834[1..4] to 10835–10838; element 0 is not written, its slot
    // holding the repeated height.
    for (int i = 1; i < 5; ++i)
        putDouble(10834 + i, ent->real10834[i]);
    // Nine flags fill 10839–10847, six integers 10848–10853, three reals 10854–10856.
    for (int i = 0; i < 9; ++i)
        putBool(10839 + i, ent->flag10839[i]);
    for (int i = 0; i < 6; ++i)
        putInt(10848 + i, ent->int10848[i]);
    for (int i = 0; i < 3; ++i)
        putDouble(10854 + i, ent->real10854[i]);
    putInt(10857, ent->int10857);
    putBool(10858, ent->flag10858);
    putBool(10859, ent->flag10859);
    putBool(10905, ent->flag10905);
    putBool(10950, ent->flag10950);
    // The transform goes to 10864–10867.
    for (int i = 0; i < 4; ++i)
        putDouble(10864 + i, ent->transform[i]);
    return true;
}

bool vxqRW::writeInsert(DRW_InsertVxq* ent) {
    putStr(0, "INSERT");
    writeEntity(ent);
    putStr(100, "AcDbBlockReference");
    putUtf8(2, ent->name);
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    putDouble(30, ent->basePoint.z);
    putDouble(41, ent->xscale);
    putDouble(42, ent->yscale);
    putDouble(43, ent->zscale);
    // The rotation is stored in radians and written in degrees: π/6 goes out as 30.
    putDouble(50, ent->angle * kDegPerRad);
    putInt(70, ent->colcount);
    putInt(71, ent->rowcount);
    putDouble(44, ent->colspace);
    putDouble(45, ent->rowspace);
    putDouble(10200, static_cast<double>(ent->value10200));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Variable text

// Groups of the text from 10 on; a top-level record has the name, common groups and the first
// marker before them, a filled text inside a loop does not.
void vxqRW::writeMTextBody(DRW_MTextVxq* ent) {
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    putDouble(30, ent->basePoint.z);
    putDouble(40, ent->height);
    putDouble(41, ent->widthscale);
    putInt(71, ent->textgen);
    putInt(72, ent->alignH);

    // Long texts go out in pieces of 250 bytes; the cut is by bytes and the reader joins them
    // before decoding.
    const std::string text = m_writer->encoding().encode(ent->text);
    std::size_t pos = 0;
    // pos never passes text.size(), so the subtraction cannot wrap. A text of exactly 250 bytes,
    // or an empty one, writes a single group 1 and no 3.
    while (text.size() - pos > kTextPiece) {
        putStr(3, text.substr(pos, kTextPiece));
        pos += kTextPiece;
    }
    putStr(1, text.substr(pos));

    putUtf8(7, ent->style);
    putDouble(210, ent->extPoint.x);
    putDouble(220, ent->extPoint.y);
    putDouble(230, ent->extPoint.z);
    putDouble(50, ent->angle);
    putInt(73, ent->alignV);
    putDouble(44, ent->interlin);
    putBool(10000, ent->flag10000);
    putInt(10003, ent->int10003);
    putBool(10040, ent->flag10040);
    putDouble(10041, ent->real10041);
    putDouble(10042, ent->real10042);
    putBool(10043, ent->flag10043);
    putDouble(10044, ent->real10044);
    putInt(10045, ent->int10045);
    putInt(10046, ent->int10046);
    putBool(10047, ent->flag10047);
    putBool(10048, ent->flag10048);
    putInt(10049, ent->int10049);
    putBool(10050, ent->flag10050);
    putUtf8(10051, ent->text10051);
    for (int i = 0; i < 5; ++i)
        putDouble(10052 + i, ent->real10052[i]);
    putDouble(10714, ent->real10714);
    putDouble(10715, ent->real10715);
    putBool(10057, ent->flag10057);
    putUtf8(10058, ent->text10058);
    putBool(10059, ent->flag10059);
    putBool(10712, ent->flag10712);
    for (int i = 0; i < 4; ++i)
        putDouble(10060 + i, ent->real10060[i]);
    putInt(10064, ent->int10064);
    for (int i = 0; i < 5; ++i)
        putInt(10700 + i, ent->int10700[i]);
    putInt(10098, ent->int10098);
    for (int i = 0; i < 6; ++i)
        putDouble(10705 + i, ent->real10705[i]);
    putUtf8(10711, ent->text10711);
    putInt(10065, ent->int10065);
    putDouble(10066, ent->real10066);
    for (int i = 0; i < 3; ++i)
        putBool(10067 + i, ent->flag10067[i]);
    for (int i = 0; i < 4; ++i)
        putDouble(10716 + i, ent->real10716[i]);
    // After the fixed groups comes this marker, then the variants of every item flattened in
    // order.
    putStr(100, "AcDbMTextVariable");
    for (const DRW_VariantList& item : ent->varItems)
        for (const DRW_Variant& v : item)
            writeVariant(v);
}

bool vxqRW::writeMTextVxq(DRW_MTextVxq* ent) {
    putStr(0, "MTEXTVXQ");
    writeEntity(ent);
    putStr(100, "AcDbMText");
    writeMTextBody(ent);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Records with nested children

// A part of a combined entity: its whole record, then 20001. Kinds that are not written leave
// only the end marker.
void vxqRW::writeCombineChild(DRW_Entity* child) {
    switch (child->eType) {
    case EPOINT:
        putInt(72, 0);
        writePoint(static_cast<DRW_Point*>(child));
        break;
    case ELINE:
        putInt(72, 1);
        writeLine(static_cast<DRW_Line*>(child));
        break;
    case EARC:
        putInt(72, 2);
        writeArc(static_cast<DRW_Arc*>(child));
        break;
    case EELLIPSE:
        putInt(72, 3);
        writeEllipse(static_cast<DRW_Ellipse*>(child));
        break;
    case ELWPOLYLINE:
        putInt(72, 6);
        writeLWPolyline(static_cast<DRW_LWPolyline*>(child));
        break;
    case ECIRCLE:
        putInt(72, 7);
        writeCircle(static_cast<DRW_Circle*>(child));
        break;
    case EMULTIARC:
        putInt(72, 8);
        writeMultiArc(static_cast<DRW_MultiArc*>(child));
        break;
    default:
        break;
    }
    putInt(20001, 0);
}

void vxqRW::writeCombineLoops(DRW_Combine* ent) {
    // Loop and child counts are taken from the lists; numedges is the size of objlist with null
    // entries included, while null children write nothing.
    ent->loopsnum = static_cast<int>(ent->looplist.size());
    putInt(91, ent->loopsnum);
    for (const std::shared_ptr<DRW_HatchLoop>& loop : ent->looplist) {
        loop->numedges = static_cast<int>(loop->objlist.size());
        putInt(92, loop->type);
        putInt(93, loop->numedges);
        for (const std::shared_ptr<DRW_Entity>& child : loop->objlist)
            if (child)
                writeCombineChild(child.get());
        // 97 closes each loop. writeCombine closes the whole list with 98, but a combine nested in
        // a hatch loop ends with 20000 instead.
        putInt(97, 0);
    }
}

bool vxqRW::writeCombine(DRW_Combine* ent) {
    putStr(0, "COMBINE");
    writeEntity(ent);
    putStr(100, "AcDbCombine");
    writeCombineLoops(ent);
    putInt(98, 0);
    return true;
}

// A child of a hatch or spiral loop: an edge in its short form, or a whole nested record ended
// by 20000. Kinds that are not written leave nothing, though the loop's 93 counts them.
void vxqRW::writeHatchChild(DRW_Entity* child) {
    // Line, arc, ellipse and circle write short edges with no common groups and no handle. Spline,
    // insert, scale plate and screw write full records with their own handles. Polyline, text and
    // combine write only their bodies.
    switch (child->eType) {
    case ELINE: {
        auto* e = static_cast<DRW_Line*>(child);
        putInt(72, 1);
        putDouble(10, e->basePoint.x);
        putDouble(20, e->basePoint.y);
        putDouble(11, e->secPoint.x);
        putDouble(21, e->secPoint.y);
        break;
    }
    case EARC: {
        auto* e = static_cast<DRW_Arc*>(child);
        putInt(72, 2);
        putDouble(10, e->basePoint.x);
        putDouble(20, e->basePoint.y);
        putDouble(40, e->radious);
        // Arc edge angles are converted to degrees, while the circle edge below keeps its stored
        // angles.
        putDouble(50, e->staangle * kDegPerRad);
        putDouble(51, e->endangle * kDegPerRad);
        putInt(73, e->isccw);
        break;
    }
    case EELLIPSE:
        putInt(72, 3);
        writeEllipseBody(static_cast<DRW_Ellipse*>(child), true);
        break;
    case ESPLINE:
        putInt(72, 4);
        writeSpline(static_cast<DRW_Spline*>(child));
        putInt(20000, 0);
        break;
    case EMTEXT: {
        // An EMTEXT child that is not the program's text type writes nothing, not even its kind
        // code.
        auto* e = dynamic_cast<DRW_MTextVxq*>(child);
        if (!e)
            break;
        putInt(72, 5);
        writeMTextBody(e);
        putInt(20000, 0);
        break;
    }
    case ELWPOLYLINE:
        putInt(72, 6);
        writeLWPolylineBody(static_cast<DRW_LWPolyline*>(child));
        putInt(20000, 0);
        break;
    case ECIRCLE: {
        auto* e = static_cast<DRW_Circle*>(child);
        putInt(72, 7);
        putDouble(10, e->basePoint.x);
        putDouble(20, e->basePoint.y);
        if (e->basePoint.z != 0.0)
            putDouble(30, e->basePoint.z);
        putDouble(40, e->radious);
        putDouble(10910, e->startAngle);
        putDouble(10911, e->endAngle);
        putInt(10912, e->reversed);
        break;
    }
    case EINSERT: {
        // Likewise, an EINSERT child of another type is skipped entirely.
        auto* e = dynamic_cast<DRW_InsertVxq*>(child);
        if (!e)
            break;
        putInt(72, 15);
        writeInsert(e);
        putInt(20000, 0);
        break;
    }
    case ECOMBINE:
        putInt(72, 31);
        writeCombineLoops(static_cast<DRW_Combine*>(child));
        putInt(20000, 0);
        break;
    case ESCALEPLATE:
        putInt(72, 32);
        writeScalePlate(static_cast<DRW_ScalePlate*>(child));
        putInt(20000, 0);
        break;
    case ESCREW:
        putInt(72, 33);
        writeScrew(static_cast<DRW_Screw*>(child));
        putInt(20000, 0);
        break;
    default:
        break;
    }
}

// One loop holding a line and an arc writes 91 1, 92 type, 93 2, 72 1 with its points, 72 2 with
// its arc, 97 0 and, after all loops, 98 0.
void vxqRW::writeLoopRecord(const std::vector<std::shared_ptr<DRW_HatchLoop>>& loops) {
    putInt(91, static_cast<int>(loops.size()));
    for (const std::shared_ptr<DRW_HatchLoop>& loop : loops) {
        loop->numedges = static_cast<int>(loop->objlist.size());
        putInt(92, loop->type);
        putInt(93, loop->numedges);
        for (const std::shared_ptr<DRW_Entity>& child : loop->objlist)
            if (child)
                writeHatchChild(child.get());
        putInt(97, 0);
    }
    putInt(98, 0);
}

bool vxqRW::writeHatchVxq(DRW_HatchVxq* ent) {
    putStr(0, "HATCHVXQ");
    writeEntity(ent);
    putStr(100, "AcDbHatch");
    // The parameter sets are flattened into one run of variants ahead of the loops.
    for (const DRW_VariantList& set : ent->paramSets)
        for (const DRW_Variant& v : set)
            writeVariant(v);
    // The stored count is set for the entity; writeLoopRecord derives the written count from the
    // vector itself.
    ent->loopsnum = static_cast<int>(ent->looplist.size());
    writeLoopRecord(ent->looplist);
    return true;
}

bool vxqRW::writeLuoxuanxian(DRW_Luoxuanxian* ent) {
    putStr(0, "LUOXUANXIAN");
    writeEntity(ent);
    putStr(100, "AcDbLuoxuanxian");
    for (const DRW_Variant& v : ent->params)
        writeVariant(v);
    ent->loopsnum = static_cast<int>(ent->looplist.size());
    writeLoopRecord(ent->looplist);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Image

DRW_ImageDef* vxqRW::writeImage(DRW_ImageVxq* ent, const std::string& fileName) {
    // Files at AC1009 or earlier get no image: nothing is written and the caller receives null.
    if (m_version <= AC1009)
        return nullptr;
    DRW_ImageDef* def = nullptr;
    // Definitions are matched by file name; when several match, the last one wins.
    for (const std::unique_ptr<DRW_ImageDef>& d : m_imageDef)
        if (d->fileName == fileName)
            def = d.get(); // the last match is used
    if (!def) {
        m_imageDef.emplace_back(new DRW_ImageDef());
        def = m_imageDef.back().get();
        // A new definition takes the next counter value as its handle (count 10 gives 11), before
        // writeEntity assigns the image's own.
        def->handle = static_cast<std::uint32_t>(++m_entCount);
    }
    def->fileName = fileName;
    // The reactor handle is taken before the image's handle is assigned, and is written below in
    // 360.
    const std::string reactor = nextHandle();

    putStr(0, "IMAGE");
    writeEntity(ent);
    // Read right after writeEntity, the counter equals the handle just given to the image.
    const std::string imageHandle = toHexStr(m_entCount);
    putStr(100, "AcDbRasterImage");
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    putDouble(30, ent->basePoint.z);
    putDouble(11, ent->secPoint.x);
    putDouble(21, ent->secPoint.y);
    putDouble(31, ent->secPoint.z);
    putDouble(12, ent->vVector.x);
    putDouble(22, ent->vVector.y);
    putDouble(32, ent->vVector.z);
    putDouble(13, ent->sizeu);
    putDouble(23, ent->sizev);
    // Group 340 links the image to its definition through the definition's handle.
    putStr(340, toHexStr(static_cast<int>(def->handle)));
    putInt(70, 1);
    putInt(280, ent->clip);
    putInt(281, ent->brightness);
    putInt(282, ent->contrast);
    putInt(283, ent->fade);
    putStr(360, reactor);
    for (int i = 0; i < 6; ++i)
        putDouble(10070 + i, ent->real10070[i]);
    putInt(10076, ent->int10076);
    putInt(10100, ent->int10100);
    putInt(10101, ent->int10101);
    for (int i = 0; i < 3; ++i)
        putBool(10079 + i, ent->flag10079[i]);
    putDouble(22223, ent->real22223);
    putBool(22224, ent->flag22224);
    putStr(22225, ent->text22225);

    // The definition records which image each reactor handle belongs to, keyed by the reactor
    // handle, and is returned to the caller.
    def->reactors[reactor] = imageHandle;
    return def;
}
