/*
 * Keeps a gate's link as a description and an owned clone of the key. The description is streamed
 * as a plain property when not empty, the key as a nested component behind a Boolean.
 */
#include "analysis/gates/gate_link.h"

#include "analysis/gates/gate_classes.h"

void tGateLink::SetLinkData(const tGateLinkData *data)
{
    // The clone is made before the old key is released, so `data` may be this link's own key.
    m_data = data ? data->Clone() : nullptr;
}

void tGateLink::UnLink()
{
    m_data.reset();
    LinkDesc.clear();
}

void tGateLink::assign(const tGateLink &source)
{
    if (&source == this)
        return;
    LinkDesc = source.LinkDesc;
    SetLinkData(source.LinkData());
}

void tGateLink::WriteProperties(TWriter &w)
{
    if (!LinkDesc.isEmpty())
        w.WriteStringProperty(QStringLiteral("LinkDesc"), LinkDesc);
}

bool tGateLink::ReadProperty(const QString &name, TReader &r)
{
    if (name != QLatin1String("LinkDesc"))
        return false;
    LinkDesc = r.ReadString();
    return true;
}

void tGateLink::DefineProperties(TFiler &f)
{
    f.DefineProperty(
        QStringLiteral("Link Data"),
        [this](TReader &r) {
            r.ReadInteger(); // version
            // Dropped first, so that a stream without a key leaves none behind.
            m_data.reset();
            if (r.ReadBoolean())
                m_data = ReadComponentAs<tGateLinkData>(r, GateLinkDataClasses());
        },
        [this](TWriter &w) {
            w.WriteInteger(2);
            w.WriteBoolean(m_data != nullptr);
            if (m_data)
                WriteComponent(w, *m_data);
        },
        true);
}
