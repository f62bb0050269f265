#pragma once

// What the overlays need of the layout's data-file manager and compensation manager: files
// found by internal identifier and compensation sets found by identifier. The managers
// implement these (or the layout hands an adapter); the overlays never own what they find.

#include <QString>
#include <cstdint>

class Tfcs;
class ICompensationSet;

class IOverlayFcsSource
{
public:
    virtual ~IOverlayFcsSource() = default;
    // The file with that internal identifier; nullptr when there is none.
    virtual Tfcs *FindFcsByID(int32_t id) const = 0;
    // The internal identifier of a file held by the manager; -1 when it holds no such file.
    virtual int32_t GetFcsID(const Tfcs *fcs) const = 0;
};

class IOverlayCompensationSource
{
public:
    virtual ~IOverlayCompensationSource() = default;
    // The set with that identifier; nullptr for -1 or an unknown identifier.
    virtual const ICompensationSet *FindCompensationByID(int32_t id) const = 0;
};

// The product's support address shown in the unexpected-error messages of populating
// (setting "support address" of section "global options").
QString OverlaySupportAddress();
