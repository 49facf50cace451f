#pragma once
// The segments of a two-axis stitch: a drawing cut into square cells of the stitch size, one
// segment per entity, or one per letter of its texts; each segment with the axis position it is
// marked at and what is marked there (a combine of its paths, or a tile of the drawing's image).
// Messages for the operator are collected, not shown: the dialog shows them.

#include <QImage>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_image.h"
#include "production/core/stitchsplitter.h"
#include "production/core/twoaxisstitch.h"

class DV_EntityContainer;
class DV_Entity;

struct TwoAxisSegmentSettings {
    int stitchType = 0; // 0 by size, 1 entity stitch, 2 text stitch
    double axisOffset = 0.0;
    double entityOffset = 0.0;
    double size = 5.0;
    double field = 100.0;
};

class TwoAxisSegments {
public:
    struct Message {
        QString title;
        QString text;
    };

    // Rebuilds everything for the source drawing; false when a message ended it early (the
    // data are then left as far as they were built).
    bool build(DV_EntityContainer* source, const TwoAxisSegmentSettings& settings);
    void clear();

    std::vector<StitchCell> cells;
    std::map<int, std::unique_ptr<DV_Combine>> combines; // by segment index
    std::map<int, std::unique_ptr<DV_Image>> images;      // by segment index
    std::map<int, std::pair<DV_Vector, DV_Vector>> corners; // entity stitch: lower left, upper right
    std::vector<std::vector<DV_LineData>> outlines;         // text stitch, per segment
    std::vector<DV_LineData> previewLines;                  // every segment border
    std::vector<DV_Entity*> measured;                       // the drawing's entities shown (not owned)
    std::vector<Message> messages;
    // Stitch sizes the dialog should take instead (the drawing's width, then its height).
    std::vector<double> sizeCorrections;
    bool hasImage = false;
    std::unique_ptr<StitchSplitter> splitter;

    // The tiles of an image as pictures of 24-bit RGB, whatever the file's own format (grey,
    // palette, BGRA). Keyed by (column, row), row 0 the bottom band.
    static std::map<std::pair<int, int>, std::unique_ptr<DV_Image>> imageTileEntities(const DV_Image& image,
                                                                                      double size,
                                                                                      QString* error);
    // The same for tiles already laid out (the strips of a one-axis stitch, for one): each an
    // entity of the image's data with the tile's pixel size.
    static std::map<std::pair<int, int>, std::unique_ptr<DV_Image>>
    tileEntities(const DV_Image& image, const TwoAxisStitch::ImageTiles& tiles, QString* error);
    // The pictures of the tiles, cut from the image's file scaled to its size in pixels, each of
    // 24-bit RGB. Empty with a reason when the file cannot be read.
    static std::map<std::pair<int, int>, QImage> tilePictures(const DV_ImageData& data,
                                                              const TwoAxisStitch::ImageTiles& tiles, QString* error);

private:
    void addOutline(int outputIndex, std::vector<DV_LineData>* into);
    void buildCombines(double entityOffset);
    bool splitByEntity(const std::vector<DV_Entity*>& list, const TwoAxisSegmentSettings& s, DV_Entity* image);
    bool splitByText(const StitchSettings& base, const TwoAxisSegmentSettings& s);
};
