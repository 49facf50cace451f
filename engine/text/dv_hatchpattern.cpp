/*
 * Loads hatch patterns from DXF files and keeps them in one process-wide list keyed by lower-case
 * base name. initPatterns fills the map with names only, each paired with null. requestPattern
 * looks a name up and, on its first request, builds a DV_Pattern and calls loadPattern.
 * loadPattern resolves the file, imports it into a temporary graphic and copies only its lines,
 * arcs, circles and ellipses as children. The map owns every loaded pattern, so a returned pointer
 * lives until initPatterns clears the map.
 */
#include "engine/text/dv_hatchpattern.h"

#include <QFileInfo>
#include <QStringList>

#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"

namespace pattern_detail {

// Base name up to the first ".", lower case: "ANSI31.dxf" and "brick.old.dxf" give
// "ansi31" and "brick".
QString patternKey(const QString& file) {
    return QFileInfo(file).baseName().toLower();
}

} // namespace pattern_detail

DV_Pattern::DV_Pattern(const QString& name) : DV_EntityContainer(nullptr, true), m_name(name) {
    DV_DEBUG::instance()->printDebug("DV_Pattern::DV_Pattern() ");
}

DV_Entity* DV_Pattern::clone() const {
    auto* c = new DV_Pattern(*this);
    c->replaceChildrenWithCopies();
    c->initId();
    return c;
}

bool DV_Pattern::loadPattern() {
    // A loaded pattern returns at once, so its geometry is never added twice; a failed search
    // leaves m_loaded false, and the next call searches again.
    if (m_loaded)
        return true;
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("DV_Pattern::loadPattern");

    QString path;
    // Matching ignores case because both the name and each file key are lower case: "ANSI31" finds
    // "patterns/ansi31.dxf".
    const QString lower = m_name.toLower();
    // A name containing ".dxf" in any case is used as the path exactly as given, with no folder
    // search.
    if (lower.contains(QLatin1String(".dxf"))) {
        path = m_name;
    } else {
        const QStringList files = DV_System::instance()->getFileList(QStringLiteral("patterns"), QStringLiteral("dxf"));
        // The first file whose key matches wins; later files with the same base name are passed
        // over.
        for (const QString& f : files) {
            if (pattern_detail::patternKey(f) == lower) {
                path = f;
                log->printDebug("Pattern found: %s", qUtf8Printable(path));
                break;
            }
        }
    }
    // Only a failed search returns false; an import that brings no usable entities still counts as
    // loaded.
    if (path.isEmpty()) {
        log->print(DV_DEBUG::D_WARNING, "No pattern \"%s\"available.", qUtf8Printable(m_name));
        return false;
    }

    // The import goes into a temporary graphic with no parent; the kept entities are cloned out of
    // it before it is destroyed when the function returns.
    DV_Graphic graphic(nullptr);
    DV_FileIO::instance()->fileImport(graphic, path, DV2::FormatUnknown);
    for (DV_Entity* e : graphic) {
        if (!e)
            continue;
        switch (e->entityType()) {
        case DV2::EntityLine:
        case DV2::EntityArc:
        case DV2::EntityCircle:
        case DV2::EntityEllipse: {
            DV_Entity* copy = e->clone();
            copy->setParent(this);
            addEntity(copy);
            break;
        }
        default:
            break; // hatch lines come from plain curves only
        }
    }
    m_loaded = true;
    log->printDebug("DV_Pattern::loadPattern: OK");
    return true;
}

DV_PatternList* DV_PatternList::instance() {
    static DV_PatternList list;
    return &list;
}

void DV_PatternList::initPatterns() {
    DV_DEBUG::instance()->printDebug("DV_PatternList::initPatterns");
    const QStringList files = DV_System::instance()->getFileList(QStringLiteral("patterns"), QStringLiteral("dxf"));
    // Clearing first destroys every loaded pattern, so pointers from earlier requestPattern calls
    // must not be used after this call.
    m_patterns.clear();
    for (const QString& f : files)
        m_patterns.emplace(pattern_detail::patternKey(f), nullptr); // a name found twice stays one entry
}

DV_Pattern* DV_PatternList::requestPattern(const QString& name) {
    DV_DEBUG* log = DV_DEBUG::instance();
    const QString lower = name.toLower();
    log->printDebug("DV_PatternList::requestPattern %s", qUtf8Printable(name));
    log->printDebug("name2: %s", qUtf8Printable(lower));
    // The lookup uses the lower-case name to match the keys written by initPatterns; a name that
    // is not listed gives null even if its file exists now.
    const auto it = m_patterns.find(lower);
    if (it == m_patterns.end())
        return nullptr;
    // The pattern is stored even when loadPattern finds no file, so later requests return that
    // empty pattern without searching again.
    if (!it->second) {
        auto pattern = std::make_unique<DV_Pattern>(lower);
        pattern->loadPattern();
        it->second = std::move(pattern);
    }
    log->printDebug("name2: %s, size= %d", qUtf8Printable(lower), int(it->second->countDeep()));
    return it->second.get();
}

bool DV_PatternList::contains(const QString& name) const {
    return m_patterns.count(name.toLower()) > 0;
}

QStringList DV_PatternList::names() const {
    QStringList out;
    for (const auto& p : m_patterns)
        out.append(p.first);
    return out;
}

std::ostream& operator<<(std::ostream& os, const DV_PatternList& l) {
    os << "Patternlist: \n";
    // Only loaded patterns are printed; listed names whose entry is still null are skipped.
    for (const auto& p : l.m_patterns) {
        if (p.second)
            os << static_cast<const DV_EntityContainer&>(*p.second) << "\n";
    }
    return os;
}
