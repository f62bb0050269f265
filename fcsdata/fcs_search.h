#pragma once

// Finding data files on disk: by a name mask below a folder, by a window of file dates and
// by conditions on keyword values. The search runs in small steps, so that a window can
// drive it from its event loop and stay responsive; it never blocks and never loops (links
// to folders are not followed, and a folder reached twice by another path is skipped).

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QFileInfo;
class Tfcs;

// One condition on a keyword. The first condition always combines with AND.
class TSearchConditionRow
{
public:
    enum : uint8_t { opAnd = 0, opOr = 1 };
    enum : uint8_t { relEqual = 0, relNotEqual = 1, relGreater = 2, relLess = 3, relGreaterEqual = 4, relLessEqual = 5 };

    uint8_t BoolOperator = opAnd;
    QString Keyword;
    uint8_t Relation = relEqual;
    QString Value;

    // Whole decimal numbers on both sides compare as 64-bit integers, anything else as
    // upper-cased texts (ordinal).
    bool Holds(const QString &fileValue) const;
};

// True when the keywords of the file pass the conditions, taken strictly left to right
// without precedence (A AND B OR C is (A AND B) OR C). No conditions: true.
bool FcsMatchesConditions(const Tfcs &fcs, const std::vector<TSearchConditionRow> &conditions);

struct TFcsSearchParams
{
    enum class TDateWindow : uint8_t { All, Between, PreviousDays, PreviousMonths };
    enum class TDateKind : uint8_t { Modified, Created, LastAccessed };

    QString Folder;                     // empty: the home folder
    QString Mask = QStringLiteral("*.*"); // empty: "*.*", which matches every name
    bool IncludeSubfolders = true;

    TDateWindow DateWindow = TDateWindow::All;
    TDateKind DateKind = TDateKind::Modified;
    QDate From, To; // Between: From <= file date < To + 1 day
    int Days = 0;   // PreviousDays: file date + Days >= today at midnight
    int Months = 0; // PreviousMonths: file date + Months >= today at midnight
    QDate Today;    // invalid: the current date

    std::vector<TSearchConditionRow> Conditions;
};

// The file's date of that kind, local time. "Created" is the birth time where the file
// system records one, else the modification time.
QDateTime FileDateOf(const QFileInfo &info, TFcsSearchParams::TDateKind kind);

class TFcsFileSearch
{
public:
    TFcsFileSearch();
    ~TFcsFileSearch();

    // Forgets any earlier search and starts at the folder of the parameters.
    void Start(const TFcsSearchParams &params);
    // Handles directory entries until about `budget` is spent, the search is done or stopped;
    // the stop flag is checked before every entry. True while entries remain.
    bool Step(std::chrono::nanoseconds budget);
    void Stop() { m_stopped = true; }
    bool Stopped() const { return m_stopped; }
    bool Finished() const;

    // Every match so far, folder + "/" + name, in the order found.
    const QStringList &Results() const { return m_results; }
    // The matches found since the last call.
    QStringList TakeNewResults();
    // The folder being read.
    const QString &CurrentFolder() const { return m_currentFolder; }
    qint64 EntriesVisited() const { return m_visited; }
    qint64 HeadersRead() const { return m_headersRead; }

    // Called after each entry counted (matching files and sub-folders), with the count so far.
    std::function<void(qint64 visited)> OnEntry;

private:
    struct TFolder;

    bool OpenNextFolder();
    void HandleEntry(const QFileInfo &info);
    bool PassesDate(const QFileInfo &info) const;
    bool PassesKeywords(const QString &path);

    TFcsSearchParams m_params;
    QRegularExpression m_mask;
    QDate m_today;
    std::vector<QString> m_pending;        // folders still to read, the next on top
    std::unique_ptr<TFolder> m_folder;     // the folder being read
    QSet<QString> m_visitedFolders;        // canonical paths
    QString m_currentFolder;
    QStringList m_results;
    qsizetype m_taken = 0;
    qint64 m_visited = 0;
    qint64 m_headersRead = 0;
    bool m_stopped = false;
};
