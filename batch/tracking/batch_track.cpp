/*
 * Keeps the list of what a batch run tracks on a layout (1D and 2D statistics, keywords, pictures)
 * and fetches each item's value, or writes its picture file, on request. An item stores numbers,
 * not pointers to plots, and looks its plot up through the layout of its list at each call.
 * Statistics then come from the layout's statistics cache, keywords and pictures from the plot.
 * Items are bound to their list by reference, so copying, reordering and loading create new items
 * on the list and fill them. In a stream, a tag before each item decides its class.
 */
#include "batch/tracking/batch_track.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/statistics/stats_1d.h"
#include "analysis/statistics/stats_2d.h"
#include "analysis/statistics/stats_2d_results.h"
#include "analysis/statistics/stats_cache.h"
#include "analysis/statistics/stats_kinds.h"
#include "batch/tracking/batch_track_plot.h"
#include "foundation/batch_skeleton.h"
#include "foundation/file_routines.h"
#include "foundation/layout_interfaces.h"
#include "foundation/options/shared_enum_names.h"
#include "foundation/text_routines.h"
#include "foundation/validation_messages.h"
#include "platform/error.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_export.h"
#include "platform/imaging/wmf_writer.h"
#include "platform/notify/notifier.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <array>

namespace
{
// The position of a name is the value of its kind, so 10 is written as "s1d_Median". The names are
// what a stream holds and are compared with case, so the spelling "s1D_GateForm" has to stay as it
// is for stored items to load.
constexpr std::array k1DNames = {
    "s1d_none",     "s1d_HistNum",  "s1d_Filename",  "s1d_ParamName", "s1D_GateForm", "s1d_MarkerName", "s1d_Low",
    "s1d_High",     "s1d_NumEvents", "s1d_PerTotal", "s1d_Median",    "s1d_Mean",     "s1d_arithMean",  "s1d_CV",
    "s1d_RCV",      "s1d_5ile",     "s1d_95ile",     "s1d_25ile",     "s1d_75ile",    "s1d_PeakVal",    "s1d_PeakChan",
    "s1d_Conc",     "s1d_PercPos",  "s1d_M0",        "s1d_paramNum",  "s1d_PerGated"};
// Ordered by value as well: rq_None is 0, the quadrants 1 to 4, the halves 5 to 8 and rq_Region 9.
constexpr std::array kQuadNames = {"rq_None", "rq_UL",    "rq_UR",   "rq_LL",    "rq_LR",
                                   "rq_Upper", "rq_Lower", "rq_Left", "rq_Right", "rq_Region"};

// Turns a stored name back into its position in the table. An unknown name ends the reading
// through Fail with the property named; no default takes its place.
template <size_t N>
int ReadEnum(TReader &reader, const std::array<const char *, N> &names, const QString &property)
{
    const QString ident = reader.ReadIdent();
    for (size_t i = 0; i < N; ++i)
        if (ident == QLatin1String(names[i]))
            return int(i);
    reader.Fail(QStringLiteral("Invalid property value for ") + property);
}

// The checked at() raises for a value beyond the table. A negative value becomes a huge index in
// the cast and is caught the same way, so no name from outside the table reaches the stream.
template <size_t N>
void WriteEnum(TWriter &writer, const QString &property, const std::array<const char *, N> &names, int value)
{
    writer.WriteIdentProperty(property, QLatin1String(names.at(size_t(value))));
}

// An empty string leaves no trace in the stream, so on reading the field keeps what the new item
// was constructed with. For myType that is the kind text passed by the constructor.
void WriteNonEmpty(TWriter &writer, const QString &name, const QString &value)
{
    if (!value.isEmpty())
        writer.WriteStringProperty(name, value);
}

QString Title1D(uint8_t kind)
{
    QString name;
    stats1DNameFromKind(kind, name);
    return name;
}

QString Title2D(uint8_t kind)
{
    QString name;
    stats2DNameFromKind(kind, name);
    return name;
}

// Overlays are stored from 0 but shown from 1, while the plot id is shown as stored: forPlotID 3
// with overlayNum 0 gives "Plot 3, Overlay 1".
QString PlotOverlayPrefix(const TBatchTrackItem &item)
{
    return QStringLiteral("Plot %1, Overlay %2").arg(item.forPlotID).arg(item.overlayNum + 1);
}

// The quadrant result set each quadrant and half-plane kind reads.
int ResultSetOf(TRegionQuadType kind)
{
    switch (kind) {
    case rq_UL: return 0;
    case rq_UR: return 1;
    case rq_LL: return 2;
    case rq_LR: return 3;
    case rq_Upper: return 4;
    case rq_Lower: return 5;
    case rq_Left: return 6;
    case rq_Right: return 7;
    // rq_None and rq_Region belong to no quadrant set; the -1 sends Results to the region
    // statistics instead.
    default: return -1;
    }
}
} // namespace

// ---- TBatchTrackItem --------------------------------------------------------------------------

TBatchTrackItem::TBatchTrackItem(TBatchTrackColl &list, QString kind) : myType(std::move(kind)), m_list(list)
{
    // The qualified call runs this class's own reset: the fields of the derived item do not exist
    // yet while the base is being constructed.
    TBatchTrackItem::resetDefaults();
}

TBatchTrackItem::~TBatchTrackItem() = default;

// The default name is built anew at each call, so it follows later changes of plot, overlay or
// statistic for as long as realFName is empty.
QString TBatchTrackItem::getName() const { return realFName.isEmpty() ? getDefaultName() : realFName; }

// Items keep no layout pointer of their own, so setting the list's layout reaches all its items at
// once. The result can be null.
IBaseLayout *TBatchTrackItem::getLayout() const { return m_list.layout; }

// -1 stands for not set in both numbers. The kind, the target cell and the report flag are not
// touched here.
void TBatchTrackItem::resetDefaults()
{
    forPlotID = -1;
    overlayNum = -1;
    realFName.clear();
}

namespace
{
// One editor serves all items of the program. As a static inside the function it is constructed on
// first use, so it can be set during start-up without regard to initialisation order.
TBatchTrackItemEditor &ItemEditor()
{
    static TBatchTrackItemEditor editor;
    return editor;
}
} // namespace

// Hands back the editor it replaces, so a caller can install its own for a while and restore the
// former one afterwards.
TBatchTrackItemEditor SetBatchTrackItemEditor(TBatchTrackItemEditor editor)
{
    TBatchTrackItemEditor previous = std::move(ItemEditor());
    ItemEditor() = std::move(editor);
    return previous;
}

// With no editor installed nothing is opened and the result is false.
bool TBatchTrackItem::edit()
{
    const TBatchTrackItemEditor &editor = ItemEditor();
    return editor ? editor(*this) : false;
}

// Ids of 0 and below are not looked up, which covers the -1 of an item without a plot. A null
// result therefore means no layout, no plot set, or no object found under the id.
QObject *TBatchTrackItem::PlotObject() const
{
    IBaseLayout *layout = getLayout();
    return layout && forPlotID > 0 ? layout->GetPlotById(forPlotID) : nullptr;
}

// Casts across from QObject to the plot interface. The result is also null when the object exists
// but is not a trackable plot; callers that must tell the two cases apart start from PlotObject().
IBatchTrackPlot *TBatchTrackItem::Plot() const { return dynamic_cast<IBatchTrackPlot *>(PlotObject()); }

QString TBatchTrackItem::getPlotName() const
{
    const IBatchTrackPlot *plot = Plot();
    return plot ? plot->BatchIdentifierText() : QString();
}

// An item left out of the report needs no target cell and passes here. The derived checks call
// this first and then still test the plot, so such an item can fail there. reason is written only
// on failure.
bool TBatchTrackItem::isValid(QString &reason) const
{
    if (!useInReport)
        return true;
    if (targetCell.isEmpty()) {
        reason = QStringLiteral("Please specify a target cell.");
        return false;
    }
    if (!IsCellReference(targetCell)) {
        reason = QStringLiteral("The target cell is invalid.");
        return false;
    }
    return true;
}

// With three overlays, overlayNum may be 0 to 2; a 3 is refused and reported as overlay 4, in the
// counting the user sees. After a true result, getLayout() and Plot() are both known not to be
// null, and the derived checks build on that.
bool TBatchTrackItem::PlotAndOverlayValid(QString &reason) const
{
    const IBatchTrackPlot *plot = Plot();
    if (!plot) {
        reason = QStringLiteral("Plot %1 cannot be found.").arg(forPlotID);
        return false;
    }
    if (overlayNum < 0 || overlayNum >= plot->BatchOverlayCount()) {
        reason = QStringLiteral("Overlay %1 is invalid for plot %2").arg(overlayNum + 1).arg(forPlotID);
        return false;
    }
    return true;
}

// isValid stops at its first failing check, so an item adds at most one message however many of
// its settings are wrong.
void TBatchTrackItem::addValidationMessages(TMsgClassList &messages) const
{
    QString reason;
    if (!isValid(reason))
        messages.Add(getName(), TMsgClass::Error, reason);
}

// Copies the shared fields but not the list reference: the item stays in the list it was created
// on. The class of the source is not checked at this level; the derived versions do that before
// they call down.
void TBatchTrackItem::Assign(const TBatchTrackItem &source)
{
    realFName = source.realFName;
    myType = source.myType;
    targetCell = source.targetCell;
    forPlotID = source.forPlotID;
    overlayNum = source.overlayNum;
    useInReport = source.useInReport;
}

// The property names are the stored format and must match those in ReadProperty.
void TBatchTrackItem::WriteProperties(TWriter &writer)
{
    writer.WriteIntegerProperty(QStringLiteral("forPlotID"), forPlotID);
    writer.WriteIntegerProperty(QStringLiteral("overlayNum"), overlayNum);
    WriteNonEmpty(writer, QStringLiteral("myType"), myType);
    writer.WriteBooleanProperty(QStringLiteral("useInReport"), useInReport);
    WriteNonEmpty(writer, QStringLiteral("targetCell"), targetCell);
    WriteNonEmpty(writer, QStringLiteral("realFName"), realFName);
}

// A derived item tries its own names first and passes the rest down to here. False means that the
// name is unknown and that nothing has been read from the stream for it.
bool TBatchTrackItem::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("forPlotID"))
        forPlotID = reader.ReadInt32();
    else if (name == QLatin1String("overlayNum"))
        overlayNum = reader.ReadInt32();
    else if (name == QLatin1String("myType"))
        myType = reader.ReadString();
    else if (name == QLatin1String("useInReport"))
        useInReport = reader.ReadBoolean();
    else if (name == QLatin1String("targetCell"))
        targetCell = reader.ReadString();
    else if (name == QLatin1String("realFName"))
        realFName = reader.ReadString();
    else
        return false;
    return true;
}

// The call is made for its check of the source's class alone; the class adds no fields of its own
// to copy.
void TBatchTrackStatItem::Assign(const TBatchTrackItem &source)
{
    AssignSourceAs<TBatchTrackStatItem>(source, "invalid assign to TBatchTrackStatItem");
    TBatchTrackItem::Assign(source);
}

// ---- 1D statistic ------------------------------------------------------------------------------

TBatchTrack1DStatItem::TBatchTrack1DStatItem(TBatchTrackColl &list)
    : TBatchTrackStatItem(list, QStringLiteral("1D Statistic"))
{
}

QString TBatchTrack1DStatItem::getDefaultName() const
{
    return PlotOverlayPrefix(*this) + QStringLiteral(", Stat:") + Title1D(stat);
}

QString TBatchTrack1DStatItem::description() const
{
    // A markerNum of -1 stands for the whole histogram, not for a missing marker, which is why
    // isValid does not look it up either.
    const QString area = markerNum == -1 ? QStringLiteral("all data") : QStringLiteral("marker %1").arg(markerNum);
    return QStringLiteral("Statistic on ") + area + QStringLiteral(": ") + Title1D(stat);
}

bool TBatchTrack1DStatItem::isValid(QString &reason) const
{
    if (!TBatchTrackItem::isValid(reason) || !PlotAndOverlayValid(reason))
        return false;
    // Plot() can be used without a null test because PlotAndOverlayValid has just found the plot.
    if (markerNum != -1 && !Plot()->BatchHasMarker(markerNum)) {
        reason = QStringLiteral("Marker %1 in invalid for plot %2").arg(markerNum).arg(forPlotID);
        return false;
    }
    return true;
}

// The item holds no result itself. Plot, overlay and marker numbers together select the entry in
// the layout's cache, and stat picks one figure from it. Without a layout or a cache this raises
// an exception and does not return an empty value.
QVariant TBatchTrack1DStatItem::getValue() const
{
    IBaseLayout *layout = getLayout();
    TStatsItemManager *cache = layout ? layout->GetStatsItemManager() : nullptr;
    if (!cache)
        throw Exception(QStringLiteral("The layout keeps no statistics"));
    QVariant value;
    cache->get1DStatItem(forPlotID, overlayNum, markerNum)->GetStatValue(stat, value);
    return value;
}

// Makes the same lookup as getValue but asks the entry for its own text form, so the formatting is
// left to the statistics code and no QVariant is converted.
QString TBatchTrack1DStatItem::getValueStr() const
{
    IBaseLayout *layout = getLayout();
    TStatsItemManager *cache = layout ? layout->GetStatsItemManager() : nullptr;
    if (!cache)
        throw Exception(QStringLiteral("The layout keeps no statistics"));
    QString text;
    cache->get1DStatItem(forPlotID, overlayNum, markerNum)->GetStatText(stat, text);
    return text;
}

void TBatchTrack1DStatItem::Assign(const TBatchTrackItem &source)
{
    // The source is taken as this class before the first field is copied, so a source of the wrong
    // class is refused while the item is still unchanged.
    const auto &s = AssignSourceAs<TBatchTrack1DStatItem>(source, "invalid assign to TBatchTrack1DStatItem");
    TBatchTrackStatItem::Assign(source);
    markerNum = s.markerNum;
    stat = s.stat;
}

// Adds an item of this item's own class to the given list, with default values. Assign and
// Exchange of the list follow it with a call of Assign, which lets them copy items without knowing
// their classes.
TBatchTrackItem &TBatchTrack1DStatItem::CreateOn(TBatchTrackColl &list) const
{
    return list.Add<TBatchTrack1DStatItem>();
}

void TBatchTrack1DStatItem::WriteProperties(TWriter &writer)
{
    TBatchTrackItem::WriteProperties(writer);
    writer.WriteIntegerProperty(QStringLiteral("markerNum"), markerNum);
    WriteEnum(writer, QStringLiteral("stat"), k1DNames, stat);
}

bool TBatchTrack1DStatItem::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("markerNum"))
        markerNum = reader.ReadInt32();
    else if (name == QLatin1String("stat"))
        stat = TStats1DType(ReadEnum(reader, k1DNames, name));
    else
        return TBatchTrackItem::ReadProperty(name, reader);
    return true;
}

// ---- 2D statistic ------------------------------------------------------------------------------

TBatchTrack2DStatItem::TBatchTrack2DStatItem(TBatchTrackColl &list)
    : TBatchTrackStatItem(list, QStringLiteral("2D Statistic"))
{
}

QString TBatchTrack2DStatItem::getDefaultName() const
{
    return PlotOverlayPrefix(*this) + QStringLiteral(", Stat:") + Title2D(stat);
}

QString TBatchTrack2DStatItem::description() const
{
    QString area;
    switch (regionQuad) {
    case rq_None: area = QStringLiteral("all data"); break;
    case rq_UL: area = QStringLiteral("UL quad"); break;
    case rq_UR: area = QStringLiteral("UR quad"); break;
    case rq_LL: area = QStringLiteral("LL quad"); break;
    case rq_LR: area = QStringLiteral("LR quad"); break;
    case rq_Upper: area = QStringLiteral("upper half"); break;
    case rq_Lower: area = QStringLiteral("lower half"); break;
    case rq_Left: area = QStringLiteral("left half"); break;
    case rq_Right: area = QStringLiteral("right half"); break;
    // Reached for rq_Region, the one kind whose text needs regionNum.
    default: area = QStringLiteral("region %1").arg(regionNum); break;
    }
    return QStringLiteral("Statistic on ") + area + QStringLiteral(": ") + Title2D(stat);
}

bool TBatchTrack2DStatItem::isValid(QString &reason) const
{
    if (!TBatchTrackItem::isValid(reason) || !PlotAndOverlayValid(reason))
        return false;
    if (regionQuad == rq_Region) {
        // The layout cannot be null at this point, since PlotAndOverlayValid found the plot
        // through it. Quadrants and halves skip this test because they do not refer to a gate.
        tgatemanager *gates = getLayout()->GetGateManager();
        if (!gates || !gates->GateNumberExists(regionNum)) {
            reason = QStringLiteral("Region %1 is invalid.").arg(regionNum);
            return false;
        }
    }
    return true;
}

// Shared by getValue and getValueStr. Each passes null for the form it does not want, so only the
// requested one is fetched.
void TBatchTrack2DStatItem::Results(QVariant *value, QString *text) const
{
    IBaseLayout *layout = getLayout();
    TStatsItemManager *cache = layout ? layout->GetStatsItemManager() : nullptr;
    if (!cache)
        throw Exception(QStringLiteral("The layout keeps no statistics"));
    tStats2DResults *results = nullptr;
    const int set = ResultSetOf(regionQuad);
    // rq_UR, for example, maps to set 1 and reads the quadrant statistics. rq_Region and rq_None
    // map to -1 and are looked up by regionNum.
    if (set >= 0)
        results = cache->getQuadStatItem(forPlotID, overlayNum)->GetQuadResults(set);
    else
        results = &cache->getRegionStatItemByNum(forPlotID, overlayNum, regionNum)->results;
    // Only the quadrant branch can leave this null; the other takes the address of a member.
    if (!results)
        throw Exception(QStringLiteral("No statistics for plot %1").arg(forPlotID));
    if (value)
        results->GetStatValue(stat, *value);
    if (text)
        results->GetStatText(stat, *text);
}

QVariant TBatchTrack2DStatItem::getValue() const
{
    QVariant value;
    Results(&value, nullptr);
    return value;
}

QString TBatchTrack2DStatItem::getValueStr() const
{
    QString text;
    Results(nullptr, &text);
    return text;
}

void TBatchTrack2DStatItem::Assign(const TBatchTrackItem &source)
{
    const auto &s = AssignSourceAs<TBatchTrack2DStatItem>(source, "invalid assign to TBatchTrack2DStatItem");
    TBatchTrackStatItem::Assign(source);
    regionNum = s.regionNum;
    regionQuad = s.regionQuad;
    stat = s.stat;
}

TBatchTrackItem &TBatchTrack2DStatItem::CreateOn(TBatchTrackColl &list) const
{
    return list.Add<TBatchTrack2DStatItem>();
}

void TBatchTrack2DStatItem::WriteProperties(TWriter &writer)
{
    TBatchTrackItem::WriteProperties(writer);
    writer.WriteIntegerProperty(QStringLiteral("regionNum"), regionNum);
    WriteEnum(writer, QStringLiteral("regionQuad"), kQuadNames, regionQuad);
    // The 2D names come from the shared enum table, unlike the 1D and quadrant names, which are
    // kept in this file.
    WriteEnum(writer, QStringLiteral("stat"), TEnumNames<TStats2DType>::values, stat);
}

bool TBatchTrack2DStatItem::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("regionNum"))
        regionNum = reader.ReadInt32();
    else if (name == QLatin1String("regionQuad"))
        regionQuad = TRegionQuadType(ReadEnum(reader, kQuadNames, name));
    else if (name == QLatin1String("stat"))
        stat = TStats2DType(ReadEnum(reader, TEnumNames<TStats2DType>::values, name));
    else
        return TBatchTrackItem::ReadProperty(name, reader);
    return true;
}

// ---- keyword ---------------------------------------------------------------------------------

TBatchTrackKeywordItem::TBatchTrackKeywordItem(TBatchTrackColl &list)
    : TBatchTrackStatItem(list, QStringLiteral("Keyword"))
{
}

QString TBatchTrackKeywordItem::getDefaultName() const { return PlotOverlayPrefix(*this) + QStringLiteral(", ") + keyword; }

// Stricter than the inherited version: a missing plot still gives an empty name, but an id that
// leads to some other kind of object raises an exception.
QString TBatchTrackKeywordItem::getPlotName() const
{
    QObject *object = PlotObject();
    if (!object)
        return {};
    const IBatchTrackPlot *plot = dynamic_cast<IBatchTrackPlot *>(object);
    if (!plot)
        throw Exception(QStringLiteral("forPlotID not pointing to a plotcoreform in TBatchTrackKeywordItem.getPlotName"));
    return plot->BatchIdentifierText();
}

QString TBatchTrackKeywordItem::description() const { return QStringLiteral("Keyword: ") + keyword; }

bool TBatchTrackKeywordItem::isValid(QString &reason) const
{
    if (!TBatchTrackItem::isValid(reason))
        return false;
    const IBatchTrackPlot *plot = Plot();
    return plot && overlayNum >= 0 && overlayNum < plot->BatchOverlayCount();
}

// The keyword is read from the plot's overlay at the time of the call, so no statistics cache is
// needed. A missing plot gives an empty text, where the statistic items raise.
QString TBatchTrackKeywordItem::getValueStr() const
{
    const IBatchTrackPlot *plot = Plot();
    return plot ? plot->BatchOverlayKeyword(overlayNum, keyword) : QString();
}

// The value is text even when it looks like a number: a keyword of 12.5 is passed on as a string.
QVariant TBatchTrackKeywordItem::getValue() const { return QVariant(getValueStr()); }

void TBatchTrackKeywordItem::Assign(const TBatchTrackItem &source)
{
    const auto &s = AssignSourceAs<TBatchTrackKeywordItem>(source, "invalid assign to TBatchTrackKeywordItem");
    TBatchTrackStatItem::Assign(source);
    keyword = s.keyword;
}

TBatchTrackItem &TBatchTrackKeywordItem::CreateOn(TBatchTrackColl &list) const
{
    return list.Add<TBatchTrackKeywordItem>();
}

void TBatchTrackKeywordItem::WriteProperties(TWriter &writer)
{
    TBatchTrackItem::WriteProperties(writer);
    WriteNonEmpty(writer, QStringLiteral("keyword"), keyword);
}

bool TBatchTrackKeywordItem::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("keyword"))
        keyword = reader.ReadString();
    else
        return TBatchTrackItem::ReadProperty(name, reader);
    return true;
}

// ---- picture ---------------------------------------------------------------------------------

TBatchTrackPictureItem::TBatchTrackPictureItem(TBatchTrackColl &list)
    : TBatchTrackItem(list, QStringLiteral("Picture")), m_dirFileSkel(std::make_unique<TBatchDirFileSkel>())
{
}

TBatchTrackPictureItem::~TBatchTrackPictureItem() = default;

// Shows the file name skeleton as entered, because no iteration number is known outside a run.
QString TBatchTrackPictureItem::getDefaultName() const
{
    return QStringLiteral("Plot %1, Picture: ").arg(forPlotID) + m_dirFileSkel->fileNameSkel;
}

QString TBatchTrackPictureItem::getPlotName() const
{
    const IBatchTrackPlot *plot = Plot();
    return plot ? plot->BatchIdentifierText() : QString();
}

QString TBatchTrackPictureItem::description() const
{
    static const char *const kinds[] = {"JPEG", "bitmap", "metafile"};
    // The texts stand in the order of the format values. A value past pfMetafile is shown as JPEG,
    // which matches performIteration, where whatever is neither metafile nor bitmap is encoded as
    // JPEG.
    return QStringLiteral("Picture (") + QLatin1String(kinds[format <= pfMetafile ? format : 0]) + QStringLiteral(")");
}

bool TBatchTrackPictureItem::isValid(QString &reason) const
{
    if (!TBatchTrackItem::isValid(reason))
        return false;
    if (!getLayout()) {
        reason = QStringLiteral("Invalid layout property");
        return false;
    }
    // The object is fetched first and cast afterwards so that a missing plot and an object of the
    // wrong kind get different messages.
    QObject *object = PlotObject();
    if (!object) {
        reason = QStringLiteral("Plot %1 cannot be found.").arg(forPlotID);
        return false;
    }
    if (!dynamic_cast<IBatchTrackPlot *>(object)) {
        reason = QStringLiteral("Plot %1 is not valid.").arg(forPlotID);
        return false;
    }
    // Directory and file name matter only when a file is to be written; otherwise an incomplete
    // skeleton is accepted.
    return !saveToFile || m_dirFileSkel->Validate(reason);
}

void TBatchTrackPictureItem::addValidationMessages(TMsgClassList &messages) const
{
    QString reason;
    if (!isValid(reason))
        messages.Add(realFName, TMsgClass::Error, reason);
}

// The iteration number goes into the skeleton before the directory is joined. QDir::filePath
// returns an absolute name unchanged, so a skeleton with a full path overrides outputDir.
QString TBatchTrackPictureItem::FileNameOf(int number) const
{
    return QDir(m_dirFileSkel->outputDir).filePath(ReplaceIterationMark(m_dirFileSkel->fileNameSkel, number));
}

QPicture TBatchTrackPictureItem::drawPicture() const
{
    QObject *object = PlotObject();
    if (!object)
        return QPicture();
    auto *plot = dynamic_cast<IBatchTrackPlot *>(object);
    if (!plot)
        throw Exception(QStringLiteral("IContainer not found in TBatchTRackPictureItem.performIteration"));
    return plot->BatchCurrentPicture();
}

void TBatchTrackPictureItem::performIteration(int number)
{
    // An item with no file to write, or with an incomplete target, is passed over without a
    // message; validation is the place where those gaps are reported.
    if (!saveToFile || m_dirFileSkel->outputDir.isEmpty() || m_dirFileSkel->fileNameSkel.isEmpty() || !getLayout())
        return;
    const QString name = FileNameOf(number);
    // This check and the drawing stand outside the try block, so their exceptions reach the
    // caller, while trouble with encoding or writing only leads to a notice.
    if (!IsUsableFileName(name))
        throw Exception(QStringLiteral("performIteration: ") + name + QStringLiteral(" is not a valid filename."));
    const QPicture picture = drawPicture();
    try {
        QByteArray bytes;
        if (format == pfMetafile) {
            const QRect bounds = picture.boundingRect();
            // A picture without extent still gets a size of at least 1 by 1, so 400 by 0 becomes
            // 400 by 1.
            const QSize size = bounds.size().expandedTo(QSize(1, 1));
            // The extension chooses between the two metafile forms, in upper or lower case; any
            // other name gets the enhanced form below.
            if (name.endsWith(QStringLiteral(".wmf"), Qt::CaseInsensitive)) {
                // The placeable form, for the readers of the older metafiles.
                QPicture shifted;
                {
                    // Bounds that start at (20, 10) move the drawing by (-20, -10), so that it
                    // begins at the origin. The inner block ends the painter before the picture is
                    // encoded, since a QPicture is complete only when painting on it has ended.
                    QPainter painter(&shifted);
                    painter.drawPicture(-bounds.topLeft(), picture);
                }
                bytes = EncodePictureAsWmf(shifted, size);
            } else {
                ExportedPicture exported = EncodePictureForExport(picture, size);
                // The exporter may settle on another file kind. Its bytes would not fit a metafile
                // name, so the result is refused and the error is reported below.
                if (exported.kind != PictureFileKind::Emf)
                    throw Exception(QStringLiteral("The picture cannot be held by a metafile"));
                bytes = exported.bytes;
            }
        } else {
            const QRect bounds = picture.boundingRect();
            QImage image(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            // A new QImage has undefined pixels, and RGB32 carries no transparency, so areas the
            // plot leaves bare need this white ground.
            image.fill(Qt::white);
            {
                // The painter lives in its own block so that it has let go of the image before the
                // image is encoded.
                QPainter painter(&image);
                painter.translate(-bounds.topLeft());
                painter.drawPicture(0, 0, picture);
            }
            if (format == pfBitmap) {
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                if (!image.save(&buffer, "BMP"))
                    throw Exception(QStringLiteral("The bitmap cannot be encoded"));
            } else {
                bytes = EncodeJpeg(image);
            }
        }
        // QSaveFile writes to a temporary file and puts it in place on commit. If opening, writing
        // or committing fails, a file of the same name from an earlier run stays intact.
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw Exception(file.errorString());
    } catch (const std::exception &) {
        // The exception ends here, so the method returns normally after a failed save and the
        // caller learns of it only through the notifier.
        Notifier().Error(QString(), QStringLiteral("Error occurred while saving the file ") + name + QStringLiteral("."));
    }
}

void TBatchTrackPictureItem::Assign(const TBatchTrackItem &source)
{
    const auto &s = AssignSourceAs<TBatchTrackPictureItem>(source, "invalid assign to TBAtchTrackPictureItem");
    TBatchTrackItem::Assign(source);
    saveToFile = s.saveToFile;
    // Copies the values into this item's own skeleton; the two items never share one.
    m_dirFileSkel->Assign(*s.m_dirFileSkel);
    format = s.format;
}

TBatchTrackItem &TBatchTrackPictureItem::CreateOn(TBatchTrackColl &list) const
{
    return list.Add<TBatchTrackPictureItem>();
}

void TBatchTrackPictureItem::WriteProperties(TWriter &writer)
{
    TBatchTrackItem::WriteProperties(writer);
    writer.WriteBooleanProperty(QStringLiteral("saveToFile"), saveToFile);
    // The dotted names address the owned skeleton. ReadProperty has no branch for them:
    // OwnedPersistent supplies the object behind "dirFileSkel", so that name has to agree in both
    // places.
    WriteNonEmpty(writer, QStringLiteral("dirFileSkel.outputDir"), m_dirFileSkel->outputDir);
    WriteNonEmpty(writer, QStringLiteral("dirFileSkel.fileNameSkel"), m_dirFileSkel->fileNameSkel);
    WriteEnum(writer, QStringLiteral("format"), TEnumNames<TPictureFormat>::values, format);
}

bool TBatchTrackPictureItem::ReadProperty(const QString &name, TReader &reader)
{
    if (name == QLatin1String("saveToFile"))
        saveToFile = reader.ReadBoolean();
    else if (name == QLatin1String("format"))
        format = TPictureFormat(ReadEnum(reader, TEnumNames<TPictureFormat>::values, name));
    else
        return TBatchTrackItem::ReadProperty(name, reader);
    return true;
}

IStreamPersistent *TBatchTrackPictureItem::OwnedPersistent(const QString &propertyName)
{
    return propertyName == QLatin1String("dirFileSkel") ? m_dirFileSkel.get() : nullptr;
}

// ---- the list ----------------------------------------------------------------------------------

TBatchTrackColl::~TBatchTrackColl() = default;

// The range check here also serves Delete and Exchange, which call this for the exception alone
// and ignore the pointer.
TBatchTrackItem *TBatchTrackColl::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_items[size_t(index)].get();
}

void TBatchTrackColl::Delete(int index)
{
    Items(index);
    m_items.erase(m_items.begin() + index);
}

void TBatchTrackColl::Assign(const TBatchTrackColl &source)
{
    // Without this test, Clear would empty the source before anything was copied from it.
    if (&source == this)
        return;
    Clear();
    layout = source.layout;
    // CreateOn makes an item of the same class bound to this list, and Assign then fills it.
    // Moving the pointers over would leave items whose list reference still points to the source.
    for (const auto &item : source.m_items)
        item->CreateOn(*this).Assign(*item);
}

// Swaps two items by rebuilding the whole list from a copy in the new order: exchanging 0 and 2 in
// A, B, C gives C, B, A. All items are new objects afterwards, so item pointers taken earlier no
// longer hold, even for the positions that did not change. Equal indexes leave the list untouched.
void TBatchTrackColl::Exchange(int i, int j)
{
    Items(i);
    Items(j);
    if (i == j)
        return;
    TBatchTrackColl copy;
    copy.Assign(*this);
    std::swap(copy.m_items[size_t(i)], copy.m_items[size_t(j)]);
    Clear();
    for (const auto &item : copy.m_items)
        item->CreateOn(*this).Assign(*item);
}

// Counts 1D, 2D and keyword items, which share the statistic base class; pictures are not limited.
// Exactly kMaxStatItems is still accepted. Nothing is removed here, whatever the message
// announces.
bool TBatchTrackColl::CheckStatItemCount(QString &message) const
{
    int count = 0;
    for (const auto &item : m_items)
        if (dynamic_cast<const TBatchTrackStatItem *>(item.get()))
            ++count;
    if (count <= kMaxStatItems)
        return true;
    message = QStringLiteral("There are too many statistical batch tracking items defined.  The maximum is ") +
              QString::number(kMaxStatItems) + QStringLiteral(". If you choose to continue, the list will be truncated.");
    return false;
}

void TBatchTrackColl::AddValidationMessages(TMsgClassList &messages) const
{
    QString message;
    if (!CheckStatItemCount(message))
        messages.Add(QStringLiteral("Batch Track List"), TMsgClass::Error, message);
}

// Writes the item count, then for each item its tag and its component. The layout pointer is not
// stored.
void TBatchTrackColl::SaveToStream(QIODevice &device) const
{
    WriteRawInt32(device, Count());
    for (const auto &item : m_items) {
        const QByteArray tag = item->StreamTag();
        if (device.write(tag) != tag.size())
            throw EWriteError(QStringLiteral("Cannot write the batch tracking list"));
        TWriter writer(device);
        WriteComponent(writer, *item);
    }
}

void TBatchTrackColl::LoadFromStream(QIODevice &device)
{
    Clear();
    const qint32 count = ReadRawInt32(device);
    // Each item needs 7 tag bytes and some component data, so 80 remaining bytes can hold at most
    // 10 items. This stops a damaged count before the loop starts.
    if (count < 0 || count > device.bytesAvailable() / 8)
        throw EReadError(QStringLiteral("Invalid item count in batchTrackColl stream: %1").arg(count));
    for (qint32 i = 0; i < count; ++i) {
        const QByteArray tag = device.read(7);
        if (tag.size() != 7)
            throw EReadError(QStringLiteral("Invalid type found in batchTrackColl stream: ") + QString::fromLatin1(tag));
        // Tags are compared in upper case, so their case in the stream does not matter.
        const QByteArray upper = tag.toUpper();
        TBatchTrackItem *item = nullptr;
        if (upper == "PICTURE")
            item = &Add<TBatchTrackPictureItem>();
        else if (upper == "1DSTATI")
            item = &Add<TBatchTrack1DStatItem>();
        else if (upper == "2DSTATI")
            item = &Add<TBatchTrack2DStatItem>();
        else if (upper == "KEYWORD")
            item = &Add<TBatchTrackKeywordItem>();
        else
            throw Exception(QStringLiteral("Invalid type found in batchTrackColl stream: ") + QString::fromLatin1(tag));
        // Every item gets a fresh reader on the same device. Reading one component has to end
        // exactly where the next tag begins, or the following item is not recognised.
        TReader reader(device);
        try {
            ReadComponentInto(reader, *item);
        } catch (...) {
            m_items.pop_back(); // a half-read item does not stay
            throw;
        }
    }
}

QByteArray TBatchTrackColl::StreamBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    return bytes;
}

// Replaces the present items. If the bytes turn out to be damaged, the old items are already gone
// and those read before the error remain.
void TBatchTrackColl::SetStreamBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}
