#pragma once
// Exchange records of the native vxq format: the program's marking objects, the native insert,
// image and variable text, the loop records (native hatch, spiral, combined object) and the
// laser parameters. Fields without a name of their own carry the group code they travel under.

#include <memory>
#include <string>
#include <vector>

#include "exchange/drw_entities.h"

class dxfReader;

class DRW_MultiArc : public DRW_Point {
public:
    DRW_MultiArc() { eType = EMULTIARC; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);
    void extrudeToWorld() override;

    // basePoint: the centre.
    double radious = 0.0;     // 40
    double startAngle = 0.0;  // 10910
    double endAngle = 360.0;  // 10911
    int reversed = 0;         // 10912
    double value10913 = 25.0; // real value of the multi-arc data
    int count10914 = 1;       // integer value of the multi-arc data
    bool sector = false;      // 10915: parts closed through the centre
    bool flag10916 = false;
};

// Time-delay step.
class DRW_Clock : public DRW_Entity {
public:
    DRW_Clock() { eType = ECLOCK; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    DRW_Coord position; // 10860..10862
    int delay = 0;      // 10863
};

// IO and axis step.
class DRW_IOControl : public DRW_Entity {
public:
    DRW_IOControl() { eType = EIOCONTROL; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    DRW_Coord position;    // 10800..10802
    std::string text;      // 10803: shown while the step runs
    int port = 0;          // 10804
    int kind = 0;          // 10805: 0 wait for input, 1 set output, 2 move one axis, 3 move X and Y
    int ioMode = 0;        // 10806
    int ioLevel = 0;       // 10807
    double axisTarget = 0; // 10870: axis target, or X target
    int axisAction = 0;    // 10871: 0 zero the position, 1 home, 2 move
    int axisNumber = 4;    // 10872
    int moveMode = 1;      // 10873
    double yTarget = 0;    // 10874
};

// Screw pattern.
class DRW_Screw : public DRW_Entity {
public:
    DRW_Screw() { eType = ESCREW; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    DRW_Coord position;                         // 10810..10812
    double sizeX = 0.0;                         // 10813
    double sizeY = 0.0;                         // 10814
    double radius = 0.0;                        // 10815
    double density = 0.0;                       // 10816
    double value10818 = 0.0;                    // second real of the screw data
    int count = 0;                              // 10819; below 3 read as 20
    bool flag = false;                          // 10900
    // m00, m01, m10, m11: a record without these groups keeps the identity, not a flat map.
    double transform[4] = {1.0, 0.0, 0.0, 1.0}; // 10901..10904
};

// Scale plate (ruler). Runs of groups are arrays: element i carries the run's first code + i.
class DRW_ScalePlate : public DRW_Entity {
public:
    DRW_ScalePlate() { eType = ESCALEPLATE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    std::string fontName;                  // 10820
    int int10821[2] = {0, 0};              // 10821, 10822
    DRW_Coord position;                    // 10823..10825
    double real10826[3] = {0, 0, 0};       // 10826..10828
    double real10830[3] = {0, 0, 0};       // 10830..10832
    double real10834[5] = {0, 0, 0, 0, 0}; // 10834..10838
    bool flag10839[9] = {};                // 10839..10847
    int int10848[6] = {0, 0, 0, 0, 0, 0};  // 10848..10853
    double real10854[3] = {0, 0, 0};       // 10854..10856
    int int10857 = 0;
    bool flag10858 = false;
    bool flag10859 = false;
    bool flag10905 = false;
    bool flag10950 = false;
    double transform[4] = {1.0, 0.0, 0.0, 1.0}; // 10864..10867, as above
};

class DRW_InsertVxq : public DRW_Insert {
public:
    DRW_InsertVxq() { eType = EINSERT; }
    void parseCode(int code, dxfReader* reader);

    int value10200 = 0; // update mode of an insert nested in a hatch or spiral
};

class DRW_ImageVxq : public DRW_Image {
public:
    DRW_ImageVxq() { eType = EIMAGE; }
    void parseCode(int code, dxfReader* reader);

    // Marking settings of the image.
    double real10070[6] = {0, 0, 0, 0, 0, 0}; // 10070..10075 (three x/y pairs)
    int int10076 = 0;
    bool flag10079[3] = {false, false, false}; // 10079..10081
    int int10100 = 0;
    int int10101 = 0;
    double real22223 = 0.0;
    bool flag22224 = false;
    std::string text22225; // list separated by ";"
};

// Multi-line text with variable parts.
class DRW_MTextVxq : public DRW_Text {
public:
    DRW_MTextVxq() {
        eType = EMTEXT;
        textgen = 1;
        alignV = 1;
    }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);
    void updateAngle();

    bool hasXAxisVec = false;
    double interlin = 1.0; // 44

    DRW_VariantList varItem;               // item being read
    std::vector<DRW_VariantList> varItems; // one list per variable item, 10001 .. 10033

    bool flag10000 = false;
    int int10003 = 0;
    bool flag10040 = false;
    double real10041 = 0.0;
    double real10042 = 0.0;
    bool flag10043 = false;
    double real10044 = 0.0;
    int int10045 = 0;
    int int10046 = 0;
    bool flag10047 = false;
    bool flag10048 = false;
    int int10049 = 0;
    bool flag10050 = false;
    std::string text10051;
    double real10052[5] = {0, 0, 0, 0, 0}; // 10052..10056
    bool flag10057 = false;
    std::string text10058;
    bool flag10059 = false;
    double real10060[4] = {0, 0, 0, 0}; // 10060..10063
    int int10064 = 0;
    int int10065 = 0;
    double real10066 = 0.0;
    bool flag10067[3] = {false, false, false}; // 10067..10069
    int int10098 = 0;
    int int10700[5] = {0, 0, 0, 0, 0};                        // 10700..10704
    double real10705[6] = {24.5, 0.33, -1.0, -1.0, 1.0, 0.0}; // 10705..10710
    std::string text10711 = "1&1&1#2&2&2#3&3&3#4&4&4";        // part spacing
    bool flag10712 = false;
    double real10714 = 0.0;
    double real10715 = 0.0;
    double real10716[4] = {1.0, 0.0, 0.0, 1.0}; // 10716..10719, as above
};

class DRW_Combine;

// Nested records of the native hatch and the spiral: the last one read stays current until the
// next edge is made.
struct DRW_NestedCursors {
    void clear();

    std::shared_ptr<DRW_MTextVxq> mtext;
    std::shared_ptr<DRW_Combine> combine;
    std::shared_ptr<DRW_InsertVxq> insert;
    std::shared_ptr<DRW_ScalePlate> scalePlate;
    std::shared_ptr<DRW_Screw> screw;
};

// One marking object made of parts (points, lines, arcs, circles, ellipses, polylines,
// multi-arcs); each loop's edges are the parts.
class DRW_Combine : public DRW_Entity {
public:
    DRW_Combine() { eType = ECOMBINE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);
    // Group 72: makes a part of `kind` in the current loop and reads it up to group 20001, 97 or 98.
    void readChild(int kind, dxfReader* reader);
    void appendLoop(const std::shared_ptr<DRW_HatchLoop>& loop) { looplist.push_back(loop); }

    int loopsnum = 0; // declared count (group 91)
    std::vector<std::shared_ptr<DRW_HatchLoop>> looplist;
    std::shared_ptr<DRW_HatchLoop> loop;
};

// Native hatch: boundaries may hold texts, inserts, combined objects, scale plates and screws;
// the fill settings travel in the parameter sets (group 10100 and the 18 groups after it).
class DRW_HatchVxq : public DRW_Hatch {
public:
    DRW_HatchVxq() { eType = EHATCH; }
    void parseCode(int code, dxfReader* reader);

    std::vector<DRW_VariantList> paramSets;
    DRW_NestedCursors nested;

private:
    int takeGroup(int code, dxfReader* reader);
};

// Spiral: loops of edges and one flat parameter list (groups 10906..10909).
class DRW_Luoxuanxian : public DRW_Point {
public:
    DRW_Luoxuanxian() { eType = ELUOXUANXIAN; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    void appendLoop(const std::shared_ptr<DRW_HatchLoop>& loop) { looplist.push_back(loop); }

    int loopsnum = 0; // declared count (group 91)
    std::vector<std::shared_ptr<DRW_HatchLoop>> looplist;
    DRW_VariantList params;
    DRW_EdgeCursors cursors;
    DRW_NestedCursors nested;

private:
    int takeGroup(int code, dxfReader* reader);
};

// Laser parameters of the pens and the document's marking settings (LASERPARAM section).
class DRW_LaserParam : public DRW_Entity {
public:
    DRW_LaserParam() = default;
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    // Takes the current group and the following ones; returns the code of the first group it has
    // not taken: 0 at the end of the record, -1 at the end of the input.
    int parseCode(int code, dxfReader* reader);

    // Each takes the run of groups of its range and returns the first code outside it, or -1.
    int parsePenGroups(int code, dxfReader* reader);            // 10500..10531
    int parseSettingGroups(int code, dxfReader* reader);        // 10548..10555
    int parseDocumentRecordGroups(int code, dxfReader* reader); // 10556..10564

    std::vector<DRW_VariantList> penParams; // one list per pen, closed by group 10530
    DRW_VariantList markSettings;           // 10548..10555
    DRW_VariantList graphicValues;          // 10556..10564

private:
    // Values of the pen, settings or record being read.
    DRW_VariantList penRun_;
    DRW_VariantList settingRun_;
    DRW_VariantList recordRun_;
};
