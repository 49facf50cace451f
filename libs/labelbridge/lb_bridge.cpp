/*
 * LB_Bridge keeps a template file name, a name list and a value list copied from that template's
 * document, and a list of printers. openFile finds the document (reusing one the engine already
 * has open under the same path) and copies its named data; setValue edits only the host copy, and
 * print and preview write the values back by position just before the document prints or exports.
 * The data and printer lists are also built on first use, once each, behind flags. Every engine
 * exception is caught and turned into the result -1.
 */
#include "lb_bridge.h"

#include <algorithm>
#include <ctime>

std::u16string LB_Bridge::fromInput(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

void LB_Bridge::toBuffer(const std::u16string& text, char16_t* buffer) {
    if (!buffer)
        return;
    // Never past the caller's 255 units: the text is cut to 254 and terminated.
    const size_t n = std::min<size_t>(text.size(), bufferChars - 1);
    // A 300-unit text copies 254 units and puts the terminator at buffer[254]; a null buffer gets
    // nothing written, and the caller's result is unchanged.
    text.copy(buffer, n);
    buffer[n] = u'\0';
}

std::u16string LB_Bridge::jobName() {
    char stamp[64] = {0};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // "%x %X" gives the locale's date and time; each byte below then becomes one UTF-16 unit of
    // the same value.
    std::strftime(stamp, sizeof stamp, "%x %X", &local);
    std::u16string out = u"BarPrint";
    for (const char* p = stamp; *p; ++p)
        out += char16_t(static_cast<unsigned char>(*p));
    return out;
}

int LB_Bridge::start() {
    try {
        // The provider makes the engine on its first call, so start only reports whether one
        // exists.
        return m_provider->getEngine() ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int LB_Bridge::stop() {
    try {
        m_provider->destroyEngine();
        return 0;
    } catch (...) {
        return -1;
    }
}

LB_Document* LB_Bridge::findDocument() {
    // With no file named yet, nothing is looked up and no engine is made.
    if (m_fileName.empty())
        return nullptr;
    try {
        LB_Engine* engine = m_provider->getEngine();
        if (!engine)
            return nullptr;
        const int n = engine->documentCount();
        // A document already open under exactly this path is reused, so repeated calls do not open
        // the template again; only when none matches is it opened, and the engine keeps it.
        for (int i = 0; i < n; ++i) {
            LB_Document* doc = engine->document(i);
            if (doc && doc->fileName() == m_fileName)
                return doc;
        }
        return engine->open(m_fileName);
    } catch (...) {
        return nullptr;
    }
}

void LB_Bridge::buildDataSource(LB_Document* doc) {
    m_dataNames.clear();
    m_dataValues.clear();
    const int n = doc->subStringCount();
    // Both lists get exactly subStringCount entries (a negative count gives empty lists), so name
    // i and value i stay paired.
    m_dataNames.assign(size_t(std::max(n, 0)), std::u16string());
    m_dataValues.assign(size_t(std::max(n, 0)), std::u16string());
    for (int i = 0; i < n; ++i) {
        m_dataNames[size_t(i)] = doc->subStringName(i);
        m_dataValues[size_t(i)] = doc->subStringValue(i);
    }
}

void LB_Bridge::lazyDataSource() {
    if (m_dataGenerated)
        return;
    // The flag is set before the lookup, so a lookup that finds nothing or throws is not retried
    // by later calls; openFile still rebuilds the lists directly.
    m_dataGenerated = true;
    if (LB_Document* doc = findDocument())
        buildDataSource(doc);
}

bool LB_Bridge::applyDataSource(LB_Document* doc) {
    const int n = doc->subStringCount();
    // Matched by position; a template of another shape keeps its own values.
    if (n != int(m_dataValues.size()))
        return false;
    for (int i = 0; i < n; ++i)
        doc->setSubStringValue(i, m_dataValues[size_t(i)]);
    return true;
}

void LB_Bridge::buildPrinters() {
    if (m_printersGenerated)
        return;
    m_printerNames.clear();
    // Set before the listing, so a listing that throws leaves the list empty for the rest of this
    // object's life.
    m_printersGenerated = true;
    try {
        m_printerNames = m_provider->getEngine() ? m_provider->getEngine()->printers() : std::vector<std::u16string>();
    } catch (...) {
    }
}

int LB_Bridge::openFile(const char16_t* file) {
    // The name is kept even when opening fails, so later print and preview calls look for this
    // file.
    m_fileName = fromInput(file);
    LB_Document* doc = findDocument();
    if (!doc) {
        // The lists of the previous template must not be printed into this one.
        m_dataNames.clear();
        m_dataValues.clear();
        return -1;
    }
    try {
        // A throw part-way through leaves the lists cleared or partly filled.
        buildDataSource(doc);
    } catch (...) {
        return -1;
    }
    return 0;
}

int LB_Bridge::getFile(const char16_t*) {
    return 0;
}

int LB_Bridge::print(const char16_t* printer, int number, int copies) {
    LB_Document* doc = findDocument();
    if (!doc)
        return -1;
    try {
        // The result is ignored: a template of another shape prints with its own values. number
        // becomes the serialized label count, and 3000 is the wait handed to the document's print.
        applyDataSource(doc);
        doc->setPrintSetup(fromInput(printer), number, copies);
        return doc->print(jobName(), 3000) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int LB_Bridge::preview(const char16_t* tmpfile, int width, int height) {
    LB_Document* doc = findDocument();
    if (!doc)
        return -1;
    try {
        applyDataSource(doc);
        return doc->exportImage(fromInput(tmpfile), width, height) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int LB_Bridge::printerCount() {
    buildPrinters();
    return int(m_printerNames.size());
}

int LB_Bridge::getPrinter(int index, char16_t* printer) {
    buildPrinters();
    if (index < 0 || index >= int(m_printerNames.size()))
        return -1;
    toBuffer(m_printerNames[size_t(index)], printer);
    return 0;
}

int LB_Bridge::dataCount() {
    try {
        lazyDataSource();
    } catch (...) {
        return -1;
    }
    return int(m_dataNames.size());
}

int LB_Bridge::setValue(int index, const char16_t* value) {
    try {
        lazyDataSource();
    } catch (...) {
        return -1;
    }
    if (index < 0 || index >= int(m_dataValues.size()))
        return -1;
    // Only the host copy changes; the document sees it at the next print or preview.
    m_dataValues[size_t(index)] = fromInput(value);
    return 0;
}

int LB_Bridge::getValue(int index, char16_t* value, char16_t* name) {
    try {
        lazyDataSource();
    } catch (...) {
        return -1;
    }
    if (index < 0 || index >= int(m_dataValues.size()))
        return -1;
    // value and name each take up to bufferChars units, terminator included.
    toBuffer(m_dataValues[size_t(index)], value);
    toBuffer(m_dataNames[size_t(index)], name);
    return 0;
}
