#pragma once

// What every overlay of a plot shares (toverlay), the data-file side of an overlay as the
// layout, the undo items, the statistics and the format dialogs see it (IFcsOverlay), the
// overlay list, and the property editors that read a value common to several selected overlays
// and set it on all of them (the model side of the overlay pages of the format dialogs).

#include "foundation/shared_types.h"
#include "platform/streaming/persistent.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Tfcs;
class tfcslist;

// Enumerations in the overlays' streams go by name; an unknown name reads as the first value.
void WriteEnumProperty(TWriter &w, const QString &name, int ordinal, const QList<const char *> &names);
int ReadEnumValue(TReader &r, const QList<const char *> &names);

// The values an overlay of a first-generation histogram hands over (its window's reader fills
// them).
struct THistV1Values
{
    int32_t pparam = 1;
    QString pgatestr;
    qint64 pnumchannels = 255; // the channel count less one
    bool pshowme = true;
    TColor phcolor = 0;
};

class toverlay : public IStreamPersistent
{
public:
    toverlay() = default;
    ~toverlay() override = default;

    // From another toverlay: dirty, restodisp, showme, color, Tag, LegendText and Smoothing
    // (not InternalID). Anything else raises "Invalid assign to toverlay".
    virtual void Assign(const toverlay &source);
    // From a first-generation histogram: showme, color, restodisp pnumchannels + 1 (computed in
    // 64 bits; E_LayoutFile outside the display resolutions), LegendText empty, dirty and
    // Smoothing 0.
    virtual void AssignV1(const THistV1Values &v1);

    void SetSmoothing(int32_t value);
    int32_t GetSmoothing() const { return m_smoothing; }

    // Stores a different value and marks the overlay dirty; an equal one changes nothing.
    template <class T>
    void Change(T &field, const T &value)
    {
        if (!(field == value)) {
            field = value;
            dirty = true;
        }
    }

    // Display resolution: channels of the axis (1D) or side of the matrix (2D); the plots keep
    // it a power of two.
    int32_t restodisp = 256;
    bool dirty = true;
    bool showme = true;
    TColor color = 0;
    QString LegendText;
    int32_t InternalID = 0;
    int32_t Tag = 0; // the overlay's key within its plot (IndexOfTag)

    QString ClassName() const override { return QStringLiteral("toverlay"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;

protected:
    int32_t m_smoothing = 0;
};

// The data-file side of an overlay. Implemented by the 1D and 2D data-file overlays.
class IFcsOverlay
{
public:
    virtual ~IFcsOverlay() = default;
    // The identifier of `fcs` in the bound data-file manager; -1 when none is bound.
    virtual void UpdateFcsId(const Tfcs *fcs) = 0;
    // nullptr when no manager is bound or it holds no file of the identifier.
    virtual Tfcs *GetFcs() const = 0;
    virtual void SetGateStr(const QString &text) = 0;
    virtual QString GetGateStr() const = 0;
    // A different value is limited to the file's parameter count and makes the overlay dirty.
    virtual void SetxParm(int32_t p) = 0;
    virtual int32_t GetxParm() const = 0;
    // The formula uses gate `number` (the bound gate manager decides); with markDirty a user
    // of the gate becomes dirty.
    virtual bool UsesGate(int32_t number, bool markDirty) = 0;
    virtual void SetUseComp(int32_t id) = 0;
    virtual int32_t GetUseComp() const = 0;
};

// The overlays of a plot, in drawing order; owning unless told otherwise.
class tOverlayList
{
public:
    tOverlayList() = default;
    virtual ~tOverlayList();
    tOverlayList(const tOverlayList &) = delete;
    tOverlayList &operator=(const tOverlayList &) = delete;

    int Count() const { return int(m_items.size()); }
    toverlay *Get(int index) const { return m_items.at(size_t(index)); }
    void Add(toverlay *overlay) { m_items.push_back(overlay); }
    int IndexOf(const toverlay *overlay) const;
    // Takes the overlay out without freeing it.
    void Remove(int index);
    // Frees the overlays when the list owns them.
    void Clear();

    bool OwnsObjects = true;

protected:
    std::vector<toverlay *> m_items;
};

// A selection of overlays (not owned) and the common values the format pages show.
// Every query gives the first overlay's value and clears `same` when another differs; with an
// empty selection value and flag stay as the caller set them.
class tOverlayPropertyEditor
{
public:
    tOverlayPropertyEditor() = default;
    virtual ~tOverlayPropertyEditor() = default;

    // Adds the overlay when not yet listed, then notifies with it.
    void AddOverlay(toverlay *overlay);
    // When the list was not empty: empties it and notifies with nullptr.
    void ClearOverlays();
    int OverlayCount() const { return List().Count(); }
    toverlay *Overlay(int index) const { return List().Get(index); }

    void GetSmoothing(int32_t &value, bool &same) const;
    void SetSmoothing(int32_t value); // through the setter: changed overlays become dirty
    void GetShowme(bool &value, bool &same) const;
    void SetShowme(bool value); // written directly: no dirty
    void GetColor(TColor &value, bool &same) const;
    void SetColor(TColor value);
    void GetLegendText(QString &value, bool &same) const;
    void SetLegendText(const QString &value);

    bool Notifications = true;
    std::function<void(toverlay *overlay)> OnChange;

protected:
    // The typed list of the editor's kind.
    virtual std::unique_ptr<tOverlayList> CreateList() const;
    tOverlayList &List() const;
    void Notify(toverlay *overlay) const;

    template <class T, class Get>
    void Common(T &value, bool &same, Get get) const
    {
        tOverlayList &list = List();
        if (list.Count() == 0)
            return;
        value = get(*list.Get(0));
        same = true;
        for (int i = 1; i < list.Count(); ++i)
            if (!(get(*list.Get(i)) == value))
                same = false;
    }

private:
    mutable std::unique_ptr<tOverlayList> m_list;
};

// Adds the operations over the data-file side of the selection; overlays without IFcsOverlay
// are skipped unless said otherwise.
class TFcsOverlayPropertyEditor : public tOverlayPropertyEditor
{
public:
    void BeginUpdate() { Notifications = false; }
    // Notifications on, then OnChange(nullptr).
    void EndUpdate();

    // The largest parameter count among the selection's files (0 when none has a file).
    int32_t GetMaxParamCount() const;
    // Every non-nil file of the selection, in selection order, duplicates kept.
    void AddFcsFiles(tfcslist &list) const;
    // Every overlay offers IFcsOverlay and has a file (true for an empty selection).
    bool AllHaveFcs() const;
    Tfcs *GetFirstFcs() const;
    // Text starts empty; same starts true when the selection is not empty.
    void GetCommonGateStr(QString &text, bool &same) const;
    void SetGateStr(const QString &text);
    void SetxParm(int32_t p);
    void GetCommonxParm(int32_t &p, bool &same) const;
    // Through the setter (dirty on a change).
    void SetUseComp(int32_t id);
    void GetCommonUseComp(int32_t &id, bool &same) const; // -1 for an empty selection

protected:
    // f(overlay) for every selected overlay of kind T.
    template <class T = IFcsOverlay, class F>
    void ForEachOf(F &&f) const
    {
        for (int i = 0; i < OverlayCount(); ++i)
            if (auto *o = dynamic_cast<T *>(Overlay(i)))
                f(*o);
    }
    template <class F>
    void ForEachFcs(F &&f) const
    {
        ForEachOf<IFcsOverlay>(f);
    }
    // The common value of get(overlay) over the selected overlays of kind T.
    template <class T, class V, class Get>
    void CommonOf(V &value, bool &same, Get get) const
    {
        bool any = false;
        ForEachOf<T>([&](T &o) {
            const V v = get(o);
            if (!any) {
                value = v;
                same = true;
                any = true;
            } else if (!(v == value)) {
                same = false;
            }
        });
    }
};
