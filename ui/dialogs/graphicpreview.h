#pragma once
// The import pane beside a file dialog: a thumbnail of the highlighted drawing and the import
// options, which start from group "importvector" of the machine ini. The drawing read for
// the thumbnail can be taken over, so an accepted file is not read twice.

#include <QDialog>
#include <QString>

#include <memory>

class DV_Graphic;
class QButtonGroup;
class QCheckBox;
class QLabel;

class GraphicPreview : public QDialog {
    Q_OBJECT
public:
    explicit GraphicPreview(QWidget* parent = nullptr);
    ~GraphicPreview() override;

    // A folder is ignored; a file is remembered (absolute, native separators) and drawn
    // while the preview is on.
    void setCurrentFile(const QString& path);
    void updatePreview(const QString& path);

    bool previewEnabled() const;
    int importMode() const;
    bool autoScale() const;
    bool filterDuplicates() const;
    // Hands the drawing read for the thumbnail to the caller; null when none.
    DV_Graphic* takeGraphic();

    QString currentFile() const { return file; }
    // The picture last drawn.
    QImage previewImage() const;

    // Draws path into picture: white, and the whole drawing when enabled and it can be
    // read. graphic receives the drawing read; null when nothing was read.
    static void renderThumbnail(QLabel* picture, bool enabled, const QString& path,
                                std::unique_ptr<DV_Graphic>& graphic);

public slots:
    void _onPrevStateChanged(int state);

private:
    QLabel* picture;
    QCheckBox* previewBox;
    QButtonGroup* modes;
    QCheckBox* autoScaleBox;
    QCheckBox* duplicatesBox;
    QString file;
    std::unique_ptr<DV_Graphic> graphic;
};
