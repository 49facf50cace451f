/*
 * Builds, shows and removes the tools' option bars inside one option tool bar, choosing the bar by
 * the type of the requesting tool. Two private helpers set a bar's lifetime. renewed deletes the
 * bar in its slot and builds a fresh one, parented to the tool bar, on every request. held keeps
 * one bar, built without a parent, until a request switches it off. add and remove keep each bar
 * in the tool bar at most once, and remove deletes the bar together with the action carrying it.
 * The snap and offset requests bind a caller's number rather than a tool, and no bar is built
 * while no tool bar is set.
 */
#include "ui/optionbars/pw_optionbarhost.h"

#include <QAction>

#include "interaction/info/dv_actiondimension.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/input/dv_actiontypes.h"
#include "ui/optionbars/pw_arcoptions.h"
#include "ui/optionbars/pw_dimoptions.h"
#include "ui/optionbars/pw_drawoptions.h"
#include "ui/optionbars/pw_lineoptions.h"
#include "ui/optionbars/pw_modifyoptions.h"
#include "ui/optionbars/pw_printpreviewoptions.h"

// The slots are QPointers, so these return null once a bar has been removed or deleted any other
// way.
PW_ArcTangentialOptions* PW_OptionBarHost::arcTangentialOptions() const {
    return arcTangential;
}
PW_SnapDistOptions* PW_OptionBarHost::snapDistOptions() const {
    return snapDist;
}
PW_SnapMiddleOptions* PW_OptionBarHost::snapMiddleOptions() const {
    return snapMiddle;
}
PW_ModifyOffsetOptions* PW_OptionBarHost::modifyOffsetOptions() const {
    return modifyOffset;
}
PW_PrintPreviewOptions* PW_OptionBarHost::printPreviewOptions() const {
    return printPreview;
}

// Runs the callback given by setPlacement; while none is set, nothing is moved.
void PW_OptionBarHost::place() {
    if (placement)
        placement();
}

// Visibility is only changed when it differs, and a missing tool bar is ignored.
void PW_OptionBarHost::showToolBar() {
    if (optionWidget && optionWidget->isHidden())
        optionWidget->setVisible(true);
}

void PW_OptionBarHost::hideToolBar() {
    if (optionWidget && !optionWidget->isHidden())
        optionWidget->setVisible(false);
}

void PW_OptionBarHost::add(QWidget* bar) {
    if (!optionWidget || !bar)
        return;
    // A bar already carried by one of the tool bar's actions is not added again, so repeated
    // requests for a held bar leave a single entry.
    for (QAction* a : optionWidget->actions())
        if (optionWidget->widgetForAction(a) == bar)
            return;
    optionWidget->addWidget(bar);
}

void PW_OptionBarHost::remove(QWidget* bar) {
    if (!bar)
        return;
    // carrier stays null when no tool bar is set or the bar is not in it; the bar is still deleted
    // in that case.
    QAction* carrier = nullptr;
    if (optionWidget)
        for (QAction* a : optionWidget->actions())
            if (optionWidget->widgetForAction(a) == bar)
                carrier = a;
    if (carrier)
        optionWidget->removeAction(carrier);
    // The bar saves its settings as it goes.
    delete bar;
    // The carrying action goes too, so no part of a removed bar stays in the tool bar.
    delete carrier;
}

// Switching on always replaces the old bar. It is removed first; then, unless no tool bar is set,
// a new Bar is added, given the tool with the caller's update flag and shown. Switching off hides
// the tool bar even when the slot was empty.
template <class Bar>
void PW_OptionBarHost::renewed(QPointer<Bar>& slot, DV_ActionInterface* action, bool on, bool update,
                               bool showBar) {
    remove(slot);
    slot = nullptr;
    if (!on) {
        hideToolBar();
        return;
    }
    if (!optionWidget)
        return;
    place();
    slot = new Bar(optionWidget);
    add(slot);
    slot->setAction(action, update);
    slot->show();
    if (showBar)
        showToolBar();
}

// True when the bar was made by this call; false also when there is nothing to show it in.
template <class Bar> bool PW_OptionBarHost::held(QPointer<Bar>& slot, bool on, bool addEveryTime) {
    // Removal and hiding happen only when a bar exists, so a second request to switch off does
    // nothing.
    if (!on) {
        if (slot) {
            remove(slot);
            slot = nullptr;
            hideToolBar();
        }
        return false;
    }
    if (!optionWidget)
        return false;
    place();
    // made is true only when the slot was empty; an existing bar is kept with its current values.
    const bool made = !slot;
    if (made)
        slot = new Bar();
    // With addEveryTime, an existing bar is offered to add again, which leaves it in place when it
    // is already in the tool bar.
    if (made || addEveryTime)
        add(slot);
    return made;
}

bool PW_OptionBarHost::requestOptions(DV_ActionInterface* action, bool on, bool update) {
    // A null tool has no bar and reports false, the same as a type with no bar here.
    if (!action)
        return false;
    switch (action->rtti()) {
    case DV2::ActionFilePrintPreview: {
        if (!on) {
            held(printPreview, false, false);
            return true;
        }
        // Without a tool bar the request still counts as handled, and no bar is made.
        if (!optionWidget)
            return true;
        // A newly made bar is given the tool with update false; an existing one gets the tool
        // again only when update asks for it.
        if (held(printPreview, true, false))
            printPreview->setAction(action, false);
        else if (update)
            printPreview->setAction(action, true);
        printPreview->show();
        showToolBar();
        return true;
    }
    case DV2::ActionDrawArc:
        renewed(arc, action, on, update);
        return true;
    case DV2::ActionDrawArcTangential: {
        if (!on) {
            remove(arcTangential);
            arcTangential = nullptr;
            hideToolBar();
            return true;
        }
        if (!optionWidget)
            return true;
        place();
        // setAction gets true only when the bar remains from an earlier request; a fresh bar gets
        // false whatever update says.
        const bool existed = arcTangential;
        if (!existed) {
            arcTangential = new PW_ArcTangentialOptions(optionWidget);
            add(arcTangential);
        }
        arcTangential->setAction(action, existed);
        arcTangential->show();
        showToolBar();
        return true;
    }
    case DV2::ActionDrawCircle2PR:
    case DV2::ActionDrawCircleCR:
        renewed(circle, action, on, update);
        return true;
    case DV2::ActionDrawCircleTan2:
        renewed(circleTan2, action, on, update);
        return true;
    // Done inline like renewed because this bar's setAction takes only the tool.
    case DV2::ActionDrawLine: {
        remove(line);
        line = nullptr;
        if (!on) {
            hideToolBar();
            return true;
        }
        if (!optionWidget)
            return true;
        place();
        line = new PW_LineOptions(optionWidget);
        add(line);
        line->setAction(action);
        line->show();
        showToolBar();
        return true;
    }
    case DV2::ActionDrawLineAngle:
    case DV2::ActionDrawLineHorizontal:
    case DV2::ActionDrawLineVertical:
        // Held with addEveryTime, so one bar serves all three line tools; it gets the tool on each
        // request with update as passed.
        held(lineAngle, on, true);
        if (on && lineAngle) {
            lineAngle->setAction(action, update);
            lineAngle->show();
            showToolBar();
        }
        return true;
    case DV2::ActionDrawLineBisector:
        renewed(lineBisector, action, on, update);
        return true;
    case DV2::ActionDrawLineOrthogonal:
    case DV2::ActionDrawLineRelAngle:
        renewed(lineRelAngle, action, on, update);
        return true;
    case DV2::ActionDrawLineParallel:
        renewed(lineParallel, action, on, update);
        return true;
    case DV2::ActionDrawLineParallelThrough:
        renewed(lineParallelThrough, action, on, update);
        return true;
    case DV2::ActionDrawLinePolygon:
        renewed(linePolygon, action, on, update);
        return true;
    case DV2::ActionDrawLinePolygon2:
        renewed(linePolygon2, action, on, update);
        return true;
    case DV2::ActionDrawMText:
        // Shown in the tool bar, which the multi-line text tool leaves as it is.
        renewed(mtext, action, on, update, false);
        return true;
    case DV2::ActionDrawSpline:
    case DV2::ActionDrawSplinePoints:
        renewed(spline, action, on, update);
        return true;
    case DV2::ActionDrawPolyline:
        renewed(polyline, action, on, update);
        return true;
    case DV2::ActionDrawText:
        renewed(text, action, on, update);
        return true;
    case DV2::ActionPolylineEquidistant: {
        // Read before held can make the bar, so a bar made by this request gets false.
        const bool existed = polylineEquidistant;
        held(polylineEquidistant, on, false);
        if (on && polylineEquidistant) {
            polylineEquidistant->setAction(action, existed);
            polylineEquidistant->show();
            showToolBar();
        }
        return true;
    }
    case DV2::ActionDimAligned:
    case DV2::ActionDimRadial:
    case DV2::ActionDimDiametric:
    case DV2::ActionDimAngular:
        renewed(dim, action, on, update);
        return true;
    case DV2::ActionDimLinear:
    case DV2::ActionDimLinearVer:
    case DV2::ActionDimLinearHor: {
        // The general dimension bar is renewed for all three types; the linear bar is renewed only
        // when the cast succeeds and the tool's angle is not fixed.
        renewed(dim, action, on, update);
        auto* linear = qobject_cast<DV_ActionDimLinear*>(action);
        if (linear && !linear->hasFixedAngle())
            renewed(dimLinear, action, on, update);
        return true;
    }
    case DV2::ActionModifyMoveRotate:
        renewed(moveRotate, action, on, update);
        return true;
    case DV2::ActionModifyTrimAmount:
        renewed(trimAmount, action, on, update);
        return true;
    case DV2::ActionModifyBevel:
        renewed(bevel, action, on, update);
        return true;
    case DV2::ActionModifyRound:
        renewed(round, action, on, update);
        return true;
    case DV2::ActionBlocksInsert:
        renewed(insert, action, on, update);
        return true;
    case DV2::ActionLibraryInsert:
        renewed(libraryInsert, action, on, update);
        return true;
    // Other tool types are left to the caller, and the tool bar is not touched.
    default:
        return false;
    }
}

void PW_OptionBarHost::requestSnapDistOptions(double& dist, bool on) {
    const bool made = held(snapDist, on, false);
    // Covers both switching off and the case where held made no bar because no tool bar is set.
    if (!on || !snapDist)
        return;
    // made tells setDist whether the bar was built by this request.
    snapDist->setDist(dist, made);
    snapDist->show();
    showToolBar();
}

void PW_OptionBarHost::requestSnapMiddleOptions(int& middlePoints, bool on) {
    if (!on) {
        if (snapMiddle) {
            remove(snapMiddle);
            snapMiddle = nullptr;
            hideToolBar();
        }
        return;
    }
    if (!optionWidget)
        return;
    place();
    const bool made = !snapMiddle;
    if (made) {
        // Not done through held, because this bar's constructor needs the number.
        snapMiddle = new PW_SnapMiddleOptions(middlePoints);
        add(snapMiddle);
    }
    snapMiddle->setMiddlePoints(middlePoints, made);
    snapMiddle->show();
    showToolBar();
}

void PW_OptionBarHost::requestModifyOffsetOptions(double& dist, bool on) {
    const bool made = held(modifyOffset, on, false);
    if (!on || !modifyOffset)
        return;
    modifyOffset->setDist(dist, made);
    modifyOffset->show();
    showToolBar();
}

void PW_OptionBarHost::updateArcTangentialOptions(double value, bool byRadius) {
    if (!arcTangential)
        return;
    // Five significant digits: 12.345678 becomes "12.346", and 1234567 becomes "1.2346e+06".
    const QString text = QString::number(value, 'g', 5);
    // In radius mode the value the tool computed is the angle, so it goes to the angle field;
    // otherwise it goes to the radius field.
    if (byRadius)
        arcTangential->updateAngle(text);
    else
        arcTangential->updateRadius(text);
}

void PW_OptionBarHost::releaseSnapOptions(const double* dist, const int* middlePoints) {
    // Only bars that exist are told, and each gets the pointer of its own kind to compare.
    if (snapDist)
        snapDist->release(dist);
    if (snapMiddle)
        snapMiddle->release(middlePoints);
}
