#pragma once

// FakeLayout that also offers the data-file service (ILayoutWithFcsFiles), recording the
// change notices it gets. The files are those of the fcsManager field, when set.

#include "support/fake_layout.h"

#include "fcsdata/fcs_file.h"

#include <QList>

class FakeLayoutWithFiles : public FakeLayout, public ILayoutWithFcsFiles
{
public:
    Tfcs *OpenFcs(const QString &, int) override { return nullptr; }
    bool CloseFcsById(int32_t, bool) override { return false; }
    bool CloseFcsList(const tInternalIDList &, bool) override { return false; }
    bool CloseFcs(Tfcs *, bool) override { return false; }
    TfcsManager *GetFcsList() override { return fcsManager; }
    void SetFcsList(TfcsManager *m) override { fcsManager = m; }
    bool QuerySaveFcs(tInternalIDList &, bool, TQuerySaveButtons, bool &) override { return true; }
    bool QuerySaveFcsById(int32_t, bool, TQuerySaveButtons, bool &, bool &) override { return true; }
    void UnloadFcs(int32_t) override {}
    Tfcs *GetCurrentFcs(bool, bool, bool) override { return currentFcs; }
    void NotifyFilesChanged(const tfcslist &files, bool, const TRect *) override
    {
        QList<Tfcs *> notice;
        for (int i = 0; i < files.Count(); ++i)
            notice.append(files.GetFcs(i));
        notices.append(notice);
    }
    void NotifyFileChanged(Tfcs *file, bool, const TRect *) override { notices.append(QList<Tfcs *>{file}); }
    void IncrementFiles(const QString &, int, bool, bool) override {}
    void CollectFileNames(QStringList &, bool, bool) override {}
    void SetFileBrowser(TFileBrowser b) override { browser = std::move(b); }
    TFileBrowser GetFileBrowser() const override { return browser; }

    Tfcs *currentFcs = nullptr;
    QList<QList<Tfcs *>> notices; // one entry per notice: the files it named
    TFileBrowser browser;
};
