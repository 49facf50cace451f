#pragma once
// Hatch patterns: each a small drawing in a DXF file of its own in the "patterns" folders.
// The list knows the names found there and loads a pattern's lines, arcs, circles and
// ellipses on its first request.

#include <QString>

#include <iosfwd>
#include <map>
#include <memory>

#include "engine/entities/dv_entitycontainer.h"

class DV_Pattern : public DV_EntityContainer {
public:
    // name: the lower-case base name of the pattern file, or a path containing ".dxf".
    explicit DV_Pattern(const QString& name);
    DV_Pattern(const DV_Pattern& other) = default;

    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityPattern; }

    // Loads the geometry once. True when a file was found (also when it brought nothing),
    // false when none was; an unloaded pattern searches again on the next call.
    virtual bool loadPattern();

    QString getFileName() const { return m_name; }
    bool isLoaded() const { return m_loaded; }

private:
    QString m_name;
    bool m_loaded = false;
};

class DV_PatternList {
public:
    static DV_PatternList* instance();

    // Rebuilds the names from the pattern folders; loaded patterns are dropped.
    void initPatterns();
    // The loaded pattern of a name (any case), or null when the name is not listed.
    DV_Pattern* requestPattern(const QString& name);
    bool contains(const QString& name) const;
    int count() const { return int(m_patterns.size()); }
    // Listed names, lower case, in order.
    QStringList names() const;

    friend std::ostream& operator<<(std::ostream& os, const DV_PatternList& l);

private:
    DV_PatternList() = default;

    // Ordered by QString comparison; null while not loaded.
    std::map<QString, std::unique_ptr<DV_Pattern>> m_patterns;
};

std::ostream& operator<<(std::ostream& os, const DV_PatternList& l);
