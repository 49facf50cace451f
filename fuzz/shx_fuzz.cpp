// The SHX shape reader: the index is built from the bytes, then letters are drawn, among them
// the first codes of the index, so the pen interpreter runs on the file's own definitions.
#include <QByteArray>
#include <QString>

#include "engine/text/shxparse.h"
#include "fuzz/vx_fuzz.h"

VX_FUZZ_TARGET(shx) {
    vx_fuzz::prepare();
    Shxparse reader;
    if (reader.loadData(QByteArray(reinterpret_cast<const char*>(data), int(size))) < 0)
        return 0;
    Shxparse::ObjectList objects;
    for (int code : {int('A'), int('g'), 0xB0A1, 0x4E2D})
        reader.drawLetter(objects, code);
    double lowest = 0, highest = 0;
    for (const QString& letter : {QStringLiteral("A"), QStringLiteral("8"), QString(QChar(0x4E2D))})
        reader.getLetter(letter, lowest, highest);
    return 0;
}
