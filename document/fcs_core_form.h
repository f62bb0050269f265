#pragma once

// Base of the page objects bound to one data file (the event-value grid). The file is held by
// the layout's data-file manager; the object keeps the file and its identifier there.
//
// Component stream: Tcoreform's properties, then "filename" (the bound file's name).

#include "document/core_form.h"
#include "document/fcs_changeable.h"

class TfcsManager;

class Tfcscoreform : public Tcoreform, public IFcsChangeable
{
    Q_OBJECT

public:
    using Tcoreform::Tcoreform;

    // Binds the file (nothing happens when it is bound already) and takes its identifier in
    // the data-file manager (-1 when the manager does not hold it) and its name.
    void SetFcs(Tfcs *fcs);
    Tfcs *Fcs() const { return m_fcs; }
    int32_t FcsID() const { return m_fcsID; }
    TfcsManager *FcsManager() const { return m_fcsManager; }
    // Set by the subclass when it is loaded.
    void SetFcsManager(TfcsManager *manager) { m_fcsManager = manager; }
    // The bound file's name; after loading, the name the stream gave until a file is bound.
    QString FileName() const;

    // Tells the layout to refresh its window of data files in memory.
    void ContaineeEnter() override;
    bool UsesFcsFile(const Tfcs *fcs) const override;
    // The bound file's name, whatever the scope.
    void CollectFcsFiles(QStringList &list, int scope) override;

    // ---- IFcsChangeable -------------------------------------------------------------------
    Tfcs *GetFirstFcs() const override { return m_fcs; }
    // Looks for the bound file's name in the list (without regard to case); allSlots is not
    // needed for one file.
    bool HasNextFiles(const QStringList &fileList, int step, bool allSlots) const override;
    bool HasPrevFiles(const QStringList &fileList, int step, bool allSlots) const override;
    Tfcs *getFcs(int overlayNum) const override { return m_fcs; }
    int32_t GetFcsCount() const override { return m_fcs ? 1 : 0; }

    void WriteProperties(TWriter &writer) override;
    bool ReadProperty(const QString &name, TReader &reader) override;

private:
    // Position of the bound file's name in the list, -1 when none is bound or it is not there.
    int PositionIn(const QStringList &fileList) const;

    Tfcs *m_fcs = nullptr;
    int32_t m_fcsID = -1;
    TfcsManager *m_fcsManager = nullptr;
    QString m_fileName;
};
