/*
 * Implements the XML writer interface with a QXmlStreamWriter that writes into a QString the
 * object owns. startRoot must come first, since it writes the XML declaration and opens the root
 * element. finishDocument closes what is still open and returns the text as a std::string.
 */
#include "fileio/svg/nq_xmlwriter.h"

#include <QString>
#include <QXmlStreamWriter>

NQ_XMLWriterQXmlStreamWriter::NQ_XMLWriterQXmlStreamWriter() : m_text(new QString) {
    m_writer = new QXmlStreamWriter(m_text);
    m_writer->setAutoFormatting(true);
    m_writer->setCodec("UTF-8");
}

// The writer points into m_text, so it is deleted first.
NQ_XMLWriterQXmlStreamWriter::~NQ_XMLWriterQXmlStreamWriter() {
    delete m_writer;
    delete m_text;
}

void NQ_XMLWriterQXmlStreamWriter::startRoot(const std::string& name, const std::string& namespaceUri) {
    m_writer->writeStartDocument();
    // A namespace written before the start element lands on that element's start tag.
    m_writer->writeDefaultNamespace(QString::fromStdString(namespaceUri));
    m_writer->writeStartElement(QString::fromStdString(namespaceUri), QString::fromStdString(name));
}

void NQ_XMLWriterQXmlStreamWriter::startElement(const std::string& name, const std::string& namespaceUri) {
    m_writer->writeStartElement(QString::fromStdString(namespaceUri), QString::fromStdString(name));
}

void NQ_XMLWriterQXmlStreamWriter::putAttribute(const std::string& name, const std::string& value,
                                                const std::string& namespaceUri) {
    m_writer->writeAttribute(QString::fromStdString(namespaceUri), QString::fromStdString(name),
                             QString::fromStdString(value));
}

void NQ_XMLWriterQXmlStreamWriter::declareNamespace(const std::string& prefix,
                                                    const std::string& namespaceUri) {
    // writeNamespace takes the URI first, then the prefix.
    m_writer->writeNamespace(QString::fromStdString(namespaceUri), QString::fromStdString(prefix));
}

void NQ_XMLWriterQXmlStreamWriter::endElement() {
    m_writer->writeEndElement();
}

std::string NQ_XMLWriterQXmlStreamWriter::finishDocument() {
    m_writer->writeEndDocument();
    return m_text->toStdString();
}
