// The exported interface's object: pen, text, barcode, circle-text, hatch and bitmap parameters.
#include "app/shell/sdk/dw_vxcadsdk.h"
#include "app/shell/sdk/dw_vxcadsdk_util.h"

#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_laserparams.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_image.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"

using namespace vxsdk;

namespace {

// Pen record fields by index.
enum PenField {
    // Values are the record's field indices, not positions: 10, 11 and 22 are skipped, so getPen
    // never reads them and penFieldText gives an empty text for them.
    FPower = 1,
    FFrequency = 2,
    FCurrent = 3,
    FPulseWidth = 4,
    FOpenDelay = 5,
    FCloseDelay = 6,
    FSpeed = 7,
    FFinishDelay = 8,
    FCornerDelay = 9,
    FJumpSpeed = 12,
    FJumpPositionDelay = 13,
    FJumpDistanceDelay = 14,
    FMinJumpDelay = 15,
    FMaxJumpDelay = 16,
    FMaxJumpDistance = 17,
    FMarkTimes = 18,
    FEndComp = 19,
    FAccDist = 20,
    FPointTime = 21,
    FPointPulses = 23
};

// Uses six significant digits: 0.25 gives "0.25" and 1234567.0 gives "1.23457e+06", so a value
// with more digits comes back rounded after a setPen/getPen round trip.
QString penNumber(double v) {
    return QString::number(v, 'g', 6);
}

// Turns one field of v into the text its record slot stores. Fields that getPen reads as int are
// written in integer form, the double ones go through penNumber, and any other index gives an
// empty QString.
QString penFieldText(const DW_VXCadSDK::PenValues& v, int field) {
    switch (field) {
    case FPower:
        return penNumber(v.power);
    case FFrequency:
        return QString::number(v.frequency);
    case FCurrent:
        return penNumber(v.current);
    case FPulseWidth:
        return penNumber(v.pulseWidth);
    case FOpenDelay:
        return QString::number(v.openDelay);
    case FCloseDelay:
        return QString::number(v.closeDelay);
    case FSpeed:
        return penNumber(v.speed);
    case FFinishDelay:
        return QString::number(v.finishDelay);
    case FCornerDelay:
        return QString::number(v.cornerDelay);
    case FJumpSpeed:
        return penNumber(v.jumpSpeed);
    case FJumpPositionDelay:
        return QString::number(v.jumpPositionDelay);
    case FJumpDistanceDelay:
        return QString::number(v.jumpDistanceDelay);
    case FMinJumpDelay:
        return QString::number(v.minJumpDelay);
    case FMaxJumpDelay:
        return QString::number(v.maxJumpDelay);
    case FMaxJumpDistance:
        return penNumber(v.maxJumpDistance);
    case FMarkTimes:
        return QString::number(v.markTimes);
    case FEndComp:
        return penNumber(v.endComp);
    case FAccDist:
        return penNumber(v.accDist);
    case FPointTime:
        return penNumber(v.pointTime);
    case FPointPulses:
        return QString::number(v.pointPulses);
    default:
        return QString();
    }
}

// Run after the boundary text of a filling hatch has changed: the contour is set up again before
// update, so the fill follows the new outline.
void rebuildHatch(DV_Hatch* h) {
    h->initContour(0);
    h->update();
}

} // namespace

// ---- pens ----

int DW_VXCadSDK::getPen(int pen, PenValues& v, int noDocCode) {
    // noDocCode lets each caller choose the result when there is no active document. A pen is
    // found only when it is in 0..99 and also inside the document's list, so pen 99 in a 50-pen
    // list gives NotFound.
    DV_Document* doc = currentDocument();
    if (!doc)
        return noDocCode;
    const DV_PenParamsList& list = doc->getLaserParams();
    if (pen < 0 || pen > 99 || pen >= list.size())
        return NotFound;
    const DV_LaserParams& p = list.at(pen);
    // Both helpers convert the record's slot by field index. The int or double choice for each
    // field matches penFieldText, so setPen followed by getPen returns the same kind of value.
    auto i = [&](int f) { return p.value(f).toInt(); };
    auto d = [&](int f) { return p.value(f).toDouble(); };
    v.power = d(FPower);
    v.frequency = i(FFrequency);
    v.current = d(FCurrent);
    v.pulseWidth = d(FPulseWidth);
    v.openDelay = i(FOpenDelay);
    v.closeDelay = i(FCloseDelay);
    v.speed = d(FSpeed);
    v.finishDelay = i(FFinishDelay);
    v.cornerDelay = i(FCornerDelay);
    v.jumpSpeed = d(FJumpSpeed);
    v.jumpPositionDelay = i(FJumpPositionDelay);
    v.jumpDistanceDelay = i(FJumpDistanceDelay);
    v.minJumpDelay = i(FMinJumpDelay);
    v.maxJumpDelay = i(FMaxJumpDelay);
    v.maxJumpDistance = d(FMaxJumpDistance);
    v.markTimes = i(FMarkTimes);
    v.endComp = d(FEndComp);
    v.accDist = d(FAccDist);
    v.pointTime = d(FPointTime);
    v.pointPulses = i(FPointPulses);
    return Ok;
}

// Only the indices listed in fields are written; all other slots keep their stored text. An empty
// list still writes the unchanged list back to the document and the UI manager.
int DW_VXCadSDK::setPen(int pen, const PenValues& v, const std::vector<int>& fields) {
    DV_Document* doc = currentDocument();
    if (!doc)
        return NoDocumentPen;
    // This is a copy, because the whole list is handed back through setLaserParams after the edit.
    DV_PenParamsList list = doc->getLaserParams();
    if (pen < 0 || pen > 99 || pen >= list.size())
        return NotFound;
    // The pen keeps the fields this layout does not carry.
    DV_LaserParams record = list.at(pen);
    for (int f : fields)
        record.setValue(f, penFieldText(v, f));
    list[pen] = record;
    doc->setLaserParams(list);
    // The UI manager gets the same list, so its pen table matches the document.
    DW_UIManager::instance()->setPenParamList(list);
    return Ok;
}

// ---- texts ----

int DW_VXCadSDK::getTextParams(const QString& name, TextParams& p) {
    // A hatch that fills one text alone reports that text's parameters; any other entity,
    // including a hatch that fills something else, gives NotFound.
    DV_MText* t = textOf(findEntity(name));
    if (!t)
        return NotFound;
    p.font = t->getStyle();
    p.width = t->getWidth();
    p.height = t->getHeight();
    p.sizeMode = t->getSizeMode();
    p.letterSpacing = t->getLetterSpacing();
    p.lineSpacing = t->getLineSpacingFactor();
    p.alignment = t->getAlignment();
    p.direction = t->getDrawingDirection();
    p.bold = t->isBold();
    p.italic = t->isItalic();
    return Ok;
}

int DW_VXCadSDK::setTextParams(const QString& name, const TextParams& p) {
    DV_Entity* e = findEntity(name);
    if (!e)
        return NotFound;
    DV_Hatch* filled = nullptr;
    DV_MText* t = textOf(e, &filled);
    if (!t)
        return e->entityType() == DV2::EntityHatch ? Ok : NotFound;
    t->setStyle(p.font);
    t->setWidth(p.width);
    t->setHeight(p.height);
    t->setSizeMode(p.sizeMode);
    t->setLetterSpacing(p.letterSpacing);
    t->setLineSpacingFactor(p.lineSpacing);
    t->setAlignment(p.alignment);
    t->setDrawingDirection(p.direction);
    t->setBold(p.bold);
    t->setItalic(p.italic);
    // The text is rebuilt first, so that a filling hatch, when there is one, takes the new
    // outline.
    t->update();
    if (filled)
        rebuildHatch(filled);
    return Ok;
}

DW_VXCadSDK::TextParams DW_VXCadSDK::defaultTextParams() {
    DV_System* sys = DV_System::instance();
    // Each key is read from the "mtext" group of the system's laser parameters; the literal second
    // argument is used when the key is absent.
    auto get = [&](const char* key, const QString& def) {
        return sys->getLaserParam(QStringLiteral("mtext"), QString::fromLatin1(key), def);
    };
    TextParams p;
    p.font = get("style", QString::fromUtf8("微软雅黑"));
    p.width = get("width", "1").toDouble();
    p.height = get("height", "9").toDouble();
    p.lineSpacing = get("lineSpacingFactor", "1").toDouble();
    p.letterSpacing = get("letterSpacing", "1.3").toDouble();
    p.alignment = get("alignment", "5").toInt();
    p.direction = get("direction", "0").toInt();
    p.sizeMode = get("sizemode", "2").toInt();
    // Only the exact text "1" turns a flag on; any other stored value reads as off.
    p.bold = get("bold", "0") == "1";
    p.italic = get("italic", "0") == "1";
    return p;
}

// Writes the same keys that defaultTextParams reads, so the next call returns these values.
// Doubles keep six significant digits, so a height of 9.1234567 is stored as "9.12346".
void DW_VXCadSDK::setDefaultTextParams(const TextParams& p) {
    DV_System* sys = DV_System::instance();
    auto set = [&](const char* key, const QString& value) {
        sys->setLaserParam(QStringLiteral("mtext"), QString::fromLatin1(key), value);
    };
    set("style", p.font);
    set("width", QString::number(p.width, 'g', 6));
    set("height", QString::number(p.height, 'g', 6));
    set("lineSpacingFactor", QString::number(p.lineSpacing, 'g', 6));
    set("letterSpacing", QString::number(p.letterSpacing, 'g', 6));
    set("alignment", QString::number(p.alignment));
    set("direction", QString::number(p.direction));
    set("sizemode", QString::number(p.sizeMode));
    set("bold", p.bold ? "1" : "0");
    set("italic", p.italic ? "1" : "0");
}

// ---- barcodes ----

int DW_VXCadSDK::getBarcodeParams(const QString& name, unsigned short& options, int& matrix, int& error,
                                  int& encode, int& fillIndex, int& modulePercent) {
    DV_Entity* e = findEntity(name);
    if (!e)
        return NotFound;
    DV_MText* t = textOf(e);
    if (!t)
        return e->entityType() == DV2::EntityHatch ? Ok : NotFound;
    const DV_BarcodeParams& p = t->barcodeParams();
    // Bits are only ORed in: 0x8 for a border and 0x1000 for shown text. Bits the caller already
    // set stay set.
    if (p.style.drawBorder)
        options |= 0x8;
    if (p.showText)
        options |= 0x1000;
    matrix = p.style.option2;
    error = p.style.option3;
    encode = p.style.sizeOption;
    fillIndex = p.style.moduleShape;
    modulePercent = p.style.dotPercent;
    return Ok;
}

int DW_VXCadSDK::setBarcodeParams(const QString& name, unsigned short options, int matrix, int error,
                                  int encode, int fillIndex, int modulePercent) {
    DV_Entity* e = findEntity(name);
    if (!e)
        return NotFound;
    DV_Hatch* filled = nullptr;
    DV_MText* t = textOf(e, &filled);
    if (!t)
        return e->entityType() == DV2::EntityHatch ? Ok : NotFound;
    // This is a read-modify-write, so barcode fields not passed here stay as the text had them. Of
    // options, only bits 0x8 and 0x1000 are used, and each is written both ways, so a clear bit
    // turns that setting off.
    DV_BarcodeParams p = t->barcodeParams();
    p.style.drawBorder = (options & 0x8) != 0;
    p.showText = (options & 0x1000) ? 1 : 0;
    p.style.option2 = matrix;
    p.style.option3 = error;
    p.style.sizeOption = encode;
    p.style.moduleShape = fillIndex;
    p.style.dotPercent = modulePercent;
    t->setBarcodeParams(p);
    t->update();
    if (filled)
        rebuildHatch(filled);
    return Ok;
}

// ---- circle texts ----

int DW_VXCadSDK::getCircleTextParams(const QString& name, CircleParams& p) {
    DV_MText* t = textOf(findEntity(name));
    if (!t)
        return NotFound;
    // The center comes from the text itself. The layout's enable flag is not reported, so values
    // come back even for a text not laid out on a circle.
    const DV_Vector c = t->centerPoint();
    p.x = c.x;
    p.y = c.y;
    p.z = c.z;
    const DV_ArcLayout& l = t->layoutBlock();
    p.diameter = l.diameter;
    p.referenceAngle = l.referenceAngle;
    p.rangeOn = l.enableanglerange;
    p.range = l.angleRange;
    p.reverse = l.isreverse;
    p.handstand = l.ishandstand;
    p.arcMode = l.arcmode;
    return Ok;
}

int DW_VXCadSDK::setCircleTextParams(const QString& name, const CircleParams& p) {
    DV_Hatch* filled = nullptr;
    DV_MText* t = textOf(findEntity(name), &filled);
    if (!t)
        return NotFound;
    DV_ArcLayout l = t->layoutBlock();
    // Setting these parameters always turns circle layout on. Only the layout fields are applied;
    // the center in p is not used.
    l.enable = true;
    l.diameter = p.diameter;
    l.referenceAngle = p.referenceAngle;
    l.enableanglerange = p.rangeOn;
    l.angleRange = p.range;
    l.isreverse = p.reverse;
    l.ishandstand = p.handstand;
    l.arcmode = p.arcMode;
    t->setLayoutBlock(l);
    // The new layout is what the drawing shows from now on.
    t->update();
    if (filled)
        rebuildHatch(filled);
    redrawAll();
    return Ok;
}

// ---- hatch sets ----

int DW_VXCadSDK::getHatchParams(const QString& name, int set, HatchValues& v) {
    DV_Hatch* h = findHatch(name);
    // set is 1-based: with two sets, 1 and 2 are valid, while 0 or 3 give NotFound, as does an
    // unknown name.
    if (!h || set < 1 || set > static_cast<int>(h->hatchSets().size()))
        return NotFound;
    const DV_HatchData& d = h->hatchSets().at(set - 1);
    v.enable = d.enable ? 1 : 0;
    v.pen = d.penNumber;
    v.fillMode = d.fillMode;
    v.contour = d.enableContour;
    // Two stored fields are reported inverted: coordinate is true when the mode is 0, and
    // edgeRound is the opposite of the stored flag. setHatchParams inverts both back.
    v.coordinate = d.coordinateMode == 0;
    v.edgeRound = !d.edgeRound;
    v.contourFirst = d.contourFirst;
    v.crossFill = d.crossFill;
    v.averageFill = d.averageFill;
    v.spacing = d.spacing;
    v.margin = d.margin;
    v.angle = d.angle;
    return Ok;
}

int DW_VXCadSDK::setHatchParams(const QString& name, int set, const HatchValues& v) {
    DV_Hatch* h = findHatch(name);
    if (!h || set < 1 || set > static_cast<int>(h->hatchSets().size()))
        return NotFound;
    std::vector<DV_HatchData> sets = h->hatchSets();
    DV_HatchData& d = sets[set - 1];
    d.enable = v.enable != 0;
    d.penNumber = v.pen;
    d.fillMode = v.fillMode;
    d.enableContour = v.contour;
    // coordinate true stores mode 0. False keeps an existing nonzero mode and turns 0 into 1, so
    // mode 2 stays 2 while mode 0 becomes 1.
    d.coordinateMode = v.coordinate ? 0 : (d.coordinateMode == 0 ? 1 : d.coordinateMode);
    d.edgeRound = !v.edgeRound;
    d.contourFirst = v.contourFirst;
    d.crossFill = v.crossFill;
    d.averageFill = v.averageFill;
    d.spacing = v.spacing;
    d.margin = v.margin;
    d.angle = v.angle;
    // The edited copy replaces all sets; the fill is then rebuilt and the drawing redrawn so the
    // change shows at once.
    h->setHatchSets(sets);
    rebuildHatch(h);
    redrawAll();
    return Ok;
}

// ---- bitmaps ----

int DW_VXCadSDK::getBitmapParams(const QString& name, BitmapParams& p) {
    // A missing name gives a null pointer, and dynamic_cast of null is null, so unknown names and
    // non-image entities both give NotFound.
    auto* img = dynamic_cast<DV_Image*>(findEntity(name));
    if (!img)
        return NotFound;
    const DV_ImageData& d = img->getData();
    p.file = img->getFile();
    p.reverse = d.isReverse;
    p.mirrorX = d.isMirrorX;
    p.mirrorY = d.isMirrorY;
    p.minGrey = d.minMarkGreyValue;
    p.markMethod = d.markMethod;
    p.hatchMethod = d.hatchMethod;
    p.angle = d.angle;
    p.threshold = static_cast<int>(d.thrshould);
    return Ok;
}

int DW_VXCadSDK::setBitmapParams(const QString& name, const BitmapParams& p) {
    auto* img = dynamic_cast<DV_Image*>(findEntity(name));
    if (!img)
        return NotFound;
    img->setFile(p.file);
    // getData returns a reference, so the fields are changed in the image itself. Nothing here
    // asks for an update or a redraw.
    DV_ImageData& d = img->getData();
    d.isReverse = p.reverse;
    d.isMirrorX = p.mirrorX;
    d.isMirrorY = p.mirrorY;
    d.minMarkGreyValue = p.minGrey;
    d.markMethod = p.markMethod;
    d.hatchMethod = p.hatchMethod;
    d.angle = p.angle;
    d.thrshould = p.threshold;
    return Ok;
}
