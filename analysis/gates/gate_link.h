#pragma once

#include "platform/streaming/persistent.h"

#include <QString>

#include <memory>

// The key of a gate's link to the plot item it came from: a marker (TMarkerGateLink) or a
// quadrant quarter (tQuadGateLink). Searching with a key asks Matches of the stored key, with the
// search key as the argument, so the search key's CheckPlotOnly decides.
class tGateLinkData : public IStreamPersistent
{
public:
    virtual bool IsSameKind(const tGateLinkData &other) const = 0;
    virtual bool Matches(const tGateLinkData &other) const = 0;
    // A new object of the same class holding the same key.
    virtual std::unique_ptr<tGateLinkData> Clone() const = 0;
    // Copies the fields of a key of the same kind; another kind raises an exception that names
    // the target class ("invalid assign to tMarkerGateLink").
    virtual void Assign(const tGateLinkData &source) = 0;
};

// A gate's link: a description for the region list and the key, owned.
class tGateLink : public IStreamPersistent
{
public:
    tGateLink() = default;
    tGateLink(const tGateLink &other) { assign(other); }
    tGateLink &operator=(const tGateLink &other)
    {
        assign(other);
        return *this;
    }

    QString LinkDesc;

    const tGateLinkData *LinkData() const { return m_data.get(); }
    // Stores a clone of the key; nullptr removes the key.
    void SetLinkData(const tGateLinkData *data);

    bool isLinked() const { return m_data != nullptr; }
    bool isLinkedTo(const tGateLinkData &key) const { return m_data && m_data->Matches(key); }
    void UnLink();
    void assign(const tGateLink &source);

    QString ClassName() const override { return QStringLiteral("tGateLink"); }
    void WriteProperties(TWriter &w) override;
    bool ReadProperty(const QString &name, TReader &r) override;
    // "Link Data": stream integer 2, a Boolean, and the key as a nested component when true.
    void DefineProperties(TFiler &f) override;

private:
    std::unique_ptr<tGateLinkData> m_data;
};
