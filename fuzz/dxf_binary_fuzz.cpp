// The DXF reader, binary form: the input follows the binary sentinel, so every run reaches
// the binary group reader.
#include <QByteArray>

#include <QFile>

#include "exchange/drw_base.h"
#include "exchange/drw_nullinterface.h"
#include "exchange/dxfrw.h"
#include "fuzz/vx_fuzz.h"

VX_FUZZ_TARGET(dxf_binary) {
    vx_fuzz::prepare();
    QByteArray file(DRW_BinarySentinel, int(DRW_BinarySentinelSize));
    file.append(reinterpret_cast<const char*>(data), int(size));
    const QString path = vx_fuzz::inputFile(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                            std::size_t(file.size()), QStringLiteral(".dxf"));
    DRW_NullInterface receiver;
    dxfRW reader(QFile::encodeName(path).constData());
    reader.read(&receiver, true);
    return 0;
}
