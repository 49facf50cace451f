// Layer, block and attributes dialogs, alone and through the dialog factory: names refused or
// accepted, the layer written back, new-layer proposals, and the attributes record.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "engine/entities/dv_block.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_modification.h"
#include "support/dialog_support.h"
#include "ui/dialogs/pw_blockdialog.h"
#include "ui/dialogs/pw_dialogfactory.h"
#include "ui/dialogs/pw_dlgattributes.h"
#include "ui/dialogs/pw_layerdialog.h"
#include "ui/widgets/pw_colorbox.h"
#include "ui/widgets/pw_layerbox.h"
#include "ui/widgets/pw_linetypebox.h"
#include "ui/widgets/pw_widgetpen.h"
#include "ui/widgets/pw_widthbox.h"

namespace {

// Selects an entry by its visible text and then emits activated itself, because setCurrentIndex
// alone does not emit activated. If the text is missing, ASSERT_GE returns from this helper only,
// not from the calling test.
void pickEntry(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
}

class LayerBlockDialogs : public ::testing::Test {
protected:
    // dlgtest::useOwnSettings runs before any dialog is built. Layers 0, cut and engrave are added
    // only when absent, so every test can rely on those three names without adding duplicates.
    void SetUp() override {
        dlgtest::useOwnSettings();
        for (const char* n : {"0", "cut", "engrave"})
            if (!graphic.getLayerList()->find(n))
                graphic.addLayer(new DV_Layer(n));
    }
    // Presses OK of a dialog that is shown and tells what the box opened over it said.
    QString okAndBox(QDialog& dlg, QDialogButtonBox* buttons) {
        QString said;
        // The handler is set up before OK is clicked because the message box appears during the
        // click. It records the box's text and presses the box's Ok, which leaves the dialog
        // itself open.
        dlgtest::whenModalOver(&dlg, [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            said = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        buttons->button(QDialogButtonBox::Ok)->click();
        return said;
    }
    // Holds the layer and block lists that the tests hand to the dialogs.
    DV_Graphic graphic;
};

TEST_F(LayerBlockDialogs, LayerNamesTakenOrEmptyAreRefused) {
    DV_LayerList* layers = graphic.getLayerList();
    const struct {
        const char* name;
        const char* typed;
        bool edit;
        bool accepted;
    } cases[] = {
        {"taken", "cut", false, false},
        {"other case", "Cut", false, true},
        {"empty", "", false, false},
        {"blank", "   ", false, false},
        {"own name kept while editing", "cut", true, true},
        {"another's name while editing", "engrave", true, false},
    };
    // Each row gets a fresh layer and dialog. Edit rows start from a layer named cut, so typing
    // cut again keeps its own name. The row typing "Cut" is accepted, which shows the clash check
    // is case-sensitive, and an all-blank name counts as empty.
    for (const auto& c : cases) {
        DV_Layer layer(c.edit ? "cut" : "noname");
        PW_LayerDialog dlg(nullptr, QString(), true);
        dlg.setLayer(&layer);
        dlg.setLayerList(layers);
        dlg.setEditLayer(c.edit);
        dlg.show();
        dlg.leName->setText(c.typed);
        // Accepted rows just click OK, and the comma expression yields an empty string. Refused
        // rows go through okAndBox, which must capture a non-empty message.
        const QString said = c.accepted ? (dlg.buttonBox->button(QDialogButtonBox::Ok)->click(), QString())
                                        : okAndBox(dlg, dlg.buttonBox);
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.name;
        EXPECT_EQ(said.isEmpty(), c.accepted) << c.name;
        if (!c.accepted)
            EXPECT_TRUE(dlg.isVisible()) << c.name;
    }
}

// The layer starts blue, 0.25 wide and dashed. Only the width is changed, so the dash line type
// must survive updateLayer.
TEST_F(LayerBlockDialogs, LayerDialogWritesNamePenAndConstructionFlag) {
    DV_Layer layer("cut");
    layer.setPen(DV_Pen(DV_Color(0, 0, 255), DV2::Width025, DV2::DashLine));
    PW_LayerDialog dlg;
    dlg.setLayer(&layer);
    EXPECT_EQ(dlg.leName->text(), "cut");
    EXPECT_EQ(dlg.wPen->bgPen->title(), "Default Pen");
    // The layer's own pen offers no By Layer colour.
    EXPECT_EQ(dlg.wPen->cbColor->findText("By Layer"), -1);
    EXPECT_EQ(dlg.wPen->cbColor->currentText(), "Blue");
    dlg.leName->setText("cut 2");
    dlg.cbConstructionLayer->setChecked(true);
    pickEntry(dlg.wPen->cbWidth, "0.50mm (ISO)");
    dlg.updateLayer();
    EXPECT_EQ(layer.getName(), "cut 2");
    EXPECT_TRUE(layer.isConstruction());
    EXPECT_EQ(layer.getPen().getWidth(), DV2::Width050);
    EXPECT_EQ(layer.getPen().getLineType(), DV2::DashLine);

    // The name of layer 0 cannot be edited.
    DV_Layer zero("0");
    PW_LayerDialog zeroDlg;
    zeroDlg.setLayer(&zero);
    EXPECT_FALSE(zeroDlg.leName->isEnabled());
}

// Worked proposals: active 0 gives noname, or noname1 once noname exists. layer07 gives layer08,
// keeping the two-digit padding, and skips a taken layer08 to reach layer09. 12 gives 13, and a
// name without digits gets 1 appended.
TEST_F(LayerBlockDialogs, NewLayerProposals) {
    const struct {
        const char* name;
        const char* active;
        QStringList extra;
        const char* proposal;
    } cases[] = {
        {"default layer", "0", {}, "noname"},
        {"noname taken", "0", {"noname"}, "noname1"},
        {"padded digits", "layer07", {}, "layer08"},
        {"next taken too", "layer07", {"layer08"}, "layer09"},
        {"only digits", "12", {}, "13"},
        {"no digits", "abc", {}, "abc1"},
    };
    for (const auto& c : cases) {
        DV_LayerList list;
        list.addLayer(new DV_Layer("0"));
        if (!list.find(c.active))
            list.addLayer(new DV_Layer(c.active));
        for (const QString& e : c.extra)
            list.addLayer(new DV_Layer(e));
        list.activate(c.active);
        EXPECT_EQ(PW_DialogFactory::proposeNewLayerName(&list), QString(c.proposal)) << c.name;
    }
    DV_LayerList none;
    none.addLayer(new DV_Layer("noname"));
    // With no active layer, the proposal still starts from noname and skips the taken name. A null
    // list yields an empty string.
    none.activate(static_cast<DV_Layer*>(nullptr));
    EXPECT_EQ(PW_DialogFactory::proposeNewLayerName(&none), "noname1");
    EXPECT_EQ(PW_DialogFactory::proposeNewLayerName(nullptr), "");
}

TEST_F(LayerBlockDialogs, FactoryNewAndEditLayer) {
    QWidget owner;
    PW_DialogFactory factory(&owner, nullptr);
    DV_LayerList* layers = graphic.getLayerList();
    layers->activate("cut");
    bool selected = false;
    // The handler is set before the factory call that shows the dialog. It checks that the whole
    // proposed name is preselected and then accepts.
    dlgtest::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<PW_LayerDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        selected = dlg->leName->selectedText() == dlg->leName->text();
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    // With cut active, the proposal is cut1. The returned layer is not put into the list, so the
    // test deletes it.
    DV_Layer* fresh = factory.requestNewLayerDialog(layers);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getName(), "cut1");
    EXPECT_TRUE(selected);
    EXPECT_EQ(layers->find("cut1"), nullptr) << "the caller adds the layer";
    delete fresh;

    // Rejecting the dialog makes the factory return nullptr.
    dlgtest::whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(factory.requestNewLayerDialog(layers), nullptr);

    layers->find("cut")->setPen(DV_Pen(DV_Color(255, 0, 0), DV2::Width013, DV2::SolidLine));
    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_LayerDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->leName->setText("cutting");
        dlg->cbConstructionLayer->setChecked(true);
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    // The edit returns a new layer rather than the list's own. That layer carries the edited name
    // and flag and the 0.13 width taken from the active layer. The active layer itself keeps its
    // name.
    DV_Layer* edited = factory.requestEditLayerDialog(layers);
    ASSERT_NE(edited, nullptr);
    EXPECT_NE(edited, layers->find("cut"));
    EXPECT_EQ(edited->getName(), "cutting");
    EXPECT_TRUE(edited->isConstruction());
    EXPECT_EQ(edited->getPen().getWidth(), DV2::Width013);
    EXPECT_EQ(layers->find("cut")->getName(), "cut") << "the active layer is applied by the caller";
    delete edited;
}

// The block dialog opens on the active block's name, bolt, so pressing OK at once must report a
// clash.
TEST_F(LayerBlockDialogs, BlockNames) {
    DV_BlockList* blocks = graphic.getBlockList();
    auto* bolt = new DV_Block(&graphic, DV_BlockData("bolt", DV_Vector(0, 0), false));
    ASSERT_TRUE(graphic.addBlock(bolt, true));
    graphic.activateBlock("bolt");

    PW_BlockDialog dlg(nullptr, true);
    dlg.setBlockList(blocks);
    EXPECT_EQ(dlg.leName->text(), "bolt");
    dlg.show();
    // The active block's own name is taken.
    EXPECT_EQ(okAndBox(dlg, dlg.buttonBox), "Could not name block. A block named \"bolt\" already exists.");
    EXPECT_TRUE(dlg.isVisible());
    // With an empty name, OK neither accepts nor opens a message box.
    dlg.leName->clear();
    dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dlg.isVisible()) << "an empty name does nothing";
    dlg.leName->setText("nut");
    dlg.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    // The accepted data carries the typed name and a valid base point.
    const DV_BlockData d = dlg.getBlockData();
    EXPECT_EQ(d.name, "nut");
    EXPECT_TRUE(d.basePoint.valid);
    EXPECT_TRUE(d.isValid());

    // languageChange is reached by name through the meta-object system, and it empties the name
    // field.
    QMetaObject::invokeMethod(&dlg, "languageChange");
    EXPECT_TRUE(dlg.leName->text().isEmpty());

    QWidget owner;
    PW_DialogFactory factory(&owner, nullptr);
    dlgtest::whenModal([](QWidget* w) {
        auto* b = qobject_cast<PW_BlockDialog*>(w);
        ASSERT_NE(b, nullptr);
        b->leName->setText("washer");
        b->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    // The factory's new-block request returns the typed name. A rejected attributes request
    // returns data that is not valid.
    EXPECT_EQ(factory.requestNewBlockDialog(blocks).name, "washer");
    dlgtest::whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(factory.requestBlockAttributesDialog(blocks).isValid());
}

TEST_F(LayerBlockDialogs, AttributesRecordFollowsTheUnchangedEntries) {
    DV_LayerList* layers = graphic.getLayerList();
    const struct {
        const char* name;
        const char* colour;
        const char* width;
        const char* layer;
        bool blockDeep;
    } cases[] = {
        {"nothing touched", nullptr, nullptr, nullptr, false},
        {"only a width", nullptr, "0.25mm (ISO)", nullptr, false},
        {"colour by layer", "By Layer", nullptr, nullptr, true},
        {"layer and colour", "Green", nullptr, "engrave", false},
    };
    // Every row starts from a pen with colour 1,2,3, width 1.00 and a dot line, and the layer box
    // opens on "- Unchanged -". Each change flag must be set only for the entry that was picked.
    // No row touches the line type, so changeLineType stays false.
    for (const auto& c : cases) {
        DV_AttributesData data;
        data.pen = DV_Pen(DV_Color(1, 2, 3), DV2::Width100, DV2::DotLine);
        PW_DlgAttributes dlg;
        dlg.setData(&data, *layers);
        EXPECT_EQ(dlg.cbLayer->currentText(), "- Unchanged -");
        if (c.colour)
            pickEntry(dlg.wPen->cbColor, c.colour);
        if (c.width)
            pickEntry(dlg.wPen->cbWidth, c.width);
        if (c.layer)
            pickEntry(dlg.cbLayer, c.layer);
        dlg.cbBlockDeep->setChecked(c.blockDeep);
        dlg.updateData();
        EXPECT_EQ(data.changeColor, c.colour != nullptr) << c.name;
        EXPECT_EQ(data.changeWidth, c.width != nullptr) << c.name;
        EXPECT_FALSE(data.changeLineType) << c.name;
        EXPECT_EQ(data.changeLayer, c.layer != nullptr) << c.name;
        EXPECT_EQ(data.applyToBlocks, c.blockDeep) << c.name;
        if (c.layer)
            EXPECT_EQ(data.layer, QString(c.layer)) << c.name;
        if (c.colour && QString(c.colour) == "By Layer")
            EXPECT_TRUE(data.pen.getColor().isByLayer()) << c.name;
        // Picking "0.25mm (ISO)" must store Width025 in the pen.
        if (c.width)
            EXPECT_EQ(data.pen.getWidth(), DV2::Width025) << c.name;
    }

    QWidget owner;
    PW_DialogFactory factory(&owner, nullptr);
    DV_AttributesData kept;
    kept.layer = "keep";
    kept.changeLayer = true;
    // Rejecting makes requestAttributesDialog return false, and the layer and changeLayer already
    // in the record stay as they were.
    dlgtest::whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgAttributes*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->reject();
    });
    EXPECT_FALSE(factory.requestAttributesDialog(kept, *layers));
    EXPECT_EQ(kept.layer, "keep");
    EXPECT_TRUE(kept.changeLayer);
}

} // namespace
