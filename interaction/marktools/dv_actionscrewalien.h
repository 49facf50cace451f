#pragma once
// The screw-alien tool: turns the selected contours into screw paths (small circles travelling
// along them) held by one spiral entity, or edits or removes existing spirals. The contours stay
// in the drawing as the spiral's undone sources. A left click or Enter applies what the preview
// shows in one undo cycle; the right button or Escape leaves everything as it was.

#include <QList>

#include <memory>

#include "interaction/input/dv_previewactioninterface.h"

class DV_Entity;
class DV_Luoxuanxian;

class DV_ActionScrewAlien : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    static constexpr double pointStep = 0.05; // arc length between generated points

    DV_ActionScrewAlien(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionScrewAlien() override;

    void init(int status = 0) override;
    void trigger() override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void showOptions() override;
    void hideOptions() override;

    double radius() const { return m_radius; }
    double density() const { return m_density; }
    // The auto flag as the option bar reads it: 1 when the density follows the radius.
    int autoDensity() const { return m_auto ? 1 : 0; }
    // Each stores the value and generates the preview again. With auto on, the density
    // follows a new radius at half its value.
    void setRadius(double r);
    void setDensity(double d);
    void setAuto(bool on);
    // From now on the tool removes the spirals it works on and brings their contours back.
    void deleteScrewPaths();

    bool isDeleteMode() const { return m_deleteMode; }
    // True when the tool edits one selected spiral and took its settings over.
    bool isUpdate() const { return m_update; }
    const QList<DV_Entity*>& contours() const { return m_contours; }
    // The spiral the tool would add; empty in delete mode or when the settings give no path.
    const DV_Luoxuanxian* previewSpiral() const { return m_spiral.get(); }
    // Why the last generation gave no path (empty when it did).
    QString problem() const { return m_problem; }

private:
    void collectSelection();
    void regenerate();
    void cancel();
    void message(const QString& text) const;

    bool m_auto = true;
    double m_radius = 1.0;
    double m_density = 0.5;
    bool m_update = false;
    bool m_deleteMode = false;
    QList<DV_Entity*> m_contours;    // sources of the spiral to add
    QList<DV_Luoxuanxian*> m_worked; // selected spirals the tool replaces or removes
    std::unique_ptr<DV_Luoxuanxian> m_spiral;
    QString m_problem;
};
