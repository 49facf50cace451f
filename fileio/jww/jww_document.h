#pragma once
// A JWW drawing file in memory: its header, seven typed record lists and the block store. The
// format is binary, little-endian, with the class tags of MFC archives. Texts stay the file's
// bytes (Shift-JIS in practice); the reader never converts them.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

struct JWWRecordHead {
    std::uint32_t version = 0; // the file's; not stored per record
    std::uint32_t group = 0;
    std::uint8_t penStyle = 0;
    std::uint16_t penColor = 0;
    std::uint16_t penWidth = 0; // in the file from version 351 on
    std::uint16_t layer = 0;
    std::uint16_t layerGroup = 0;
    std::uint16_t flags = 0;
};

struct CDataSen {
    JWWRecordHead head;
    double startX = 0, startY = 0, endX = 0, endY = 0;
};

struct CDataEnko {
    JWWRecordHead head;
    double centerX = 0, centerY = 0, radius = 0, startAngle = 0, sweepAngle = 0, tiltAngle = 0, flatness = 0;
    std::uint32_t fullCircle = 0;
};

struct CDataTen {
    JWWRecordHead head;
    double x = 0, y = 0;
    std::uint32_t flag = 0;
    std::uint32_t code = 0; // with the two values below only when the pen style is 100
    double value1 = 0, value2 = 0;
};

struct CDataMoji {
    JWWRecordHead head;
    double startX = 0, startY = 0, endX = 0, endY = 0;
    std::uint32_t kind = 0;
    double sizeX = 0, sizeY = 0, spacing = 0, angle = 0; // angle in degrees
    std::string fontName;
    std::string text;
};

struct CDataSolid {
    JWWRecordHead head;
    double corner[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::uint32_t color = 0; // only when the pen colour is 10
};

struct CDataBlock {
    JWWRecordHead head;
    double x = 0, y = 0, scaleX = 0, scaleY = 0, angle = 0;
    std::uint32_t definition = 0;
};

struct CDataSunpou {
    JWWRecordHead head;
    CDataSen line;
    CDataMoji text;
    // From version 420 on.
    std::uint16_t mode = 0;
    CDataSen lines[2];
    CDataTen points[4];
};

struct CDataList {
    JWWRecordHead head;
    std::uint32_t number = 0;
    std::uint32_t value1 = 0, value2 = 0;
    std::string name;
    std::uint32_t recordCount = 0; // the element count of its record list
};

enum JWWRecordKind { JWWSen = 0, JWWEnko, JWWTen, JWWMoji, JWWSunpou, JWWSolid, JWWBlock };

class JWWClassTable {
public:
    JWWClassTable() { m_entries.push_back({std::string(), 0}); }
    void add(const std::string& name, std::uint32_t index) { m_entries.push_back({name, index}); }
    // The first entry with that index, or the empty name.
    const std::string& nameOf(std::uint32_t index) const;

private:
    struct Entry {
        std::string name;
        std::uint32_t index;
    };
    std::vector<Entry> m_entries;
};

class JWWBlockStore {
public:
    struct Record {
        JWWRecordKind kind;
        std::shared_ptr<void> data;
    };
    void clear() {
        m_definitions.clear();
        m_records.clear();
    }
    std::size_t countDefinitions() const { return m_definitions.size(); }
    const CDataList& definitionAt(std::size_t i) const { return m_definitions.at(i); }
    std::uint32_t recordCount(std::uint32_t number) const;
    std::vector<Record> recordsOf(std::uint32_t number) const;

    void addDefinition(const CDataList& d) { m_definitions.push_back(d); }
    template <class T> void addRecord(JWWRecordKind kind, const T& r) {
        m_records.push_back({kind, std::make_shared<T>(r)});
    }

private:
    std::vector<CDataList> m_definitions;
    std::vector<Record> m_records;
};

class JWWDocument {
public:
    JWWDocument(const std::string& inputName, const std::string& outputName);
    ~JWWDocument();
    JWWDocument(const JWWDocument&) = delete;
    JWWDocument& operator=(const JWWDocument&) = delete;

    bool LoadAll();
    bool LoadHeader();
    std::string ReadData(std::int32_t length);
    std::string ReadSizedText();
    std::string ReadRecordText();

    std::uint32_t version = 0;
    std::string signature;
    std::string comment;
    std::vector<std::string> layerNames;      // 16 groups of 16
    std::vector<std::string> layerGroupNames; // 16
    std::uint16_t schema = 0;

    std::vector<CDataSen> lines;
    std::vector<CDataEnko> arcs;
    std::vector<CDataTen> points;
    std::vector<CDataMoji> texts;
    std::vector<CDataSolid> solids;
    std::vector<CDataBlock> blocks;
    std::vector<CDataSunpou> dimensions;
    JWWClassTable classes;
    JWWBlockStore blockStore;

private:
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    double f64();
    void skip(std::size_t bytes);
    void readHead(JWWRecordHead& h);
    void readSen(CDataSen& r);
    void readEnko(CDataEnko& r);
    void readTen(CDataTen& r);
    void readMoji(CDataMoji& r);
    void readSolid(CDataSolid& r);
    void readBlock(CDataBlock& r);
    void readSunpou(CDataSunpou& r);
    void readList(CDataList& r);

    std::unique_ptr<std::ifstream> m_in;
    std::unique_ptr<std::ofstream> m_out;
};
