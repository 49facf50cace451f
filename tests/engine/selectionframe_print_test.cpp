// The nine handles of the selection frame belong to the screen: a printout or a PDF of a
// drawing with selected objects shows the objects only.

#include <gtest/gtest.h>

#include "draw_fakes.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_line.h"

namespace {

// Counts the small filled squares drawHandle leaves.
class HandleCounter : public NullPainter {
public:
    int squares = 0;
    void fillRect(int, int, int w, int h, const DV_Color&) override {
        if (w == 4 && h == 4)
            ++squares;
    }
};

int frameHandles(bool printing) {
    DV_EntityContainer drawing(nullptr, true);
    for (double y : {0.0, 10.0}) {
        auto* l = new DV_Line(&drawing, DV_Vector(0, y), DV_Vector(20, y));
        drawing.addEntity(l);
        l->setSelected(true);
    }
    FakeView view;
    view.container = &drawing;
    view.printing = printing;
    HandleCounter painter;
    double offset = 0.0;
    drawing.draw(&painter, &view, offset);
    return painter.squares;
}

TEST(SelectionFrame, ShownOnScreenNeverPrinted) {
    EXPECT_EQ(frameHandles(false), 9);
    EXPECT_EQ(frameHandles(true), 0);
}

} // namespace
