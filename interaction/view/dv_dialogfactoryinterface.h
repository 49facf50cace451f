/*
 * Declares every request that core code can make of the user interface. These cover asking for
 * layers, blocks and files, editing the data records of modify tools, showing option bars and
 * feeding the status widgets. Pointer, list and string answers carry the user's choice, and bool
 * answers tell whether a dialog was confirmed. Reference parameters let a dialog or option bar
 * work on the caller's own value. A factory must implement every pure member. Only
 * releaseSnapOptions and the two-argument array request have defaults, and those defaults keep
 * factories without the matching features working unchanged.
 */
#pragma once
// The one road from core code to the user interface. The window layer implements these
// requests; core code never tests for a missing user interface because a declined request
// (null, false, empty) looks exactly like a dialog the user cancelled.

#include <QList>
#include <QString>

#include <functional>

#include "engine/base/dv_vector.h"
#include "engine/entities/dv_block.h"

// Forward declarations are enough for types used only through pointers or references. DV_BlockData
// is returned by value, so it needs a full definition from an included header.
class DV_ActionInterface;
class DV_Block;
class DV_BlockList;
class DV_Entity;
class DV_Graphic;
class DV_Layer;
class DV_LayerList;
class DV_MText;
class DV_Text;
struct DV_AttributesData;
struct DV_MirrorData;
struct DV_MoveData;
struct DV_MoveRotateData;
struct DV_RotateArrayData;
struct DV_RotateData;
struct DV_ScaleData;
struct DV_ShearData;
class PW_CommandWidget;
class PW_CoordinateWidget;
class PW_MouseWidget;
class PW_SelectionWidget;

class DV_DialogFactoryInterface {
public:
    virtual ~DV_DialogFactoryInterface() = default;

    virtual void requestWarningDialog(const QString& warning) = 0;                         // 1
    virtual DV_Layer* requestNewLayerDialog(DV_LayerList* layerList = nullptr) = 0;         // 2
    virtual DV_Layer* requestLayerRemovalDialog(DV_LayerList* layerList = nullptr) = 0;     // 3
    virtual QList<DV_Layer*> requestSelectedLayersRemovalDialog(DV_LayerList* layerList = nullptr) = 0; // 4
    virtual DV_Layer* requestEditLayerDialog(DV_LayerList* layerList = nullptr) = 0;        // 5
    // The block request returns its record by value; the adapter's refusal gives an empty name and
    // an invalid base point.
    virtual DV_BlockData requestNewBlockDialog(DV_BlockList* blockList) = 0;                // 6
    virtual DV_Block* requestBlockRemovalDialog(DV_BlockList* blockList) = 0;               // 7
    virtual QList<DV_Block*> requestSelectedBlocksRemovalDialog(DV_BlockList* blockList = nullptr) = 0; // 8
    virtual DV_BlockData requestBlockAttributesDialog(DV_BlockList* blockList) = 0;         // 9
    virtual void closeEditBlockWindow(DV_Block* block) = 0;                                 // 10
    virtual QString requestImageOpenDialog() = 0;                                           // 11
    virtual void requestOptions(DV_ActionInterface* action, bool on, bool update = false) = 0; // 12
    // Distance and middle-point count are passed by reference so a bound bar can keep writing the
    // caller's value; releaseSnapOptions below ends that binding.
    virtual void requestSnapDistOptions(double& dist, bool on) = 0;                         // 13
    virtual void requestSnapMiddleOptions(int& middlePoints, bool on) = 0;                  // 14
    virtual void requestModifyOffsetOptions(double& dist, bool on) = 0;                     // 15
    virtual bool requestAttributesDialog(DV_AttributesData& data, DV_LayerList& layerList) = 0; // 16
    // Each bool request works on the referenced record and answers false when nothing was
    // confirmed, which is also what the adapter always returns.
    virtual bool requestMoveDialog(DV_MoveData& data) = 0;                                  // 17
    virtual bool requestRotateDialog(DV_RotateData& data) = 0;                              // 18
    virtual bool requestScaleDialog(DV_ScaleData& data) = 0;                                // 19
    virtual bool requestMirrorDialog(DV_MirrorData& data) = 0;                              // 20
    virtual bool requestMoveRotateDialog(DV_MoveRotateData& data) = 0;                      // 21
    virtual bool requestShearDialog(DV_ShearData& data) = 0;                                // 22
    virtual bool requestLaserArrayDialog(DV_RotateArrayData& data) = 0;                     // 23
    virtual bool requestModifyEntityDialog(DV_Entity* entity) = 0;                          // 24
    virtual bool requestMTextDialog(DV_MText* text) = 0;                                    // 25
    virtual bool requestTextDialog(DV_Text* text) = 0;                                      // 26
    virtual void requestOptionsGeneralDialog() = 0;                                         // 27
    virtual void requestOptionsDrawingDialog(DV_Graphic& graphic) = 0;                      // 28
    virtual bool requestOptionsMakerCamDialog() = 0;                                        // 29
    // All arguments have defaults; selectedFilter is an optional out pointer and may be null.
    virtual QString requestFileSaveAsDialog(const QString& caption = QString(),
                                            const QString& dir = QString(),
                                            const QString& filter = QString(),
                                            QString* selectedFilter = nullptr) = 0;         // 30
    virtual void updateCoordinateWidget(const DV_Vector& abs, const DV_Vector& rel,
                                        bool updateFormat = false) = 0;                     // 31
    virtual void updateMouseWidget(const QString& left = QString(),
                                   const QString& right = QString()) = 0;                   // 32
    virtual void updateArcTangentialOptions(double& value, bool byRadius) = 0;              // 33
    virtual void updateSelectionWidget(int num, double length) = 0;                         // 34
    virtual void commandMessage(const QString& message) = 0;                                // 35
    virtual void setMouseWidget(PW_MouseWidget* widget) = 0;                                // 36
    virtual void setCoordinateWidget(PW_CoordinateWidget* widget) = 0;                      // 37
    virtual void setSelectionWidget(PW_SelectionWidget* widget) = 0;                        // 38
    virtual void setCommandWidget(PW_CommandWidget* widget) = 0;                            // 39

    // A snapper that ends lets go of its snap distance and middle-point count, so the snap
    // bars bound to them write nowhere until another snapper binds them again.
    virtual void releaseSnapOptions(const double* dist, const int* middlePoints) {
        (void)dist;
        (void)middlePoints;
    }

    // The array dialog whose Apply button calls applied after writing the record, so the
    // tool can show the array before it is confirmed. A factory without that button shows
    // the plain dialog.
    virtual bool requestLaserArrayDialog(DV_RotateArrayData& data, const std::function<void()>& applied) {
        (void)applied;
        // The default never calls applied; dispatch reaches the subclass's one-argument dialog, so
        // the record still goes through the plain dialog.
        return requestLaserArrayDialog(data);
    }
};
