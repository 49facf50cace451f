// The 85 exported C functions of libvxcad: each converts its strings and forwards to the
// interface object. Nothing else of the library is exported (vxcad.map).
#include "app/sdk/vxlm_api.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

#include "app/shell/sdk/dw_vxcadsdk.h"
#include "app/shell/startup/dw_main.h"

namespace {

// Every export reaches the interface object through this accessor. It calls
// DW_VXCadSDK::instance() on each use rather than keeping a copy here.
DW_VXCadSDK* sdk() {
    return DW_VXCadSDK::instance();
}

// Decodes a caller string from the local 8-bit code page. A null pointer gives a null QString
// instead of being read, so a missing name reaches the interface as a null string.
QString local(const char* s) {
    return s ? QString::fromLocal8Bit(s) : QString();
}

// Same as local but decodes UTF-8. Used for the application directory, curve names and bitmap
// entity names.
QString utf8(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// Copies the bytes plus the terminating zero that QByteArray keeps after its data, so the caller's
// buffer needs size() + 1 bytes; a font named Arial needs 6. A null buffer skips the copy.
void copyOut(char* buffer, const QByteArray& bytes) {
    if (buffer)
        std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
}

// Writes one out-parameter only when the caller passed a non-null pointer. This is what lets every
// getter accept null for values it does not want.
template <class T> void put(T* out, T value) {
    if (out)
        *out = value;
}

// Wraps an image pointer in a malloc'd cell that the caller releases with free() after deleting
// the image. If the allocation fails, the image is deleted here and null is returned, so the image
// is not left without an owner. A null image also gives null.
void* imageCell(QImage* image) {
    if (!image)
        return nullptr;
    void* cell = std::malloc(sizeof(QImage*));
    if (!cell) {
        delete image;
        return nullptr;
    }
    // The pointer value itself is stored in the cell, not the image data; the cell is exactly one
    // pointer wide.
    std::memcpy(cell, &image, sizeof(QImage*));
    return cell;
}

using PenField = std::vector<int>;
// Each list goes to setPen with the values from one setter: penFields1 from vxlm_setpenparam (17
// entries), penFields2 from vxlm_setpenparam2 (14) and penFields4 from vxlm_setpenparam4 (15). The
// first eleven entries are the same in all three lists.
const PenField penFields1 = {18, 7, 1, 3, 2, 4, 5, 6, 8, 9, 12, 13, 14, 19, 20, 21, 23};
const PenField penFields2 = {18, 7, 1, 3, 2, 4, 5, 6, 8, 9, 12, 13, 14, 21};
const PenField penFields4 = {18, 7, 1, 3, 2, 4, 5, 6, 8, 9, 12, 15, 16, 17, 21};

// The program's main routine reaches vxcad through its registration hook, not through an
// export: the library's dynamic symbols are the 85 functions alone.
using MainRoutine = int (*)(int, char**);
using RegisterMain = void (*)(MainRoutine);
// Runs as the library loads and looks up the hook in the global symbol scope. When the library is
// linked into the program, this happens before main. If the executable does not expose
// vxcad_register_main there, dlsym returns null and nothing registers, so main reports the missing
// routine and exits with 1.
__attribute__((constructor)) void offerMainRoutine() {
    if (auto reg = reinterpret_cast<RegisterMain>(dlsym(RTLD_DEFAULT, "vxcad_register_main")))
        reg(&vxcadMain);
}

} // namespace

extern "C" {

// ---- boot ----

int vxlm_initial(const char* appDir, bool allowNoCard, uint64_t hostWindow) {
    // appDir is decoded as UTF-8, unlike most strings here. The 64-bit window value is narrowed to
    // quintptr before it reaches initial.
    return sdk()->initial(utf8(appDir), allowNoCard, static_cast<quintptr>(hostWindow));
}
int vxlm_close(void) {
    return sdk()->close();
}
int vxlm_setvisible(bool show) {
    return sdk()->setVisible(show);
}

// ---- adding entities ----

int vxlm_addtexttolib(const char* text, const char* name, double x, double y, double z, int alignment,
                      double angle, int pen, bool fill) {
    // text and name are decoded from the local code page. The numbers pass straight through, and
    // addText's code is returned as is.
    return sdk()->addText(local(text), local(name), x, y, z, alignment, angle, pen, fill);
}

int vxlm_addbarcodetolib(const char* text, const char* name, double x, double y, double z, int alignment,
                         int pen, int fill, int type, unsigned short options, double barHeight,
                         double baseWidth, const double* bars, const double* spaces, double midLetterSpacing,
                         double quietLeft, double quietRight, double quietTop, double quietBottom, int, int,
                         int errorLevel, int matrix, int fillIndex, int modulePercent, double textHeight,
                         double textWidthPercent, double hOffset, double vOffset, double spacing,
                         const char* textFont) {
    // Collects the long argument list into one BarcodeArgs record, so addBarcode takes a single
    // value instead of thirty parameters.
    DW_VXCadSDK::BarcodeArgs a;
    a.text = local(text);
    a.name = local(name);
    a.x = x;
    a.y = y;
    a.z = z;
    a.alignment = alignment;
    a.pen = pen;
    a.fill = fill;
    a.type = type;
    a.options = options;
    a.barHeight = barHeight;
    a.baseWidth = baseWidth;
    // Reads exactly four bars and four spaces. A null array fills its four slots with zero. For
    // example, a null bars array with spaces {1,2,3,4} gives bars 0,0,0,0 and spaces 1,2,3,4.
    for (int i = 0; i < 4; ++i) {
        a.bars[i] = bars ? bars[i] : 0.0;
        a.spaces[i] = spaces ? spaces[i] : 0.0;
    }
    a.midLetterSpacing = midLetterSpacing;
    // quiet[0] to quiet[3] hold the left, right, top and bottom margins, in that order.
    a.quiet[0] = quietLeft;
    a.quiet[1] = quietRight;
    a.quiet[2] = quietTop;
    a.quiet[3] = quietBottom;
    a.errorLevel = errorLevel;
    a.matrix = matrix;
    a.fillIndex = fillIndex;
    a.modulePercent = modulePercent;
    a.textHeight = textHeight;
    a.textWidthPercent = textWidthPercent;
    a.hOffset = hOffset;
    a.vOffset = vOffset;
    a.spacing = spacing;
    a.textFont = local(textFont);
    // The record is handed over whole, and addBarcode's code is the call's result.
    return sdk()->addBarcode(a);
}

int vxlm_addcircletexttolib(const char* text, const char* name, double x, double y, double z, int pen,
                            int fill, double diameter, double referenceAngle, bool rangeOn, double range,
                            bool reverse, bool handstand, int arcMode) {
    return sdk()->addCircleText(local(text), local(name), x, y, z, pen, fill, diameter, referenceAngle,
                                rangeOn, range, reverse, handstand, arcMode);
}

int vxlm_addcurvetolib(const double* points, int count, const char* nameUtf8, int pen, int fill) {
    // The last argument to addCurve is -1 here and 200 in vxlm_addcurvetolib2; everything else
    // matches.
    return sdk()->addCurve(points, count, utf8(nameUtf8), pen, fill, -1);
}

int vxlm_addcurvetolib2(const double* points, int count, const char* nameUtf8, int pen, int fill) {
    return sdk()->addCurve(points, count, utf8(nameUtf8), pen, fill, 200);
}

int vxlm_addfiletolib(const char* file, const char* name, double x, double y, double z, int, double scale,
                      int pen, bool fill) {
    // The file path and name are decoded from the local code page; scale, pen and fill go on to
    // addFile.
    return sdk()->addFile(local(file), local(name), x, y, z, scale, pen, fill);
}

int vxlm_adddelaytolib(double ms) {
    return sdk()->addDelay(ms);
}

int vxlm_adddwriteporttolib(int output, bool high, bool pulse, double ms) {
    return sdk()->addWritePort(output, high, pulse, ms);
}

// ---- marking ----

int vxlm_mark(void) {
    // Calls mark with no entity name; vxlm_markentity below narrows the job to one named entity.
    return sdk()->mark();
}
int vxlm_markentity(const char* name) {
    return sdk()->markEntity(local(name));
}
int vxlm_markline(double x1, double y1, double x2, double y2, int pen) {
    return sdk()->markLine(x1, y1, x2, y2, pen);
}
int vxlm_markpoint(double x, double y, double, int pen) {
    return sdk()->markPoint(x, y, pen);
}
int vxlm_markpointbuf2(const double* points, double, int count) {
    return sdk()->markPointBuf(points, count);
}
int vxlm_ormmmark(const char* request) {
    return sdk()->ormmMark(local(request));
}
int vxlm_prmmmark(const char* request) {
    return sdk()->prmmMark(local(request));
}
int vxlm_stopmark(void) {
    return sdk()->stopMark();
}
int vxlm_ismarking(void) {
    // Converts isMarking's bool into the C int 1 or 0.
    return sdk()->isMarking() ? 1 : 0;
}
int vxlm_redlightmark(void) {
    // Passes an empty QString as the name with contour off. vxlm_redlightmarkcontour passes the
    // same empty name with contour on.
    return sdk()->redLightMark(QString(), false);
}
int vxlm_redlightmarkbyent(const char* name, bool contour) {
    return sdk()->redLightMark(local(name), contour);
}
int vxlm_redlightmarkcontour(void) {
    return sdk()->redLightMark(QString(), true);
}

// ---- pens ----

int vxlm_getpenparam(int pen, int* markTimes, double* speed, double* power, double* current, int* frequency,
                     double* pulseWidth, int* openDelay, int* closeDelay, int* finishDelay, int* cornerDelay,
                     double* jumpSpeed, int* jumpPositionDelay, int* jumpDistanceDelay, double* endComp,
                     double* accDist, double* pointTime, bool* pulsePoints, int* pointPulses) {
    DW_VXCadSDK::PenValues v;
    // getPen fills v and returns a code. A nonzero code returns before any put, so the caller's
    // outputs stay untouched.
    const int rc = sdk()->getPen(pen, v, -1);
    if (rc != 0)
        return rc;
    put(markTimes, v.markTimes);
    put(speed, v.speed);
    put(power, v.power);
    put(current, v.current);
    put(frequency, v.frequency);
    put(pulseWidth, v.pulseWidth);
    put(openDelay, v.openDelay);
    put(closeDelay, v.closeDelay);
    put(finishDelay, v.finishDelay);
    put(cornerDelay, v.cornerDelay);
    put(jumpSpeed, v.jumpSpeed);
    put(jumpPositionDelay, v.jumpPositionDelay);
    put(jumpDistanceDelay, v.jumpDistanceDelay);
    put(endComp, v.endComp);
    put(accDist, v.accDist);
    put(pointTime, v.pointTime);
    // pulsePoints is derived from the same field as pointPulses. A count of 3 gives true, and 0
    // gives false.
    put(pulsePoints, v.pointPulses != 0);
    put(pointPulses, v.pointPulses);
    return 0;
}

int vxlm_getpenparam2(int pen, int* markTimes, double* speed, double* power, double* current, int* frequency,
                      double* pulseWidth, int* openDelay, int* closeDelay, int* finishDelay, int* cornerDelay,
                      double* jumpSpeed, int* jumpPositionDelay, int* jumpDistanceDelay, double* pointTime,
                      bool* unusedFlag, double* unused1, double* unused2) {
    DW_VXCadSDK::PenValues v;
    // Passes 8 to getPen, where vxlm_getpenparam passes -1.
    const int rc = sdk()->getPen(pen, v, 8);
    if (rc != 0)
        return rc;
    put(markTimes, v.markTimes);
    put(speed, v.speed);
    put(power, v.power);
    put(current, v.current);
    put(frequency, v.frequency);
    put(pulseWidth, v.pulseWidth);
    put(openDelay, v.openDelay);
    put(closeDelay, v.closeDelay);
    put(finishDelay, v.finishDelay);
    put(cornerDelay, v.cornerDelay);
    put(jumpSpeed, v.jumpSpeed);
    put(jumpPositionDelay, v.jumpPositionDelay);
    put(jumpDistanceDelay, v.jumpDistanceDelay);
    put(pointTime, v.pointTime);
    // These three outputs receive fixed values regardless of the pen.
    put(unusedFlag, false);
    put(unused1, 0.0);
    put(unused2, 0.0);
    return 0;
}

int vxlm_getpenparam4(int pen, const void*, int* zero, bool* one1, bool* one2, int* markTimes, double* speed,
                      double* power, double* current, int* frequency, double* pulseWidth, int* openDelay,
                      int* closeDelay, int* finishDelay, int* cornerDelay, double* jumpSpeed,
                      int* minJumpDelay, int* maxJumpDelay, double* maxJumpDistance, double* pointTime,
                      bool* one3, int* zero2, bool* one4, double* zeroA, double* zeroB, double* zeroC,
                      bool* zeroFlag, double* zeroD, double* zeroE) {
    DW_VXCadSDK::PenValues v;
    const int rc = sdk()->getPen(pen, v, 8);
    if (rc != 0)
        return rc;
    // The outputs that are not pen values get fixed values in every successful call: zeros, false
    // or true, as written below.
    put(zero, 0);
    put(one1, true);
    put(one2, true);
    put(markTimes, v.markTimes);
    put(speed, v.speed);
    put(power, v.power);
    put(current, v.current);
    put(frequency, v.frequency);
    put(pulseWidth, v.pulseWidth);
    put(openDelay, v.openDelay);
    put(closeDelay, v.closeDelay);
    put(finishDelay, v.finishDelay);
    put(cornerDelay, v.cornerDelay);
    put(jumpSpeed, v.jumpSpeed);
    put(minJumpDelay, v.minJumpDelay);
    put(maxJumpDelay, v.maxJumpDelay);
    put(maxJumpDistance, v.maxJumpDistance);
    put(pointTime, v.pointTime);
    put(one3, true);
    put(zero2, 0);
    put(one4, true);
    put(zeroA, 0.0);
    put(zeroB, 0.0);
    put(zeroC, 0.0);
    put(zeroFlag, false);
    put(zeroD, 0.0);
    put(zeroE, 0.0);
    return 0;
}

int vxlm_setpenparam(int pen, int markTimes, double speed, double power, double current, int frequency,
                     double pulseWidth, int openDelay, int closeDelay, int finishDelay, int cornerDelay,
                     double jumpSpeed, int jumpPositionDelay, int jumpDistanceDelay, double endComp,
                     double accDist, double pointTime, bool, int pointPulses) {
    DW_VXCadSDK::PenValues v;
    v.markTimes = markTimes;
    v.speed = speed;
    v.power = power;
    v.current = current;
    v.frequency = frequency;
    v.pulseWidth = pulseWidth;
    v.openDelay = openDelay;
    v.closeDelay = closeDelay;
    v.finishDelay = finishDelay;
    v.cornerDelay = cornerDelay;
    v.jumpSpeed = jumpSpeed;
    v.jumpPositionDelay = jumpPositionDelay;
    v.jumpDistanceDelay = jumpDistanceDelay;
    v.endComp = endComp;
    v.accDist = accDist;
    v.pointTime = pointTime;
    v.pointPulses = pointPulses;
    // All 17 assigned fields go with penFields1, which has 17 entries, to setPen. Its code is the
    // result.
    return sdk()->setPen(pen, v, penFields1);
}

int vxlm_setpenparam2(int pen, int markTimes, double speed, double power, double current, int frequency,
                      double pulseWidth, int openDelay, int closeDelay, int finishDelay, int cornerDelay,
                      double jumpSpeed, int jumpPositionDelay, int jumpDistanceDelay, double pointTime, bool,
                      double, double) {
    DW_VXCadSDK::PenValues v;
    v.markTimes = markTimes;
    v.speed = speed;
    v.power = power;
    v.current = current;
    v.frequency = frequency;
    v.pulseWidth = pulseWidth;
    v.openDelay = openDelay;
    v.closeDelay = closeDelay;
    v.finishDelay = finishDelay;
    v.cornerDelay = cornerDelay;
    v.jumpSpeed = jumpSpeed;
    v.jumpPositionDelay = jumpPositionDelay;
    v.jumpDistanceDelay = jumpDistanceDelay;
    v.pointTime = pointTime;
    // 14 fields are assigned, matching the 14 entries of penFields2.
    return sdk()->setPen(pen, v, penFields2);
}

int vxlm_setpenparam4(int pen, const void*, int, bool, bool, int markTimes, double speed, double power,
                      double current, int frequency, double pulseWidth, int openDelay, int closeDelay,
                      int finishDelay, int cornerDelay, double jumpSpeed, const int* minJumpDelay,
                      int maxJumpDelay, double maxJumpDistance, double pointTime, bool, int, bool, double,
                      double, double, bool, double, double) {
    DW_VXCadSDK::PenValues v;
    v.markTimes = markTimes;
    v.speed = speed;
    v.power = power;
    v.current = current;
    v.frequency = frequency;
    v.pulseWidth = pulseWidth;
    v.openDelay = openDelay;
    v.closeDelay = closeDelay;
    v.finishDelay = finishDelay;
    v.cornerDelay = cornerDelay;
    v.jumpSpeed = jumpSpeed;
    // Only the first int behind the pointer is read; null gives 0.
    v.minJumpDelay = minJumpDelay ? *minJumpDelay : 0;
    v.maxJumpDelay = maxJumpDelay;
    v.maxJumpDistance = maxJumpDistance;
    v.pointTime = pointTime;
    // 15 fields are assigned, matching the 15 entries of penFields4.
    return sdk()->setPen(pen, v, penFields4);
}

// ---- texts ----

int vxlm_gettextentparam(const char* name, char* font, double* width, double* height, int* sizeMode,
                         double* letterSpacing, double* lineSpacing, int* alignment, int* direction,
                         bool* bold, bool* italic) {
    DW_VXCadSDK::TextParams p;
    // The entity name is decoded from the local code page. Nothing is written back unless
    // getTextParams returns 0.
    const int rc = sdk()->getTextParams(local(name), p);
    if (rc != 0)
        return rc;
    // An entity's font comes out as Latin-1, while vxlm_getfontparam3 writes the default font in
    // the local code page.
    copyOut(font, p.font.toLatin1());
    put(width, p.width);
    put(height, p.height);
    put(sizeMode, p.sizeMode);
    put(letterSpacing, p.letterSpacing);
    put(lineSpacing, p.lineSpacing);
    put(alignment, p.alignment);
    put(direction, p.direction);
    put(bold, p.bold);
    put(italic, p.italic);
    return 0;
}

int vxlm_settextentparam(const char* name, const char* font, double width, double height, int sizeMode,
                         double letterSpacing, double lineSpacing, int alignment, int direction, bool bold,
                         bool italic) {
    DW_VXCadSDK::TextParams p;
    p.font = local(font);
    p.width = width;
    p.height = height;
    p.sizeMode = sizeMode;
    p.letterSpacing = letterSpacing;
    p.lineSpacing = lineSpacing;
    p.alignment = alignment;
    p.direction = direction;
    p.bold = bold;
    p.italic = italic;
    return sdk()->setTextParams(local(name), p);
}

int vxlm_getfontparam3(char* font, double* width, double* height, double* lineSpacing, double* letterSpacing,
                       int* alignment, int* direction, int* sizeMode, bool* bold, bool* italic) {
    // defaultTextParams is static, so no interface instance is needed. The call returns 0 in every
    // case.
    const DW_VXCadSDK::TextParams p = DW_VXCadSDK::defaultTextParams();
    copyOut(font, p.font.toLocal8Bit());
    put(width, p.width);
    put(height, p.height);
    put(lineSpacing, p.lineSpacing);
    put(letterSpacing, p.letterSpacing);
    put(alignment, p.alignment);
    put(direction, p.direction);
    put(sizeMode, p.sizeMode);
    put(bold, p.bold);
    put(italic, p.italic);
    return 0;
}

int vxlm_setfontparam3(const char* font, double width, double height, double lineSpacing,
                       double letterSpacing, int alignment, int direction, int sizeMode, bool bold,
                       bool italic) {
    DW_VXCadSDK::TextParams p;
    p.font = local(font);
    p.width = width;
    p.height = height;
    p.lineSpacing = lineSpacing;
    p.letterSpacing = letterSpacing;
    p.alignment = alignment;
    p.direction = direction;
    p.sizeMode = sizeMode;
    p.bold = bold;
    p.italic = italic;
    // Stores the new defaults through the static setDefaultTextParams and returns 0 whatever the
    // values are.
    DW_VXCadSDK::setDefaultTextParams(p);
    return 0;
}

// ---- barcodes, circle texts, hatches, bitmaps ----

int vxlm_getbarcodeparam(const char* name, unsigned short* options, int* matrix, int* errorLevel, int* encode,
                         int* fillIndex, int* modulePercent) {
    // Start from the caller's values: a hatch that fills no text leaves them as they were.
    unsigned short bits = options ? *options : 0;
    // A null output pointer starts its value at 0, so getBarcodeParams always receives a defined
    // starting value.
    int m = matrix ? *matrix : 0, e = errorLevel ? *errorLevel : 0, c = encode ? *encode : 0;
    int f = fillIndex ? *fillIndex : 0, p = modulePercent ? *modulePercent : 0;
    // getBarcodeParams takes the five values by reference and may update them in place.
    const int rc = sdk()->getBarcodeParams(local(name), bits, m, e, c, f, p);
    if (rc != 0)
        return rc;
    // Values are written back only when the code is 0. On failure the caller's originals stay,
    // even if the interface changed its local copies.
    put(options, bits);
    put(matrix, m);
    put(errorLevel, e);
    put(encode, c);
    put(fillIndex, f);
    put(modulePercent, p);
    return 0;
}

int vxlm_setbarcodeparam(const char* name, unsigned short options, int matrix, int errorLevel, int encode,
                         int fillIndex, int modulePercent) {
    return sdk()->setBarcodeParams(local(name), options, matrix, errorLevel, encode, fillIndex,
                                   modulePercent);
}

int vxlm_getcircletextparam(const char* name, double* x, double* y, double* z, double* diameter,
                            double* referenceAngle, bool* rangeOn, double* range, bool* reverse,
                            bool* handstand, int* arcMode) {
    DW_VXCadSDK::CircleParams p;
    // The name is decoded from the local code page. The record is filled only through
    // getCircleTextParams.
    const int rc = sdk()->getCircleTextParams(local(name), p);
    if (rc != 0)
        return rc;
    put(x, p.x);
    put(y, p.y);
    put(z, p.z);
    put(diameter, p.diameter);
    put(referenceAngle, p.referenceAngle);
    put(rangeOn, p.rangeOn);
    put(range, p.range);
    put(reverse, p.reverse);
    put(handstand, p.handstand);
    put(arcMode, p.arcMode);
    return 0;
}

int vxlm_setcircletextparam(const char* name, double, double, double, double diameter, double referenceAngle,
                            bool rangeOn, double range, bool reverse, bool handstand, int arcMode) {
    DW_VXCadSDK::CircleParams p;
    p.diameter = diameter;
    p.referenceAngle = referenceAngle;
    p.rangeOn = rangeOn;
    p.range = range;
    p.reverse = reverse;
    p.handstand = handstand;
    p.arcMode = arcMode;
    return sdk()->setCircleTextParams(local(name), p);
}

int vxlm_gethatchentparam2(const char* name, int set, int* enable, int* pen, int* fillMode, bool* contour,
                           bool* coordinate, bool* edgeRound, bool* contourFirst, bool* crossFill,
                           bool* averageFill, double* spacing, double* margin, double* angle) {
    DW_VXCadSDK::HatchValues v;
    // set is forwarded unchanged, so the interface alone decides which index values are accepted.
    const int rc = sdk()->getHatchParams(local(name), set, v);
    if (rc != 0)
        return rc;
    put(enable, v.enable);
    put(pen, v.pen);
    put(fillMode, v.fillMode);
    put(contour, v.contour);
    put(coordinate, v.coordinate);
    put(edgeRound, v.edgeRound);
    put(contourFirst, v.contourFirst);
    put(crossFill, v.crossFill);
    put(averageFill, v.averageFill);
    put(spacing, v.spacing);
    put(margin, v.margin);
    put(angle, v.angle);
    return 0;
}

int vxlm_sethatchentparam2(const char* name, int set, int enable, int pen, int fillMode, bool contour,
                           bool coordinate, bool edgeRound, bool contourFirst, bool crossFill,
                           bool averageFill, double spacing, double margin, double angle) {
    DW_VXCadSDK::HatchValues v;
    // The twelve hatch values are packed into one HatchValues record. setHatchParams receives it
    // with the same set index.
    v.enable = enable;
    v.pen = pen;
    v.fillMode = fillMode;
    v.contour = contour;
    v.coordinate = coordinate;
    v.edgeRound = edgeRound;
    v.contourFirst = contourFirst;
    v.crossFill = crossFill;
    v.averageFill = averageFill;
    v.spacing = spacing;
    v.margin = margin;
    v.angle = angle;
    return sdk()->setHatchParams(local(name), set, v);
}

int vxlm_getbitmapentparam(const char* nameUtf8, char* file, bool* reverse, bool* mirrorX, bool* mirrorY,
                           int* minGrey, int* markMethod, int* hatchMethod, double* angle, int* threshold) {
    DW_VXCadSDK::BitmapParams p;
    // The bitmap entity's name is decoded as UTF-8, not from the local code page.
    const int rc = sdk()->getBitmapParams(utf8(nameUtf8), p);
    if (rc != 0)
        return rc;
    // The path comes out as Latin-1, and only after a 0 code.
    copyOut(file, p.file.toLatin1());
    put(reverse, p.reverse);
    put(mirrorX, p.mirrorX);
    put(mirrorY, p.mirrorY);
    put(minGrey, p.minGrey);
    put(markMethod, p.markMethod);
    put(hatchMethod, p.hatchMethod);
    put(angle, p.angle);
    put(threshold, p.threshold);
    return 0;
}

int vxlm_setbitmapentparam(const char* nameUtf8, const char* file, bool reverse, bool mirrorX, bool mirrorY,
                           int minGrey, int markMethod, int hatchMethod, double angle, int threshold) {
    DW_VXCadSDK::BitmapParams p;
    // The file path is decoded from the local code page, although the entity name below is decoded
    // as UTF-8.
    p.file = local(file);
    p.reverse = reverse;
    p.mirrorX = mirrorX;
    p.mirrorY = mirrorY;
    p.minGrey = minGrey;
    p.markMethod = markMethod;
    p.hatchMethod = hatchMethod;
    p.angle = angle;
    p.threshold = threshold;
    return sdk()->setBitmapParams(utf8(nameUtf8), p);
}

int vxlm_getallfontrecord(void) {
    return 0;
}
int vxlm_getfontrecordcount(void) {
    return 0;
}
int vxlm_gethatchparam3(void) {
    return 0;
}
int vxlm_sethatchparam3(void) {
    return 0;
}

// ---- axes, ports, device set-up, vision points ----

int vxlm_axismoveto(int axis, double position, bool moveFlag) {
    // axis, position and moveFlag go to axisMoveTo unchanged.
    return sdk()->axisMoveTo(axis, position, moveFlag);
}
int vxlm_axiscorrectorigin(int axis) {
    return sdk()->axisCorrectOrigin(axis);
}
int vxlm_axissetzeropos(int axis) {
    return sdk()->axisSetZeroPos(axis);
}
double vxlm_getaxiscoor(int axis) {
    // The coordinate is returned directly as a double, with no status code.
    return sdk()->axisCoordinate(axis);
}
bool vxlm_isaxisrunning(int axis) {
    return sdk()->isAxisRunning(axis);
}
int vxlm_readport(unsigned short* inputs) {
    // The pointer is handed to readPort as is, so the interface decides what a null pointer does.
    return sdk()->readPort(inputs);
}
int vxlm_getoutport(unsigned short* outputs) {
    return sdk()->readOutPort(outputs);
}
int vxlm_writeport(unsigned short outputs) {
    return sdk()->writePort(outputs);
}
int vxlm_setdevcfg(void) {
    // Each setdevcfg export passes its own number, from 1 to 4, to setDevCfg.
    return sdk()->setDevCfg(1);
}
int vxlm_setdevcfg2(void) {
    return sdk()->setDevCfg(2);
}
int vxlm_setdevcfg3(void) {
    return sdk()->setDevCfg(3);
}
int vxlm_setdevcfg4(void) {
    return sdk()->setDevCfg(4);
}
int vxlm_visionpointsinput(int count, const double* points) {
    // count and points are forwarded in the order received.
    return sdk()->visionPointsInput(count, points);
}

// ---- editing, names, files, previews, text contents ----

int vxlm_copyent(const char* name, const char* newName) {
    return sdk()->copyEntity(local(name), local(newName));
}
int vxlm_deleteent(const char* name) {
    return sdk()->deleteEntity(local(name));
}

int vxlm_groupent(const char* name1, const char* name2, const char* groupName, int pen) {
    // Builds a two-element list; a null name becomes a null QString inside it.
    return sdk()->groupEntities(QStringList{local(name1), local(name2)}, local(groupName), pen);
}

int vxlm_groupent2(const char** names, int count, const char* groupName, int pen) {
    QStringList list;
    // The guard stops at once for a null names array. A count of zero or less also gives an empty
    // list, which still goes to groupEntities.
    for (int i = 0; names && i < count; ++i)
        list << local(names[i]);
    return sdk()->groupEntities(list, local(groupName), pen);
}

int vxlm_ungroupent(const char* name) {
    return sdk()->ungroupEntity(local(name));
}
int vxlm_hatchent(const char* name, const char* hatchName) {
    return sdk()->hatchEntity(local(name), local(hatchName));
}
int vxlm_unhatchent(const char* name) {
    return sdk()->unhatchEntity(local(name));
}
int vxlm_moveent(const char* name, double dx, double dy) {
    // The name is decoded from the local code page; the offsets pass through unchanged.
    return sdk()->moveEntity(local(name), dx, dy);
}

int vxlm_rotateent(const char* name, double cx, double cy, double degrees) {
    return sdk()->rotateEntity(local(name), cx, cy, degrees);
}

int vxlm_scaleent(const char* name, double x, double y, double fx, double fy) {
    return sdk()->scaleEntity(local(name), x, y, fx, fy);
}

int vxlm_mirrorent(const char* name, double x, double y, bool aboutHorizontal, bool aboutVertical) {
    return sdk()->mirrorEntity(local(name), x, y, aboutHorizontal, aboutVertical);
}

int vxlm_reverseallentorder(void) {
    return sdk()->reverseAllOrder();
}
int vxlm_moveentitybefore(int index1, int index2) {
    return sdk()->moveEntityBefore(index1, index2);
}
int vxlm_moveentityafter(int index1, int index2) {
    return sdk()->moveEntityAfter(index1, index2);
}

int vxlm_changeentname(const char* name, const char* newName) {
    return sdk()->changeEntityName(local(name), local(newName));
}

int vxlm_setentityname(int index, const char* name) {
    return sdk()->setEntityName(index, local(name));
}

int vxlm_getentityname(int index, char* name) {
    // value starts empty and is copied into the caller's buffer only when getEntityName returns 0.
    QString text;
    const int rc = sdk()->getEntityName(index, text);
    if (rc == 0)
        copyOut(name, text.toLocal8Bit());
    return rc;
}

int vxlm_getentitycount(void) {
    return sdk()->entityCount();
}

int vxlm_getentsize(const char* name, double* minX, double* minY, double* maxX, double* maxY, double* z) {
    // The locals start at zero, and the caller's outputs are written only when entitySize returns
    // 0.
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    const int rc = sdk()->entitySize(local(name), a, b, c, d, e);
    if (rc == 0) {
        put(minX, a);
        put(minY, b);
        put(maxX, c);
        put(maxY, d);
        put(z, e);
    }
    return rc;
}

int vxlm_loadvxqfile(const char* file) {
    // The path is decoded from the local code page. loadFile's code is returned unchanged.
    return sdk()->loadFile(local(file));
}
int vxlm_saveentlibtofile(const char* file) {
    return sdk()->saveFile(local(file));
}
int vxlm_clearentlib(void) {
    return sdk()->clearDocument();
}

void* vxlm_getprevbitmap(void*, int width, int height) {
    // Requests a preview with an empty name. If preview gives no image, imageCell returns null.
    return imageCell(sdk()->preview(QString(), width, height));
}

void* vxlm_getprevbitmapbyname(const char* name, void*, int width, int height) {
    return imageCell(sdk()->preview(local(name), width, height));
}

int vxlm_gettextbyname(const char* name, char* text) {
    QString value;
    const int rc = sdk()->getTextByName(local(name), value);
    // The content is copied out as Latin-1, and only on success.
    if (rc == 0)
        copyOut(text, value.toLatin1());
    return rc;
}

int vxlm_changetextbyname(const char* name, const char* text) {
    // The name and replacement text are both decoded from the local code page.
    return sdk()->changeTextByName(local(name), local(text));
}

int vxlm_textresetsn(const char* name) {
    // The name is decoded from the local code page. textResetSn's code is the result.
    return sdk()->textResetSn(local(name));
}

} // extern "C"
