#pragma once
// Reader of compiled shape fonts (".shx": plain shape fonts, big fonts and unicode fonts).
// A font hands it the file once and then asks for one letter at a time; the letter's shape
// bytes run through a small pen interpreter whose pieces come back as straight segments.
//
// Shape files come from anywhere, so every index entry, definition and operand is checked
// against the file, subshapes nest only so deep and one letter does only so much work.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

#include "engine/text/dv_font.h"

// One drawn piece of a letter.
class dxfObject {
public:
    enum Type { TypeLine = 1, TypeArc = 2 };
    explicit dxfObject(int type) : type(type) {}
    virtual ~dxfObject() = default;
    int type;
};

class dxfLine : public dxfObject {
public:
    dxfLine(double x1, double y1, double x2, double y2)
        : dxfObject(TypeLine), x1(x1), y1(y1), z1(0.0), x2(x2), y2(y2), z2(0.0) {}
    double x1, y1, z1;
    double x2, y2, z2;
};

// Angles in degrees at the pen's start and end point, not reduced to one turn. sweep is
// the signed angle the pen turned through (positive counter-clockwise); the two angles
// alone cannot tell a full circle or the direction.
class dxfArc : public dxfObject {
public:
    dxfArc(double cx, double cy, double radius, double startAngle, double endAngle, double sweep)
        : dxfObject(TypeArc), cx(cx), cy(cy), cz(0.0), radius(radius), startAngle(startAngle),
          endAngle(endAngle), sweep(sweep) {}
    double cx, cy, cz;
    double radius;
    double startAngle;
    double endAngle;
    double sweep;
};

struct ShxIndexEntry {
    int code = 0;
    int offset = 0; // of the definition in the file buffer
    int length = 0; // of the definition in bytes
};

class Shxparse : public DV_ShxReader {
public:
    enum Kind { KindNone = -1, KindShape = 1, KindBigFont = 2, KindUnicode = 3 };
    using ObjectList = std::vector<std::unique_ptr<dxfObject>>;

    // Subshapes nest at most this deep; deeper references draw nothing.
    static constexpr int maxSubshapeDepth = 16;
    // Shape bytes one letter may interpret in all (subshapes included) and pieces it may
    // draw: a hostile font cannot make one letter run for ever.
    static constexpr int maxStepsPerLetter = 1 << 20;
    static constexpr int maxObjectsPerLetter = 100000;
    // Larger files are refused: real shape fonts are at most a few megabytes.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;
    // Straight pieces per full turn when an arc is written as a chain of segments.
    static constexpr int arcSegmentsPerTurn = 48;

    Shxparse();
    ~Shxparse() override;
    Shxparse(const Shxparse&) = delete;
    Shxparse& operator=(const Shxparse&) = delete;

    // Reads the file and builds the index. Returns the kind, or -1 when the file cannot be
    // read or is not a sound shape file (nothing is loaded then and the previous file is
    // given up).
    int loadFile(const QString& path);
    // Same, from bytes already in memory.
    int loadData(const QByteArray& data);

    // The letter's pieces as "x1,y1,x2,y2;" items in shape units (arcs as chains of
    // straight items); lowest and highest are lowered and raised to their y range.
    // Empty when no file is loaded or the letter has no shape.
    QString getLetter(const QString& letter, double& lowest, double& highest);

    // Interprets the definition with that code into objects. 0 after the end of the
    // definition, -1 when the code is 0 or not in the index.
    int drawShape(ObjectList& objects, int code);
    // drawShape from a fresh pen at (0, 0), scale 1, into an emptied list; -1 without a
    // loaded file.
    int drawLetter(ObjectList& objects, int code);

    // Centre and radius of the arc of bulge (signed byte, 127 a half circle) from P1 to P2.
    static void bulgeArc(double x1, double y1, double x2, double y2, signed char bulge, double& cx,
                         double& cy, double& radius);

    // Index key of a letter in the loaded file: single-byte characters by their byte,
    // double-byte ones by their GB2312 bytes lead byte high (shape and big fonts) or by
    // their code point (unicode fonts).
    int letterCode(const QString& letter) const;

    int kind() const { return m_kind; }
    bool isLoaded() const { return m_loaded; }
    int entryCount() const { return int(m_index.size()); }
    const ShxIndexEntry* findEntry(int code) const;
    // Pieces of the letter drawn last.
    const ObjectList& objects() const { return m_objects; }

    // DV_ShxReader
    int load(const QString& path) override { return loadFile(path); }
    QString findLetter(const QString& letter, double& lowest, double& highest) override {
        return getLetter(letter, lowest, highest);
    }

private:
    // Pen state of the letter being drawn.
    struct Pen {
        bool down = true;
        bool verticalOnly = false;
        double x = 0.0;
        double y = 0.0;
        double scale = 1.0;
        double stackX[10] = {};
        double stackY[10] = {};
        int depth = 0;
        int steps = 0;   // shape bytes interpreted for this letter
        bool exhausted = false;
    };

    int runShape(ObjectList& objects, int code, int depth);
    void resetPen();
    void clearFile();
    void addObject(ObjectList& objects, dxfObject* object);
    void moveDraw(ObjectList& objects, double x, double y);
    void drawArc(ObjectList& objects, double radius, double startDeg, double endDeg, bool clockwise);
    void drawBulge(ObjectList& objects, int dx, int dy, signed char bulge);

    QByteArray m_buffer;
    std::vector<ShxIndexEntry> m_index;
    QHash<int, int> m_firstEntry; // code -> first index position with it
    bool m_loaded = false;
    int m_kind = KindNone;
    ObjectList m_objects;
    Pen m_pen;
};
