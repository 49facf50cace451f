// A whole vxq load into a drawing, and a save of what was loaded: whatever the reader lets
// through must make a drawing that saves.
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "fileio/filter/dv_filtervxq.h"
#include "fuzz/vx_fuzz.h"

namespace {

void prepareSystem() {
    static bool done = false;
    if (done)
        return;
    done = true;
    vx_fuzz::prepare();
    static QTemporaryDir appDir;
    QSettings ini(appDir.path() + QStringLiteral("/dazivezurparam.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("log/console"), QStringLiteral("0"));
    ini.sync();
    DV_System::instance()->init(QStringLiteral("VX-CAD"), QStringLiteral("1.0"), QStringLiteral("VX-CAD"),
                                appDir.path());
    DV_Document::refreshDefaultPenParams();
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_NOTHING);
}

} // namespace

VX_FUZZ_TARGET(vxq_load) {
    prepareSystem();
    const QString path = vx_fuzz::inputFile(data, size, QStringLiteral(".vxq"));
    DV_Graphic drawing;
    DV_FilterVXQ in;
    if (!in.fileImport(drawing, path, DV2::FormatVXQ))
        return 0;
    DV_FilterVXQ out;
    out.fileExport(drawing, vx_fuzz::outputFile(QStringLiteral(".vxq")), DV2::FormatVXQ);
    return 0;
}
