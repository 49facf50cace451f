#pragma once
// The process-wide clipboard of the CAD core: a drawing holding copies of the entities of
// the last copy, and the negated reference point of that copy.

#include <iosfwd>

#include "engine/base/dv_vector.h"
#include "engine/entities/dv_graphic.h"

class DV_Clipboard {
public:
    // Made on the first call and kept until the process ends.
    static DV_Clipboard* instance();

    DV_Graphic* getGraphic() { return &m_graphic; }
    DV_Vector& basePoint() { return m_basePoint; }

    // Stores a copy: a paste must never read an entity that was deleted after the copy
    // (its drawing closed, its edit undone and purged). Null is ignored.
    void addEntity(const DV_Entity* entity);
    // Deletes the copies and the clipboard's layer and block copies, and empties the
    // variables.
    void clear();

    friend std::ostream& operator<<(std::ostream& os, DV_Clipboard& c);

private:
    DV_Clipboard();
    // Points the copy (and its children) at clipboard-owned copies of their layers.
    void adoptLayers(DV_Entity* e);

    DV_Vector m_basePoint{false};
    DV_Graphic m_graphic;
};
