// The widget layer's dialog factory: status widgets it updates, the image format names, the
// shear dialog and the shear option bar, the removal confirmations and the declined requests.

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <QCheckBox>

#include <QSpinBox>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/base/dv_units.h"
#include "engine/dialogs/pw_dlgshear.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_constructionline.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/modify/dv_actionmodifyshear.h"
#include "interaction/modify/pw_shearangleoptions.h"
#include "interaction/marktools/dv_actionstitch.h"
#include "interaction/marktools/pw_stitch.h"
#include "ui/dialogs/pw_dlgportconfig.h"
#include "interaction/view/dv_staticgraphicview.h"
#include "marking/dialogs/pw_dlgscaleplate.h"
#include "marking/objects/dv_scaleplate.h"
#include "ui/dialogs/pw_dialogfactory.h"
#include "ui/dialogs/pw_dlgoptionsgeneral.h"
#include "ui/widgets/pw_coordinatewidget.h"
#include "ui/widgets/pw_mousewidget.h"
#include "ui/widgets/pw_selectionwidget.h"

namespace {

// Runs once for this file. It points both native and INI user-scope QSettings at a temporary
// folder, sets up the settings store, writes a console-logging entry of "0" into the parameter INI
// in that folder, and only then hands the same folder to the system singleton's init. The folder
// lasts as long as this environment object.
class FactoryEnv : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The factory's settings go to a folder of the test, never to the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        DV_SettingsStore::instance()->init("VX-CAD-test", "factorydialogs");
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        // The ASSERT leaves SetUp at once if the system singleton cannot be set up; every later
        // test depends on it.
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
};
// The environment is registered during static initialisation together with this file's path. The
// pointer is kept only so that the call is made.
const ::testing::Environment* const factoryEnv = vx_test::AddFileEnvironment(__FILE__, new FactoryEnv);

// Runs `answer` on the first modal widget that opens, as the user would; gives up after 5 s.
void whenModal(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer] {
        QWidget* w = QApplication::activeModalWidget();
        // A tick with no modal widget that comes before 5000 ms just returns; for example, the
        // tick at 40 ms before the dialog shows.
        if (!w && clock->elapsed() < 5000)
            return;
        // The timer stops before the answer runs, so the answer is given at most once, even if
        // answering lets more timer ticks through.
        timer->stop();
        // deleteLater is used because the timer is emitting the very signal whose slot is running
        // now.
        timer->deleteLater();
        delete clock;
        if (w)
            answer(w);
    });
    timer->start(10);
}

// The ASSERT ends the current test, not the program, when the modal widget is some other kind of
// window. Clicking a standard button closes the box with that button's result.
void clickBox(QWidget* w, QMessageBox::StandardButton which) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    box->button(which)->click();
}

// A tool that only reports a type.
class TypedTool : public DV_ActionInterface {
public:
    TypedTool(DV_EntityContainer* c, DV_GraphicView* v, int type) : DV_ActionInterface("TypedTool", c, v) {
        setActionType(type);
    }
};

// The main window is shown with its options tool bar hidden, so each test can tell whether the
// factory showed or hid the bar. Members are destroyed in reverse order: the view goes before the
// graphic it draws, and the factory goes before the window and tool bar it was given.
class Factory : public ::testing::Test {
protected:
    void SetUp() override {
        toolBar = new QToolBar("Tool Options", &window);
        toolBar->setObjectName("options_toolbar");
        window.addToolBar(toolBar);
        window.show();
        toolBar->hide();
        factory = std::make_unique<PW_DialogFactory>(&window, toolBar);
        view = std::make_unique<DV_StaticGraphicView>(400, 300);
        view->setContainer(&graphic);
    }
    // Counts only actions that carry a widget, such as the option bars added to the tool bar as
    // widgets; plain actions are not counted.
    int barsIn(QToolBar* t) {
        int n = 0;
        for (QAction* a : t->actions())
            if (t->widgetForAction(a))
                ++n;
        return n;
    }
    QMainWindow window;
    QToolBar* toolBar = nullptr;
    std::unique_ptr<PW_DialogFactory> factory;
    DV_Graphic graphic;
    std::unique_ptr<DV_StaticGraphicView> view;
};

TEST_F(Factory, StatusUpdatesReachTheWidgetsThatWereSet) {
    // Nothing set: every update is dropped.
    factory->updateMouseWidget("a", "b");
    factory->updateSelectionWidget(3, 1.0);
    factory->updateCoordinateWidget(DV_Vector(1, 1), DV_Vector(0, 0), true);

    PW_MouseWidget mouse(nullptr, "mouse info");
    PW_SelectionWidget selection(nullptr, "selections");
    PW_CoordinateWidget coords(nullptr, "coordinates");
    factory->setMouseWidget(&mouse);
    factory->setSelectionWidget(&selection);
    factory->setCoordinateWidget(&coords);
    EXPECT_EQ(factory->getMouseWidget(), &mouse);
    EXPECT_EQ(factory->getCoordinateWidget(), &coords);

    factory->updateMouseWidget("Specify corner", "Back");
    EXPECT_EQ(mouse.lLeftButton->text(), "Specify corner");
    EXPECT_EQ(mouse.lRightButton->text(), "Back");
    // With no arguments, the button texts are cleared.
    factory->updateMouseWidget();
    EXPECT_TRUE(mouse.lLeftButton->text().isEmpty());

    // The total length is shown to three decimals: 123.456789 becomes "123.457".
    factory->updateSelectionWidget(7, 123.456789);
    EXPECT_EQ(selection.lEntities->text(), "7");
    EXPECT_EQ(selection.lTotalLength->text(), "123.457");

    DV_Graphic g;
    g.addVariable("$LUNITS", 2, 70);
    coords.setGraphic(&g);
    // The expected text is built with the same unit formatter and the graphic's own unit. The
    // startsWith check also pins that 2.5 is printed without padding.
    factory->updateCoordinateWidget(DV_Vector(2.5, -1), DV_Vector(0, 0), true);
    EXPECT_EQ(coords.lCoord1->text(), "coordinate: " + DV_Units::formatLinear(2.5, g.getUnit(), 1, 3, false) +
                                          ", " + DV_Units::formatLinear(-1, g.getUnit(), 1, 3, false));
    EXPECT_TRUE(coords.lCoord1->text().startsWith("coordinate: 2.5"));
    factory->commandMessage("no command line: dropped");
}

// The widgets are deleted after being handed to the factory. Updates must not reach the dead
// objects, and the getters then report null, so the factory has to notice the deletion.
TEST_F(Factory, WidgetsThatAreGoneAreNotUpdated) {
    auto* mouse = new PW_MouseWidget;
    auto* selection = new PW_SelectionWidget;
    factory->setMouseWidget(mouse);
    factory->setSelectionWidget(selection);
    delete mouse;
    delete selection;
    factory->updateMouseWidget("left", "right");
    factory->updateSelectionWidget(1, 2.0);
    EXPECT_EQ(factory->getMouseWidget(), nullptr);
    EXPECT_EQ(factory->getSelectionWidget(), nullptr);
}

// The extension is matched without regard to case ("png"/"PNG", "tif"/"TIFF"). Several extensions
// share one name, and an empty extension gives an empty name.
TEST_F(Factory, ImageFormatNames) {
    const struct {
        const char* ext;
        const char* name;
    } cases[] = {
        {"png", "Portable Network Graphic"},
        {"PNG", "Portable Network Graphic"},
        {"jpg", "Joint Photographic Experts Group"},
        {"Jpeg", "Joint Photographic Experts Group"},
        {"bmp", "Windows Bitmap"},
        {"svg", "Scalable Vector Graphics"},
        {"bw", "SGI Black & White"},
        {"sgi", "SGI-Bilddatei"},
        {"rgba", "SGI-Bilddatei"},
        {"tif", "Tagged Image File Format"},
        {"TIFF", "Tagged Image File Format"},
        {"epsi", "Encapsulated PostScript Interchange"},
        {"jp2", "JPEG 2000"},
        {"webp", "WEBP"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PW_DialogFactory::imageFormatName(c.ext), QString(c.name)) << c.ext;
}

// Flags and modality are captured inside the answer because the dialog is gone once
// requestShearDialog returns. Angles typed in degrees come back in radians: 30 becomes about
// 0.5236.
TEST_F(Factory, ShearDialogReturnsTheEnteredAngles) {
    DV_ShearData data;
    Qt::WindowFlags flags;
    bool modal = false;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgShear*>(w);
        ASSERT_NE(dlg, nullptr);
        flags = dlg->windowFlags();
        modal = dlg->isModal();
        dlg->leAngle_x->setValue(30.0);
        dlg->leAngle_y->setValue(-15.5);
        dlg->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(factory->requestShearDialog(data));
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(modal);
    EXPECT_NEAR(data.angleX, DV_Math::deg2rad(30.0), 1e-9);
    EXPECT_NEAR(data.angleY, DV_Math::deg2rad(-15.5), 1e-9);
}

// An edited field followed by a cancel must leave both angles in the record exactly as they were
// before.
TEST_F(Factory, CancelledShearDialogLeavesTheRecord) {
    DV_ShearData data;
    data.angleX = 0.25;
    data.angleY = -0.5;
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgShear*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->leAngle_x->setValue(45.0);
        dlg->reject();
    });
    EXPECT_FALSE(factory->requestShearDialog(data));
    EXPECT_DOUBLE_EQ(data.angleX, 0.25);
    EXPECT_DOUBLE_EQ(data.angleY, -0.5);
}

// requestOptions with a null tool is a no-op. Showing the shear tool's options puts one bar, bound
// to that tool, into the options tool bar and shows the bar. Asking again with the last argument
// true reuses the same bar. Hiding deletes the bar, empties the tool bar and hides it.
TEST_F(Factory, ShearBarIsHeldWhileTheToolShowsItsOptions) {
    DV_ActionModifyShear tool(graphic, *view);
    ASSERT_EQ(tool.rtti(), int(DV2::ActionModifyShear));
    factory->requestOptions(nullptr, true);
    EXPECT_TRUE(toolBar->isHidden());

    factory->requestOptions(&tool, true, false);
    // A QPointer lets the test see the factory delete the bar instead of holding a dangling
    // pointer.
    QPointer<PW_ShearAngleOptions> bar = factory->getShearAngleOptions();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getAction(), &tool);
    EXPECT_EQ(bar->parentWidget(), toolBar);
    EXPECT_FALSE(toolBar->isHidden());
    EXPECT_EQ(barsIn(toolBar), 1);

    // Shown again (the tool resumed): the same bar, still one entry.
    factory->requestOptions(&tool, true, true);
    EXPECT_EQ(factory->getShearAngleOptions(), bar.data());
    EXPECT_EQ(barsIn(toolBar), 1);
    EXPECT_EQ(toolBar->actions().size(), 1);

    factory->requestOptions(&tool, false);
    EXPECT_TRUE(bar.isNull());
    EXPECT_EQ(factory->getShearAngleOptions(), nullptr);
    EXPECT_TRUE(toolBar->isHidden());
    EXPECT_TRUE(toolBar->actions().isEmpty());

    // Removing a bar that is not there leaves the tool bar alone.
    toolBar->show();
    factory->requestOptions(&tool, false);
    EXPECT_FALSE(toolBar->isHidden());
}

// The stitch bar follows the same rule: one bar per tool, reused when shown again, and deleted
// along with the hidden tool bar when the options are removed.
TEST_F(Factory, StitchBarIsBoundThenRefreshed) {
    DV_ActionStitch tool(graphic, *view);
    factory->requestOptions(&tool, true, true);
    QPointer<PW_Stitch> bar = factory->getStitchOptions();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->action(), &tool);
    EXPECT_EQ(barsIn(toolBar), 1);
    factory->requestOptions(&tool, true, true);
    EXPECT_EQ(factory->getStitchOptions(), bar.data());
    EXPECT_EQ(barsIn(toolBar), 1);
    factory->requestOptions(&tool, false);
    EXPECT_TRUE(bar.isNull());
    EXPECT_TRUE(toolBar->isHidden());
}

// The stored delay of 250 fills the spin box. The edit to 900 lives only in the form: Escape
// closes the dialog, puts the box back to 250 and stores nothing. The output button writes
// do0_default at once, and it stays written after the cancel. A later accept stores the new delay
// of 700.
TEST_F(Factory, PortSettingsCancelRevertsTheForm) {
    DV_System::instance()->setLaserParam("portSetting", "outputcounter_delay", "250");
    PW_DlgPortConfig dlg(&window);
    auto* delay = dlg.findChild<QSpinBox*>(QStringLiteral("sb_outputcounter"));
    auto* low = dlg.findChild<QPushButton*>(QStringLiteral("pb_do0_low"));
    ASSERT_NE(delay, nullptr);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(delay->value(), 250);
    delay->setValue(900);
    // An output test acts and stores at once: Escape does not take it back.
    low->click();
    dlg.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(delay->value(), 250);
    EXPECT_EQ(DV_System::instance()->getLaserParam("portSetting", "do0_default"), QStringLiteral("1"));
    EXPECT_EQ(DV_System::instance()->getLaserParam("portSetting", "outputcounter_delay"), QStringLiteral("250"));
    delay->setValue(700);
    static_cast<QDialog&>(dlg).accept();
    EXPECT_EQ(DV_System::instance()->getLaserParam("portSetting", "outputcounter_delay"), QStringLiteral("700"));
}

// A tool type with no options bar neither shows the tool bar nor adds anything to it. Removing its
// options leaves a bar shown by hand visible and empty.
TEST_F(Factory, ToolWithoutBarLeavesTheToolBarAsItIs) {
    TypedTool circle(&graphic, view.get(), int(DV2::ActionDrawCircle));
    factory->requestOptions(&circle, true, false);
    EXPECT_TRUE(toolBar->isHidden());
    toolBar->show();
    factory->requestOptions(&circle, false);
    EXPECT_FALSE(toolBar->isHidden());
    EXPECT_TRUE(toolBar->actions().isEmpty());
}

// Without an options tool bar the factory creates no shear bar, and the later removal has nothing
// to act on.
TEST_F(Factory, NoOptionToolBarShowsNoBar) {
    PW_DialogFactory bare(&window, nullptr);
    DV_ActionModifyShear tool(graphic, *view);
    bare.requestOptions(&tool, true, false);
    EXPECT_EQ(bare.getShearAngleOptions(), nullptr);
    bare.requestOptions(&tool, false);
}

TEST_F(Factory, ActiveLayerRemoval) {
    // A null list is declined without any box.
    EXPECT_EQ(factory->requestLayerRemovalDialog(nullptr), nullptr);
    DV_LayerList* layers = graphic.getLayerList();
    ASSERT_NE(layers, nullptr);
    // Layer "0" is added only when the graphic lacks it, so the list never holds two of them.
    if (!layers->find("0"))
        graphic.addLayer(new DV_Layer("0"));
    layers->activate("0");
    ASSERT_NE(layers->getActive(), nullptr);
    QString text;
    whenModal([&](QWidget* w) {
        text = qobject_cast<QMessageBox*>(w)->text();
        clickBox(w, QMessageBox::Ok);
    });
    // With "0" active, only an information box appears and nothing is returned, whichever button
    // closes it.
    EXPECT_EQ(factory->requestLayerRemovalDialog(layers), nullptr);
    EXPECT_EQ(text, "Layer \"0\" can never be removed.");

    graphic.addLayer(new DV_Layer("cut"));
    layers->activate("cut");
    // For any other active layer, Cancel gives null and Ok returns that layer.
    whenModal([](QWidget* w) { clickBox(w, QMessageBox::Cancel); });
    EXPECT_EQ(factory->requestLayerRemovalDialog(layers), nullptr);
    whenModal([](QWidget* w) { clickBox(w, QMessageBox::Ok); });
    DV_Layer* chosen = factory->requestLayerRemovalDialog(layers);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->getName(), "cut");
}

TEST_F(Factory, SelectedBlocksRemoval) {
    // A null list and a list with nothing selected and no active block both return empty without
    // opening a box.
    EXPECT_TRUE(factory->requestSelectedBlocksRemovalDialog(nullptr).isEmpty());
    DV_BlockList* blocks = graphic.getBlockList();
    ASSERT_NE(blocks, nullptr);
    // Nothing listed as selected and no active block: no box at all.
    EXPECT_TRUE(factory->requestSelectedBlocksRemovalDialog(blocks).isEmpty());

    auto* a = new DV_Block(&graphic, DV_BlockData("a", DV_Vector(0, 0), false));
    auto* b = new DV_Block(&graphic, DV_BlockData("b", DV_Vector(0, 0), false));
    auto* c = new DV_Block(&graphic, DV_BlockData("c", DV_Vector(0, 0), false));
    ASSERT_TRUE(graphic.addBlock(a, true));
    ASSERT_TRUE(graphic.addBlock(b, true));
    ASSERT_TRUE(graphic.addBlock(c, true));
    a->setSelectedInList(true);
    c->setSelectedInList(true);
    // Both a and c are marked selected, but c is taken out of the list, so only a counts. That
    // gives the title "Remove 1 block(s)" and a detail text of a header, a blank line, then "a".
    c->setListed(false);
    QString title, detail;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        title = box->windowTitle();
        detail = box->detailedText();
        clickBox(w, QMessageBox::Ok);
    });
    const QList<DV_Block*> chosen = factory->requestSelectedBlocksRemovalDialog(blocks);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first(), a);
    EXPECT_EQ(title, "Remove 1 block(s)");
    EXPECT_EQ(detail, "Blocks for removal:\n\na");

    // Cancel on the same question returns an empty list.
    whenModal([](QWidget* w) { clickBox(w, QMessageBox::Cancel); });
    EXPECT_TRUE(factory->requestSelectedBlocksRemovalDialog(blocks).isEmpty());
}

// The options dialog must be modal and parented to the main window. It is rejected at once, so the
// test only checks how it is opened.
TEST_F(Factory, GeneralPreferencesRunModallyOverTheParent) {
    bool seen = false;
    QWidget* owner = nullptr;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<PW_DlgOptionsGeneral*>(w);
        ASSERT_NE(dlg, nullptr);
        seen = dlg->isModal();
        owner = dlg->parentWidget();
        dlg->reject();
    });
    factory->requestOptionsGeneralDialog();
    EXPECT_TRUE(seen);
    EXPECT_EQ(owner, &window);
}

// A real 4x4 PNG in its own folder gives the file dialog something to accept. The first run checks
// the default filter and the dialog's texts, picks the PNG filter, and accepts with the name typed
// in. The folder and filter must then be stored under "/Paths".
TEST_F(Factory, ImageToInsertRemembersFolderAndFilter) {
    QTemporaryDir images;
    ASSERT_TRUE(images.isValid());
    const QString picture = images.path() + "/logo.png";
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    ASSERT_TRUE(QFile::exists(picture));

    QString firstFilter;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        firstFilter = dlg->selectedNameFilter();
        EXPECT_EQ(dlg->windowTitle(), "Open Image");
        // Either a "jpeg" filter is listed, or no filter mentions *.jpg at all; which one holds
        // depends on the image plugins present.
        EXPECT_TRUE(dlg->nameFilters().contains("jpeg (*.jpeg *.jpg)") ||
                    !dlg->nameFilters().join(" ").contains("*.jpg"));
        EXPECT_EQ(dlg->nameFilters().last(), "All Files (*.*)");
        dlg->selectNameFilter("png (*.png)");
        dlg->setDirectory(images.path());
        // Typed like a user: selectFile() leaves the name field alone once the shown dialog has
        // given it the focus, and whether that happened yet depends on the machine's speed.
        auto* name = dlg->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("logo.png");
        static_cast<QDialog*>(dlg)->accept();
    });
    EXPECT_EQ(factory->requestImageOpenDialog(), picture);
    EXPECT_TRUE(firstFilter.startsWith("All Image Files ( *."));

    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    EXPECT_EQ(s->readEntry("/OpenImage"), images.path());
    EXPECT_EQ(s->readEntry("/ImageFilter"), "png (*.png)");
    s->endGroup();

    // Offered again next time; a cancelled dialog gives nothing and stores nothing.
    QString again, folder;
    // The second run must open on the stored filter and folder. Switching the filter and then
    // cancelling returns an empty name and keeps the stored PNG filter.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        again = dlg->selectedNameFilter();
        folder = dlg->directory().absolutePath();
        dlg->selectNameFilter(dlg->nameFilters().last());
        dlg->reject();
    });
    EXPECT_TRUE(factory->requestImageOpenDialog().isEmpty());
    EXPECT_EQ(again, "png (*.png)");
    EXPECT_EQ(folder, QDir(images.path()).absolutePath());
    s->beginGroup("/Paths");
    EXPECT_EQ(s->readEntry("/ImageFilter"), "png (*.png)");
    s->endGroup();
}

// The active layer is the only candidate. "0" gets just the information box and an empty list;
// "engrave" gets the confirmation with title "Remove 1 layer(s)", and Ok returns it.
TEST_F(Factory, ActiveLayerIsTheCandidateForSelectedLayerRemoval) {
    EXPECT_TRUE(factory->requestSelectedLayersRemovalDialog(nullptr).isEmpty());
    DV_LayerList* layers = graphic.getLayerList();
    if (!layers->find("0"))
        graphic.addLayer(new DV_Layer("0"));
    layers->activate("0");
    QString text;
    whenModal([&](QWidget* w) {
        text = qobject_cast<QMessageBox*>(w)->text();
        clickBox(w, QMessageBox::Ok);
    });
    EXPECT_TRUE(factory->requestSelectedLayersRemovalDialog(layers).isEmpty());
    EXPECT_EQ(text, "Layer \"0\" can never be removed.");

    graphic.addLayer(new DV_Layer("engrave"));
    layers->activate("engrave");
    QString title, detail;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        title = box->windowTitle();
        detail = box->detailedText();
        clickBox(w, QMessageBox::Ok);
    });
    const QList<DV_Layer*> chosen = factory->requestSelectedLayersRemovalDialog(layers);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first()->getName(), "engrave");
    EXPECT_EQ(title, "Remove 1 layer(s)");
    EXPECT_EQ(detail, "Layers for removal:\n\nengrave");
}

// Null inputs are declined in each request's own way: false, a null pointer, or a block record
// left at its defaults (no name, invalid base point, listed, not selected) that reports itself
// invalid.
TEST_F(Factory, NullRequestsAndMissingDialogsAreDeclined) {
    EXPECT_FALSE(factory->requestModifyEntityDialog(nullptr));
    EXPECT_FALSE(factory->requestMTextDialog(nullptr));
    EXPECT_FALSE(factory->requestTextDialog(nullptr));
    EXPECT_EQ(factory->requestEditLayerDialog(nullptr), nullptr);
    for (const DV_BlockData& d : {factory->requestNewBlockDialog(nullptr),
                                  factory->requestBlockAttributesDialog(nullptr)}) {
        EXPECT_TRUE(d.name.isEmpty());
        EXPECT_FALSE(d.basePoint.valid);
        EXPECT_TRUE(d.listed);
        EXPECT_FALSE(d.selectedInList);
        EXPECT_FALSE(d.isValid());
    }
    // The SVG export options: cancelling declines the export.
    QString title;
    // The only modal window expected here is the SVG export options dialog, identified by its
    // title; rejecting it makes the request return false.
    whenModal([&](QWidget* w) {
        title = w->windowTitle();
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_FALSE(factory->requestOptionsMakerCamDialog());
    EXPECT_EQ(title, "Export as CAM/plain SVG");
    // An entity without a property dialog is declined at once, without any box.
    DV_ConstructionLine construction(&graphic, DV_ConstructionLineData(DV_Vector(0, 0), DV_Vector(1, 1)));
    EXPECT_FALSE(factory->requestModifyEntityDialog(&construction));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The snap-distance bar starts its number from the stored text ("1.0" when none).
    double dist = 2.5;
    // The incoming 2.5 is replaced by the stored value, and these settings hold none. Showing the
    // bar makes the tool bar visible; hiding it hides the tool bar again.
    factory->requestSnapDistOptions(dist, true);
    EXPECT_DOUBLE_EQ(dist, 1.0);
    EXPECT_FALSE(toolBar->isHidden());
    factory->requestSnapDistOptions(dist, false);
    EXPECT_TRUE(toolBar->isHidden());
}

// The same plate is edited twice. On cancel the request returns false and the text height stays 3.
// On confirm it returns true and the height becomes 6.
TEST_F(Factory, ScalePlatePropertiesOpenItsDialog) {
    auto* plate = new DV_ScalePlate(&graphic);
    DV_ScalePlateData d;
    d.fontName = "standard";
    d.textHeight = 3.0;
    plate->setData(d);
    graphic.addEntity(plate);
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        bool seen = false;
        whenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<PW_DlgScalePlate*>(w);
            seen = dlg != nullptr;
            // Any other modal window is closed so the request returns, and seen stays false so the
            // test fails instead of hanging.
            if (!dlg) {
                w->close();
                return;
            }
            dlg->sb_text_hight->setValue(6.0);
            if (confirm)
                dlg->accept();
            else
                dlg->reject();
        });
        EXPECT_EQ(factory->requestModifyEntityDialog(plate), confirm);
        EXPECT_TRUE(seen);
        EXPECT_DOUBLE_EQ(plate->data().textHeight, confirm ? 6.0 : 3.0);
    }
}

} // namespace
