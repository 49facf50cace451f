// The exported interface's object: boot, marking, templates, axes and ports.
#include "app/shell/sdk/dw_vxcadsdk.h"
#include "app/shell/sdk/dw_vxcadsdk_util.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <cmath>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/startup/dw_main.h"
#include "app/shell/startup/dw_messages.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "comm/cmd_marking.h"
#include "engine/base/app_moduleinfo.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "libs/motionlib/axctl_net.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/ydkzapi.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/mstparampr.h"
#include "motion/core/ydkzmgr.h"

DW_VXCadSDK::DW_VXCadSDK() = default;
DW_VXCadSDK::~DW_VXCadSDK() = default;

// Built on the first call and destroyed at program exit; every exported function reaches the same
// object through here, so the booted flag and the kept drawing are shared by all callers.
DW_VXCadSDK* DW_VXCadSDK::instance() {
    static DW_VXCadSDK sdk;
    return &sdk;
}

// ---- lookups shared by the members ----

namespace vxsdk {

// Answers null when the canvas manager has no document open; callers test for that before they use
// it.
DV_Document* currentDocument() {
    return DW_CanvasManager::instance()->getDocument();
}

// Null both when no document is open and when no entity of that name is found; includeRemoved is
// passed straight to the document's own lookup.
DV_Entity* findEntity(const QString& name, bool includeRemoved) {
    DV_Document* doc = currentDocument();
    return doc ? doc->findByName(name, includeRemoved) : nullptr;
}

} // namespace vxsdk

// ---- boot ----

int DW_VXCadSDK::initial(const QString& appDir, bool allowNoCard, quintptr hostWindow) {
    // A second boot would build a second application window on the same singletons: the
    // booted application only connects its card again (after vxlm_close).
    if (m_booted) {
        // The first boot built the main window; without it the shell cannot be reused, so the call
        // fails instead of booting again.
        if (!DW_CanvasManager::instance()->getMainWindow())
            return SetupFailed;
        DW_ControlcardManager* card = DW_ControlcardManager::Instance();
        // The card is reopened only when the motion manager reports it closed. The mark threads
        // and state timers are then recreated even if no card answers, but the IO status thread
        // starts only on a found card.
        bool found = YdkzMgr().isOpen();
        if (!found) {
            QStringList messages;
            found = card->initCard(messages);
            card->createMarkThreads();
            card->createStateTimers();
            if (found)
                card->startIOStatThread();
        }
        // Reads as (found || allowNoCard) ? Ok : NoCard, so a caller that allows running without a
        // card always gets Ok here.
        return found || allowNoCard ? Ok : NoCard;
    }
    if (!appSetup(appDir))
        return SetupFailed;
    // The caller's window handle is turned back into a widget. An unknown or zero handle falls
    // back to a hidden main window of our own, kept in m_hiddenHost, so the application window
    // always has a parent.
    QWidget* host = hostWindow ? QWidget::find(static_cast<WId>(hostWindow)) : nullptr;
    if (!host) {
        m_hiddenHost = new QMainWindow();
        host = m_hiddenHost;
    }
    auto* window = new DW_ApplicationWindow(host);
    // A main window under a host stays a window of its own, not a child widget of the host.
    window->setWindowFlags(window->windowFlags() | Qt::Window);
    // Set before startUp, so a boot whose card check fails still counts as booted, and the next
    // call takes the reconnect path above.
    m_booted = true;
    // Without a display nobody could confirm the no-card box: it goes to stderr instead.
    const bool quiet = !dwCanShowDialogs();
    const bool card = window->startUp(false, QStringList(), quiet);
    if (quiet && !card)
        dwMessage(QMessageBox::Information, QString(), DW_ControlcardManager::noCardMessage());
    // A missing card fails the boot only when the caller did not allow it; the window stays built
    // either way.
    if (!card && !allowNoCard)
        return NoCard;
    return Ok;
}

int DW_VXCadSDK::close() {
    // The mark thread and the IO status thread are stopped before the card is closed; the window
    // and the booted flag stay, so initial can reconnect later. Always answers Ok.
    DW_ControlcardManager* card = DW_ControlcardManager::Instance();
    card->cancelMarkThread();
    card->stopIOStatThread();
    card->closeCard();
    return Ok;
}

int DW_VXCadSDK::setVisible(bool show) {
    QWidget* w = DW_CanvasManager::instance()->getMainWindow();
    if (!w)
        return NoCard;
    if (show)
        w->showMaximized();
    else
        w->hide();
    return Ok;
}

// ---- marking ----

int DW_VXCadSDK::mark() {
    return DW_ControlcardManager::Instance()->markCurrentDocument();
}

int DW_VXCadSDK::markEntity(const QString& name) {
    // Without a document there is nothing to look the name up in; otherwise the name goes to the
    // marking command as a one-element list.
    if (!vxsdk::currentDocument())
        return DW_ControlcardManager::NothingToMark;
    return ::markEntityByName(QStringList{name});
}

namespace {

// Hands a drawing of the SDK's own to the marking thread. A started run keeps it until the
// next run replaces it (the manager stops the old run before it starts a new one); a refused
// one leaves the drawing of a run that may still be going.
int markOwnDrawing(std::unique_ptr<DV_Graphic>& keep, std::unique_ptr<DV_Graphic> drawing) {
    // Bounds are computed before the manager sees the drawing, since the drawing was built here
    // and never went through a document.
    drawing->computeBounds();
    const int rc = DW_ControlcardManager::Instance()->containerMark(drawing.get());
    if (rc == DW_ControlcardManager::Started)
        keep = std::move(drawing);
    return rc;
}

} // namespace

int DW_VXCadSDK::markLine(double x1, double y1, double x2, double y2, int pen) {
    auto drawing = std::make_unique<DV_Graphic>();
    auto* line = new DV_Line(drawing.get(), DV_LineData(DV_Vector(x1, y1), DV_Vector(x2, y2)));
    // Only the low byte of the pen is used: a pen of 257 marks with pen 1.
    line->setPenIndex(pen & 0xff);
    drawing->addEntity(line);
    return markOwnDrawing(m_lineDrawing, std::move(drawing));
}

int DW_VXCadSDK::markPoint(double x, double y, int pen) {
    auto drawing = std::make_unique<DV_Graphic>();
    auto* point = new DV_Point(drawing.get(), DV_PointData(DV_Vector(x, y)));
    point->setPenIndex(pen & 0xff);
    drawing->addEntity(point);
    // Shares m_lineDrawing with markLine and markPointBuf, so any of the three replaces the
    // drawing kept by the others once its run starts.
    return markOwnDrawing(m_lineDrawing, std::move(drawing));
}

int DW_VXCadSDK::markPointBuf(const double* points, int count) {
    // An empty point list marks nothing: refused before a run is started.
    if (!points || count <= 0)
        return DW_ControlcardManager::NothingToMark;
    auto drawing = std::make_unique<DV_Graphic>();
    // The buffer holds count x,y pairs side by side: count 3 reads six doubles, point i from
    // points[2*i] and points[2*i+1]. Points keep the default pen.
    for (int i = 0; i < count; ++i) {
        auto* p = new DV_Point(drawing.get(), DV_PointData(DV_Vector(points[2 * i], points[2 * i + 1])));
        drawing->addEntity(p);
    }
    return markOwnDrawing(m_lineDrawing, std::move(drawing));
}

int DW_VXCadSDK::ormmMark(const QString& request) {
    return ::ormmMark(request);
}

int DW_VXCadSDK::prmmMark(const QString& request) {
    return ::prmmMark(request);
}

int DW_VXCadSDK::stopMark() {
    // The mark thread is cancelled first, then the working dialog is accepted so it closes; always
    // answers Ok.
    DW_ControlcardManager::Instance()->cancelMarkThread();
    DW_UIManager::instance()->acceptWorkingDlg();
    return Ok;
}

bool DW_VXCadSDK::isMarking() const {
    return DW_ControlcardManager::Instance()->isMarkRunning();
}

int DW_VXCadSDK::redLightMark(const QString& name, bool contour) {
    const int rc = DW_ControlcardManager::Instance()->redLightPreviewEntity(name, contour);
    // Every answer of the manager other than Started becomes RedLightRefused.
    return rc == DW_ControlcardManager::Started ? Ok : RedLightRefused;
}

namespace {

// One map for the whole process, keyed by lower-case ending; setTemplateRunner and
// markTemplateFile both lower-case, so "VXAE" and "vxae" reach the same runner.
QHash<QString, DW_VXCadSDK::TemplateRunner>& templateRunners() {
    static QHash<QString, DW_VXCadSDK::TemplateRunner> runners;
    return runners;
}

// Longest time a template run may keep the axis busy before the wait gives up.
constexpr int axisWaitLimitMs = 600000;

bool waitAxisIdle(int limitMs) {
    // A local event loop runs for 500 ms before the first poll, keeping the GUI responsive
    // meanwhile.
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
    // With no current axis, axis 4 is polled, the same axis that -1 selects in axisNumber.
    int axis = MSTParamPr::instance().currentAxis();
    if (axis < 0)
        axis = 4;
    QElapsedTimer t;
    t.start();
    while (DW_VXCadSDK::instance()->isAxisRunning(axis)) {
        if (t.elapsed() > limitMs)
            return false;
        // Events are processed for at most 10 ms per pass, so the loop keeps the GUI alive; after
        // limitMs (600000 ms, ten minutes) it gives up with false.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

void DW_VXCadSDK::setTemplateRunner(const QString& ending, TemplateRunner runner) {
    // An empty runner unregisters the ending instead of storing a function that could not be
    // called.
    if (runner)
        templateRunners().insert(ending.toLower(), std::move(runner));
    else
        templateRunners().remove(ending.toLower());
}

int DW_VXCadSDK::markTemplateFile(const QString& file, int mode, bool relief, QWidget* parent) {
    if (file.isEmpty())
        return EmptyTemplateName;
    if (!QFileInfo::exists(file))
        return NoDocumentPen;
    static const char* const endings[] = {"vxae", "vxas", "vxbz", "vxfd", "vxnd", "vxdm", "vxgd", "vxzpl"};
    QString kind;
    // Endings are tried in list order against the end of the name, ignoring case: "part.VXZPL"
    // gives kind "vxzpl". A name matching none is answered with NoDocumentPen.
    for (const char* e : endings)
        if (file.endsWith(QLatin1String(e), Qt::CaseInsensitive)) {
            kind = QLatin1String(e);
            break;
        }
    if (kind.isEmpty())
        return NoDocumentPen;
    if (kind == "vxfd" && !relief)
        return 1;
    // Before either module runs, the "path" laser parameter of its application is cleared; the
    // module is looked up by id 6 for vxfd and 8 for vxnd.
    if (kind == "vxfd" || kind == "vxnd") {
        const AppModuleInfo info = AppModuleInfo::fromId(kind == "vxfd" ? 6 : 8);
        DV_System::instance()->setLaserParam(info.appName, QStringLiteral("path"), QString());
    }
    const TemplateRunner runner = templateRunners().value(kind);
    // No production mode or module of that kind in this program: nothing was loaded.
    if (!runner)
        return 1;
    QWidget* owner = parent ? parent : DW_CanvasManager::instance()->getMainWindow();
    const int rc = runner(file, mode, owner);
    // Any non-zero runner answer is reported as 1, the same code as an unregistered ending.
    if (rc != 0)
        return 1;
    // Only the vxae and vxas kinds wait for the axis to go idle before answering Ok.
    if (kind == "vxae" || kind == "vxas")
        waitAxisIdle(axisWaitLimitMs);
    return Ok;
}

int DW_VXCadSDK::runDrawingFile(const QString& file, int mode) {
    // Mode 0 marks the opened drawing and answers the manager's code; mode 1 starts the red-light
    // preview and answers Ok. Any other mode is refused before the file is opened.
    if (mode != 0 && mode != 1)
        return -1;
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    if (!cm->openFile(file, DV2::FormatUnknown, true))
        return -1;
    DV_Document* doc = cm->getDocument();
    if (!doc)
        return -1;
    if (mode == 0)
        return DW_ControlcardManager::Instance()->containerMark(doc);
    DW_ControlcardManager::Instance()->startRedLightPreviewTest(doc);
    return Ok;
}

// ---- axes ----

namespace {

int axisNumber(int axis) {
    // -1 stands for axis 4; every other number is passed through unchanged.
    return axis == -1 ? 4 : axis;
}

} // namespace

bool DW_VXCadSDK::isAxisRunning(int axis) {
    YdkzApi api(axisNumber(axis));
    int state = 0;
    // When isZeroHard holds, only a sportsZeroState of 32 counts as running; otherwise
    // getAxisState must equal 1. Failed reads leave state at 0, which reads as idle.
    if (api.isZeroHard()) {
        api.sportsZeroState(state);
        return state == 32;
    }
    api.getAxisState(state);
    return state == 1;
}

int DW_VXCadSDK::axisMoveTo(int axis, double position, bool moveFlag) {
    // A busy axis is refused with AxisBusy; otherwise the answer is that of sportsPointStart.
    if (isAxisRunning(axis))
        return AxisBusy;
    return YdkzApi(axisNumber(axis)).sportsPointStart(position, moveFlag);
}

int DW_VXCadSDK::axisCorrectOrigin(int axis) {
    if (isAxisRunning(axis))
        return AxisBusy;
    return YdkzApi(axisNumber(axis)).sportsStartZero();
}

int DW_VXCadSDK::axisSetZeroPos(int axis) {
    // No busy check: the current position is set to 0 even while the axis moves.
    return YdkzApi(axisNumber(axis)).axisSetCurrentPos(0.0);
}

double DW_VXCadSDK::axisCoordinate(int axis) {
    double position = 0.0;
    // A failed read answers 0.0, the same value as an axis standing at zero.
    if (YdkzApi(axisNumber(axis)).axisGetCurrentPos(position) != 0)
        return 0.0;
    return position;
}

int DW_VXCadSDK::moveXY(double x, double y, bool moveFlag) {
    if (isAxisRunning(0) || isAxisRunning(1))
        return AxisBusy;
    const int a = YdkzApi(0).sportsPointStart(x, moveFlag);
    const int b = YdkzApi(1).sportsPointStart(y, moveFlag);
    // Both axes are started even if X fails; the X error wins over the Y one, and Ok needs both to
    // answer 0.
    return a != 0 ? a : b;
}

int DW_VXCadSDK::setHomeMode(int mode) {
    YdkzApi axis(-1);
    YdkzHomeParams p;
    axis.getHomeParams(p);
    p.mode = static_cast<quint16>(mode);
    // The mode is stored as 16 bits, so 65553 becomes 17.
    if (mode != 17 && mode != 18)
        p.offset = 0.0;
    return axis.setHomeParams(p);
}

// ---- ports: the laser board when one is connected, else station 0 of the controller ----

int DW_VXCadSDK::readPort(unsigned short* inputs) {
    if (!inputs)
        return -1;
    VXCoreLib& lib = VXCoreLib::instance();
    if (lib.anyBoard()) {
        uint16_t value = 0;
        const int16_t rc = lib.readInputIOPort(&value);
        if (rc == 0)
            *inputs = value;
        return rc;
    }
    uint32_t word = 0, word2 = 0;
    const int16_t rc = AXF_Get_Input_Net(&word, &word2, 0);
    // Only the low 16 bits of the controller's input word are returned: 0x12345 gives 0x2345. The
    // second word is read but dropped.
    if (rc == 0)
        *inputs = static_cast<unsigned short>(word & 0xffffu);
    return rc;
}

int DW_VXCadSDK::readOutPort(unsigned short* outputs) {
    if (!outputs)
        return -1;
    VXCoreLib& lib = VXCoreLib::instance();
    if (lib.anyBoard()) {
        uint16_t value = 0;
        const int16_t rc = lib.readOutputIOPort(&value);
        if (rc == 0)
            *outputs = value;
        return rc;
    }
    uint32_t word = 0;
    const int16_t rc = AXF_Get_Output_Net(&word, 0);
    if (rc == 0)
        *outputs = static_cast<unsigned short>(word & 0xffffu);
    return rc;
}

int DW_VXCadSDK::writePort(unsigned short outputs) {
    VXCoreLib& lib = VXCoreLib::instance();
    if (lib.anyBoard())
        return lib.writeOutputIOPort(outputs);
    // The first four outputs one by one, then the whole word; the first failure is the answer.
    int first = 0;
    // For outputs 0b0101, bits 0 and 2 are set high and bits 1 and 3 low before the full word is
    // written.
    for (uint16_t bit = 0; bit < 4; ++bit) {
        const int16_t rc = AXF_Set_Output_Bit_Net(bit, (outputs >> bit) & 1u, 0);
        if (rc != 0 && first == 0)
            first = rc;
    }
    const int16_t rc = AXF_Set_Output_Net(outputs, 0);
    return first != 0 ? first : rc;
}

int DW_VXCadSDK::readInputBit(unsigned short input, unsigned short* value) {
    if (!value)
        return -1;
    VXCoreLib& lib = VXCoreLib::instance();
    // The board library answers its last known level when the board is silent.
    if (lib.anyBoard()) {
        lib.readInputIOBitPort(input, value);
        return 0;
    }
    return AXF_Get_Input_Bit_Net(input, value, 0);
}

int DW_VXCadSDK::readOutputBit(unsigned short output, unsigned short* value) {
    if (!value)
        return -1;
    VXCoreLib& lib = VXCoreLib::instance();
    if (lib.anyBoard()) {
        lib.readOutputIOBitPort(output, value);
        return 0;
    }
    return AXF_Get_Output_Bit_Net(output, value, 0);
}

int DW_VXCadSDK::writeOutputBit(unsigned short output, unsigned short level, int time) {
    // Neither a plain nor a timed write: nothing is sent.
    if (time != -1 && time <= 0)
        return -1;
    VXCoreLib& lib = VXCoreLib::instance();
    // Time -1 is a plain level write; a positive time is capped at 65535 ms, so 70000 is sent as
    // 65535.
    const uint16_t ms = static_cast<uint16_t>(std::min(time, 0xffff));
    if (lib.anyBoard())
        return time == -1 ? lib.writeOutputIOBitPort(output, level)
                          : lib.writeOutputIOBitTime(output, level, ms);
    return time == -1 ? AXF_Set_Output_Bit_Net(output, level, 0)
                      : AXF_Set_Output_Time_Bit_Net(output, level, ms, 0);
}

int DW_VXCadSDK::setDevCfg(int which) {
    DW_UIManager* ui = DW_UIManager::instance();
    // Codes 1 to 4 each open one device dialog and answer Ok; any other code opens nothing and
    // answers 1.
    switch (which) {
    case 1:
        ui->showLaserConfigDlg();
        break;
    case 2:
        ui->showMotionSettingDlg();
        break;
    case 3:
        ui->showPortConfigDlg();
        break;
    case 4:
        ui->showJiagongCanshuDlg();
        break;
    default:
        return 1;
    }
    return Ok;
}

int DW_VXCadSDK::visionPointsInput(int count, const double* points) {
    if (count <= 0 || !points)
        return 1;
    // The count x,y pairs are copied into one contiguous buffer and handed on as rows of two
    // doubles: count 3 copies six values. A refusal by the UI manager answers 1.
    std::vector<double> copy(points, points + 2 * static_cast<size_t>(count));
    const bool taken =
        DW_UIManager::instance()->visionPointsInput(count, reinterpret_cast<const double(*)[2]>(copy.data()));
    return taken ? Ok : 1;
}
