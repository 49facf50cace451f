/*
 * Keeps one program-wide list of filter factories and uses it to read and write drawings. The
 * format comes from the file suffix unless the caller gives one. Each factory is then asked, in
 * registration order, for a filter that accepts the file and format. The first filter that accepts
 * does the work and is deleted when the call ends. Imports keep a translated cause in
 * m_lastImportError after a failure, and DWG imports first ask the registered confirmation
 * callback, when one is set.
 */
#include "engine/entities/dv_fileio.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <memory>

#include "engine/base/dv_debug.h"

// This text is what fileImport copies into m_lastImportError when the failing filter's
// lastErrorText gives this fallback.
QString DV_FilterInterface::lastErrorText() const {
    return QCoreApplication::translate("DV_FilterInterface", "undefined error");
}

// Created on first use and never deleted.
DV_FileIO* DV_FileIO::instance() {
    static DV_FileIO* io = new DV_FileIO();
    return io;
}

// An empty factory is dropped here, so every stored factory can be called.
void DV_FileIO::registerFilter(const Factory& factory) {
    if (factory)
        m_factories.append(factory);
}

DV2::FormatType DV_FileIO::detectFormat(const QString& fileName, bool forImport) {
    static const QHash<QString, DV2::FormatType> bySuffix = {
        {"dxf", DV2::FormatDXFRW}, {"cxf", DV2::FormatCXF}, {"nqf", DV2::FormatNQF},
        {"plt", DV2::FormatPLT},   {"ai", DV2::FormatAI},   {"svg", DV2::FormatSVG},
        {"vxq", DV2::FormatVXQ},
        {"svgz", DV2::FormatSVG}};
    // Suffix matching ignores case: "Plan.SVGZ" gives FormatSVG. A dwg suffix is recognised only
    // for import.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    DV2::FormatType type = bySuffix.value(suffix, DV2::FormatUnknown);
    if (forImport && suffix == "dwg")
        type = DV2::FormatDWG;
    // A DXF import must also open for reading; otherwise the format is reported as unknown.
    if (forImport && type == DV2::FormatDXFRW) {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly)) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s:Cannot open file: %s", "detectFormat",
                                        fileName.toLatin1().constData());
            return DV2::FormatUnknown;
        }
        DV_DEBUG::instance()->printDebug("%s:Successfully opened DXF file: %s", "detectFormat",
                                         fileName.toLatin1().constData());
    }
    return type;
}

DV_FilterInterface* DV_FileIO::findImportFilter(const QString& fileName, DV2::FormatType type) const {
    for (const Factory& make : m_factories) {
        // Each factory makes a fresh filter. Rejected ones are deleted by unique_ptr, and the
        // accepted one is released to the caller, who then owns it.
        std::unique_ptr<DV_FilterInterface> f(make());
        if (f && f->canImport(fileName, type))
            return f.release();
    }
    return nullptr;
}

DV_FilterInterface* DV_FileIO::findExportFilter(const QString& fileName, DV2::FormatType type) const {
    for (const Factory& make : m_factories) {
        std::unique_ptr<DV_FilterInterface> f(make());
        if (f && f->canExport(fileName, type))
            return f.release();
    }
    return nullptr;
}

bool DV_FileIO::fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) {
    DV_DEBUG::instance()->printDebug("Trying to import file '%s'...", fileName.toLatin1().constData());
    m_lastImportError.clear();
    // The stored error is cleared first, so it never carries over from an earlier import.
    if (type == DV2::FormatUnknown) {
        type = detectFormat(fileName, true);
        if (type == DV2::FormatUnknown) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "DV_FileIO::fileImport: failed to detect file format: %s",
                                        fileName.toLatin1().constData());
            m_lastImportError = QCoreApplication::translate("DV_FileIO", "The file type is not known.");
            return false;
        }
    }
    std::unique_ptr<DV_FilterInterface> filter(findImportFilter(fileName, type));
    if (!filter) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_FileIO::fileImport: failed to import file: %s",
                                    fileName.toLatin1().constData());
        m_lastImportError = QCoreApplication::translate("DV_FileIO", "Files of this type cannot be read.");
        return false;
    }
    if (fileName.endsWith(".dwg", Qt::CaseInsensitive) && m_confirm) {
        const QString title = QCoreApplication::translate("DV_FileIO", "Warning");
        const QString text =
            QCoreApplication::translate("DV_FileIO", "experimental, save your work first.\nContinue?");
        if (!m_confirm(title, text))
            return false;
    }
    const bool ok = filter->fileImport(graphic, fileName, type);
    // The filter goes with this call: its cause is kept for the caller's message.
    if (!ok)
        m_lastImportError = filter->lastErrorText();
    return ok;
}

bool DV_FileIO::fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) {
    DV_DEBUG::instance()->printDebug("DV_FileIO::fileExport");
    // An unknown format is passed on to the filters unchanged, and they decide whether to accept
    // it.
    if (type == DV2::FormatUnknown)
        type = detectFormat(fileName, false);
    std::unique_ptr<DV_FilterInterface> filter(findExportFilter(fileName, type));
    if (!filter) {
        DV_DEBUG::instance()->printDebug("DV_FileIO::fileExport: no filter found");
        return false;
    }
    return filter->fileExport(graphic, fileName, type);
}
