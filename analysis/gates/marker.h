#pragma once

#include "foundation/int_persistent.h"
#include "foundation/shared_types.h"
#include "foundation/stream_able.h"
#include "platform/streaming/persistent.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// What a version-1 marker (read from first-version layouts) hands to a Tmarkerv2.
struct TMarkerV1Values
{
    double flowbound = 0;
    double fhighbound = 0;
    double fyops = 0;
    int32_t fapplytohist = 0;
    bool fshowme = true;
    QString Desc;
};

// A range on the x axis of a histogram, in channels at `resolution`.
class Tmarkerv2 : public tIntPersistent, public IStreamAble
{
public:
    int32_t resolution = 0; // channel count of the data the bounds refer to
    double low = 0;         // 0 <= low <= high < resolution
    double high = 0;
    double yPos = 0; // height of the bar: 0 at the bottom of the plot area, 1 at the top
    QString MarkerName;
    int32_t ApplyToOverlay = 0;
    bool showme = true;
    TColor color = 0;
    int32_t width = 1;
    bool ShowMarkerNum = false;

    int32_t Number() const { return m_number; }
    // A name that is empty or "M" + the old number (any case) follows the new number.
    void SetNumber(int32_t n);

    void Assign(const Tmarkerv2 &source);
    // Only from a Tmarkerv2; anything else raises "Invalid assign passed to tmarkers".
    void Assign(const tIntPersistent &source) override;
    // Raises "Cannot assign V1 marker before the resolution is set" while resolution is 0.
    void AssignV1(const TMarkerV1Values &v1);

    // The object stream: raw Int32 2, then the component stream of a TMarkerV2Wrapper.
    void SaveToStream(QIODevice &stream) override;
    void LoadFromStream(QIODevice &stream) override;

    QString ClassName() const override { return QStringLiteral("Tmarkerv2"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    // "markerPoints": the resolution, then low, high and yPos as extended floats.
    void DefineProperties(TFiler &f) override;

private:
    int32_t m_number = 0;
};

// The bound checks of the marker dialogs; a failed check gives its message and never raises.
bool CheckHigh(const Tmarkerv2 &marker, double x, QString &message);
bool CheckLow(const Tmarkerv2 &marker, double x, QString &message);

// Carries one marker through object streams and the clipboard as a component.
class TMarkerV2Wrapper : public IStreamPersistent
{
public:
    Tmarkerv2 Marker;
    void SetMarker(const Tmarkerv2 &m) { Marker.Assign(m); }

    QString ClassName() const override { return QStringLiteral("TMarkerV2Wrapper"); }
    // The position and size of a control never placed (all 0), then "Marker." + the marker's.
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    IStreamPersistent *OwnedPersistent(const QString &propertyName) override;
};

class TMarkerItem : public IStreamPersistent
{
public:
    Tmarkerv2 &Marker() { return *m_marker; }
    const Tmarkerv2 &Marker() const { return *m_marker; }

    QString ClassName() const override { return QStringLiteral("TMarkerItem"); }
    void WriteProperties(TWriter &w) override { WriteOwnedProperties(w, QStringLiteral("Marker"), *m_marker); }
    IStreamPersistent *OwnedPersistent(const QString &name) override
    {
        return name == QLatin1String("Marker") ? m_marker.get() : nullptr;
    }

private:
    std::unique_ptr<Tmarkerv2> m_marker = std::make_unique<Tmarkerv2>();
};

// The markers of one histogram plot, in order.
class tmarkerV2Collection
{
public:
    int Count() const { return int(m_items.size()); }
    TMarkerItem *AddItem();
    TMarkerItem *GetMarkerItem(int index) const { return m_items.at(size_t(index)).get(); }
    void Delete(int index) { m_items.erase(m_items.begin() + index); }
    void Clear() { m_items.clear(); }
    // The index of the item holding that very marker object; -1 when none.
    int IndexOfMarker(const Tmarkerv2 *marker) const;
    Tmarkerv2 *FindByNumber(int32_t n) const;
    bool NumberExists(int32_t n) const { return FindByNumber(n) != nullptr; }
    void Assign(const tmarkerV2Collection &source);

    // As a collection property of a plot stream.
    void WriteCollection(TWriter &w, const QString &propertyName);
    void ReadCollection(TReader &r);

private:
    std::vector<std::unique_ptr<TMarkerItem>> m_items;
};

// The markers selected on the marker page of the histogram format dialog, edited together.
class TMarkerPropertyEditor
{
public:
    std::function<void(Tmarkerv2 *marker)> OnChange; // nullptr after a change of several

    int GetCount() const { return int(m_markers.size()); }
    Tmarkerv2 *GetFirst() const { return m_markers.isEmpty() ? nullptr : m_markers.first(); }
    void AddMarker(Tmarkerv2 *marker);
    void ClearMarkers();
    void BeginUpdate() { m_notify = false; }
    void EndUpdate();

    // Each gives the first marker's value and clears `same` when another marker differs; with
    // no marker it gives the default and leaves `same` as it was.
    int32_t GetCommonApplyToOverlay(bool &same) const;
    bool GetCommonShowme(bool &same) const;
    TColor GetCommonColor(bool &same) const; // default 0x1FFFFFFF, the platform's "no colour"
    int32_t GetCommonWidth(bool &same) const;
    int32_t GetCommonResolution(bool &same) const; // the smallest resolution of all
    QString GetCommonName(bool &same) const;
    double GetCommonLow(bool &same) const;
    double GetCommonHigh(bool &same) const;

    // The first marker that refuses the bound: "Marker " + its 1-based position + ":" (high) or
    // ": " (low) + the check's message.
    bool ValidateHigh(double x, QString &message) const;
    bool ValidateLow(double x, QString &message) const;
    // Only markers whose check passes take the bound.
    void SetLow(double x);
    void SetHigh(double x);
    void SetName(const QString &name);
    void SetApplyToOverlay(int32_t n);
    void SetShowme(bool b);
    void SetColor(TColor c);
    void SetWidth(int32_t w);

private:
    template <class T, class Get>
    T Common(bool &same, T fallback, Get get) const;
    template <class F>
    void ForEach(F &&f)
    {
        for (Tmarkerv2 *m : m_markers)
            f(*m);
    }

    QList<Tmarkerv2 *> m_markers; // not owned
    bool m_notify = true;
};
