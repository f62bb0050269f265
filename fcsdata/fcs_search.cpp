/*
 * Searches a folder tree for FCS files by name mask, file date and keyword conditions, in slices
 * short enough for a caller to do other work in between. Start sets up the state, then Step is
 * called until it returns false, and TakeNewResults can be called between steps to collect what
 * was found. Folders still to be read wait on a stack, while one open folder at a time hands its
 * entries to HandleEntry. Each file goes through the cheap tests first, and its contents are read
 * only when name and date already fit.
 */
#include "fcsdata/fcs_search.h"

#include "fcsdata/fcs_file.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Signs and ASCII digits are checked by hand because toLongLong alone would also accept
// surrounding blanks. A number too large for 64 bits returns false, so the caller then compares it
// as text.
bool WholeNumber(const QString &text, qint64 &value)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isDigit() && text[i].unicode() < 128) && !(i == 0 && (text[i] == u'-' || text[i] == u'+')))
            return false;
    bool ok = false;
    value = text.toLongLong(&ok, 10);
    return ok;
}

// An unknown relation makes the condition false rather than raising an error.
template <class T> bool Compare(const T &a, const T &b, uint8_t relation)
{
    switch (relation) {
    case TSearchConditionRow::relEqual: return a == b;
    case TSearchConditionRow::relNotEqual: return a != b;
    case TSearchConditionRow::relGreater: return a > b;
    case TSearchConditionRow::relLess: return a < b;
    case TSearchConditionRow::relGreaterEqual: return a >= b;
    case TSearchConditionRow::relLessEqual: return a <= b;
    default: return false;
    }
}

int OrdinalCompare(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive); }

// "*.*" means every name, with or without a dot; the mask matches without regard to case.
QRegularExpression MaskExpression(QString mask)
{
    if (mask.isEmpty() || mask == QStringLiteral("*.*"))
        mask = QStringLiteral("*");
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

// Numbers are compared as numbers only when both sides are whole: 10 is greater than 9, and 007
// equals 7. Otherwise both are compared as upper-cased text, where "10.5" sorts before "9".
bool TSearchConditionRow::Holds(const QString &fileValue) const
{
    qint64 a = 0, b = 0;
    if (WholeNumber(fileValue, a) && WholeNumber(Value, b))
        return Compare(a, b, Relation);
    return Compare(OrdinalCompare(fileValue.toUpper(), Value.toUpper()), 0, Relation);
}

// Rows combine strictly left to right, with no precedence for "and": A or B and C means (A or B)
// and C. The operator of the first row is ignored, and an empty list matches.
bool FcsMatchesConditions(const Tfcs &fcs, const std::vector<TSearchConditionRow> &conditions)
{
    bool result = true;
    for (size_t i = 0; i < conditions.size(); ++i) {
        const TSearchConditionRow &row = conditions[i];
        const bool holds = row.Holds(fcs.GetKeywordValue(row.Keyword));
        if (i > 0 && row.BoolOperator == TSearchConditionRow::opOr)
            result = result || holds;
        else
            result = result && holds;
    }
    return result;
}

QDateTime FileDateOf(const QFileInfo &info, TFcsSearchParams::TDateKind kind)
{
    switch (kind) {
    case TFcsSearchParams::TDateKind::Created: {
        const QDateTime birth = info.birthTime();
        // Not every file system records a creation time, so the modification time stands in for
        // it.
        return birth.isValid() ? birth.toLocalTime() : info.lastModified().toLocalTime();
    }
    case TFcsSearchParams::TDateKind::LastAccessed: return info.lastRead().toLocalTime();
    case TFcsSearchParams::TDateKind::Modified: break;
    }
    return info.lastModified().toLocalTime();
}

struct TFcsFileSearch::TFolder
{
    TFolder(const QString &path)
        : path(path),
          entries(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
    {
    }
    QString path;
    QDirIterator entries;
    std::vector<QString> subfolders; // in the order met; searched after the folder's files
};

// Defined here, where TFolder is a complete type, because destroying the owned folder needs its
// full definition.
TFcsFileSearch::TFcsFileSearch() = default;
TFcsFileSearch::~TFcsFileSearch() = default;

void TFcsFileSearch::Start(const TFcsSearchParams &params)
{
    m_params = params;
    QString folder = params.Folder.isEmpty() ? QDir::homePath() : params.Folder;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    m_mask = MaskExpression(params.Mask);
    // The day is fixed once, so a search running past midnight keeps the same date window.
    m_today = params.Today.isValid() ? params.Today : QDate::currentDate();
    m_pending = {folder};
    m_folder.reset();
    m_visitedFolders.clear();
    m_currentFolder.clear();
    m_results.clear();
    m_taken = 0;
    m_visited = 0;
    m_headersRead = 0;
    m_stopped = false;
}

bool TFcsFileSearch::Finished() const { return m_stopped || (!m_folder && m_pending.empty()); }

QStringList TFcsFileSearch::TakeNewResults()
{
    QStringList fresh = m_results.mid(m_taken);
    m_taken = m_results.size();
    return fresh;
}

// Takes the next folder off the stack, skipping those already read and those that no longer exist,
// whose canonical path is empty.
bool TFcsFileSearch::OpenNextFolder()
{
    while (!m_pending.empty()) {
        const QString path = m_pending.back();
        m_pending.pop_back();
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // A bind mount or a hard-linked folder can lead back to a folder already read.
        if (canonical.isEmpty() || m_visitedFolders.contains(canonical))
            continue;
        m_visitedFolders.insert(canonical);
        m_folder = std::make_unique<TFolder>(path);
        m_currentFolder = path;
        return true;
    }
    return false;
}

// The budget is checked only after an entry is handled, so even a zero budget makes progress, and
// one slow file can overrun it.
bool TFcsFileSearch::Step(std::chrono::nanoseconds budget)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_stopped) {
        if (!m_folder && !OpenNextFolder())
            return false;
        if (!m_folder->entries.hasNext()) {
            // Depth first, in the order the sub-folders were met.
            std::for_each(m_folder->subfolders.rbegin(), m_folder->subfolders.rend(),
                          [this](const QString &sub) { m_pending.push_back(sub); });
            // Released only after its sub-folders are copied to the stack; an empty m_folder makes
            // the next pass open another one.
            m_folder.reset();
            continue;
        }
        m_folder->entries.next();
        HandleEntry(m_folder->entries.fileInfo());
        if (clock.nsecsElapsed() >= budget.count())
            break;
    }
    return !Finished();
}

void TFcsFileSearch::HandleEntry(const QFileInfo &info)
{
    if (info.isDir()) {
        // Links to folders are not followed, since they could lead out of the tree or round in a
        // circle.
        if (!m_params.IncludeSubfolders || info.isSymLink())
            return;
        ++m_visited;
        m_folder->subfolders.push_back(m_folder->path + u'/' + info.fileName());
        if (OnEntry)
            OnEntry(m_visited);
        return;
    }
    if (!m_mask.match(info.fileName()).hasMatch())
        return;
    ++m_visited;
    const QString path = m_folder->path + u'/' + info.fileName();
    // Only regular files are opened: reading a FIFO or a device could block or never end.
    if (info.isFile() && PassesDate(info) && PassesKeywords(path))
        m_results.append(path);
    if (OnEntry)
        OnEntry(m_visited);
}

bool TFcsFileSearch::PassesDate(const QFileInfo &info) const
{
    using W = TFcsSearchParams::TDateWindow;
    if (m_params.DateWindow == W::All)
        return true;
    const QDateTime date = FileDateOf(info, m_params.DateKind);
    if (!date.isValid())
        return false;
    const QDateTime todayStart = m_today.startOfDay();
    switch (m_params.DateWindow) {
    case W::Between:
        // Both end days count in full: a To of 5 March admits times up to, but not including, 6
        // March 00:00.
        return date >= m_params.From.startOfDay() && date < m_params.To.addDays(1).startOfDay();
    // With Days = 1 and today 10 March, 9 March 15:00 moves to 10 March 15:00 and passes, while 8
    // March 23:00 moves to 9 March and fails.
    case W::PreviousDays: return date.addDays(m_params.Days) >= todayStart;
    case W::PreviousMonths: return date.addMonths(m_params.Months) >= todayStart;
    case W::All: break;
    }
    return true;
}

bool TFcsFileSearch::PassesKeywords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ++m_headersRead;
    // Without conditions the version check is enough, and 3 means a version that is not read.
    if (m_params.Conditions.empty())
        return Tfcs::GetFcsVersion(file) != 3;
    try {
        Tfcs fcs;
        fcs.LoadFromStream(file, true);
        return FcsMatchesConditions(fcs, m_params.Conditions);
    } catch (const std::exception &) {
        // Not a data file, or a damaged one: it simply does not match.
        return false;
    }
}
