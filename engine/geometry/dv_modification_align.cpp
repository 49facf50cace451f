// Alignment: line up, centre, distribute or equalise the size of the selected entities
// against the container's alignment reference or the selection itself.

#include <QVariant>

#include <cmath>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_modification.h"

namespace dv_modification_align {

// Axis-aligned extent of an entity, taken from its getMin and getMax.
struct Box {
    double left, right, bottom, top;
    DV_Vector centre() const { return DV_Vector((left + right) / 2.0, (bottom + top) / 2.0); }
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

Box boxOf(const DV_Entity* e) {
    return Box{e->getMin().x, e->getMax().x, e->getMin().y, e->getMax().y};
}

// A move, or for the size modes a scale factor.
struct Change {
    // scale picks how v is read: as a move vector when false, as x and y factors when true.
    // isNothing compares v with the identity, (0,0) for a move and (1,1) for a scale, within
    // DV_Tolerance::Grip on each axis.
    bool scale = false;
    DV_Vector v{0.0, 0.0};
    bool isNothing() const {
        const DV_Vector none = scale ? DV_Vector(1.0, 1.0) : DV_Vector(0.0, 0.0);
        return std::fabs(v.x - none.x) <= DV_Tolerance::Grip && std::fabs(v.y - none.y) <= DV_Tolerance::Grip;
    }
};

// The entity's own centre point, or its box centre when it has none.
DV_Vector centreOf(const DV_Entity* e) {
    const DV_Vector c = e->centerPoint();
    return c.valid ? c : boxOf(e).centre();
}

} // namespace dv_modification_align

// Mode 0 aligns tops, 1 bottoms, 2 left edges and 3 right edges to the reference box, or to the
// selection box when there is no reference. Mode 4 moves centres to the origin. Modes 5, 6 and 7
// centre on a base both ways, vertically or horizontally. Modes 8 and 9 distribute along x or y,
// and 10 and 11 match the base's width or height. Returns false without a container, when nothing
// would change, or when too few entities are selected to distribute.
bool DV_Modification::align(DV_AlignData& data) {
    namespace al = dv_modification_align;
    if (!container) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Modification::align: no valid container");
        return false;
    }
    // Bounds must be current before any box below is read.
    container->computeBoundsDeep();
    // The lock is on only when the stored value equals "1". Size modes then scale both axes by the
    // same factor.
    const bool proportionLock =
        DV_System::instance()->getLaserParam("bililocked", "enable", QVariant()) == QLatin1String("1");

    DV_Entity* reference = nullptr;
    // A zero reference id means no reference. Otherwise the first child with that id that is live,
    // visible and unlocked is the reference.
    if (const DV_EntityId refId = container->alignReferenceId()) {
        for (DV_Entity* e : *container)
            if (e && e->getEntityId() == refId && !e->isUndone() && e->isVisible() && !e->isLocked()) {
                reference = e;
                break;
            }
    }
    // Entries 0 and 1 are read as the selection's low and high corners.
    const std::vector<DV_Vector> selBox = container->selectionBox();
    const al::Box sel{selBox[0].x, selBox[1].x, selBox[0].y, selBox[1].y};

    std::vector<DV_Entity*> candidates;
    for (DV_Entity* e : *container)
        if (e && e->isVisible() && e->isSelected() && !e->isLocked())
            candidates.push_back(e);

    const int mode = data.mode;
    double c = 0.0;
    DV_Vector s(0.0, 0.0);
    bool several = false;
    DV_Entity* base = nullptr;
    // Distribution: the order of each candidate by its key, and the two extremes.
    std::vector<double> keys;
    std::vector<int> order;
    DV_Entity* lowest = nullptr;
    DV_Entity* highest = nullptr;
    double lowKey = 0.0;

    const auto refBox = [&]() { return reference ? al::boxOf(reference) : sel; };
    switch (mode) {
    case 0:
        c = refBox().top;
        break;
    case 1:
        c = refBox().bottom;
        break;
    case 2:
        c = refBox().left;
        break;
    case 3:
        c = refBox().right;
        break;
    case 4:
        // With several selected children, the whole selection moves so that its box centre lands
        // on the origin. A single selected entity moves its own box centre there instead.
        several = container->countSelectedChildren() > 1;
        if (several)
            s = sel.centre();
        break;
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
        // The base is the reference, or the first candidate when there is none. The base is also a
        // candidate, and its own change comes out as nothing.
        base = reference ? reference : (candidates.empty() ? nullptr : candidates.front());
        if (base && mode == 10)
            c = al::boxOf(base).width();
        else if (base && mode == 11)
            c = al::boxOf(base).height();
        break;
    case 8:
    case 9: {
        // n counts selected unlocked children whether visible or not. Distribution needs at least
        // three.
        int n = 0;
        for (DV_Entity* e : *container)
            if (e && e->isSelected() && !e->isLocked())
                ++n;
        if (n <= 2)
            return false;
        double lo = 1e10;
        double hi = -1e10;
        for (DV_Entity* e : candidates) {
            const DV_Vector m = al::boxOf(e).centre();
            const double k = mode == 8 ? m.x : m.y;
            keys.push_back(k);
            if (k < lo) {
                lo = k;
                lowest = e;
            }
            if (k > hi) {
                hi = k;
                highest = e;
            }
        }
        // All keys equal leave lowest and highest on the same first candidate, so there is nothing
        // to spread.
        if (!lowest || !highest || lowest == highest)
            return false;
        // Stable ascending order: equal keys keep their child order.
        std::vector<int> idx(candidates.size());
        for (std::size_t i = 0; i < idx.size(); ++i)
            idx[i] = int(i);
        for (std::size_t i = 0; i < idx.size(); ++i)
            for (std::size_t j = i + 1; j < idx.size(); ++j)
                if (keys[idx[i]] > keys[idx[j]])
                    std::swap(idx[i], idx[j]);
        // order[i] is the rank of candidate i. Example: keys 5, 1, 3 give idx [1, 2, 0] and order
        // [2, 0, 1].
        order.assign(candidates.size(), 0);
        for (std::size_t r = 0; r < idx.size(); ++r)
            order[idx[r]] = int(r);
        lowKey = lo;
        // c is the span between the extreme keys, and lowKey is where it starts.
        c = hi - lo;
        n = int(candidates.size());
        keys.push_back(double(n)); // the count the steps divide by, kept after the keys
        break;
    }
    default:
        break;
    }

    // Each call works the change out again from the candidate's current box. It is called once in
    // the check below and once per pass.
    const auto changeFor = [&](std::size_t i) {
        DV_Entity* e = candidates[i];
        const al::Box b = al::boxOf(e);
        al::Change ch;
        switch (mode) {
        case 0:
            ch.v = DV_Vector(0.0, c - b.top);
            break;
        case 1:
            ch.v = DV_Vector(0.0, c - b.bottom);
            break;
        case 2:
            ch.v = DV_Vector(c - b.left, 0.0);
            break;
        case 3:
            ch.v = DV_Vector(c - b.right, 0.0);
            break;
        case 4:
            ch.v = several ? -s : -b.centre();
            break;
        case 5:
            if (base)
                ch.v = al::boxOf(base).centre() - b.centre();
            break;
        case 6:
            if (base)
                ch.v = DV_Vector(0.0, al::boxOf(base).centre().y - b.centre().y);
            break;
        case 7:
            if (base)
                ch.v = DV_Vector(al::boxOf(base).centre().x - b.centre().x, 0.0);
            break;
        case 8:
        case 9: {
            const double n = keys.back();
            // The two extremes stay where they are; everything else moves to an even step between
            // them.
            if (e == lowest || e == highest)
                break;
            // Example: lowKey 0, span 30 and 4 candidates give steps of 10. A rank-2 candidate
            // with key 17 moves by d = 10·2 − 17 = 3.
            const double d = c / (n - 1.0) * order[i] - (keys[i] - lowKey);
            ch.v = mode == 8 ? DV_Vector(d, 0.0) : DV_Vector(0.0, d);
            break;
        }
        case 10:
        case 11: {
            ch.scale = true;
            ch.v = DV_Vector(1.0, 1.0);
            // Nothing to measure against: an entity or a base without extent stays as it is.
            const double own = mode == 10 ? b.width() : b.height();
            if (!base || own < DV_Tolerance::Length || c < DV_Tolerance::Length)
                break;
            // Example: base width 20 and own width 5 give f = 4. With the lock on, the factors are
            // (4, 4); with it off, (4, 1).
            const double f = c / own;
            ch.v =
                mode == 10 ? DV_Vector(f, proportionLock ? f : 1.0) : DV_Vector(proportionLock ? f : 1.0, f);
            break;
        }
        default:
            break;
        }
        return ch;
    };

    bool anything = false;
    // The scan stops at the first candidate with a real change.
    for (std::size_t i = 0; i < candidates.size() && !anything; ++i)
        anything = !changeFor(i).isNothing();
    if (!anything)
        return false;

    QList<DV_Entity*> created;
    // A number of 0 still makes one pass. A negative number makes none, so nothing is created but
    // true is still returned.
    const int passes = data.number == 0 ? 1 : std::max(data.number, 0);
    for (int i = 1; i <= passes; ++i) {
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            DV_Entity* e = candidates[k];
            const al::Change ch = changeFor(k);
            DV_Entity* cl = e->clone();
            if (!cl)
                continue;
            // Pass i applies the change i times: a move by i·v, or a scale by v to the power i
            // about the entity's centre point.
            if (ch.scale)
                cl->scale(al::centreOf(e), DV_Math::pow(ch.v, double(i)));
            else
                cl->move(ch.v * double(i));
            applyCurrent(cl, data.useCurrentLayer, data.useCurrentAttributes);
            cl->setSelected(true);
            created.append(cl);
        }
    }
    // The copies and the source handling below form one undo scope.
    DV_UndoScope scope(document, handleUndo);
    unselectSources(data.number == 0);
    addCreated(created);
    return true;
}
