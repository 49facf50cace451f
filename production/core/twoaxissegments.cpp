/*
 * Builds the segments of a two-axis stitch from a drawing and what is marked in each. build clears
 * every output, measures the visible markable entities, then splits in one of three ways: the
 * whole drawing into cells of the stitch size, each entity on its own, or each text line by its
 * letter widths. Each split is done by a StitchSplitter held in splitter, and addOutline reads
 * borders from that same splitter, so outlines must be taken before the splitter is replaced.
 * After the split, either the drawing's image is cut into tiles keyed by segment index, or
 * buildCombines turns each cell's pen paths into a combine. The static helpers read the picture
 * file, scale it to the image's pixel size and cut it into image entities.
 */
#include "production/core/twoaxissegments.h"

#include <QCoreApplication>
#include <QImageReader>

#include <algorithm>
#include <cmath>

#include "engine/entities/dv_entitycontainer.h"
#include "engine/text/dv_mtext.h"
#include "production/core/twoaxisstitch.h"

namespace {

// Uses the same translation context as the messages of TwoAxisStitch.
QString segTr(const char* text) { return QCoreApplication::translate("AxisTwoStitchMarkConfig", text); }

// Boxes thinner than this are widened on both sides, so that the split has a cell to cut.
constexpr double segThin = 0.1;
// An entity stitch never uses a cell smaller than this.
constexpr double segMinCell = 0.3;
// Entity offsets within this of zero leave the points where they are.
constexpr double segOffsetEps = 1e-5;

// A null entity, a clock or an IO control takes no part in a split.
bool segMarkable(const DV_Entity* e) {
    return e && e->entityType() != DV2::EntityClock && e->entityType() != DV2::EntityIOControl;
}

// Each axis is widened on its own: x from 2.0 to 2.05 (width 0.05) becomes 1.9 to 2.15, while a
// height of 0.1 or more is left as it is.
void segWidenThin(StitchSettings& s) {
    if (std::fabs(s.corner2.x - s.corner1.x) < segThin) {
        s.corner1.x -= segThin;
        s.corner2.x += segThin;
    }
    if (std::fabs(s.corner2.y - s.corner1.y) < segThin) {
        s.corner1.y -= segThin;
        s.corner2.y += segThin;
    }
}

// Settings for splitting the whole box mn..mx. The 3 x 3 spacing is a default that the stitch by
// size replaces with the stitch size. With mn = (10, 20) and offset 1, zero becomes (9, 19).
StitchSettings segBaseSettings(const DV_Vector& mn, const DV_Vector& mx, double axisOffset) {
    StitchSettings s;
    s.corner1 = mn;
    s.corner2 = mx;
    // Only the z of this centre survives; x and y are replaced just below.
    s.zero = (mn + mx) / 2.0;
    s.spacing = DV_Vector(3, 3);
    s.steps1.clear();
    s.steps2.clear();
    s.type = SplitXY;
    // The lower-left corner moved by the axis offset: each position grows by the offset.
    s.zero.x = mn.x - axisOffset;
    s.zero.y = mn.y - axisOffset;
    segWidenThin(s);
    return s;
}

} // namespace

// splitter is kept; every other output is emptied and hasImage reset.
void TwoAxisSegments::clear() {
    cells.clear();
    combines.clear();
    images.clear();
    corners.clear();
    outlines.clear();
    previewLines.clear();
    measured.clear();
    messages.clear();
    sizeCorrections.clear();
    hasImage = false;
}

// outputIndex is the cell's index in the current splitter's own output. The borders are always
// appended to previewLines and copied into *into only when it is given.
void TwoAxisSegments::addOutline(int outputIndex, std::vector<DV_LineData>* into) {
    const std::vector<DV_LineData> borders = splitter->cellOutline(outputIndex);
    previewLines.insert(previewLines.end(), borders.begin(), borders.end());
    if (into)
        *into = borders;
}

// Each cell gets a combine under its index, an empty one when all its pens are empty. The offset
// moves the cell's stored points in place, so a second call would move them again.
void TwoAxisSegments::buildCombines(double entityOffset) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto combine = std::make_unique<DV_Combine>();
        StitchPenPaths& pens = cells[i].pens;
        // Pens from index 100 on are not marked.
        for (std::size_t k = 0; k < pens.size() && k < 100; ++k) {
            if (pens[k].empty())
                continue;
            std::vector<DV_VectorSolutions> lists;
            for (StitchPointPath& path : pens[k]) {
                // An offset of 0.5 moves (1, 2, 0) to (1.5, 2.5, 0).
                if (std::fabs(entityOffset) > segOffsetEps)
                    for (DV_Vector& p : path.points)
                        p = p + DV_Vector(entityOffset, entityOffset, 0);
                DV_VectorSolutions list;
                for (const DV_Vector& p : path.points)
                    list.push_back(p);
                lists.push_back(list);
            }
            combine->addPointLists(lists, int(k));
        }
        combines[int(i)] = std::move(combine);
    }
}

bool TwoAxisSegments::build(DV_EntityContainer* source, const TwoAxisSegmentSettings& in) {
    clear();
    if (!source)
        return false;
    // Inverted bounds, so the first entity measured sets both corners.
    DV_Vector mn(1e10, 1e10, 0), mx(-1e10, -1e10, 0);
    source->computeBoundsDeep();
    const DV_Vector size = source->getMax() - source->getMin();
    // Refused only when both sides exceed the field: with a field of 100, a drawing of 120 x 80
    // passes.
    if (size.x > in.field && size.y > in.field) {
        messages.push_back({segTr("Warning"), segTr("document size exceeds the range, please modify the document!")});
        return false;
    }
    std::vector<DV_Entity*> list;
    DV_Entity* image = nullptr;
    // Hidden and undone entities still enter list; when several images are present, the last one
    // is kept.
    for (DV_Entity* e : source->getEntityList()) {
        if (!segMarkable(e))
            continue;
        list.push_back(e);
        if (e->entityType() == DV2::EntityImage) {
            hasImage = true;
            image = e;
        }
    }
    // Only visible, not undone entities set the bounds and enter measured.
    for (DV_Entity* e : list) {
        if (!e->isVisible() || e->isUndone())
            continue;
        e->computeBounds();
        mn = DV_Vector::minimum(mn, e->getMin());
        mx = DV_Vector::maximum(mx, e->getMax());
        measured.push_back(e);
    }
    if (measured.empty()) {
        messages.push_back({"Error", segTr("no data in the document, please check the content of the document!")});
        return false;
    }
    StitchSettings base = segBaseSettings(mn, mx, in.axisOffset);

    // Stitch by size: one grid of square cells over the whole drawing.
    if (in.stitchType == 0) {
        base.spacing = DV_Vector(in.size, in.size);
        const double extents[2] = {mx.x - mn.x, mx.y - mn.y};
        for (double extent : extents) {
            // With size 5 and a width of 4.8, 5 > 4.9, so 4.8 is queued as a correction. The width
            // is checked before the height, and the split still goes on.
            if (in.size > extent + segThin) {
                messages.push_back({segTr("Error"), segTr("The segmentation size cannot exceed the object size!")});
                sizeCorrections.push_back(extent);
            }
        }
        splitter = std::make_unique<StitchSplitter>(base);
        if (!splitter->error().isEmpty()) {
            messages.push_back({segTr("Error"), splitter->error()});
            return false;
        }
        // The whole source is split, not only the measured entities.
        cells = splitter->split(source, false, false);
        for (std::size_t i = 0; i < cells.size(); ++i)
            addOutline(int(i), nullptr);
        // Cells whose (column, row) has no tile get no image, and no combines are built when an
        // image is present.
        if (image) {
            QString error;
            auto tiles = imageTileEntities(*static_cast<DV_Image*>(image), in.size, &error);
            if (!error.isEmpty()) {
                messages.push_back({segTr("Error"), error});
                return false;
            }
            for (std::size_t i = 0; i < cells.size(); ++i) {
                auto it = tiles.find({cells[i].column, cells[i].row});
                if (it != tiles.end())
                    images[int(i)] = std::move(it->second);
            }
            return true;
        }
        buildCombines(in.entityOffset);
        return true;
    }
    // Entity stitch: combines only when no image was found.
    if (in.stitchType == 1) {
        if (!splitByEntity(list, in, image))
            return false;
        if (!image)
            buildCombines(in.entityOffset);
        return true;
    }
    // Text stitch refuses a drawing with an image.
    if (in.stitchType == 2) {
        if (image) {
            messages.push_back({segTr("Error"), segTr("Please set the stitching type correctly!")});
            return false;
        }
        if (!splitByText(base, in))
            return false;
        buildCombines(in.entityOffset);
        return true;
    }
    // Any other stitch type ends here with only the measurement done.
    return true;
}

bool TwoAxisSegments::splitByEntity(const std::vector<DV_Entity*>& list, const TwoAxisSegmentSettings& in,
                                    DV_Entity* image) {
    cells.clear();
    // Invalid vectors mean that no earlier entity has placed a segment yet.
    DV_Vector prevCentre(0, 0, 0, false);
    DV_Vector prevFirst(0, 0, 0, false);
    for (DV_Entity* e : list) {
        if (!e->isVisible() || e->isUndone())
            continue;
        e->computeBounds();
        const DV_Vector mn = e->getMin(), mx = e->getMax();
        StitchSettings s;
        s.centreBoth = true;
        s.corner1 = mn;
        s.corner2 = mx;
        s.zero = (mn + mx) / 2.0;
        s.type = SplitXY;
        s.zero.x = mn.x - in.axisOffset;
        s.zero.y = mn.y - in.axisOffset;
        // One cell covers the whole entity.
        s.spacing = DV_Vector(std::max(mx.x - mn.x, segMinCell), std::max(mx.y - mn.y, segMinCell));
        segWidenThin(s);
        splitter = std::make_unique<StitchSplitter>(s);
        // A temporary container holding only this entity.
        DV_EntityContainer alone(nullptr, false);
        alone.addEntity(e);
        std::vector<StitchCell> own = splitter->split(&alone, false, false);
        const DV_Vector centre = (mn + mx) / 2.0;
        // Later entities are placed by the distance between the entities' centres; an entity
        // that gave no segment places nothing, one that gave several moves them together.
        if (!own.empty()) {
            if (prevFirst.valid) {
                // With a previous first position of (10, 10), a previous centre of (50, 50), this
                // centre at (70, 50) and its own first at (3, 3), the shift is (27, 7), so the
                // first segment lands at (30, 10).
                const DV_Vector shift = prevFirst + (centre - prevCentre) - own.front().position;
                for (StitchCell& c : own)
                    c.position = c.position + shift;
            }
            prevFirst = own.front().position;
            prevCentre = centre;
        }
        for (std::size_t k = 0; k < own.size(); ++k) {
            std::vector<DV_LineData> borders;
            // k is the index in this entity's own split, which the splitter just made holds.
            addOutline(int(k), &borders);
            DV_Vector lo(0, 0, 0, false), hi(0, 0, 0, false);
            for (const DV_LineData& b : borders) {
                lo = DV_Vector::minimum(DV_Vector::minimum(lo, b.startpoint), b.endpoint);
                hi = DV_Vector::maximum(DV_Vector::maximum(hi, b.startpoint), b.endpoint);
            }
            // Keyed by the index the segment will have in cells once own is appended below.
            corners[int(cells.size() + k)] = {lo, hi};
        }
        cells.insert(cells.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    }
    if (image) {
        // list counts hidden and undone markable entities too, so an image beside any other one is
        // refused. A lone image is cloned whole under index 0, not tiled.
        if (list.size() > 1) {
            messages.push_back({segTr("Error"), segTr("Can only handle a single image object!")});
            return false;
        }
        std::unique_ptr<DV_Entity> copy(image->clone());
        if (!copy)
            return false;
        images[0].reset(static_cast<DV_Image*>(copy.release()));
    }
    return true;
}

bool TwoAxisSegments::splitByText(const StitchSettings& base, const TwoAxisSegmentSettings& in) {
    // The drawing's lower left moved by the axis offset; letter positions are measured from it.
    const DV_Vector documentZero = base.zero;
    std::vector<DV_MText*> texts;
    for (DV_Entity* e : measured)
        if (e->entityType() == DV2::EntityMText)
            texts.push_back(static_cast<DV_MText*>(e));
    // Without texts this fails without a message.
    if (texts.empty())
        return false;
    cells.clear();
    outlines.clear();
    StitchSettings s = base;
    for (DV_MText* text : texts) {
        if (text->isBarcodeFont())
            continue;
        // Each child container of the text that holds entities is one line of letters.
        for (DV_Entity* line : static_cast<DV_EntityContainer*>(text)->getEntityList()) {
            auto* l = dynamic_cast<DV_EntityContainer*>(line);
            if (!l || l->count() == 0)
                continue;
            l->computeBoundsDeep();
            std::vector<DV_Vector> centres;
            s.centreBoth = true;
            s.corner1 = l->getMin();
            s.corner2 = l->getMax();
            s.zero = (s.corner1 + s.corner2) / 2.0;
            s.steps1.clear();
            s.steps2.clear();
            s.zero.x = l->getMin().x - in.axisOffset;
            s.zero.y = l->getMin().y - in.axisOffset;
            segWidenThin(s);
            const int direction = text->getDrawingDirection();
            const std::vector<DV_Entity*> parts(l->getEntityList().begin(), l->getEntityList().end());
            // Direction 0 fills steps1 (along X), direction 1 fills steps2 (along Y).
            std::vector<double> steps = TwoAxisStitch::letterSteps(parts, direction);
            if (direction == 0)
                s.steps1 = std::move(steps);
            else if (direction == 1)
                s.steps2 = std::move(steps);
            for (DV_Entity* g : parts)
                centres.push_back((g->getMin() + g->getMax()) / 2.0 - documentZero);
            // Reached for a direction other than 0 or 1, where letterSteps gives nothing.
            if (s.steps1.empty() && s.steps2.empty()) {
                messages.push_back({segTr("Error"), segTr("Please set the stitching type correctly!")});
                return false;
            }
            bool reverse = false;
            if (s.steps1.size() > 1) {
                s.type = SplitX;
                // Widths [4, 1, 4] become [4.1, 0.81, 4.09], keeping their sum of 9.
                TwoAxisStitch::spreadLetterWidths(s.steps1);
            }
            if (s.steps2.size() > 1) {
                s.type = SplitY;
                TwoAxisStitch::spreadLetterWidths(s.steps2);
                // The steps along Y are reversed, and the split is told so through reverse.
                std::reverse(s.steps2.begin(), s.steps2.end());
                reverse = true;
            }
            splitter = std::make_unique<StitchSplitter>(s);
            std::vector<StitchCell> own = splitter->split(l, false, reverse);
            for (std::size_t j = 0; j < own.size(); ++j) {
                std::vector<DV_LineData> borders;
                addOutline(int(j), &borders);
                outlines.push_back(borders);
                // A split with more segments than letters keeps its own positions past them.
                if (j < centres.size())
                    own[j].position = centres[j];
            }
            cells.insert(cells.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
        }
    }
    return true;
}

// Pixel size and mm per pixel (the lengths of u and v) decide the tiles. For 100 x 50 px at 0.1 mm
// and size 5, ec = 2.04 gives 2 columns of 50 px, and er = 1.04 gives 1 row.
std::map<std::pair<int, int>, std::unique_ptr<DV_Image>>
TwoAxisSegments::imageTileEntities(const DV_Image& image, double size, QString* error) {
    const DV_ImageData& d = image.getData();
    return tileEntities(image,
                        TwoAxisStitch::imageTiles(int(d.size.x), int(d.size.y), d.uVector.magnitude(),
                                                  d.vVector.magnitude(), size),
                        error);
}

std::map<std::pair<int, int>, QImage> TwoAxisSegments::tilePictures(const DV_ImageData& d,
                                                                    const TwoAxisStitch::ImageTiles& tiles,
                                                                    QString* error) {
    std::map<std::pair<int, int>, QImage> out;
    if (!tiles.error.isEmpty()) {
        if (error)
            *error = tiles.error;
        return out;
    }
    // The image's size in pixels, truncated to whole numbers.
    const int W = int(d.size.x);
    const int H = int(d.size.y);
    QImage picture;
    // The scaled copy is held whole: a size beyond the picture limit is refused like a file.
    if (W <= 0 || H <= 0 || double(W) * double(H) > double(DV_Image::maxPixels) ||
        !DV_Image::readPicture(d.file, picture)) {
        if (error)
            *error = segTr("Cannot read the picture %1.").arg(d.file);
        return out;
    }
    // Grey, palette and BGRA files alike become 24-bit RGB before they are cut.
    picture = picture.convertToFormat(QImage::Format_RGB888)
                  .scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB888);
    // Each tile is a copy of its pixel rectangle, keyed by (column, row).
    for (const TwoAxisStitch::ImageTile& t : tiles.tiles)
        out[{t.column, t.row}] = picture.copy(t.pixels);
    return out;
}

// Each tile picture becomes an image entity. It copies the source's data but takes the tile's
// pixel size, with u and v rebuilt from their angles and lengths. When tilePictures fails, the
// result is empty and error holds its reason.
std::map<std::pair<int, int>, std::unique_ptr<DV_Image>>
TwoAxisSegments::tileEntities(const DV_Image& image, const TwoAxisStitch::ImageTiles& tiles, QString* error) {
    std::map<std::pair<int, int>, std::unique_ptr<DV_Image>> out;
    const DV_ImageData& d = image.getData();
    const double a = d.uVector.magnitude();
    const double b = d.vVector.magnitude();
    std::map<std::pair<int, int>, QImage> pictures = tilePictures(d, tiles, error);
    for (auto& p : pictures) {
        DV_ImageData td = d;
        td.size = DV_Vector(p.second.width(), p.second.height());
        // A unit vector at u's angle times u's length: the same direction and mm per pixel.
        td.uVector = DV_Vector(d.uVector.angle()) * a;
        td.vVector = DV_Vector(d.vVector.angle()) * b;
        auto entity = std::make_unique<DV_Image>(nullptr, td);
        entity->setSourceImage(new QImage(std::move(p.second))); // the entity takes it
        out[p.first] = std::move(entity);
    }
    return out;
}
