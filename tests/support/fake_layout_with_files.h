#pragma once

// FakeLayout that also offers the data-file service (ILayoutWithFcsFiles), recording the
// change notices it gets. The files are those of the fcsManager field, when set.

#include "support/fake_layout.h"
#include "support/fcs_files_stub.h"

#include "fcsdata/fcs_file.h"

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
