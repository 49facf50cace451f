#pragma once
// Scale plate: a straight scale or a circular ruler rebuilt from one record on every update.
// Children are tick polylines in up to two rows and number labels (multi-line texts), built in
// the plate's own frame and then mapped through its accumulated transform.

#include <QString>

#include <vector>

#include "engine/entities/dv_entitycontainer.h"

class DV_MTextData;

struct DV_ScalePlateData {
    bool circular = false;
    double tickWidth = 0.0;
    int gridCount = 90;
    double yBias = 0.0;
    double xBias = 0.0;
    double gridSpacing = 1.0;   // mm, or degrees on a circular ruler
    double radius = 60.0;
    double plateHeight = 28.0;
    double upTickHeight = 12.0;
    double textHeight = 4.0;
    double downTickHeight = 12.0;
    QString fontName = QString::fromUtf8("微软雅黑");
    double textWidth = 0.5;
    double textSpacing = 0.5;
    double startValue = 0.0;
    double valueStep = 1.0;
    int decimals = 0;
    bool hideHeadText = false;
    bool hideTailText = false;
    bool doubleRow = false;
    bool upsideDown = false;
    bool independentRows = true;
    bool followTicks = false;
    bool transverse = false;
    int largeTextSplit = 1;
    bool largeText = true;
    bool largeTick = true;
    int largeInterval = 10;
    int largePercent = 80;
    bool mediumText = false;
    bool mediumTick = true;
    int mediumInterval = 5;
    int mediumPercent = 70;
    bool smallText = false;
    bool smallTick = true;
    int smallInterval = 1;
    int smallPercent = 60;

    bool operator==(const DV_ScalePlateData& o) const;
    bool operator!=(const DV_ScalePlateData& o) const { return !(*this == o); }
};

class DV_ScalePlate : public DV_EntityContainer {
public:
    // A record from a file may carry any grid count; more ticks than this are not generated.
    static constexpr int maxGridCount = 100000;

    explicit DV_ScalePlate(DV_EntityContainer* parent = nullptr);
    DV_ScalePlate(const DV_ScalePlate& other);
    ~DV_ScalePlate() override;

    const DV_ScalePlateData& data() const { return m_data; }
    // Copies the record and rebuilds the plate.
    void setData(const DV_ScalePlateData& d);

    // Label text of a value: its absolute value with `decimals` digits.
    static QString labelText(double value, int decimals);

    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityScalePlate; }
    void update() override;

private:
    struct Outlines {
        std::vector<DV_Vector> large, medium, small;
    };
    bool tickOutlines(const DV_Vector& start, bool upper, Outlines& out) const;
    void placeTicks(const Outlines& o);
    void addLabels();
    void placeLabel(const DV_MTextData& templ, double value, double rowDistance, bool flip, bool turnOver,
                    bool quarterTurn, int index);

    DV_ScalePlateData m_data;
};
