/*
 * Keeps header variables by name, each as a variant owned by the map, and writes them back in a
 * fixed order. While reading, parseCode opens a variable at each group 9 and fills it from the
 * groups that follow; $ACADVER and $DWGCODEPAGE also switch the reader's encoding. Each getter
 * removes the variable it reads, so a value can be taken only once. write relies on that: it walks
 * kRows, writing the stored value or the row's default, runs the special rows' own logic, and
 * traces whatever is left.
 */
#include "exchange/drw_header.h"

#include <cstdio>

#include "exchange/drw_debug.h"
#include "exchange/dxfreader.h"
#include "exchange/dxfwriter.h"

DRW_HeaderVars::DRW_HeaderVars() = default;
DRW_HeaderVars::~DRW_HeaderVars() = default;

// Delegates to operator=, so a copy also starts with no parse cursor and no seed offset.
DRW_HeaderVars::DRW_HeaderVars(const DRW_HeaderVars& other) {
    *this = other;
}

DRW_HeaderVars& DRW_HeaderVars::operator=(const DRW_HeaderVars& other) {
    // Self-assignment must return early: vars is cleared next, which would destroy the very
    // variants about to be copied.
    if (this == &other)
        return *this;
    // Each variant is copied into a new unique_ptr, so the two objects never share or free each
    // other's values.
    vars.clear();
    for (const auto& kv : other.vars)
        vars.emplace(kv.first, std::make_unique<DRW_Variant>(*kv.second));
    comments = other.comments;
    // curr_ pointed into the other object's map. Keeping it would let a later parseCode write into
    // the other object's variants.
    name_.clear();
    curr_ = nullptr;
    version_ = other.version_;
    handSeed_ = other.handSeed_;
    // The offset describes a stream that this object never wrote to, so it starts again at -1
    // until write records one.
    handseedOffset_ = -1;
    linetypeCtrl = other.linetypeCtrl;
    layerCtrl = other.layerCtrl;
    styleCtrl = other.styleCtrl;
    dimstyleCtrl = other.dimstyleCtrl;
    appidCtrl = other.appidCtrl;
    blockCtrl = other.blockCtrl;
    viewCtrl = other.viewCtrl;
    ucsCtrl = other.ucsCtrl;
    vportCtrl = other.vportCtrl;
    vpEntHeaderCtrl = other.vpEntHeaderCtrl;
    return *this;
}

// Replaces any earlier value under the name and makes the new one current, so that parseCode's
// following groups fill it. The raw pointer is taken before the move, because value is empty
// afterwards. It stays valid until the name is stored again or taken.
DRW_Variant* DRW_HeaderVars::store(const std::string& name, std::unique_ptr<DRW_Variant> value) {
    DRW_Variant* raw = value.get();
    vars[name] = std::move(value); // an earlier value of the name is released
    curr_ = raw;
    return raw;
}

// Each add function builds a variant with the given group code and goes through store, so the
// added variable also becomes the current one.
void DRW_HeaderVars::addCoord(const std::string& name, const DRW_Coord& value, int code) {
    store(name, std::make_unique<DRW_Variant>(code, value));
}

void DRW_HeaderVars::addDouble(const std::string& name, double value, int code) {
    store(name, std::make_unique<DRW_Variant>(code, value));
}

void DRW_HeaderVars::addInt(const std::string& name, int value, int code) {
    store(name, std::make_unique<DRW_Variant>(code, value));
}

void DRW_HeaderVars::addStr(const std::string& name, const std::string& value, int code) {
    store(name, std::make_unique<DRW_Variant>(code, value));
}

// Lines are joined with a newline only between entries. For example, adding "a" and then "b" gives
// "a\nb", with no leading or trailing newline.
void DRW_HeaderVars::addComment(const std::string& text) {
    if (!comments.empty())
        comments += '\n';
    comments += text;
}

namespace {

// Removes the variable; returns it when present.
std::unique_ptr<DRW_Variant> take(std::map<std::string, std::unique_ptr<DRW_Variant>>& vars,
                                  const std::string& name) {
    // The variable is removed whether or not the caller can use its type.
    auto it = vars.find(name);
    if (it == vars.end())
        return nullptr;
    std::unique_ptr<DRW_Variant> v = std::move(it->second);
    vars.erase(it);
    return v;
}

} // namespace

// A variable of the wrong type is removed as well, and false is returned with *value unchanged, so
// a caller's default survives. The getters below follow the same rule.
bool DRW_HeaderVars::getCoord(const std::string& name, DRW_Coord* value) {
    std::unique_ptr<DRW_Variant> v = take(vars, name);
    if (!v || v->type() != DRW_Variant::COORD)
        return false;
    *value = v->coord();
    return true;
}

bool DRW_HeaderVars::getDouble(const std::string& name, double* value) {
    std::unique_ptr<DRW_Variant> v = take(vars, name);
    if (!v || v->type() != DRW_Variant::DOUBLE)
        return false;
    *value = v->d();
    return true;
}

bool DRW_HeaderVars::getInt(const std::string& name, int* value) {
    std::unique_ptr<DRW_Variant> v = take(vars, name);
    if (!v || v->type() != DRW_Variant::INTEGER)
        return false;
    *value = v->i();
    return true;
}

bool DRW_HeaderVars::getStr(const std::string& name, std::string* value) {
    std::unique_ptr<DRW_Variant> v = take(vars, name);
    if (!v || v->type() != DRW_Variant::STRING)
        return false;
    *value = v->str();
    return true;
}

void DRW_HeaderVars::parseCode(int code, dxfReader* reader) {
    // Group 9 names a new variable. Its empty variant becomes current, and a repeated name
    // releases the earlier value.
    if (code == 9) {
        name_ = reader->heldString();
        // Before AC1015 the name $DIMUNIT is stored as $DIMLUNIT, which is the name write looks up
        // first. version_ is only known once $ACADVER has been read.
        if (version_ < AC1015 && name_ == "$DIMUNIT")
            name_ = "$DIMLUNIT";
        store(name_, std::make_unique<DRW_Variant>());
        return;
    }
    // Value groups that arrive before any group 9 have no variable to fill; they are reported to
    // the trace and dropped.
    if (!curr_) {
        DRW_Debug::instance()->print("invalid header code: ");
        DRW_Debug::instance()->printNumber(code);
        DRW_Debug::instance()->print("\n");
        return;
    }
    switch (code) {
    case 1:
        curr_->addString(1, reader->heldUtf8String());
        // The version text picks the reader's encoding. version_ follows it, so later names are
        // checked against the file's version.
        if (name_ == "$ACADVER") {
            reader->encoding().selectVersionByName(curr_->str(), true);
            version_ = reader->encoding().version();
            // A code page named before the version still holds: the version only picks a default.
            auto page = vars.find("$DWGCODEPAGE");
            if (page != vars.end() && page->second->type() == DRW_Variant::STRING)
                reader->encoding().selectCodePage(page->second->str(), true);
        }
        break;
    // These string groups are stored under their own group code.
    case 2:
    case 6:
    case 7:
    case 8:
    case 390:
        curr_->addString(code, reader->heldUtf8String());
        break;
    case 3:
        curr_->addString(3, reader->heldUtf8String());
        // The stored code page is replaced with the name the encoding actually selected, so a
        // later write starts from that name.
        if (name_ == "$DWGCODEPAGE") {
            reader->encoding().selectCodePage(curr_->str(), true);
            curr_->addString(3, reader->encoding().codePage());
        }
        break;
    // Group 10 starts a point with y and z at zero. 20 and 30 then fill it through setCoordY and
    // setCoordZ, so 10 must come first.
    case 10:
        curr_->addCoord(10, DRW_Coord(reader->heldDouble(), 0.0, 0.0));
        break;
    case 20:
        curr_->setCoordY(reader->heldDouble());
        break;
    case 30:
        curr_->setCoordZ(reader->heldDouble());
        break;
    case 40:
    case 50:
        curr_->addDouble(code, reader->heldDouble());
        break;
    case 62:
    case 70:
    case 280:
    case 290:
    case 370:
    case 380:
        curr_->addInt(code, reader->heldInt());
        break;
    // Any other code is ignored, and the current variable keeps whatever it held.
    default:
        break;
    }
}

// ---------------------------------------------------------------- writing

namespace {

// Value forms of the fixed variable list.
enum Form {
    FInt,     // integer group, the stored integer else the default
    FDouble,  // double group
    FBool,    // boolean group, stored integer != 0
    FPoint,   // 10, 20, 30
    FPoint2,  // 10, 20
    FText,    // text group: stored text converted, default as is
    FTextCaps // as FText, upper-cased for R12 targets
};

// Version ranges of the rows.
enum Range { All, R12Only, R13Up, R14Down, V2000Up, V2004Up, V2007Up, V2010Up, Special };

// One header variable in write order: the versions that get it, its form and group code, and its
// defaults.
struct Row {
    Range range;
    const char* name;
    Form form;
    int code;
    double dx, dy, dz; // numeric default (dx also the integer default)
    const char* text;  // text default
};

// Special rows fall to the default and never pass, which is why write handles them before this
// test. For example, R13Up with AC1009 is false.
bool inRange(Range r, int v) {
    switch (r) {
    case All:
        return true;
    case R12Only:
        return v <= AC1009;
    case R13Up:
        return v >= AC1012;
    case R14Down:
        return v <= AC1014;
    case V2000Up:
        return v >= AC1015;
    case V2004Up:
        return v >= AC1018;
    case V2007Up:
        return v >= AC1021;
    case V2010Up:
        return v >= AC1024;
    default:
        return false;
    }
}

// The row macros fill unused fields with zero or null. P and P2 always use group 10, and MARK
// makes a Special row whose name is a label that write compares.
#define I(r, n, c, v)                                                                                        \
    { r, n, FInt, c, v, 0, 0, nullptr }
#define D(r, n, c, v)                                                                                        \
    { r, n, FDouble, c, v, 0, 0, nullptr }
#define B(r, n, c, v)                                                                                        \
    { r, n, FBool, c, v, 0, 0, nullptr }
#define P(r, n, x, y, z)                                                                                     \
    { r, n, FPoint, 10, x, y, z, nullptr }
#define P2(r, n, x, y)                                                                                       \
    { r, n, FPoint2, 10, x, y, 0, nullptr }
#define T(r, n, c, t)                                                                                        \
    { r, n, FText, c, 0, 0, 0, t }
#define TC(r, n, c, t)                                                                                       \
    { r, n, FTextCaps, c, 0, 0, 0, t }
#define MARK(n)                                                                                              \
    { Special, n, FInt, 0, 0, 0, 0, nullptr }

// Row order is output order. The MARK rows stand where write emits variables with logic of their
// own.
const Row kRows[] = {
    P(All, "$INSBASE", 0, 0, 0),
    P(All, "$EXTMIN", 1e20, 1e20, 1e20),
    P(All, "$EXTMAX", -1e20, -1e20, -1e20),
    P2(All, "$LIMMIN", 0, 0),
    P2(All, "$LIMMAX", 420, 297),
    I(All, "$ORTHOMODE", 70, 0),
    I(All, "$REGENMODE", 70, 1),
    I(All, "$FILLMODE", 70, 1),
    I(All, "$QTEXTMODE", 70, 0),
    I(All, "$MIRRTEXT", 70, 0),
    I(R12Only, "$DRAGMODE", 70, 2),
    D(All, "$LTSCALE", 40, 1),
    I(R12Only, "$OSMODE", 70, 0),
    I(All, "$ATTMODE", 70, 0),
    D(All, "$TEXTSIZE", 40, 2.5),
    D(All, "$TRACEWID", 40, 15.68),
    TC(All, "$TEXTSTYLE", 7, "STANDARD"),
    TC(All, "$CLAYER", 8, "0"),
    TC(All, "$CELTYPE", 6, "BYLAYER"),
    I(All, "$CECOLOR", 62, 256),
    D(R13Up, "$CELTSCALE", 40, 1),
    I(R13Up, "$DISPSILH", 70, 0),
    D(All, "$DIMSCALE", 40, 2.5),
    D(All, "$DIMASZ", 40, 2.5),
    D(All, "$DIMEXO", 40, 0.625),
    D(All, "$DIMDLI", 40, 3.75),
    D(All, "$DIMRND", 40, 0),
    D(All, "$DIMDLE", 40, 0),
    D(All, "$DIMEXE", 40, 1.25),
    D(All, "$DIMTP", 40, 0),
    D(All, "$DIMTM", 40, 0),
    D(All, "$DIMTXT", 40, 2.5),
    D(All, "$DIMCEN", 40, 2.5),
    D(All, "$DIMTSZ", 40, 0),
    I(All, "$DIMTOL", 70, 0),
    I(All, "$DIMLIM", 70, 0),
    I(All, "$DIMTIH", 70, 0),
    I(All, "$DIMTOH", 70, 0),
    I(All, "$DIMSE1", 70, 0),
    I(All, "$DIMSE2", 70, 0),
    I(All, "$DIMTAD", 70, 1),
    I(All, "$DIMZIN", 70, 8),
    TC(All, "$DIMBLK", 1, ""),
    I(All, "$DIMASO", 70, 1),
    I(All, "$DIMSHO", 70, 1),
    TC(All, "$DIMPOST", 1, ""),
    TC(All, "$DIMAPOST", 1, ""),
    I(All, "$DIMALT", 70, 0),
    I(All, "$DIMALTD", 70, 3),
    D(All, "$DIMALTF", 40, 0.03937),
    D(All, "$DIMLFAC", 40, 1),
    I(All, "$DIMTOFL", 70, 1),
    D(All, "$DIMTVP", 40, 0),
    I(All, "$DIMTIX", 70, 0),
    I(All, "$DIMSOXD", 70, 0),
    I(All, "$DIMSAH", 70, 0),
    TC(All, "$DIMBLK1", 1, ""),
    TC(All, "$DIMBLK2", 1, ""),
    TC(All, "$DIMSTYLE", 2, "STANDARD"),
    I(All, "$DIMCLRD", 70, 0),
    I(All, "$DIMCLRE", 70, 0),
    I(All, "$DIMCLRT", 70, 0),
    D(All, "$DIMTFAC", 40, 1),
    D(All, "$DIMGAP", 40, 0.625),
    I(R13Up, "$DIMJUST", 70, 0),
    I(R13Up, "$DIMSD1", 70, 0),
    I(R13Up, "$DIMSD2", 70, 0),
    I(R13Up, "$DIMTOLJ", 70, 0),
    I(R13Up, "$DIMTZIN", 70, 8),
    I(R13Up, "$DIMALTZ", 70, 0),
    I(R13Up, "$DIMALTTZ", 70, 0),
    I(R13Up, "$DIMUPT", 70, 0),
    I(R13Up, "$DIMDEC", 70, 2),
    I(R13Up, "$DIMTDEC", 70, 2),
    I(R13Up, "$DIMALTU", 70, 2),
    I(R13Up, "$DIMALTTD", 70, 3),
    T(R13Up, "$DIMTXSTY", 7, "STANDARD"),
    I(R13Up, "$DIMAUNIT", 70, 0),
    I(R13Up, "$DIMADEC", 70, 0),
    D(R13Up, "$DIMALTRND", 40, 0),
    I(R13Up, "$DIMAZIN", 70, 0),
    I(R13Up, "$DIMDSEP", 70, 44),
    I(R13Up, "$DIMATFIT", 70, 3),
    I(R13Up, "$DIMFRAC", 70, 0),
    T(R13Up, "$DIMLDRBLK", 1, "STANDARD"),
    MARK("linear unit"),
    I(R13Up, "$DIMLWD", 70, -2),
    I(R13Up, "$DIMLWE", 70, -2),
    I(R13Up, "$DIMTMOVE", 70, 0),
    D(V2007Up, "$DIMFXL", 40, 1),
    I(V2007Up, "$DIMFXLON", 70, 0),
    D(V2007Up, "$DIMJOGANG", 40, 0.7854),
    I(V2007Up, "$DIMTFILL", 70, 0),
    I(V2007Up, "$DIMTFILLCLR", 70, 0),
    I(V2007Up, "$DIMARCSYM", 70, 0),
    T(V2007Up, "$DIMLTYPE", 6, ""),
    T(V2007Up, "$DIMLTEX1", 6, ""),
    T(V2007Up, "$DIMLTEX2", 6, ""),
    I(V2010Up, "$DIMTXTDIRECTION", 70, 0),
    I(All, "$LUNITS", 70, 2),
    I(All, "$LUPREC", 70, 4),
    D(All, "$SKETCHINC", 40, 1),
    D(All, "$FILLETRAD", 40, 0),
    I(All, "$AUNITS", 70, 0),
    I(All, "$AUPREC", 70, 2),
    TC(All, "$MENU", 1, "."),
    D(All, "$ELEVATION", 40, 0),
    D(All, "$PELEVATION", 40, 0),
    D(All, "$THICKNESS", 40, 0),
    I(All, "$LIMCHECK", 70, 0),
    I(R14Down, "$BLIPMODE", 70, 0),
    D(All, "$CHAMFERA", 40, 0),
    D(All, "$CHAMFERB", 40, 0),
    D(R13Up, "$CHAMFERC", 40, 0),
    D(R13Up, "$CHAMFERD", 40, 0),
    I(All, "$SKPOLY", 70, 0),
    I(All, "$USRTIMER", 70, 1),
    D(All, "$ANGBASE", 50, 0),
    I(All, "$ANGDIR", 70, 0),
    I(All, "$PDMODE", 70, 34),
    D(All, "$PDSIZE", 40, 0),
    D(All, "$PLINEWID", 40, 0),
    I(R12Only, "$COORDS", 70, 2),
    I(All, "$SPLFRAME", 70, 0),
    I(All, "$SPLINETYPE", 70, 2),
    I(All, "$SPLINESEGS", 70, 8),
    I(R12Only, "$ATTDIA", 70, 1),
    I(R12Only, "$ATTREQ", 70, 1),
    I(R12Only, "$HANDLING", 70, 1),
    MARK("$HANDSEED"),
    I(All, "$SURFTAB1", 70, 6),
    I(All, "$SURFTAB2", 70, 6),
    I(All, "$SURFTYPE", 70, 6),
    I(All, "$SURFU", 70, 6),
    I(All, "$SURFV", 70, 6),
    T(R13Up, "$UCSBASE", 2, ""),
    TC(All, "$UCSNAME", 2, ""),
    P(All, "$UCSORG", 0, 0, 0),
    P(All, "$UCSXDIR", 1, 0, 0),
    P(All, "$UCSYDIR", 0, 1, 0),
    T(R13Up, "$UCSORTHOREF", 2, ""),
    I(R13Up, "$UCSORTHOVIEW", 70, 0),
    P(R13Up, "$UCSORGTOP", 0, 0, 0),
    P(R13Up, "$UCSORGBOTTOM", 0, 0, 0),
    P(R13Up, "$UCSORGLEFT", 0, 0, 0),
    P(R13Up, "$UCSORGRIGHT", 0, 0, 0),
    P(R13Up, "$UCSORGFRONT", 0, 0, 0),
    P(R13Up, "$UCSORGBACK", 0, 0, 0),
    T(R13Up, "$PUCSBASE", 2, ""),
    TC(All, "$PUCSNAME", 2, ""),
    P(All, "$PUCSORG", 0, 0, 0),
    P(All, "$PUCSXDIR", 1, 0, 0),
    P(All, "$PUCSYDIR", 0, 1, 0),
    T(R13Up, "$PUCSORTHOREF", 2, ""),
    I(R13Up, "$PUCSORTHOVIEW", 70, 0),
    P(R13Up, "$PUCSORGTOP", 0, 0, 0),
    P(R13Up, "$PUCSORGBOTTOM", 0, 0, 0),
    P(R13Up, "$PUCSORGLEFT", 0, 0, 0),
    P(R13Up, "$PUCSORGRIGHT", 0, 0, 0),
    P(R13Up, "$PUCSORGFRONT", 0, 0, 0),
    P(R13Up, "$PUCSORGBACK", 0, 0, 0),
    I(All, "$USERI1", 70, 0),
    I(All, "$USERI2", 70, 0),
    I(All, "$USERI3", 70, 0),
    I(All, "$USERI4", 70, 0),
    I(All, "$USERI5", 70, 0),
    D(All, "$USERR1", 40, 0),
    D(All, "$USERR2", 40, 0),
    D(All, "$USERR3", 40, 0),
    D(All, "$USERR4", 40, 0),
    D(All, "$USERR5", 40, 0),
    I(All, "$WORLDVIEW", 70, 1),
    I(All, "$SHADEDGE", 70, 3),
    I(All, "$SHADEDIF", 70, 70),
    I(All, "$TILEMODE", 70, 1),
    I(All, "$MAXACTVP", 70, 64),
    P(R13Up, "$PINSBASE", 0, 0, 0),
    I(All, "$PLIMCHECK", 70, 0),
    P(All, "$PEXTMIN", 0, 0, 0),
    P(All, "$PEXTMAX", 0, 0, 0),
    MARK("grid and view"),
    P2(All, "$PLIMMIN", 0, 0),
    P2(All, "$PLIMMAX", 297, 210),
    I(All, "$UNITMODE", 70, 0),
    I(All, "$VISRETAIN", 70, 1),
    I(All, "$PLINEGEN", 70, 0),
    I(All, "$PSLTSCALE", 70, 1),
    I(R13Up, "$TREEDEPTH", 70, 3020),
    T(R13Up, "$CMLSTYLE", 2, "Standard"),
    I(R13Up, "$CMLJUST", 70, 0),
    D(R13Up, "$CMLSCALE", 40, 20),
    I(R13Up, "$PROXYGRAPHICS", 70, 1),
    I(R13Up, "$MEASUREMENT", 70, 1),
    I(R13Up, "$CELWEIGHT", 370, -1),
    I(R13Up, "$ENDCAPS", 280, 0),
    I(R13Up, "$JOINSTYLE", 280, 0),
    B(R13Up, "$LWDISPLAY", 290, 0),
    I(V2000Up, "$INSUNITS", 70, 0),
    T(R13Up, "$HYPERLINKBASE", 1, ""),
    T(R13Up, "$STYLESHEET", 1, ""),
    B(R13Up, "$XEDIT", 290, 1),
    I(R13Up, "$CEPSNTYPE", 380, 0),
    B(R13Up, "$PSTYLEMODE", 290, 1),
    B(R13Up, "$EXTNAMES", 290, 1),
    D(R13Up, "$PSVPSCALE", 40, 0),
    B(R13Up, "$OLESTARTUP", 290, 0),
    I(V2004Up, "$SORTENTS", 280, 127),
    I(V2004Up, "$INDEXCTL", 280, 0),
    I(V2004Up, "$HIDETEXT", 280, 1),
    MARK("$XCLIPFRAME"),
    I(V2004Up, "$HALOGAP", 280, 0),
    I(V2004Up, "$OBSCOLOR", 70, 257),
    I(V2004Up, "$OBSLTYPE", 280, 0),
    I(V2004Up, "$INTERSECTIONDISPLAY", 280, 0),
    I(V2004Up, "$INTERSECTIONCOLOR", 70, 257),
    I(V2004Up, "$DIMASSOC", 280, 1),
    T(V2004Up, "$PROJECTNAME", 1, ""),
    B(V2007Up, "$CAMERADISPLAY", 290, 0),
    D(V2007Up, "$LENSLENGTH", 40, 50),
    D(V2007Up, "$CAMERAHEIGHT", 40, 0),
    D(V2007Up, "$STEPSPERSEC", 40, 2),
    D(V2007Up, "$STEPSIZE", 40, 50),
    D(V2007Up, "$3DDWFPREC", 40, 2),
    D(V2007Up, "$PSOLWIDTH", 40, 5),
    D(V2007Up, "$PSOLHEIGHT", 40, 80),
    D(V2007Up, "$LOFTANG1", 40, 1.5707963267948966),
    D(V2007Up, "$LOFTANG2", 40, 1.5707963267948966),
    D(V2007Up, "$LOFTMAG1", 40, 0),
    D(V2007Up, "$LOFTMAG2", 40, 0),
    I(V2007Up, "$LOFTPARAM", 70, 7),
    I(V2007Up, "$LOFTNORMALS", 280, 1),
    D(V2007Up, "$LATITUDE", 40, 1),
    D(V2007Up, "$LONGITUDE", 40, 1),
    D(V2007Up, "$NORTHDIRECTION", 40, 0),
    I(V2007Up, "$TIMEZONE", 70, -8000),
    I(V2007Up, "$LIGHTGLYPHDISPLAY", 280, 1),
    I(V2007Up, "$TILEMODELIGHTSYNCH", 280, 1),
    I(V2007Up, "$DWFFRAME", 280, 2),
    I(V2007Up, "$DGNFRAME", 280, 0),
    I(V2007Up, "$SOLIDHIST", 280, 1),
    I(V2007Up, "$SHOWHIST", 280, 1),
    B(V2007Up, "$REALWORLDSCALE", 290, 1),
    I(V2007Up, "$INTERFERECOLOR", 62, 1),
    I(V2007Up, "$CSHADOW", 280, 0),
    D(V2007Up, "$SHADOWPLANELOCATION", 40, 0),
};

#undef I
#undef D
#undef B
#undef P
#undef P2
#undef T
#undef TC
#undef MARK

} // namespace

// Writes the HEADER section for version ver and returns the writer's state. Every variable read
// here is removed from the map, so a second call writes only defaults for them.
bool DRW_HeaderVars::write(dxfWriter* w, int ver) {
    // The value -1 means no seed position has been recorded yet; the $HANDSEED row sets it.
    handseedOffset_ = -1;
    w->writeStringGroup(2, "HEADER");

    // Versions up to AC1009 write AC1009, and the rest up to AC1014 write AC1014. AC1015, AC1018,
    // AC1024 and AC1027 write their own names, and anything else falls to AC1021. For example,
    // AC1012 writes AC1014.
    const char* verText = "AC1021";
    if (ver <= AC1009)
        verText = "AC1009";
    else if (ver <= AC1014)
        verText = "AC1014";
    else if (ver == AC1015)
        verText = "AC1015";
    else if (ver == AC1018)
        verText = "AC1018";
    else if (ver == AC1024)
        verText = "AC1024";
    else if (ver == AC1027)
        verText = "AC1027";
    w->writeStringGroup(9, "$ACADVER");
    w->writeStringGroup(1, verText);
    // The writer's encoding follows the version written, before the code page is chosen.
    w->encoding().selectVersionByName(verText, true);
    // The version written comes from ver, so any stored version variables are discarded; this
    // keeps them out of the leftover trace.
    take(vars, "$ACADVER");
    take(vars, "$ACADMAINTVER");

    // ANSI_1252 is used when no string page is stored. The name written is the one the encoding
    // selected.
    std::string page = "ANSI_1252";
    getStr("$DWGCODEPAGE", &page);
    w->encoding().selectCodePage(page, true);
    w->writeStringGroup(9, "$DWGCODEPAGE");
    w->writeStringGroup(3, w->encoding().codePage());

    for (const Row& row : kRows) {
        const std::string name = row.name;
        if (row.range == Special) {
            if (name == "linear unit") {
                // The linear unit row is written only from AC1012 on.
                if (ver < AC1012)
                    continue;
                int unit = 2;
                // $DIMUNIT is read only when $DIMLUNIT is missing or not an integer. If both
                // exist, $DIMUNIT stays in the map and shows up in the trace.
                if (!getInt("$DIMLUNIT", &unit) && !getInt("$DIMUNIT", &unit))
                    unit = 2;
                // Values outside 1 to 6 become 2; for example, a stored 7 is written as 2.
                if (unit < 1 || unit > 6)
                    unit = 2;
                w->writeStringGroup(9, ver <= AC1014 ? "$DIMUNIT" : "$DIMLUNIT");
                w->writeInt16Group(70, unit);
            } else if (name == "$HANDSEED") {
                // The seed is the next free handle; the writing driver patches the final value
                // into this fixed-width field once every handle has been given out.
                char seed[16];
                // The seed is written in uppercase hex, zero-padded to handseedWidth digits. A
                // fixed width lets a larger final value overwrite it in place.
                std::snprintf(seed, sizeof seed, "%0*X", handseedWidth, handSeed_);
                w->writeStringGroup(9, "$HANDSEED");
                std::streamoff at = -1;
                // The position the writer reports for this group is kept in handseedOffset_ for
                // the later patch.
                w->writeStringGroupAt(5, seed, &at);
                handseedOffset_ = at;
            } else if (name == "$XCLIPFRAME") {
                // $XCLIPFRAME is written from AC1018 on, as group 290 up to AC1021 and as group
                // 280 after that.
                if (ver < AC1018)
                    continue;
                int v = 0;
                getInt("$XCLIPFRAME", &v);
                w->writeStringGroup(9, "$XCLIPFRAME");
                w->writeBoolGroup(ver <= AC1021 ? 290 : 280, v != 0);
            } else if (name == "grid and view") {
                // These variables have no defaults and are written only when stored with the right
                // type. iv and c are reused for each one, and only x and y are written.
                int iv = 0;
                DRW_Coord c;
                if (getInt("$GRIDMODE", &iv)) {
                    w->writeStringGroup(9, "$GRIDMODE");
                    w->writeInt16Group(70, iv);
                }
                if (getInt("$SNAPSTYLE", &iv)) {
                    w->writeStringGroup(9, "$SNAPSTYLE");
                    w->writeInt16Group(70, iv);
                }
                if (getCoord("$GRIDUNIT", &c)) {
                    w->writeStringGroup(9, "$GRIDUNIT");
                    w->writeDoubleGroup(10, c.x);
                    w->writeDoubleGroup(20, c.y);
                }
                if (getCoord("$VIEWCTR", &c)) {
                    w->writeStringGroup(9, "$VIEWCTR");
                    w->writeDoubleGroup(10, c.x);
                    w->writeDoubleGroup(20, c.y);
                }
            }
            // Special rows never reach the range test or the form switch below.
            continue;
        }
        if (!inRange(row.range, ver))
            continue;
        w->writeStringGroup(9, name);
        switch (row.form) {
        case FInt: {
            // The integer default is dx truncated, for example 256 for $CECOLOR. getInt replaces
            // it only when an integer is stored.
            int v = static_cast<int>(row.dx);
            getInt(name, &v);
            w->writeInt16Group(row.code, v);
            break;
        }
        case FDouble: {
            double v = row.dx;
            getDouble(name, &v);
            w->writeDoubleGroup(row.code, v);
            break;
        }
        case FBool: {
            // A stored integer is written as true whenever it is not zero, and the row's default
            // goes through the same test.
            int v = static_cast<int>(row.dx);
            getInt(name, &v);
            w->writeBoolGroup(row.code, v != 0);
            break;
        }
        case FPoint:
        case FPoint2: {
            DRW_Coord c(row.dx, row.dy, row.dz);
            getCoord(name, &c);
            w->writeDoubleGroup(10, c.x);
            w->writeDoubleGroup(20, c.y);
            // FPoint2 rows write only x and y; the z default is ignored.
            if (row.form == FPoint)
                w->writeDoubleGroup(30, c.z);
            break;
        }
        case FText:
        case FTextCaps: {
            std::string v;
            if (getStr(name, &v)) {
                // Only stored text is upper-cased, and only for AC1009 and earlier targets.
                // Defaults go out unchanged through writeStringGroup.
                if (row.form == FTextCaps && ver <= AC1009)
                    w->writeUtf8UpperGroup(row.code, v);
                else
                    w->writeUtf8Group(row.code, v);
            } else {
                w->writeStringGroup(row.code, row.text);
            }
            break;
        }
        }
    }

    // Whatever the fixed order never asked for stays in the map; the trace lists it.
    for (const auto& kv : vars) {
        // The names left over were stored but are not asked for by any row at this version, so
        // they are traced and not written.
        DRW_Debug::instance()->print(kv.first);
        DRW_Debug::instance()->print("\n");
    }
    // Groups are still written after a failure; only the final state reports it.
    return w->good();
}
