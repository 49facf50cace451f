// The pen wizard on a drawing window: select by colour, recolour the selection with the active
// pen, and set the active pen's colour; without a window it does nothing.

#include <gtest/gtest.h>

#include <QPointer>

#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/canvas/nq_penwizard.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"

namespace {

struct PenWizardDrawing {
    DW_MDIWindow* window = new DW_MDIWindow(nullptr, nullptr);
    DV_Graphic* g = window->getGraphic();
    QList<DV_Line*> lines;
    NQ_PenWizard wizard{"Pens"};

    PenWizardDrawing() {
        const QColor colours[] = {Qt::red, Qt::blue, Qt::red, Qt::green};
        for (int i = 0; i < 4; ++i) {
            auto* l = new DV_Line(g, DV_Vector(0, i), DV_Vector(10, i));
            DV_Pen pen = g->getActivePen();
            pen.setColor(DV_Color(colours[i]));
            l->setPen(pen);
            g->addEntity(l);
            lines << l;
        }
        wizard.setMDIWindow(window);
    }
    ~PenWizardDrawing() { delete window; }
};

} // namespace

TEST(PenWizard, SelectsByTheResolvedColourAndKeepsEarlierSelection) {
    PenWizardDrawing d;
    d.lines[3]->setSelected(true);
    // Resolved pens are drawn black whatever colour is stored (the laser pen gives the colour).
    d.wizard.selectByColor(QColor("red"));
    EXPECT_FALSE(d.lines[0]->isSelected());
    EXPECT_TRUE(d.lines[3]->isSelected());
    d.wizard.selectByColor(QColor("#000000"));
    for (DV_Line* l : d.lines) EXPECT_TRUE(l->isSelected());
}

TEST(PenWizard, ApplyGivesTheSelectionTheActivePenInTheColourAndDeselects) {
    PenWizardDrawing d;
    DV_Pen active = d.g->getActivePen();
    active.setColor(DV_Color(DV2::FlagByLayer));
    d.g->setActivePen(active);
    for (int i : {0, 1, 3}) d.lines[i]->setSelected(true);
    d.wizard.setColorForSelected(QColor("#123456"));
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(d.lines[i]->getPen().getColor().name(), "#123456") << i;
        EXPECT_FALSE(d.lines[i]->getPen().getColor().isByLayer()) << i;
        EXPECT_FALSE(d.lines[i]->isSelected()) << i;
    }
    EXPECT_EQ(d.lines[2]->getPen().getColor().name(), QColor(Qt::red).name());
    // The document's pen itself is left alone.
    EXPECT_TRUE(d.g->getActivePen().getColor().isByLayer());

    d.wizard.setActivePenColor(QColor("#654321"));
    EXPECT_EQ(d.g->getActivePen().getColor().name(), "#654321");
    EXPECT_FALSE(d.g->getActivePen().getColor().isByLayer());
}

TEST(PenWizard, WithoutAWindowNothingHappens) {
    NQ_PenWizard wizard("Pens");
    wizard.selectByColor(Qt::red);
    wizard.setColorForSelected(Qt::red);
    wizard.setActivePenColor(Qt::red);
    EXPECT_EQ(wizard.mdiWindow(), nullptr);
}
