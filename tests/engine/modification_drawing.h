#pragma once
// The drawing the editing-engine tests share: two layers (the first active) and helpers
// that add selected lines and rectangles.

#include <vector>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"

struct EditDrawing {
    EditDrawing() {
        marks = new DV_Layer("marks");
        other = new DV_Layer("other");
        g.addLayer(marks);
        g.addLayer(other);
        g.activateLayer(marks);
    }
    DV_Line* line(const DV_Vector& a, const DV_Vector& b, bool selected = true) {
        auto* l = new DV_Line(&g, a, b);
        g.addEntity(l);
        l->setSelected(selected);
        return l;
    }
    // A closed rectangle polyline drawn from c1 to c2, as the rectangle tool leaves it.
    DV_Polyline* rect(const DV_Vector& c1, const DV_Vector& c2, bool selected = true) {
        auto* p = new DV_Polyline(&g);
        p->addVertex(c1);
        p->addVertex(DV_Vector(c2.x, c1.y));
        p->addVertex(c2);
        p->addVertex(DV_Vector(c1.x, c2.y));
        p->setClosed(true);
        p->setRectCorners(c1, c2);
        p->setRectangleFlag(true);
        g.addEntity(p);
        p->setSelected(selected);
        return p;
    }
    std::vector<DV_Entity*> live() const {
        std::vector<DV_Entity*> out;
        for (DV_Entity* e : g)
            if (!e->isUndone())
                out.push_back(e);
        return out;
    }
    DV_Graphic g;
    DV_Layer* marks = nullptr;
    DV_Layer* other = nullptr;
};
