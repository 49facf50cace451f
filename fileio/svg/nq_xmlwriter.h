#pragma once
// A small XML writer through which the SVG writer builds its document; texts cross as UTF-8.

#include <string>

class QString;
class QXmlStreamWriter;

class NQ_XMLWriterInterface {
public:
    virtual void startRoot(const std::string& name, const std::string& namespaceUri) = 0;
    virtual void startElement(const std::string& name, const std::string& namespaceUri) = 0;
    virtual void putAttribute(const std::string& name, const std::string& value,
                              const std::string& namespaceUri) = 0;
    virtual void declareNamespace(const std::string& prefix, const std::string& namespaceUri) = 0;
    virtual void endElement() = 0;
    // Closes every element still open and returns the document.
    virtual std::string finishDocument() = 0;
    virtual ~NQ_XMLWriterInterface() = default;
};

// Builds the document in memory, indented by four spaces per level.
class NQ_XMLWriterQXmlStreamWriter : public NQ_XMLWriterInterface {
public:
    NQ_XMLWriterQXmlStreamWriter();
    ~NQ_XMLWriterQXmlStreamWriter() override;
    NQ_XMLWriterQXmlStreamWriter(const NQ_XMLWriterQXmlStreamWriter&) = delete;
    NQ_XMLWriterQXmlStreamWriter& operator=(const NQ_XMLWriterQXmlStreamWriter&) = delete;

    void startRoot(const std::string& name, const std::string& namespaceUri) override;
    void startElement(const std::string& name, const std::string& namespaceUri) override;
    void putAttribute(const std::string& name, const std::string& value,
                      const std::string& namespaceUri) override;
    void declareNamespace(const std::string& prefix, const std::string& namespaceUri) override;
    void endElement() override;
    std::string finishDocument() override;

private:
    QXmlStreamWriter* m_writer;
    QString* m_text;
};
