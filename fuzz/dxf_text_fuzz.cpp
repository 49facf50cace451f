// The DXF reader, text form: any bytes end in a whole drawing or a read error.
#include <QFile>

#include "exchange/drw_nullinterface.h"
#include "exchange/dxfrw.h"
#include "fuzz/vx_fuzz.h"

VX_FUZZ_TARGET(dxf_text) {
    vx_fuzz::prepare();
    const QString path = vx_fuzz::inputFile(data, size, QStringLiteral(".dxf"));
    DRW_NullInterface receiver;
    dxfRW reader(QFile::encodeName(path).constData());
    reader.read(&receiver, true);
    return 0;
}
