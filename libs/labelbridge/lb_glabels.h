#pragma once
// The print engine on Linux: a template is a .glabels file whose merge source is a comma
// separated file with the field names in its first line ("Text/Comma/Line1Keys"); its data
// sources are the merge fields it uses, in order of first use. glabels-3-batch merges the
// values into a PDF, CUPS (lp, lpstat) prints and lists printers, pdftoppm renders previews.
// Programs are run with argument lists, never through a shell.

#include <memory>
#include <string>
#include <vector>

#include "lb_engine.h"

std::string lbToUtf8(const std::u16string& text);
std::u16string lbFromUtf8(const std::string& text);

// The merge fields of a template's XML, in order of first use.
std::vector<std::string> lbTemplateFields(const std::string& xml);

class LB_GlabelsDocument : public LB_Document {
public:
    LB_GlabelsDocument(const std::u16string& path, std::vector<std::string> fields);
    std::u16string fileName() const override { return m_path; }
    int subStringCount() const override { return int(m_names.size()); }
    std::u16string subStringName(int i) const override;
    std::u16string subStringValue(int i) const override;
    void setSubStringValue(int i, const std::u16string& value) override;
    void setPrintSetup(const std::u16string& printer, int serializedLabels, int copies) override;
    bool print(const std::u16string& jobName, int waitMs) override;
    bool exportImage(const std::u16string& path, int width, int height) override;

    // Merges the current values into a PDF at pdfPath.
    bool mergeToPdf(const std::string& pdfPath, int labels) const;

private:
    std::u16string m_path;
    std::vector<std::u16string> m_names;
    std::vector<std::u16string> m_values;
    std::u16string m_printer;
    int m_serialized = 1;
    int m_copies = 1;
};

class LB_GlabelsEngine : public LB_Engine {
public:
    int documentCount() const override { return int(m_documents.size()); }
    LB_Document* document(int i) override;
    LB_Document* open(const std::u16string& path) override;
    std::vector<std::u16string> printers() override;

private:
    std::vector<std::unique_ptr<LB_GlabelsDocument>> m_documents;
};

class LB_GlabelsProvider : public LB_EngineProvider {
public:
    LB_Engine* getEngine() override;
    void destroyEngine() override { m_engine.reset(); }

private:
    std::unique_ptr<LB_GlabelsEngine> m_engine;
};
