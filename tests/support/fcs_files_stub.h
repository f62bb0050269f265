#pragma once

#include "foundation/layout_interfaces.h"

// The data-file service of a layout doing nothing: opens no file, closes and saves
// everything. Tests derive from it and override what they exercise.
class FcsFilesStub : public ILayoutWithFcsFiles
{
public:
    Tfcs *OpenFcs(const QString &, int) override { return nullptr; }
    bool CloseFcsById(int32_t, bool) override { return true; }
    bool CloseFcsList(const tInternalIDList &, bool) override { return true; }
    bool CloseFcs(Tfcs *, bool) override { return true; }
    TfcsManager *GetFcsList() override { return nullptr; }
    void SetFcsList(TfcsManager *) override {}
    bool QuerySaveFcs(tInternalIDList &, bool, TQuerySaveButtons, bool &) override { return true; }
    bool QuerySaveFcsById(int32_t, bool, TQuerySaveButtons, bool &, bool &) override { return true; }
    void UnloadFcs(int32_t) override {}
    Tfcs *GetCurrentFcs(bool, bool, bool) override { return nullptr; }
    void NotifyFilesChanged(const tfcslist &, bool, const TRect *) override {}
    void NotifyFileChanged(Tfcs *, bool, const TRect *) override {}
    void IncrementFiles(const QString &, int, bool, bool) override {}
    void CollectFileNames(QStringList &, bool, bool) override {}
    void SetFileBrowser(TFileBrowser) override {}
    TFileBrowser GetFileBrowser() const override { return {}; }
};
