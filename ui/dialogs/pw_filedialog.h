#pragma once
// The open and save dialog for drawings: the name filters of every drawing format, the
// format type of the filter picked, a free "Untitled" name on saving and the folders used
// last (settings group "/Paths"). Wraps Qt's file dialog, which may come up as the
// platform's own; an import pane can be embedded below it.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "engine/entities/dv_fileio.h"

class DV_Graphic;
class QButtonGroup;
class QCheckBox;
class QFileDialog;
class QLabel;
class QVBoxLayout;

class PW_FileDialog : public QDialog {
    Q_OBJECT
public:
    // fileKind: 0 drawings, 1 blocks (only the titles differ).
    explicit PW_FileDialog(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags(),
                           int fileKind = 0);
    ~PW_FileDialog() override;

    // The chosen file, absolute with native separators; empty when cancelled. type (when
    // given) receives the format of the picked filter; untouched when cancelled.
    QString getOpenFileName(bool allFormats, DV2::FormatType* type = nullptr);
    QString getSaveFileName(DV2::FormatType* type = nullptr);

    // Self-contained forms over a plain file dialog.
    static QString getOpenFileName(QWidget* parent, DV2::FormatType* type);
    static QString getSaveFileName(QWidget* parent, DV2::FormatType* type);

    // Sets the current format from a built filter text; other texts leave it unchanged.
    void formatTypeOfFilter(const QString& filter);
    DV2::FormatType currentFormatType() const { return formatType; }
    static QString suffixOfFormat(DV2::FormatType type);
    // The format of a filter text built in the given translation context; -1 for the
    // all-drawings filter and for texts that are no filter.
    static int formatOfFilterText(const QString& text, const char* context);

    // The filter texts as built for this dialog, in table order.
    QStringList filterTexts() const;
    QString subjectName() const { return subject; }
    QFileDialog* innerDialog() const { return fileDialog; }

    // The embedded import pane and its options.
    void addPreviewPane();
    int importMode() const;
    bool autoScale() const;
    // Hands over the pane's drawing (null when none) and forgets it.
    DV_Graphic* takeGraphic();

    // Runs a file dialog in place of exec() (tests, unattended runs); returns its result.
    using ExecHook = std::function<int(QDialog* dialog)>;
    static ExecHook& execHook();

public slots:
    void updatePreview(const QString& path);
    void prevCheckChange();
    void onAccept();
    void onReject();

private:
    enum Filter {
        DXF2007,
        DXF2004,
        DXF2000,
        DXF14,
        DXF12,
        DXF,
        DWG,
        DXF1,
        NQF,
        CXF,
        JWW,
        VXQ,
        PLT,
        AI,
        ALL,
        FilterCount
    };
    static int runDialog(QDialog* dialog);
    void setupFilters();

    DV2::FormatType formatType = DV2::FormatDXFRW;
    QString filters[FilterCount];
    QString subject;
    QVBoxLayout* mainLayout = nullptr;
    QFileDialog* fileDialog = nullptr;

    QLabel* previewPicture = nullptr;
    QCheckBox* previewBox = nullptr;
    QButtonGroup* modes = nullptr;
    QCheckBox* autoZoomBox = nullptr;
    QCheckBox* duplicatesBox = nullptr;
    std::unique_ptr<DV_Graphic> graphic;
};
