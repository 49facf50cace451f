// The vxq record reader (text and binary form, chosen by the file's first bytes).
#include <QFile>

#include "exchange/drw_nullinterface.h"
#include "fileio/vxq/vxqrw.h"
#include "fuzz/vx_fuzz.h"

VX_FUZZ_TARGET(vxq_read) {
    vx_fuzz::prepare();
    const QString path = vx_fuzz::inputFile(data, size, QStringLiteral(".vxq"));
    DRW_NullInterface receiver;
    vxqRW reader(QFile::encodeName(path).constData());
    reader.read(&receiver, true);
    return 0;
}
