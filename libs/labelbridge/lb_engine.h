#pragma once
// The print engine behind the label bridge: documents opened from template files, their named
// data sources, printing, image export and the installed printers. The engine of the label
// program exists only on Windows; on Linux glabels stands in (lb_glabels.h), and tests script
// their own. Operations report failure by their result; they may also throw, which the bridge
// turns into its own failure.

#include <string>
#include <vector>

class LB_Document {
public:
    virtual ~LB_Document() = default;
    // The path under which the document was opened.
    virtual std::u16string fileName() const = 0;
    virtual int subStringCount() const = 0;
    virtual std::u16string subStringName(int i) const = 0;
    virtual std::u16string subStringValue(int i) const = 0;
    virtual void setSubStringValue(int i, const std::u16string& value) = 0;
    virtual void setPrintSetup(const std::u16string& printer, int serializedLabels, int copies) = 0;
    // True when the engine reports success.
    virtual bool print(const std::u16string& jobName, int waitMs) = 0;
    // Writes an image of the label; true when the file was written.
    virtual bool exportImage(const std::u16string& path, int width, int height) = 0;
};

class LB_Engine {
public:
    virtual ~LB_Engine() = default;
    virtual int documentCount() const = 0;
    virtual LB_Document* document(int i) = 0;
    // Opens a template; null when it cannot be opened. The engine keeps the document.
    virtual LB_Document* open(const std::u16string& path) = 0;
    // The installed printers; entries may be left empty when the listing stops part-way.
    virtual std::vector<std::u16string> printers() = 0;
};

// Hands out the one engine of the process (made on first use) and shuts it down on request.
class LB_EngineProvider {
public:
    virtual ~LB_EngineProvider() = default;
    virtual LB_Engine* getEngine() = 0;
    virtual void destroyEngine() = 0;
};
