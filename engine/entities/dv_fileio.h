#pragma once
// The file front end: every drawing that is opened or saved passes through one registry of
// file filters, each created for one question or one job and deleted afterwards.

#include <QList>
#include <QString>

#include <functional>

class DV_Graphic;

namespace DV2 {

// File formats; callers, file dialogs and filters exchange them as numbers.
enum FormatType : int {
    FormatUnknown = 0, // as an argument: detect from the file name
    FormatDXF1 = 1,
    FormatDXFRW = 2,
    FormatDXFRW2004 = 3,
    FormatDXFRW2000 = 4,
    FormatDXFRW14 = 5,
    FormatDXFRW12 = 6,
    FormatDWG = 7,
    FormatNQF = 8,
    FormatCXF = 9,
    FormatJWW = 10,
    FormatUnused11 = 11,
    FormatVXQ = 12,
    FormatPLT = 13,
    FormatAI = 14,
    FormatSVG = 15
};

} // namespace DV2

class DV_FilterInterface {
public:
    virtual ~DV_FilterInterface() = default;
    // Filters decide by the format alone.
    virtual bool canImport(const QString& fileName, DV2::FormatType type) const = 0;
    virtual bool canExport(const QString& fileName, DV2::FormatType type) const = 0;
    virtual bool fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) = 0;
    virtual bool fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) = 0;
    virtual QString lastErrorText() const;
    virtual int lastError() const { return m_lastError; }

protected:
    int m_lastError = 0;
};

class DV_FileIO {
public:
    using Factory = std::function<DV_FilterInterface*()>;
    // Asked before a DWG import runs; false cancels it. Without one the import runs.
    using ConfirmHook = std::function<bool(const QString& title, const QString& text)>;

    static DV_FileIO* instance();

    // Filters are asked in registration order.
    void registerFilter(const Factory& factory);
    QList<Factory> filterFactories() const { return m_factories; }
    void clearFilters() { m_factories.clear(); }
    void setConfirmHook(ConfirmHook hook) { m_confirm = std::move(hook); }

    static DV2::FormatType detectFormat(const QString& fileName, bool forImport);

    // A type of 0 detects the format from the name.
    bool fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type);
    bool fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type);
    // The caller owns the filter; null when none answers.
    DV_FilterInterface* findImportFilter(const QString& fileName, DV2::FormatType type) const;
    DV_FilterInterface* findExportFilter(const QString& fileName, DV2::FormatType type) const;
    // Why the last import failed, in words for the operator (the reader's own cause when it
    // gave one); empty after a successful import.
    QString lastImportError() const { return m_lastImportError; }

private:
    DV_FileIO() = default;

    QList<Factory> m_factories;
    ConfirmHook m_confirm;
    QString m_lastImportError;
};
