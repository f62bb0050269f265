#pragma once

#include "fcsdata/compensation_source.h"
#include "fcsdata/fcs_errors.h"
#include "fcsdata/fcs_value_matrix.h"
#include "fcsdata/keyword_index.h"
#include "foundation/keyword_source.h"
#include "foundation/shared_types.h"
#include "foundation/typed_lists.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class IFcsEventGate;

// One parameter of a data file.
class TFCSDataParm
{
public:
    // Copies RangeBits, Bits and Count (not Scale).
    void Assign(const TFCSDataParm &source);

    qint32 RangeBits = 0; // the range ($PnR) is 2^RangeBits
    qint32 Bits = 0;      // $PnB: bits per value in the file
    Tscale Scale = scl_lin;
    qint32 Count = 0; // values of the parameter: events in list mode, channels in a histogram file
};

// Owns its parameters, in parameter order (parameter n is item n - 1).
class tFcsDataParmObjectList
{
public:
    int Count() const { return int(m_items.size()); }
    TFCSDataParm *Get(int index) const; // raises E_ListIndex outside the list
    int Add(std::unique_ptr<TFCSDataParm> parm);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TFCSDataParm>> m_items;
};

// Asked by LoadQuor for the parameter count of a 6Quor file, which the file does not record.
// Returns false when the user cancels.
using TQuorParamCountPrompt = std::function<bool(const QString &path, qint64 fileLength, int &count)>;

// Progress of a long export or save: called with the fraction done (0 to 1) once per block
// of kExportFeedbackBlock events; returning false stops the work. A stopped write leaves its
// target as it was.
using TExportFeedback = std::function<bool(double fraction)>;
constexpr qint32 kExportFeedbackBlock = 65536;

// Mode of a data file ($MODE).
enum : uint8_t { fm_List = 0, fm_Uncorrelated = 1, fm_Correlated = 2 };

// One flow-cytometry data file in memory: its keywords, parameters and events.
// Event and parameter numbers are 1-based in the public operations, 0-based in the raw ones.
class Tfcs : public IKeywordSource
{
public:
    Tfcs();
    Tfcs(const Tfcs &) = delete;
    Tfcs &operator=(const Tfcs &) = delete;

    // --- loading --------------------------------------------------------------------------
    // 0 FCS 1.0, 1 FCS 2.0, 2 FCS 3.0, 3 not an FCS file. The position is left where it was.
    static int GetFcsVersion(QIODevice &stream);
    // The same codes for a file; 3 when it does not exist, is not a regular file (a FIFO, a
    // device, a folder) or cannot be read.
    static int TestFile(const QString &path);

    // True on success. A missing file raises E_FcsLoad (path, line feed, carriage return,
    // "Does not exists!"); an unusable name raises Exception. An unknown byte order or a file
    // of no known version is shown through the notifier and gives false; every other failure
    // propagates. With headerOnly only HEADER and TEXT are read.
    bool LoadFromFile(const QString &path, bool headerOnly);
    // The reader proper; raises on every failure.
    void LoadFromStream(QIODevice &stream, bool headerOnly);
    // 4Quor (".d8"), 5Quor and 6Quor (".d16") files; tag is "4QUOR", "5QUOR" or "6QUOR".
    // Failures are shown through the notifier and give false.
    bool LoadQuor(const QString &path, const QString &tag, const TQuorParamCountPrompt &askParamCount = {});

    // The most bytes a load may allocate for values and byte values. Defaults to the
    // machine's physical memory; a file claiming more fails with "Not enough memory to load".
    static void SetLoadMemoryLimit(qint64 bytes);
    static qint64 LoadMemoryLimit();

    // --- keywords -------------------------------------------------------------------------
    // "$CYQL_FILENAME" (any case) gives FileName; otherwise the first line named so (any case),
    // then the one named "$" + name; "" when absent.
    QString GetKeywordValue(const QString &name) const override;
    // Integer value of "PnR"; raises EConvertError when absent or not a number.
    qint32 GetParamRange(int n) const;
    Tscale GetParamScale(int n) const;
    QString ReplaceKeywordTokens(const QString &text) const;
    void ReplaceKeywordTokensInList(const QStringList &source, QStringList &target) const;
    uint8_t GetMode() const { return Mode; }

    // --- events ---------------------------------------------------------------------------
    // The stored value; -1 outside 1..EventCount or 1..ParamCount (or past a histogram's channels).
    qint32 GetValue(qint32 event, qint32 param) const;
    // Raises "Invalid cellnum passed to getwholecell" outside 1..EventCount.
    void getwholecell(qint32 cellNum, tCell &cell) const;
    void GetWholeCellCompensated(qint32 cellNum, const ICompensationSet *compensation, tCell &cell);
    // nullptr forgets the compensation; a new set or a changed stamp recomputes every event.
    void SetCompensation(const ICompensationSet *compensation);

    // --- raw access (0-based) used by the reader and the writer -------------------------------
    qint32 GetRawValue(qint32 eventIndex, qint32 paramIndex) const { return Values.Get(eventIndex, paramIndex); }
    // Widens the storage first when the value does not fit it.
    void SetRawValue(qint32 eventIndex, qint32 paramIndex, qint32 value);
    qint32 GetCompValue(qint32 eventIndex, qint32 paramIndex) const { return CompValues.Get(eventIndex, paramIndex); }
    void SetCompValue(qint32 eventIndex, qint32 paramIndex, qint32 value) { CompValues.Set(eventIndex, paramIndex, value); }
    TCellValArr GetCellValues(qint32 cellNum) const;
    tGateValArr GetCellGateValues(qint32 cellNum) const;
    TCellValArr GetCellCompValues(qint32 cellNum) const;
    void SetCellValues(qint32 cellNum, const TCellValArr &values);
    void SetCellGateValues(qint32 cellNum, const tGateValArr &bytes);
    void AllocateValues(qint32 eventCount, qint32 paramCount, uint8_t width);
    void AllocateCompValues(qint32 eventCount, qint32 paramCount);
    void SetStorageWidth(uint8_t width);
    uint8_t StorageWidth() const { return Values.Width(); }
    void UpdateRanges();
    void UpdateScales();
    // Raises "Cannot calculate a gate value when the range is zero" for RangeBits 0.
    void CalcGateValues(qint32 paramIndex);
    void CalcAllGateValues();
    void ClearData();

    // --- writing, exports and editing (formats in fcs_writer.h) ------------------------------
    // False (after telling the user) for a file that is not list mode or too large for its
    // version; raises for an unknown $DATATYPE and for a file whose events are not loaded.
    bool SaveToStream(QIODevice &stream);
    // Atomic: the old file stays unless the whole new one was written. FileName becomes path
    // (unless keepName) only on success. File-system failures raise EInOutError. False also
    // when the feedback stopped the save.
    bool SaveToFile(const QString &path, bool keepName = false, const TExportFeedback &feedback = {});
    static void WriteText(const QString &text, QIODevice &stream);
    // Events firstEvent..lastEvent (1-based, inclusive; cut to the file) of the chosen
    // parameters (1-based numbers, always in parameter order). Tag "4QUOR" (any case) writes
    // 4Quor (8 bits), any other 6Quor (16 bits); a parameter whose range has more bits than
    // the format is shifted right by the difference, so values keep their scale. Both return
    // false when the feedback stopped them (the target is left as it was).
    bool ExportRaw(const QString &path, const tintlist &params, qint32 firstEvent, qint32 lastEvent,
                   const QString &tag, const TExportFeedback &feedback = {}) const;
    bool ExportText(const QString &path, const tintlist &params, qint32 firstEvent, qint32 lastEvent,
                    QChar delimiter, const TExportFeedback &feedback = {}) const;
    // Fills target with the events of the range that pass the formula (every event without a
    // gate), seen through the compensation, with the chosen parameters and values reduced to
    // bits (-1 keeps them; otherwise every $PnR becomes 2^bits). Raises for bits above 32
    // before target changes. False, with target unchanged, when the feedback stopped it.
    bool ExportGated(Tfcs &target, qint32 firstEvent, qint32 lastEvent, qint32 bits, const QString &formula,
                     const tintlist &params, const ICompensationSet *compensation, IFcsEventGate *gate,
                     const TExportFeedback &feedback = {});
    void Assign(const Tfcs &source);
    void CopyKeywordsFrom(const Tfcs &source, bool resetBits, bool readCounts);
    // A new file of count parameters of bits bits (the matrices are not touched).
    void InitNew(qint32 count, qint32 bits);
    void SetDefaultKeywords();
    void ClearEvents();
    // Appends a parameter of zeros; returns its number.
    qint32 AddParameter(qint32 bytes, qint32 range);
    // False (after telling the user) when the count is not the event count (the channel
    // count of a histogram file); raises for a number that is no parameter.
    bool SetParameterValues(qint32 n, const tintlist &values);
    void GetParameterValues(qint32 n, tintlist &values) const;
    // False for n outside 1..ParamCount; the keywords of later parameters move down.
    bool DeleteParameter(qint32 n);
    // An empty value deletes the line; a name not found is tried with "$" in front, then appended.
    void SetKeywordValue(const QString &name, const QString &value);
    void DeleteKeyword(const QString &name, bool all);
    void CopyKeywordsTo(QStringList &list) const { list = Keywords; }
    void SetKeywords(const QStringList &list) { m_keywordIndex.Assign(Keywords, list); }
    void GetKeywordNames(QStringList &list) const;
    void UpdateParamScales();

    // --- fields ---------------------------------------------------------------------------
    tFcsDataParmObjectList Parameters;
    TFcsValueMatrix Values;
    TFcsByteMatrix GateValues;
    TFcsValueMatrix CompValues;
    TFcsByteMatrix CompGateValues;
    tRangeArr Ranges;
    tScaleArr Scales;
    QString FileName;
    qint32 ParamCount = 0;
    qint32 EventCount = 0;
    // "NAME=value" in file order. Changed through the keyword operations, which keep its index;
    // lookups after any other change of the list scan it until the next of those operations.
    QStringList Keywords;
    uint8_t Mode = fm_List;
    const ICompensationSet *Compensation = nullptr;
    double CompStamp = 0;
    bool Modified = false;
    uint8_t Version = 0; // 0 FCS 1.0, 1 FCS 2.0, 2 FCS 3.0

private:
    friend class TFcsLoader;
    void CheckCellNum(qint32 cellNum) const;
    void ZeroUncompensated();
    void FillCellHeader(tCell &cell) const;
    void LoadNamed(QIODevice &stream, bool headerOnly, const QString &displayName);
    void AppendKeyword(const QString &line) { m_keywordIndex.Append(Keywords, line); }

    TKeywordNameIndex m_keywordIndex;
};

// Data files passed between dialogs and page objects (not owned).
class tfcslist : public Tlistwithassign
{
public:
    QString ClassName() const override { return QStringLiteral("tfcslist"); }
    Tfcs *GetFcs(int index) const { return static_cast<Tfcs *>(Get(index)); }
    void PutFcs(int index, Tfcs *fcs) { Put(index, fcs); }
};
