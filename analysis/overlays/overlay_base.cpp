/*
 * Provides what all overlays share: copying and streaming of the common display settings, a list
 * that may own its overlays, and the editors that apply one value to a group of overlays or ask
 * whether they agree on it. The editors borrow their overlays, so emptying or destroying an editor
 * leaves them alive. Changes to an editor's selection are announced through OnChange while
 * Notifications is set; EndUpdate sets it again and sends one call for the whole batch.
 */
#include "analysis/overlays/overlay_base.h"

#include "analysis/overlays/overlay_sources.h"
#include "fcsdata/fcs_file.h"
#include "platform/error.h"
#include "platform/settings/settings.h"

#include <algorithm>

QString OverlaySupportAddress()
{
    return Settings().ReadString(QString::fromLatin1(SettingsKeys::GlobalOptions), QStringLiteral("support address"),
                                 QStringLiteral("Marrowby Software technical support"));
}

void WriteEnumProperty(TWriter &w, const QString &name, int ordinal, const QList<const char *> &names)
{
    // value() with a fallback accepts an ordinal outside the list: such a value is written as the
    // first name, which matches what ReadEnumValue returns for an unknown one.
    w.WriteIdentProperty(name, QString::fromLatin1(names.value(ordinal, names.value(0))));
}

int ReadEnumValue(TReader &r, const QList<const char *> &names)
{
    // The comparison is exact, including case. An identifier not in the list gives 0, the first
    // value, and raises nothing.
    const QString ident = r.ReadIdent();
    for (int i = 0; i < names.size(); ++i)
        if (ident == QLatin1String(names[i]))
            return i;
    return 0;
}

// ---- toverlay ------------------------------------------------------------------------------

void toverlay::Assign(const toverlay &source)
{
    // InternalID is not copied, so the copy keeps its own.
    dirty = source.dirty;
    restodisp = source.restodisp;
    showme = source.showme;
    color = source.color;
    Tag = source.Tag;
    LegendText = source.LegendText;
    m_smoothing = source.m_smoothing;
}

void toverlay::SetSmoothing(int32_t value)
{
    Change(m_smoothing, value);
}

void toverlay::WriteProperties(TWriter &w)
{
    // Tag and LegendText are written only when they differ from 0 and empty. On reading, an absent
    // property leaves the member as it was.
    if (Tag != 0)
        w.WriteIntegerProperty(QStringLiteral("Tag"), Tag);
    w.WriteBooleanProperty(QStringLiteral("dirty"), dirty);
    w.WriteIntegerProperty(QStringLiteral("restodisp"), restodisp);
    w.WriteBooleanProperty(QStringLiteral("showme"), showme);
    w.WriteIntegerProperty(QStringLiteral("color"), color);
    if (!LegendText.isEmpty())
        w.WriteStringProperty(QStringLiteral("LegendText"), LegendText);
    w.WriteIntegerProperty(QStringLiteral("InternalID"), InternalID);
    w.WriteIntegerProperty(QStringLiteral("Smoothing"), m_smoothing);
}

bool toverlay::ReadProperty(const QString &name, TReader &r)
{
    // Derived classes try their own names first and end here, so false means that no class in the
    // chain knows the property. Smoothing is set directly, not through SetSmoothing.
    if (name == QLatin1String("Tag"))
        Tag = int32_t(r.ReadInteger());
    else if (name == QLatin1String("dirty"))
        dirty = r.ReadBoolean();
    else if (name == QLatin1String("restodisp"))
        restodisp = int32_t(r.ReadInteger());
    else if (name == QLatin1String("showme"))
        showme = r.ReadBoolean();
    else if (name == QLatin1String("color"))
        color = TColor(r.ReadInteger());
    else if (name == QLatin1String("LegendText"))
        LegendText = r.ReadString();
    else if (name == QLatin1String("InternalID"))
        InternalID = int32_t(r.ReadInteger());
    else if (name == QLatin1String("Smoothing"))
        m_smoothing = int32_t(r.ReadInteger());
    else
        return false;
    return true;
}

// ---- tOverlayList --------------------------------------------------------------------------

tOverlayList::~tOverlayList()
{
    // Deletes the overlays of an owning list; a borrowing list just lets go of its pointers.
    Clear();
}

int tOverlayList::IndexOf(const toverlay *overlay) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), overlay);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void tOverlayList::Remove(int index)
{
    // The overlay is taken out but not deleted, even when the list owns its objects; from then on
    // the caller is responsible for it.
    Get(index); // raises outside the list
    m_items.erase(m_items.begin() + index);
}

void tOverlayList::Clear()
{
    // The pointers are moved out before the first delete, so the list is already empty while
    // destructors run and cannot hand out an overlay that is half gone.
    std::vector<toverlay *> items;
    items.swap(m_items);
    if (OwnsObjects)
        for (toverlay *o : items)
            delete o;
}

// ---- tOverlayPropertyEditor ----------------------------------------------------------------

std::unique_ptr<tOverlayList> tOverlayPropertyEditor::CreateList() const
{
    return std::make_unique<tOverlayList>();
}

tOverlayList &tOverlayPropertyEditor::List() const
{
    // Created on first use rather than in a constructor, where the virtual CreateList would not
    // reach a derived class. Ownership is turned off at once, because the overlays belong to
    // someone else.
    if (!m_list) {
        m_list = CreateList();
        m_list->OwnsObjects = false;
    }
    return *m_list;
}

void tOverlayPropertyEditor::Notify(toverlay *overlay) const
{
    if (Notifications && OnChange)
        OnChange(overlay);
}

void tOverlayPropertyEditor::AddOverlay(toverlay *overlay)
{
    // An overlay already present is not added twice, but the change is still announced.
    if (List().IndexOf(overlay) < 0)
        List().Add(overlay);
    Notify(overlay);
}

void tOverlayPropertyEditor::ClearOverlays()
{
    // Clearing an empty editor announces nothing. Otherwise null is passed, as no single overlay
    // is concerned.
    if (List().Count() == 0)
        return;
    List().Clear();
    Notify(nullptr);
}

void tOverlayPropertyEditor::GetSmoothing(int32_t &value, bool &same) const
{
    Common(value, same, [](const toverlay &o) { return o.GetSmoothing(); });
}

void tOverlayPropertyEditor::SetSmoothing(int32_t value)
{
    for (int i = 0; i < OverlayCount(); ++i)
        Overlay(i)->SetSmoothing(value);
}

void tOverlayPropertyEditor::GetShowme(bool &value, bool &same) const
{
    Common(value, same, [](const toverlay &o) { return o.showme; });
}

void tOverlayPropertyEditor::SetShowme(bool value)
{
    // Written straight to the field, as with color and legend text: neither dirty nor OnChange is
    // involved here.
    for (int i = 0; i < OverlayCount(); ++i)
        Overlay(i)->showme = value;
}

void tOverlayPropertyEditor::GetColor(TColor &value, bool &same) const
{
    Common(value, same, [](const toverlay &o) { return o.color; });
}

void tOverlayPropertyEditor::SetColor(TColor value)
{
    for (int i = 0; i < OverlayCount(); ++i)
        Overlay(i)->color = value;
}

void tOverlayPropertyEditor::GetLegendText(QString &value, bool &same) const
{
    Common(value, same, [](const toverlay &o) { return o.LegendText; });
}

void tOverlayPropertyEditor::SetLegendText(const QString &value)
{
    for (int i = 0; i < OverlayCount(); ++i)
        Overlay(i)->LegendText = value;
}

// ---- TFcsOverlayPropertyEditor -------------------------------------------------------------

void TFcsOverlayPropertyEditor::EndUpdate()
{
    // The call is made whether or not anything changed during the update.
    Notifications = true;
    if (OnChange)
        OnChange(nullptr);
}

int32_t TFcsOverlayPropertyEditor::GetMaxParamCount() const
{
    // Stays 0 when no overlay has a file; files of 8 and 12 parameters give 12.
    int32_t most = 0;
    ForEachFcs([&](IFcsOverlay &o) {
        if (Tfcs *f = o.GetFcs())
            most = std::max(most, f->ParamCount);
    });
    return most;
}

void TFcsOverlayPropertyEditor::AddFcsFiles(tfcslist &list) const
{
    // A file used by two overlays is passed to the list twice.
    ForEachFcs([&](IFcsOverlay &o) {
        if (Tfcs *f = o.GetFcs())
            list.Add(f);
    });
}

bool TFcsOverlayPropertyEditor::AllHaveFcs() const
{
    // An overlay without the IFcsOverlay interface counts as one without a file. An empty editor
    // gives true, so callers that need a file must also check the count.
    for (int i = 0; i < OverlayCount(); ++i) {
        auto *o = dynamic_cast<IFcsOverlay *>(Overlay(i));
        if (!o || !o->GetFcs())
            return false;
    }
    return true;
}

Tfcs *TFcsOverlayPropertyEditor::GetFirstFcs() const
{
    Tfcs *first = nullptr;
    // The walk goes on to the end; the test keeps the first file found, and overlays without one
    // are passed over.
    ForEachFcs([&](IFcsOverlay &o) {
        if (!first)
            first = o.GetFcs();
    });
    return first;
}

void TFcsOverlayPropertyEditor::GetCommonGateStr(QString &text, bool &same) const
{
    // Without overlays the text is empty and same keeps the caller's value. Formulas "A", "A", "B"
    // give the text "A" and same = false.
    text.clear();
    if (OverlayCount() > 0)
        same = true;
    // Needed because an empty formula is a valid first value; testing the text for emptiness would
    // let a later formula replace it.
    bool any = false;
    ForEachFcs([&](IFcsOverlay &o) {
        if (!any) {
            text = o.GetGateStr();
            any = true;
        } else if (o.GetGateStr() != text) {
            same = false;
        }
    });
}

void TFcsOverlayPropertyEditor::SetGateStr(const QString &text)
{
    ForEachFcs([&](IFcsOverlay &o) { o.SetGateStr(text); });
}

void TFcsOverlayPropertyEditor::SetxParm(int32_t p)
{
    ForEachFcs([&](IFcsOverlay &o) { o.SetxParm(p); });
}

void TFcsOverlayPropertyEditor::GetCommonxParm(int32_t &p, bool &same) const
{
    CommonOf<IFcsOverlay>(p, same, [](IFcsOverlay &o) { return o.GetxParm(); });
}

void TFcsOverlayPropertyEditor::SetUseComp(int32_t id)
{
    ForEachFcs([&](IFcsOverlay &o) { o.SetUseComp(id); });
}

void TFcsOverlayPropertyEditor::GetCommonUseComp(int32_t &id, bool &same) const
{
    // Gives the caller a defined number when there is no overlay to ask.
    if (OverlayCount() == 0)
        id = -1;
    CommonOf<IFcsOverlay>(id, same, [](IFcsOverlay &o) { return o.GetUseComp(); });
}
