#pragma once
// The save-before-closing question: save, save all, close without saving or cancel. The
// caller sets title and message and acts on the result; the dialog itself saves nothing.

#include <QDialog>

#include <functional>
#include <memory>

class QAbstractButton;
namespace Ui {
class PW_ExitDialog;
}

class PW_ExitDialog : public QDialog {
    Q_OBJECT
public:
    // Results of exec().
    enum Answer { Cancel = 0, Close = 1, Save = 2, SaveAll = 3 };

    explicit PW_ExitDialog(QWidget* parent = nullptr, bool modal = true,
                           Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_ExitDialog() override;

    Ui::PW_ExitDialog* form() const { return ui.get(); }

    // Answers the question in place of exec() (tests, unattended runs).
    using ExecHook = std::function<int(PW_ExitDialog* dialog)>;
    static ExecHook& execHook();
    // exec(), or the hook when one is installed.
    int run();

public slots:
    virtual void setText(const QString& text);
    virtual void setTitle(const QString& text);
    // While forced, the question cannot be cancelled.
    virtual void setForce(bool force);
    // Offers "Save All" and names the close button "Close All".
    virtual void setShowSaveAll(bool show);
    virtual void slotSaveAll();
    virtual void slotSave();
    virtual void clicked(QAbstractButton* button);
    virtual void languageChange();
    void reject() override;

private:
    std::unique_ptr<Ui::PW_ExitDialog> ui;
    bool forced = false;
};
