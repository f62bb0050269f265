#pragma once

#include "analysis/gates/gate.h"
#include "foundation/int_persistent.h"
#include "foundation/shared_types.h"
#include "foundation/stream_able.h"

#include <QIODevice>
#include <QPicture>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

enum tQuadType : uint8_t { qt_standard, qt_floating };
enum tQuadAssignType : uint8_t { qat_all, qat_link };

// The quadrant marker of a 2D plot: a centre and four arm ends (gate space, y growing upward)
// that divide the 256 × 256 cells into four quarters, each kept as a raster.
class Tquad : public tIntPersistent, public IStreamAble
{
public:
    enum { kCentre, kUpper, kRight, kLower, kLeft };

    Tquad();

    bool visible = false;
    TColor quadColor = 0;
    int32_t penWidth = 0;
    bool AlreadyBeenShown = false;
    int32_t LinkTo = -1; // internal identifier of the plot whose quadrant this one follows
    tQuadAssignType AssignType = qat_all;

    tQuadType QuadType() const { return m_type; }
    // Recomputes when the kind changes.
    void SetQuadType(tQuadType type);

    // Centre (128, 128), standard, pen width 1, no link.
    void ResetDefault();
    const std::array<TDblPoint, 5> &Points() const { return m_points; }
    void SetCenter(const TDblPoint &p) { SetPoint(kCentre, p); }
    void SetUpperArm(const TDblPoint &p) { SetPoint(kUpper, p); }
    void SetRightArm(const TDblPoint &p) { SetPoint(kRight, p); }
    void SetLowerArm(const TDblPoint &p) { SetPoint(kLower, p); }
    void SetLeftArm(const TDblPoint &p) { SetPoint(kLeft, p); }
    // Centre, upper, right, lower, left.
    void SetPoints(const std::array<TDblPoint, 5> &points);
    // A standard quadrant's arms follow its centre; then the quarters are rebuilt. A quadrant
    // never placed (centre x exactly -1) is left alone.
    void Recompute();

    // 0 upper left, 1 upper right, 2 lower left, 3 lower right.
    int QuarterCount() const { return int(m_rasters.size()); }
    TBaseGate &GetQuarterGate(int i) { return *m_rasters.at(size_t(i)); }
    const TBaseGate &GetQuarterGate(int i) const { return *m_rasters.at(size_t(i)); }
    void CopyRasters(const std::vector<const TBaseGate *> &gates);

    // A quadrant that follows another one (qat_link) keeps its own LinkTo and colour; then it
    // takes the source's AssignType.
    void Assign(const Tquad &source);
    // Only from a Tquad; anything else raises "invalid assign to tquad".
    void Assign(const tIntPersistent &source) override;

    // The object stream: raw Int32 2, then the component stream of a TQuadWrapper.
    void SaveToStream(QIODevice &stream) override;
    void LoadFromStream(QIODevice &stream) override;

    static QString GetQuarterName(TQuadPos pos);

    QString ClassName() const override { return QStringLiteral("Tquad"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    // "points": the ten coordinates (centre, upper, right, lower, left; x before y) as
    // extended floats; reading recomputes.
    void DefineProperties(TFiler &f) override;

private:
    void SetPoint(int index, const TDblPoint &p);
    void BuildStandardQuarters();
    void BuildFloatingQuarters();

    tQuadType m_type = qt_standard;
    std::array<TDblPoint, 5> m_points{};
    std::vector<std::unique_ptr<TBaseGate>> m_rasters;
};

// Carries a quadrant through object streams and the clipboard as a component.
class TQuadWrapper : public IStreamPersistent
{
public:
    Tquad quad;
    void Setquad(const Tquad &q) { quad.Assign(q); }

    void mySaveToStream(QIODevice &stream);
    void myLoadFromStream(QIODevice &stream);

    QString ClassName() const override { return QStringLiteral("TQuadWrapper"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
};

// The candidate plots of the quadrant-link page (not streamed).
struct tQuadLinkItem
{
    QString PlotName;
    int32_t PlotID = 0;
    QPicture Picture;
    void SetPicture(const QPicture &p) { Picture = p; }
};

class tQuadLinkColl
{
public:
    tQuadLinkItem *AddLinkItem();
    tQuadLinkItem *GetLinkItem(int i) const { return m_items.at(size_t(i)).get(); }
    int Count() const { return int(m_items.size()); }
    int IndexOfKey(int32_t id) const;

private:
    std::vector<std::unique_ptr<tQuadLinkItem>> m_items;
};

// Follows a chain of links (a quadrant's LinkTo) from startId: nextOf gives the identifier an
// identifier links to, or -1 where the chain ends. True when the chain reaches targetId. Every
// identifier is visited once, so a cycle ends the walk instead of looping.
bool LinkChainReaches(int32_t targetId, int32_t startId, const std::function<int32_t(int32_t id)> &nextOf);
