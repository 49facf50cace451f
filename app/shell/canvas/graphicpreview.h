#pragma once
// The preview pane of the block-import dialog: shows the chosen drawing and carries the
// import options, initialised from group "importvector" of the machine ini.

#include <QString>
#include <QWidget>

#include <memory>

class DV_Graphic;
class DV_StaticGraphicView;
class QButtonGroup;
class QCheckBox;
class QLabel;

class GraphicPreview : public QWidget {
    Q_OBJECT
public:
    explicit GraphicPreview(QWidget* parent = nullptr);
    ~GraphicPreview() override;

    bool isPreviewOn() const;
    int modeId() const;
    bool isAutoScale() const;
    bool isFilterDuplicates() const;
    QString fileName() const { return file; }
    // Hands the drawing loaded for the preview to the caller; null when none.
    DV_Graphic* takeGraphic();
    // The image last drawn (tests and the pane's own label).
    QImage previewImage() const;

public slots:
    void updatePreview(const QString& path);

private:
    void render();

    QCheckBox* previewBox;
    QButtonGroup* modes;
    QCheckBox* autoScaleBox;
    QCheckBox* duplicatesBox;
    QLabel* picture;
    QString file;
    std::unique_ptr<DV_Graphic> graphic;
};
