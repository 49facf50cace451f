#pragma once
// Reads one SVG document from an XML stream into a node tree. Parsing runs in the
// constructor; the loader then takes the document.

#include <QColor>
#include <QLoggingCategory>
#include <QPainter>
#include <QString>
#include <QXmlStreamAttributes>

#include <functional>
#include <vector>

#include "fileio/svg/dv_svgnode.h"
#include "fileio/svg/dv_svgvalues.h"

class DV_SvgNode;
class DV_SvgTinyDocument;
class QIODevice;
class QXmlStreamReader;

// The reader's messages, as Qt's own SVG reader names them.
const QLoggingCategory& dvSvgLog();

class DV_SvgHandler {
public:
    enum NodeKind { Unlisted = 0, Graphics = 1, Style = 2 };
    // Elements below this many nested nodes make no node.
    static constexpr int maxNodeDepth = 1000;
    using LengthUnit = DV_SvgValues::LengthUnit;

    explicit DV_SvgHandler(const QByteArray& data);
    explicit DV_SvgHandler(QIODevice* device);
    explicit DV_SvgHandler(QXmlStreamReader* reader);
    ~DV_SvgHandler();
    DV_SvgHandler(const DV_SvgHandler&) = delete;
    DV_SvgHandler& operator=(const DV_SvgHandler&) = delete;

    DV_SvgTinyDocument* document() const { return m_doc; }
    // Gives the document away; the handler no longer refers to it.
    DV_SvgTinyDocument* takeDocument();
    int animationDuration() const { return m_animEnd; }
    QXmlStreamReader* xml() const { return m_xml; }
    bool ok() const;

    LengthUnit defaultUnit() const { return m_defaultUnit; }
    void setDefaultUnit(LengthUnit u) { m_defaultUnit = u; }

    QColor currentColor() const;
    void pushColor(const QColor& c);
    void pushColorCopy();
    void popColor();

    // "file:line:column: " of the reader's position.
    QString positionPrefix() const;

    void setAnimationPeriod(int begin, int end);
    static QPainter::CompositionMode compositionModeFromString(const QString& op);

private:
    void init();
    void parse();
    bool startElement(const QString& name, const QXmlStreamAttributes& attrs);
    void endElement(const QString& name);
    void characters(const QString& text);
    void resolveUseLinks();

    DV_SvgNode* createStructure(const QString& name, DV_SvgNode* parent, const QXmlStreamAttributes& a);
    DV_SvgNode* createGraphics(const QString& name, DV_SvgNode* parent, const QXmlStreamAttributes& a,
                               bool& known);
    void applyCoreAttributes(DV_SvgNode* node, const QXmlStreamAttributes& a);
    void applyPresentationAttributes(DV_SvgNode* node, const QXmlStreamAttributes& a);
    void applyPaintAttributes(DV_SvgNode* node, const std::function<QString(const char*)>& value,
                              const QString& id);
    DV_SvgStyleProperty* createStyle(const QString& name, DV_SvgNode* parent, const QXmlStreamAttributes& a);
    bool parseStyleChild(const QString& name, DV_SvgStyleProperty* prop, const QXmlStreamAttributes& a,
                         const std::function<QString(const char*)>& value);
    bool parseAnimation(const QString& name, DV_SvgNode* parent, const QXmlStreamAttributes& a);
    void resolvePaintServers(DV_SvgNode* node);

    DV_SvgTinyDocument* m_doc = nullptr;
    std::vector<DV_SvgNode*> m_nodes;
    std::vector<DV_SvgNode*> m_unresolvedUses;
    std::vector<NodeKind> m_kinds;
    std::vector<int> m_whitespace;
    LengthUnit m_defaultUnit = DV_SvgValues::Px;
    std::vector<QColor> m_colors;
    std::vector<int> m_colorCounts;
    int m_animEnd = 0;
    DV_SvgPropertyRef m_style; // the open paint server or font, while its children are read
    QXmlStreamReader* m_xml = nullptr;
    bool m_ownsReader = false;
    bool m_depthWarned = false;
};
