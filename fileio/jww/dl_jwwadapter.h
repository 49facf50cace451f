#pragma once
// Loads a JWW file and reports its lines, arcs, points, texts and dimensions to a creation
// interface, one layer announcement, one attribute setting and one entity call per record.
// JWW files are not written: openWriter gives no writer.

#include <QByteArray>

#include "fileio/jww/dl_creationinterface.h"

struct JWWRecordHead;
struct CDataSen;
struct CDataEnko;
struct CDataTen;
struct CDataMoji;
struct CDataSunpou;

class DL_JwwAdapter {
public:
    bool readFile(const QByteArray& fileName, DL_CreationInterface& creation);
    // No JWW writer exists.
    void* openWriter(const QByteArray&, int) { return nullptr; }

private:
    void preamble(const JWWRecordHead& head, DL_CreationInterface& creation);
    void convertSen(const CDataSen& r, DL_CreationInterface& creation);
    void convertEnko(const CDataEnko& r, DL_CreationInterface& creation);
    void convertTen(const CDataTen& r, DL_CreationInterface& creation);
    void convertMoji(const CDataMoji& r, DL_CreationInterface& creation);
    void convertSunpou(const CDataSunpou& r, DL_CreationInterface& creation);

    DL_Attributes m_attributes;
};
