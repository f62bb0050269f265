#pragma once

// The layout's data-file manager and compensation manager seen as the overlays' sources.
// The adapters hold references only: the managers outlive every overlay of their layout.

#include "analysis/overlays/overlay_sources.h"

class TfcsManager;
class tCompensationManager;

class TFcsManagerOverlaySource final : public IOverlayFcsSource
{
public:
    explicit TFcsManagerOverlaySource(const TfcsManager &manager) : m_manager(manager) {}
    Tfcs *FindFcsByID(int32_t id) const override;
    int32_t GetFcsID(const Tfcs *fcs) const override;

private:
    const TfcsManager &m_manager;
};

class TCompensationManagerOverlaySource final : public IOverlayCompensationSource
{
public:
    explicit TCompensationManagerOverlaySource(const tCompensationManager &manager) : m_manager(manager) {}
    const ICompensationSet *FindCompensationByID(int32_t id) const override;

private:
    const tCompensationManager &m_manager;
};
