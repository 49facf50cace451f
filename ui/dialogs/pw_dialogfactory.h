#pragma once
// The window layer's answer to every request of the core and the tools: modal dialogs, the
// option bar of the running tool, and the status widgets. A request whose dialog this build
// does not have says so in a message box and is then declined as a cancelled dialog would be.

#include <QPointer>
#include <QString>

#include <memory>

#include "interaction/view/dv_dialogfactoryinterface.h"

class PW_OptionBarHost;
class PW_ShearAngleOptions;
class PW_Stitch;
class QToolBar;
class QWidget;

class PW_DialogFactory : public DV_DialogFactoryInterface {
public:
    PW_DialogFactory(QWidget* parent, QToolBar* optionWidget);
    ~PW_DialogFactory() override;

    // Not virtual: the option bars' container.
    void setOptionWidget(QToolBar* toolBar);
    QToolBar* getOptionWidget() const;
    QWidget* getParentWidget() const;

    // The free name a new layer is offered: the active layer's name counted up ("layer07" gives
    // "layer08"); "noname" on the default layer or without an active layer.
    static QString proposeNewLayerName(const DV_LayerList* layerList);

    // Display name of an image format for file-dialog filters; unknown ones in upper case.
    static QString imageFormatName(const QString& extension);

    void requestWarningDialog(const QString& warning) override;
    DV_Layer* requestNewLayerDialog(DV_LayerList* layerList = nullptr) override;
    DV_Layer* requestLayerRemovalDialog(DV_LayerList* layerList = nullptr) override;
    QList<DV_Layer*> requestSelectedLayersRemovalDialog(DV_LayerList* layerList = nullptr) override;
    DV_Layer* requestEditLayerDialog(DV_LayerList* layerList = nullptr) override;
    DV_BlockData requestNewBlockDialog(DV_BlockList* blockList) override;
    DV_Block* requestBlockRemovalDialog(DV_BlockList* blockList) override;
    QList<DV_Block*> requestSelectedBlocksRemovalDialog(DV_BlockList* blockList = nullptr) override;
    DV_BlockData requestBlockAttributesDialog(DV_BlockList* blockList) override;
    void closeEditBlockWindow(DV_Block* block) override;
    QString requestImageOpenDialog() override;
    void requestOptions(DV_ActionInterface* action, bool on, bool update = false) override;
    void requestSnapDistOptions(double& dist, bool on) override;
    void requestSnapMiddleOptions(int& middlePoints, bool on) override;
    void requestModifyOffsetOptions(double& dist, bool on) override;
    bool requestAttributesDialog(DV_AttributesData& data, DV_LayerList& layerList) override;
    bool requestMoveDialog(DV_MoveData& data) override;
    bool requestRotateDialog(DV_RotateData& data) override;
    bool requestScaleDialog(DV_ScaleData& data) override;
    bool requestMirrorDialog(DV_MirrorData& data) override;
    bool requestMoveRotateDialog(DV_MoveRotateData& data) override;
    bool requestShearDialog(DV_ShearData& data) override;
    bool requestLaserArrayDialog(DV_RotateArrayData& data) override;
    bool requestModifyEntityDialog(DV_Entity* entity) override;
    bool requestMTextDialog(DV_MText* text) override;
    bool requestTextDialog(DV_Text* text) override;
    void requestOptionsGeneralDialog() override;
    void requestOptionsDrawingDialog(DV_Graphic& graphic) override;
    bool requestOptionsMakerCamDialog() override;
    QString requestFileSaveAsDialog(const QString& caption = QString(), const QString& dir = QString(),
                                    const QString& filter = QString(),
                                    QString* selectedFilter = nullptr) override;
    void updateCoordinateWidget(const DV_Vector& abs, const DV_Vector& rel,
                                bool updateFormat = false) override;
    void updateMouseWidget(const QString& left = QString(), const QString& right = QString()) override;
    void updateArcTangentialOptions(double& value, bool byRadius) override;
    void releaseSnapOptions(const double* dist, const int* middlePoints) override;
    void updateSelectionWidget(int num, double length) override;
    void commandMessage(const QString& message) override;
    void setMouseWidget(PW_MouseWidget* widget) override;
    void setCoordinateWidget(PW_CoordinateWidget* widget) override;
    void setSelectionWidget(PW_SelectionWidget* widget) override;
    void setCommandWidget(PW_CommandWidget* widget) override;

    PW_CoordinateWidget* getCoordinateWidget() const;
    PW_MouseWidget* getMouseWidget() const;
    PW_SelectionWidget* getSelectionWidget() const;
    PW_CommandWidget* getCommandWidget() const { return commandWidget; }
    // The held shear bar while the shear tool shows its options, else null.
    PW_ShearAngleOptions* getShearAngleOptions() const;
    PW_Stitch* getStitchOptions() const;
    // The tool-option bars of the drawing, editing, snap and print-preview tools.
    PW_OptionBarHost& optionBars() const { return *bars; }

protected:
    // The drawing view next to which the option tool bar is placed; none here.
    virtual QWidget* currentViewWidget() const { return nullptr; }

private:
    void requestShearAngleOptions(DV_ActionInterface* action, bool on, bool update);
    void requestStitchOptions(DV_ActionInterface* action, bool on, bool update);
    // Placing before a bar is shown, showing and hiding the option tool bar afterwards.
    void placeOptionWidget();
    void showOptionWidget();
    void hideOptionWidget();
    // Adds the bar unless the tool bar holds it already.
    void addToOptionWidget(QWidget* bar);
    // Deletes the bar together with the tool-bar entry that carried it.
    void deleteOptionBar(QWidget* bar);
    // Tells the user (and the log) that a dialog is not there yet; the request is then declined.
    void declined(const QString& what);

    QPointer<QWidget> parent;
    QPointer<QToolBar> optionWidget;
    // The status widgets belong to the status bar, which may go first at the end of the run.
    QPointer<PW_CoordinateWidget> coordinateWidget;
    QPointer<PW_MouseWidget> mouseWidget;
    QPointer<PW_SelectionWidget> selectionWidget;
    PW_CommandWidget* commandWidget = nullptr;
    QPointer<PW_ShearAngleOptions> shearAngleOptions;
    QPointer<PW_Stitch> stitchOptions;
    std::unique_ptr<PW_OptionBarHost> bars;
};
