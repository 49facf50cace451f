#pragma once
// Shared body of the targets that open outside bytes through a drawing filter: the system is
// prepared once, the input becomes a file with the format's suffix, and the filter imports it
// into a fresh drawing. A refused file is fine; a crash, hang or sanitizer report is not.
#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "fuzz/vx_fuzz.h"

namespace vx_fuzz {

inline void prepareDrawingSystem() {
    static bool done = false;
    if (done)
        return;
    done = true;
    prepare();
    static QTemporaryDir appDir;
    QSettings ini(appDir.path() + QStringLiteral("/dazivezurparam.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("log/console"), QStringLiteral("0"));
    ini.sync();
    DV_System::instance()->init(QStringLiteral("VX-CAD"), QStringLiteral("1.0"), QStringLiteral("VX-CAD"),
                                appDir.path());
    DV_Document::refreshDefaultPenParams();
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_NOTHING);
}

template <class Filter>
int importThrough(const std::uint8_t* data, std::size_t size, const QString& suffix, DV2::FormatType type) {
    prepareDrawingSystem();
    const QString path = inputFile(data, size, suffix);
    DV_Graphic drawing;
    Filter filter;
    filter.fileImport(drawing, path, type);
    return 0;
}

} // namespace vx_fuzz
