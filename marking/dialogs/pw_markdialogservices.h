#pragma once
// What the marking settings dialogs need of the application around them: the active drawing
// view to redraw, the main window to sit on, and the font resource manager. The shell installs
// its answers; without them a dialog redraws the view of the document it edits, sits on the
// shell's main window when one is known, and cannot open the resource manager.

class DV_Entity;
class DV_GraphicView;
class QDialog;
class QDialogButtonBox;
class QWidget;

class PW_MarkDialogServices {
public:
    virtual ~PW_MarkDialogServices();

    // The view of the active drawing window; null when there is none.
    virtual DV_GraphicView* graphicView();
    // The parent of the settings dialogs.
    virtual QWidget* mainWindow();
    // Runs the resource manager on its font page; true when it was accepted.
    virtual bool showFontResources();

    // The installed services, or the defaults above. Not owned; null restores the defaults.
    static PW_MarkDialogServices* instance();
    static void install(PW_MarkDialogServices* services);

    // Redraws every layer of the active view, else of the view showing `edited`'s document.
    static void redrawActiveView(const DV_Entity* edited);
};

namespace PW_MarkDialogs {

// The settings dialogs' place: on the primary screen at x = (sx + sw - w) * 4 / 5,
// y = (sy + sh - h) * 2 / 5; on any other screen at x = sx + sw - w, y = sy + sh * 2 / 5
// (integer arithmetic), on the screen that holds the parent.
void placeOnParentScreen(QDialog* dialog, QWidget* parent);
// The place by those rules for a screen rectangle and a dialog size.
void placeFor(int sx, int sy, int sw, int sh, int w, int h, bool primary, int& x, int& y);
// OK, Cancel and Apply captioned "Confirm", "Cancel" and "Apply" in the dialog's context.
void captionButtons(QDialogButtonBox* box, const char* context);

} // namespace PW_MarkDialogs
