/*
 * Checks and opens a list of data files, builds one export request for each and writes them one
 * after another. Prepare must come before Run; it fills two lists, the manager's identifiers and
 * the requests, which ReleaseAll empties again. A request points at its opened file, so it is of
 * use only until that release.
 */
#include "batch/run/batch_data_export.h"

#include "fcsdata/fcs_file.h"
#include "fcsdata/fcs_manager.h"
#include "platform/error.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// One spelling per file: the absolute, cleaned path.
QString SameFileKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

TBatchDataExport::TBatchDataExport(TfcsManager &files, const tgatemanager &gates) : m_files(files), m_gates(gates)
{
}

TBatchDataExport::~TBatchDataExport()
{
    ReleaseAll();
}

QString TBatchDataExport::TargetOf(const QString &folder, const QString &source, const QString &extension)
{
    return QDir(folder).filePath(QFileInfo(source).fileName() + QLatin1Char('.') + extension);
}

// The name checks come first, so a refusal leaves nothing opened. Two sources called x.fcs in
// different folders collide, because both would become x.fcs.txt in the target folder.
bool TBatchDataExport::Prepare(const QStringList &sources, const QString &folder, const QString &extension,
                               const TExportDataInfo &common, bool allCells)
{
    ReleaseAll();
    // Names no target may take: the chosen sources and every data file of the layout.
    QSet<QString> taken;
    for (const QString &source : sources)
        taken.insert(SameFileKey(source));
    for (int i = 0; i < m_files.Count(); ++i)
        if (const Tfcs *open = m_files.FcsOfId(m_files.IdAtIndex(i)))
            taken.insert(SameFileKey(open->FileName));
    QSet<QString> targets;
    for (const QString &source : sources) {
        const QString target = TargetOf(folder, source, extension);
        const QString key = SameFileKey(target);
        if (taken.contains(key) || targets.contains(key))
            throw Exception(QStringLiteral("Cannot export to ") + target +
                            QStringLiteral(" because another chosen file or an open data file has that name"));
        targets.insert(key);
    }

    for (const QString &source : sources) {
        bool allowLoad = true;
        Tfcs *fcs = m_files.OpenFcs(source, TfcsManager::kFcs, allowLoad);
        if (!fcs) {
            ReleaseAll();
            return false;
        }
        // Noted before the request is built, so that the file is still released if something below
        // raises.
        m_ids.push_back(m_files.IdOfFcs(fcs));
        auto request = std::make_unique<TExportDataInfo>();
        request->Assign(common);
        request->sourceFcs = fcs;
        request->destFile = TargetOf(folder, source, extension);
        // Numbers the file lacks are left out for it.
        request->params.Clear();
        // Parameters count from 1: of 1, 3 and 9, a file with 8 parameters keeps 1 and 3.
        for (int i = 0; i < common.params.Count(); ++i)
            if (common.params.GetInt(i) >= 1 && common.params.GetInt(i) <= fcs->ParamCount)
                request->params.AddInt(common.params.GetInt(i));
        if (allCells) {
            request->firstCell = 1;
            request->lastCell = fcs->EventCount;
        }
        m_requests.push_back(std::move(request));
    }
    return true;
}

bool TBatchDataExport::Run(IBatchExportProgress *progress)
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        const TExportDataInfo &request = Request(i);
        if (progress)
            progress->Starting(i, request.destFile);
        std::function<bool(double)> feedback;
        if (progress)
            feedback = [progress](double fraction) { return progress->Continue(fraction); };
        if (!WriteExportData(*request.sourceFcs, request, m_gates, feedback))
            return false;
        // Percentages round down: three files report 33, 66 and 100.
        if (progress)
            progress->Finished(i, int(qint64(i + 1) * 100 / count));
    }
    return true;
}

// Prepare and the destructor call this too, so it must cope with empty lists. The requests go as
// well, because they hold pointers to the files just released.
void TBatchDataExport::ReleaseAll()
{
    while (!m_ids.empty()) {
        m_files.ReleaseFcsId(m_ids.back());
        m_ids.pop_back();
    }
    m_requests.clear();
}
