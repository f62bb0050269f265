#pragma once

// A batch export: the same export request applied to many data files, one target file per
// source in one folder, written one after the other. Sources are opened (or shared) through
// the layout's data-file manager for the run and released again, last first, however the
// run ends.

#include "document/export_data_info.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TfcsManager;
class tgatemanager;

// What a run tells its window.
class IBatchExportProgress
{
public:
    virtual ~IBatchExportProgress() = default;
    // Export number index (0-based) to that file begins.
    virtual void Starting(int index, const QString &destFile) {}
    // The fraction done of the current file; false stops the run (the file being written is
    // discarded, the finished ones stay).
    virtual bool Continue(double fraction) { return true; }
    // Export number index ended; percent is the whole part of (index + 1) / count * 100.
    virtual void Finished(int index, int percent) {}
};

class TBatchDataExport
{
public:
    TBatchDataExport(TfcsManager &files, const tgatemanager &gates);
    ~TBatchDataExport(); // releases what Prepare opened
    TBatchDataExport(const TBatchDataExport &) = delete;
    TBatchDataExport &operator=(const TBatchDataExport &) = delete;

    // The target of a source: the folder, the source's name with its extension, "." and
    // the new extension ("sample.fcs" as "txt" gives folder/sample.fcs.txt).
    static QString TargetOf(const QString &folder, const QString &source, const QString &extension);

    // One request per source, in order, from the common one (the destination, the source and
    // the parameters a file lacks are set per file; allCells takes each file's own event
    // count). Raises, before anything is opened, when two targets are the same file or a
    // target is a chosen source or a data file the layout holds. False when a source could
    // not be opened (the manager has told the user); what was opened is released then.
    bool Prepare(const QStringList &sources, const QString &folder, const QString &extension,
                 const TExportDataInfo &common, bool allCells);

    int Count() const { return int(m_requests.size()); }
    const TExportDataInfo &Request(int index) const { return *m_requests[std::size_t(index)]; }

    // Exports every request in order. False when the progress stopped it. An error raises
    // at the file it happened with; the files before it stay written.
    bool Run(IBatchExportProgress *progress = nullptr);

    // Every source released, last first; the list of requests ends empty.
    void ReleaseAll();

private:
    TfcsManager &m_files;
    const tgatemanager &m_gates;
    std::vector<std::unique_ptr<TExportDataInfo>> m_requests;
    std::vector<int32_t> m_ids; // the manager's identifiers of the opened sources, in order
};
