/*
 * Holds the settings of a batch run and provides their defaults, copying, streaming and
 * validation. Plain values are fields of the item, while the print job, the two folder-and-name
 * skeletons, the presentation settings and the save options are separate objects it owns. Saving
 * writes a version number and then named properties; loading skips the number and hands the names
 * back to ReadProperty, or to an owned object found through OwnedPersistent. Validation runs a
 * chain of checks that stops at the first failure and returns its message. A new setting therefore
 * needs a line in SetDefaults, Assign, WriteProperties and ReadProperty, and a check if its range
 * matters.
 */
#include "batch/settings/batch_process_item.h"

#include "batch/settings/ppt_convert_settings.h"
#include "batch/settings/print_job_info.h"
#include "foundation/batch_skeleton.h"
#include "foundation/file_routines.h"
#include "foundation/options/option_stream.h"
#include "foundation/options/save_layout_options.h"
#include "foundation/text_routines.h"
#include "platform/error.h"
#include "platform/streaming/raw_io.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace {

// Written ahead of the properties by SaveToStream. LoadFromStream reads it and drops it, so
// changing the number alone changes nothing in how a stream is read.
constexpr int32_t kStreamVersion = 2;

// Indexed by the value of FormsToIterateOn, so the order must follow the enumerators. The texts
// are stored in streams and compared on reading; renaming one makes streams that hold the old name
// fail.
const char *const kFormsNames[] = {"it_All", "it_Selected"};

// A skeleton's strings, written only when not empty.
void WriteSkeleton(TWriter &writer, const QString &property, const TBatchDirFileSkel &skel)
{
    // The property is the owner's name plus a dotted suffix, such as saveLayoutDirSkel.outputDir.
    // OwnedPersistent answers to the part before the dot, so both places must use the same
    // spelling.
    if (!skel.outputDir.isEmpty())
        writer.WriteStringProperty(property + QStringLiteral(".outputDir"), skel.outputDir);
    if (!skel.fileNameSkel.isEmpty())
        writer.WriteStringProperty(property + QStringLiteral(".fileNameSkel"), skel.fileNameSkel);
}

void WriteNonEmpty(TWriter &writer, const char *name, const QString &value)
{
    if (!value.isEmpty())
        writer.WriteStringProperty(QLatin1String(name), value);
}

// Tries the skeleton with iteration number 1 in place of the mark, since the bare skeleton is not
// a name that gets written. QDir::filePath returns an absolute name unchanged, so for such a
// skeleton the folder plays no part in the check.
bool UsableSkeletonName(const QString &folder, const QString &skeleton)
{
    return IsUsableFileName(QDir(folder).filePath(ReplaceIterationMark(skeleton, 1)));
}

// The five folder-and-skeleton steps shared by the layout and the presentation checks.
bool ValidateSkeleton(const TBatchDirFileSkel &skel, const QString (&messages)[5], QString &message)
{
    // The first failing step picks the message, and later steps rely on earlier ones: the name is
    // only tried once folder, skeleton and # are known to be present. The caller's array must list
    // its texts in this order. On success the message is left untouched.
    if (skel.outputDir.isEmpty())
        message = messages[0];
    else if (!IsDirectory(skel.outputDir) && !CanCreateDirectory(skel.outputDir))
        message = messages[1];
    else if (skel.fileNameSkel.isEmpty())
        message = messages[2];
    else if (!skel.fileNameSkel.contains(u'#'))
        message = messages[3];
    else if (!UsableSkeletonName(skel.outputDir, skel.fileNameSkel))
        message = messages[4];
    else
        return true;
    return false;
}

} // namespace

TBatchProcessItem::TBatchProcessItem()
    : m_saveLayoutDirSkel(std::make_unique<TBatchDirFileSkel>()),
      m_pptConvertSettings(std::make_unique<TPptConvertSettings>()),
      m_pptDirSkel(std::make_unique<TBatchDirFileSkel>()),
      m_saveLayoutOptions(std::make_unique<tSaveLayoutOptions>())
{
    // The print job must exist before SetDefaults runs, because SetNumCopies writes into it. The
    // streaming wrapper is built on this very options object, and Assign copies into that object
    // instead of replacing it, so the two stay paired.
    m_printJobInfo = CreatePrintJobInfo();
    m_saveOptionsStream = RecordPersistent(*m_saveLayoutOptions);
    SetDefaults();
}

// Defined here, where the included headers make the owned types complete, as unique_ptr needs in
// order to delete them.
TBatchProcessItem::~TBatchProcessItem() = default;

std::unique_ptr<TBasePrintJobInfo> TBatchProcessItem::CreatePrintJobInfo()
{
    return std::make_unique<TBasePrintJobInfo>();
}

// The result passes Validate as it stands: the starting count is 1, one copy is printed, layout
// and presentation saving are off, and tracking goes to a column-mode workbook, which needs no
// file name at that point. Of the print job only the copy count is set, and the two skeletons are
// not touched.
void TBatchProcessItem::SetDefaults()
{
    convertToPpt = false;
    increment = 1;
    numIter = 1;
    ConfirmEveryIter = false;
    IncEachOverlay = true;
    DoPrint = true;
    SetNumCopies(1);
    Savelayout = false;
    trackPictures = true;
    trackStatsText = false;
    TrackStatsTextFile.clear();
    TrackStatsExcel = true;
    TrackStatsExcelColumn = true;
    TrackBatchItems = true;
    FormsToIterateOn = it_All;
    RepTemplateFile.clear();
    RepOutputDir.clear();
    RepUseNewWorksheet = true;
    RepWorkbookName.clear();
    RepWorkbookSkel.clear();
    SkelStart = 1;
    m_saveLayoutOptions->SetDefaults();
    m_pptConvertSettings->SetDefaults();
}

// Copies values into the objects this item already owns, so the two items share nothing they own
// and pointers handed out by OwnedPersistent stay valid. A source of another type is refused by
// AssignSourceAs with the given text. The number of copies has no line here because it lives in
// the print job.
void TBatchProcessItem::Assign(const IStreamPersistent &source)
{
    const auto &s = AssignSourceAs<TBatchProcessItem>(source, "Invalid parameter passed to TBatchProcessItem.assign");
    if (&s == this)
        return;
    m_printJobInfo->Assign(*s.m_printJobInfo);
    convertToPpt = s.convertToPpt;
    m_saveLayoutDirSkel->Assign(*s.m_saveLayoutDirSkel);
    m_pptDirSkel->Assign(*s.m_pptDirSkel);
    m_pptConvertSettings->Assign(*s.m_pptConvertSettings);
    m_saveLayoutOptions->Assign(*s.m_saveLayoutOptions);
    increment = s.increment;
    numIter = s.numIter;
    ConfirmEveryIter = s.ConfirmEveryIter;
    IncEachOverlay = s.IncEachOverlay;
    DoPrint = s.DoPrint;
    Savelayout = s.Savelayout;
    trackPictures = s.trackPictures;
    trackStatsText = s.trackStatsText;
    TrackStatsTextFile = s.TrackStatsTextFile;
    TrackStatsExcel = s.TrackStatsExcel;
    TrackStatsExcelColumn = s.TrackStatsExcelColumn;
    TrackBatchItems = s.TrackBatchItems;
    FormsToIterateOn = s.FormsToIterateOn;
    RepTemplateFile = s.RepTemplateFile;
    RepOutputDir = s.RepOutputDir;
    RepUseNewWorksheet = s.RepUseNewWorksheet;
    RepWorkbookName = s.RepWorkbookName;
    RepWorkbookSkel = s.RepWorkbookSkel;
    SkelStart = s.SkelStart;
}

// Copies the values; the caller keeps its own job object.
void TBatchProcessItem::SetprintJobInfo(const TBasePrintJobInfo &job) { m_printJobInfo->Assign(job); }

// The count is stored in the print job and nowhere else, so SetprintJobInfo can change it too.
int32_t TBatchProcessItem::GetNumCopies() const { return m_printJobInfo->Copies; }
void TBatchProcessItem::SetNumCopies(int32_t copies) { m_printJobInfo->Copies = copies; }

// ---- stream ---------------------------------------------------------------------------------

void TBatchProcessItem::WriteProperties(TWriter &writer)
{
    // printJobInfo and pptConvertSettings publish nothing.
    writer.WriteBooleanProperty(QStringLiteral("convertToPpt"), convertToPpt);
    WriteSkeleton(writer, QStringLiteral("saveLayoutDirSkel"), *m_saveLayoutDirSkel);
    WriteSkeleton(writer, QStringLiteral("pptDirSkel"), *m_pptDirSkel);
    // Goes through the wrapper made in the constructor, the same object OwnedPersistent returns
    // for this name on reading.
    WriteOwnedProperties(writer, QStringLiteral("SaveLayoutOptions"), *m_saveOptionsStream);
    writer.WriteIntegerProperty(QStringLiteral("increment"), increment);
    writer.WriteIntegerProperty(QStringLiteral("numIter"), numIter);
    writer.WriteBooleanProperty(QStringLiteral("ConfirmEveryIter"), ConfirmEveryIter);
    writer.WriteBooleanProperty(QStringLiteral("IncEachOverlay"), IncEachOverlay);
    writer.WriteBooleanProperty(QStringLiteral("DoPrint"), DoPrint);
    // Written as a property of the item itself, since the print job publishes nothing; without
    // this line the count would not reach the stream.
    writer.WriteIntegerProperty(QStringLiteral("NumCopies"), GetNumCopies());
    writer.WriteBooleanProperty(QStringLiteral("Savelayout"), Savelayout);
    writer.WriteBooleanProperty(QStringLiteral("trackPictures"), trackPictures);
    writer.WriteBooleanProperty(QStringLiteral("trackStatsText"), trackStatsText);
    WriteNonEmpty(writer, "TrackStatsTextFile", TrackStatsTextFile);
    writer.WriteBooleanProperty(QStringLiteral("TrackStatsExcel"), TrackStatsExcel);
    writer.WriteBooleanProperty(QStringLiteral("TrackStatsExcelColumn"), TrackStatsExcelColumn);
    writer.WriteBooleanProperty(QStringLiteral("TrackBatchItems"), TrackBatchItems);
    // The value is used as an array index without a check, so it must be one of the two
    // enumerators.
    writer.WriteIdentProperty(QStringLiteral("FormsToIterateOn"), QLatin1String(kFormsNames[FormsToIterateOn]));
    WriteNonEmpty(writer, "RepTemplateFile", RepTemplateFile);
    WriteNonEmpty(writer, "RepOutputDir", RepOutputDir);
    writer.WriteBooleanProperty(QStringLiteral("RepUseNewWorksheet"), RepUseNewWorksheet);
    WriteNonEmpty(writer, "RepWorkbookName", RepWorkbookName);
    WriteNonEmpty(writer, "RepWorkbookSkel", RepWorkbookSkel);
    writer.WriteIntegerProperty(QStringLiteral("SkelStart"), SkelStart);
}

// Returns true when the name was taken and its value read, and false for an unknown name, with the
// reader not advanced. Names are case-sensitive and each branch must read the kind of value
// WriteProperties wrote. Ranges are not checked here: a SkelStart of 0 loads and is refused later
// by ValidateSkelStart.
bool TBatchProcessItem::ReadProperty(const QString &name, TReader &reader)
{
    const auto is = [&name](const char *property) { return name == QLatin1String(property); };
    if (is("convertToPpt"))
        convertToPpt = reader.ReadBoolean();
    else if (is("increment"))
        increment = reader.ReadInt32();
    else if (is("numIter"))
        numIter = reader.ReadInt32();
    else if (is("ConfirmEveryIter"))
        ConfirmEveryIter = reader.ReadBoolean();
    else if (is("IncEachOverlay"))
        IncEachOverlay = reader.ReadBoolean();
    else if (is("DoPrint"))
        DoPrint = reader.ReadBoolean();
    else if (is("NumCopies"))
        SetNumCopies(reader.ReadInt32());
    else if (is("Savelayout"))
        Savelayout = reader.ReadBoolean();
    else if (is("trackPictures"))
        trackPictures = reader.ReadBoolean();
    else if (is("trackStatsText"))
        trackStatsText = reader.ReadBoolean();
    else if (is("TrackStatsTextFile"))
        TrackStatsTextFile = reader.ReadString();
    else if (is("TrackStatsExcel"))
        TrackStatsExcel = reader.ReadBoolean();
    else if (is("TrackStatsExcelColumn"))
        TrackStatsExcelColumn = reader.ReadBoolean();
    else if (is("TrackBatchItems"))
        TrackBatchItems = reader.ReadBoolean();
    else if (is("FormsToIterateOn")) {
        // The identifier is read before it is compared, so it is consumed even when it matches
        // neither name. In that case the error goes to the reader and FormsToIterateOn is not
        // assigned.
        const QString ident = reader.ReadIdent();
        if (ident == QLatin1String(kFormsNames[it_All]))
            FormsToIterateOn = it_All;
        else if (ident == QLatin1String(kFormsNames[it_Selected]))
            FormsToIterateOn = it_Selected;
        else
            reader.Fail(QStringLiteral("Invalid property value for FormsToIterateOn"));
    } else if (is("RepTemplateFile"))
        RepTemplateFile = reader.ReadString();
    else if (is("RepOutputDir"))
        RepOutputDir = reader.ReadString();
    else if (is("RepUseNewWorksheet"))
        RepUseNewWorksheet = reader.ReadBoolean();
    else if (is("RepWorkbookName"))
        RepWorkbookName = reader.ReadString();
    else if (is("RepWorkbookSkel"))
        RepWorkbookSkel = reader.ReadString();
    else if (is("SkelStart"))
        SkelStart = reader.ReadInt32();
    else
        return false;
    return true;
}

// The returned pointer is borrowed; the item keeps ownership. Null means that no owned object
// streams under that name, which includes the print job and the presentation settings.
IStreamPersistent *TBatchProcessItem::OwnedPersistent(const QString &propertyName)
{
    if (propertyName == QLatin1String("saveLayoutDirSkel"))
        return m_saveLayoutDirSkel.get();
    if (propertyName == QLatin1String("pptDirSkel"))
        return m_pptDirSkel.get();
    if (propertyName == QLatin1String("SaveLayoutOptions"))
        return m_saveOptionsStream.get();
    return nullptr;
}

void TBatchProcessItem::SaveToStream(QIODevice &device)
{
    // The raw number comes first and LoadFromStream must consume it first; otherwise the component
    // reader would start four bytes too early.
    WriteRawInt32(device, kStreamVersion);
    WriteComponentStream(device, *this);
}

void TBatchProcessItem::LoadFromStream(QIODevice &device)
{
    ReadRawInt32(device); // the version: every value reads alike
    ReadComponentStreamInto(device, *this);
}

// The bytes include the leading version number, which is the form SetStreamBytes expects.
QByteArray TBatchProcessItem::StreamBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    return bytes;
}

void TBatchProcessItem::SetStreamBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    // QBuffer ignores setData while it is open, so the data must be set before the open call.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

// ---- validation -----------------------------------------------------------------------------

bool TBatchProcessItem::Validate(QString &message)
{
    // The && chain stops at the first failure, so the message belongs to that check and later ones
    // do not run. The method cannot be const because the tracking check may complete RepOutputDir.
    return ValidateSkelStart(message) && ValidatePrint(message) && ValidateSaveLayout(message) &&
           ValidatePresentation(message) && ValidateTracking(message);
}

bool TBatchProcessItem::ValidateSkelStart(QString &message) const
{
    // Checked even when neither layouts nor presentations are saved.
    if (SkelStart > 0)
        return true;
    message = QStringLiteral("Starting Skeleton count must be greater than zero");
    return false;
}

bool TBatchProcessItem::ValidatePrint(QString &message) const
{
    // A count of 0 passes while printing is off and fails once DoPrint is set.
    if (!DoPrint || GetNumCopies() > 0)
        return true;
    message = QStringLiteral("You must print at least one copy.");
    return false;
}

bool TBatchProcessItem::ValidateSaveLayout(QString &message) const
{
    if (!Savelayout)
        return true;
    // The order must match the steps of ValidateSkeleton, which picks a text by its index.
    static const QString messages[5] = {
        QStringLiteral("Please specify an output directory for the layout"),
        QStringLiteral("The layout output directory does not exist and could not be created."),
        QStringLiteral("Please specify an output skeleton for the layout"),
        QStringLiteral("The file skeleton needs a # to denote where the iteration number will appear"),
        QStringLiteral("The current file skeleton will not generate a valid file name"),
    };
    return ValidateSkeleton(*m_saveLayoutDirSkel, messages, message);
}

bool TBatchProcessItem::ValidatePresentation(QString &message) const
{
    if (!convertToPpt)
        return true;
    static const QString messages[5] = {
        QStringLiteral("Please specify an output directory for the Powerpoint presentation"),
        QStringLiteral("The PowerPoint Presentation output directory does not exist and could not be created."),
        QStringLiteral("Please specify an output file skeleton for the Powerpoint presentation."),
        QStringLiteral("Powerpoint Presentation file skeleton needs a # to denote where the iteration number will appear"),
        QStringLiteral("The current file skeleton will not generate a valid file name"),
    };
    return ValidateSkeleton(*m_pptDirSkel, messages, message);
}

// With tracking off, bad file names are not looked at. The text file and the workbook are
// independent outputs, so a good text file name still leads on to the workbook check.
bool TBatchProcessItem::ValidateTracking(QString &message)
{
    if (!TrackBatchItems)
        return true;
    if (trackStatsText) {
        if (TrackStatsTextFile.isEmpty()) {
            message = QStringLiteral("Please specify a text file name.");
            return false;
        }
        if (!IsUsableFileName(TrackStatsTextFile)) {
            message = QStringLiteral("The text file \"") + TrackStatsTextFile +
                      QStringLiteral("\" cannot be created.  Please choose another filename.");
            return false;
        }
    }
    // Only the report mode has its files checked here. In column mode the run asks for the
    // workbook through chooseColumnWorkbook while preparing.
    if (TrackStatsExcel && !TrackStatsExcelColumn)
        return ValidateReport(message);
    return true;
}

bool TBatchProcessItem::ValidateReport(QString &message)
{
    // An empty path or a folder also fails here, as isFile is true only for an existing file or a
    // link to one.
    if (!QFileInfo(RepTemplateFile).isFile()) {
        message = QStringLiteral("The template file \"") + RepTemplateFile + QStringLiteral("\" does not exist.");
        return false;
    }
    if (RepOutputDir.isEmpty()) {
        message = QStringLiteral("Please specify an output directory for the report.");
        return false;
    }
    // Changes the setting itself: "out" becomes "out/" and stays so, and a second call adds
    // nothing. The empty case must be refused before this step, or an empty folder would turn into
    // "/", the root.
    if (!RepOutputDir.endsWith(u'/'))
        RepOutputDir += u'/';
    if (!IsDirectory(RepOutputDir) && !CanCreateDirectory(RepOutputDir)) {
        message = QStringLiteral("The Report output directory does not exist and could not be created.");
        return false;
    }
    // Only one of the two names is examined: the skeleton when this flag is off, the fixed
    // workbook name when it is on. The other may be empty.
    if (!RepUseNewWorksheet) {
        if (RepWorkbookSkel.isEmpty()) {
            message = QStringLiteral("Please enter a filename skeleton for the workbook.");
            return false;
        }
        return true;
    }
    if (RepWorkbookName.isEmpty()) {
        message = QStringLiteral("Please enter a filename for the workbook.");
        return false;
    }
    // "out/" and "stats.xlsx" give "out/stats.xlsx". The joined path is tested, and the message
    // shows it, because either part can be what makes it unusable.
    const QString path = QDir(RepOutputDir).filePath(RepWorkbookName);
    if (!IsUsableFileName(path)) {
        message = path + QStringLiteral(" will not produce a valid file name. Please change the directory or the file name.");
        return false;
    }
    return true;
}
