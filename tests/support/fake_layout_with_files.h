#pragma once

// FakeLayout that also offers the data-file service (ILayoutWithFcsFiles), recording the
// change notices it gets. The files are those of the fcsManager field, when set.

#include "support/fake_layout.h"
#include "support/fcs_files_stub.h"

#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"

#include <QList>

class FakeLayoutWithFiles : public FakeLayout, public FcsFilesStub
{
public:
    TfcsManager *GetFcsList() override { return fcsManager; }
    void SetFcsList(TfcsManager *m) override { fcsManager = m; }
    Tfcs *GetCurrentFcs(bool, bool, bool) override { return currentFcs; }
    void NotifyFilesChanged(const tfcslist &files, bool, const TRect *) override
    {
        QList<Tfcs *> notice;
        for (int i = 0; i < files.Count(); ++i)
            notice.append(files.GetFcs(i));
        notices.append(notice);
    }
    void NotifyFileChanged(Tfcs *file, bool, const TRect *) override { notices.append(QList<Tfcs *>{file}); }

    Tfcs *currentFcs = nullptr;
    QList<QList<Tfcs *>> notices; // one entry per notice: the files it named
};

// FakeLayoutWithFiles whose data-file service really opens and closes files through the
// fcsManager field (a TfcsManager), counting what it is asked and answering the save
// prompts with allowGiveUp.
class FakeLayoutOpeningFiles : public FakeLayoutWithFiles
{
public:
    Tfcs *OpenFcs(const QString &fileName, int format) override
    {
        opened.append(fileName);
        if (!fcsManager)
            return nullptr;
        bool allowLoad = true;
        return fcsManager->OpenFcs(fileName, format, allowLoad);
    }
    bool CloseFcsById(int32_t id, bool) override
    {
        closed.append(id);
        if (fcsManager && fcsManager->FcsOfId(id))
            fcsManager->ReleaseFcsId(id);
        return true;
    }
    bool CloseFcs(Tfcs *file, bool prompt) override
    {
        return CloseFcsById(fcsManager ? fcsManager->IdOfFcs(file) : -1, prompt);
    }
    bool QuerySaveFcs(tInternalIDList &, bool, TQuerySaveButtons buttons, bool &) override
    {
        saveQueries.append(buttons);
        return allowGiveUp;
    }
    bool QuerySaveFcsById(int32_t, bool, TQuerySaveButtons buttons, bool &, bool &) override
    {
        saveQueries.append(buttons);
        return allowGiveUp;
    }

    bool allowGiveUp = true;
    QStringList opened;
    QList<int32_t> closed;
    QList<TQuerySaveButtons> saveQueries;
};
