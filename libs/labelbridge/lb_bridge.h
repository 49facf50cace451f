#pragma once
// The state and operations behind the eleven exports of the label bridge. Strings cross the
// exports as zero-terminated UTF-16; a null input is the empty text; output buffers hold
// bufferChars units, the terminator included, and longer texts are cut.

#include <string>
#include <vector>

#include "lb_engine.h"

class LB_Bridge {
public:
    static constexpr int bufferChars = 255;

    explicit LB_Bridge(LB_EngineProvider* provider) : m_provider(provider) {}

    int start();
    int stop();
    int openFile(const char16_t* file);
    int getFile(const char16_t* file);
    int print(const char16_t* printer, int number, int copies);
    int preview(const char16_t* tmpfile, int width, int height);
    int printerCount();
    int getPrinter(int index, char16_t* printer);
    int dataCount();
    int setValue(int index, const char16_t* value);
    int getValue(int index, char16_t* value, char16_t* name);

    // State, for tests.
    const std::u16string& fileName() const { return m_fileName; }
    const std::vector<std::u16string>& dataNames() const { return m_dataNames; }
    const std::vector<std::u16string>& dataValues() const { return m_dataValues; }

    static std::u16string fromInput(const char16_t* text);
    static void toBuffer(const std::u16string& text, char16_t* buffer);
    // "BarPrint" and the local date and time.
    static std::u16string jobName();

private:
    LB_Document* findDocument();
    void buildDataSource(LB_Document* doc);
    void lazyDataSource();
    bool applyDataSource(LB_Document* doc);
    void buildPrinters();

    LB_EngineProvider* m_provider;
    std::u16string m_fileName;
    std::vector<std::u16string> m_dataNames;
    std::vector<std::u16string> m_dataValues;
    std::vector<std::u16string> m_printerNames;
    bool m_dataGenerated = false;
    bool m_printersGenerated = false;
};
