// The vxq record reader (text and binary form, chosen by the file's first bytes).
#include <QFile>

#include "fileio/vxq/vxqrw.h"
#include "fuzz/null_receiver.h"
#include "fuzz/vx_fuzz.h"

VX_FUZZ_TARGET(vxq_read) {
    vx_fuzz::prepare();
    const QString path = vx_fuzz::inputFile(data, size, QStringLiteral(".vxq"));
    VxFuzzNullReceiver receiver;
    vxqRW reader(QFile::encodeName(path).constData());
    reader.read(&receiver, true);
    return 0;
}
