/*
 * Runs a batch over a layout: each iteration prints, saves the layout, records tracked values and
 * saves a presentation, as the settings ask, and then the data files are moved on for the next
 * one. RunIterations is the loop; it has Prepare set up the run once, and it may return for a
 * pause and be called again. The steps report failures through shared flags, which the loop reads
 * to decide what follows. Values for the text file and the shared workbooks gather in memory until
 * WriteOutputs saves them at the end.
 */
#include "batch/run/batch_run.h"

#include "analysis/statistics/stats_cache.h"
#include "batch/settings/batch_process_item.h"
#include "batch/settings/ppt_convert_settings.h"
#include "batch/settings/print_job_info.h"
#include "batch/tracking/batch_track.h"
#include "document/layout_deck.h"
#include "foundation/batch_skeleton.h"
#include "foundation/layout_interfaces.h"
#include "foundation/text_routines.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "platform/office/xlsx_workbook.h"
#include "platform/storage/atomic_file.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QVariant>

#include <cmath>

namespace
{
const QString kCaption = QStringLiteral("Batch Processing");

// Replaces only the first "#": "run#_#" with 4 gives "run4_#". A skeleton without one gives the
// same name in every iteration.
QString ReplaceFirstHash(QString skeleton, int number)
{
    const qsizetype hash = skeleton.indexOf(u'#');
    if (hash >= 0)
        skeleton.replace(hash, 1, QString::number(number));
    return skeleton;
}

// Whatever follows the last dot counts as an extension: "run1" gets the default one, "run.1" stays
// as it is.
QString WithDefaultExtension(const QString &name, const QString &extension)
{
    return QFileInfo(name).suffix().isEmpty() ? name + extension : name;
}

QString SaveWorkbookMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("An error occurred while saving the workbook ") + path +
           QStringLiteral(". Please make sure that this file is not already open in Excel.  Sometimes you may need to "
                          "use the task manager to kill the process Excel.exe before proceeding. The error was ") +
           reason;
}

QString ExcelErrorMessage(const QString &reason)
{
    return QStringLiteral("An error occurred while writing to Excel. The error was ") + reason;
}

bool IsOpenXmlWorkbook(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QStringLiteral("xlsx") || suffix == QStringLiteral("xltx") || suffix == QStringLiteral("xlsm") ||
           suffix == QStringLiteral("xltm");
}

bool IsNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool IsWholeNumber(const QVariant &value)
{
    return IsNumber(value) && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float;
}

// Draws on white and hands back the pixel size, which the workbook takes along with the picture.
// An empty picture still becomes one pixel, as an image of no size cannot be painted or encoded.
QByteArray PngOf(const QPicture &picture, QSize &size)
{
    const QRect bounds = picture.boundingRect();
    size = bounds.size().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The picture may start away from the origin; without this shift, part of it would fall
        // outside the image.
        painter.translate(-bounds.topLeft());
        painter.drawPicture(0, 0, picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw Exception(QStringLiteral("The picture cannot be encoded"));
    return bytes;
}
} // namespace

TSteadyBatchClock::TSteadyBatchClock()
{
    QElapsedTimer timer;
    timer.start();
    m_start = timer.msecsSinceReference();
}

qint64 TSteadyBatchClock::NowMs()
{
    QElapsedTimer timer;
    timer.start();
    return timer.msecsSinceReference() - m_start;
}

// Handles pending events between sleeps of at most 50 ms, so a wait of 120 ms is about 50, 50 and
// 20. Those events can change the run meanwhile, for example through Cancel.
void TSteadyBatchClock::Wait(int ms)
{
    const qint64 end = NowMs() + ms;
    for (qint64 now = NowMs(); now < end; now = NowMs()) {
        Notifier().ProcessPendingEvents();
        QThread::msleep(ulong(std::min<qint64>(50, end - now)));
    }
}

// The outcome for one tracked item in one iteration. With ok false, its text field and its cell
// end up empty.
struct TBatchRun::Value
{
    bool ok = false;
    QVariant value;
};

// Without a clock from the caller the run creates and owns one, so PrintStep can use the clock
// without a test.
TBatchRun::TBatchRun(IBaseLayout &layout, TBatchTrackColl &tracking, TBatchRunServices services)
    : m_layout(layout), m_liveTracking(tracking), m_services(std::move(services)),
      m_item(std::make_unique<TBatchProcessItem>()), m_tracking(std::make_unique<TBatchTrackColl>())
{
    if (!m_services.clock) {
        m_ownClock = std::make_unique<TSteadyBatchClock>();
        m_services.clock = m_ownClock.get();
    }
}

TBatchRun::~TBatchRun() = default;

void TBatchRun::SetBatchProcessItem(const TBatchProcessItem &item)
{
    m_item->Assign(item);
}

void TBatchRun::Changed()
{
    if (OnChanged)
        OnChanged();
}

void TBatchRun::SetStatus(const QString &text, bool isError)
{
    m_status = text;
    m_statusIsError = isError;
    Changed();
}

// Marks the run as failed. Within an iteration the remaining steps still run, and the loop ends
// after them. Pass dialog as false when the user has already been told.
void TBatchRun::Fail(const QString &message, bool dialog)
{
    SetStatus(message, true);
    if (dialog)
        Notifier().Error(kCaption, message);
    m_error = true;
}

// Numbers count from SkelStart: iteration 3 with a start of 10 gives 12. The folder is created
// here, ahead of the save.
QString TBatchRun::MakeLayoutFileName() const
{
    const TBatchDirFileSkel &skel = m_item->saveLayoutDirSkel();
    const QString name = ReplaceFirstHash(skel.fileNameSkel, m_iteration + m_item->SkelStart - 1);
    QDir().mkpath(skel.outputDir);
    return WithDefaultExtension(QDir(skel.outputDir).filePath(name), QStringLiteral(".cqy"));
}

QString TBatchRun::MakePresentationFileName() const
{
    const TBatchDirFileSkel &skel = m_item->pptDirSkel();
    const QString name =
        WithDefaultExtension(ReplaceFirstHash(skel.fileNameSkel, m_iteration + m_item->SkelStart - 1), QStringLiteral(".pptx"));
    QDir().mkpath(skel.outputDir);
    return QDir(skel.outputDir).filePath(name);
}

QString TBatchRun::WorkbookOfIteration() const
{
    // "#" is the iteration itself here, whatever the skeleton start.
    const QString name = WithDefaultExtension(ReplaceFirstHash(m_item->RepWorkbookSkel, m_iteration), QStringLiteral(".xlsx"));
    return QDir(m_item->RepOutputDir).filePath(name);
}

QString TBatchRun::ReportPath() const
{
    if (m_item->RepWorkbookName.isEmpty())
        return {};
    return QDir(m_item->RepOutputDir).filePath(m_item->RepWorkbookName);
}

// Does its work once; a later call, as after a pause, only tells whether the run is free of
// errors. A failure here ends the run before anything is printed or the files are moved on.
bool TBatchRun::Prepare()
{
    if (m_prepared)
        return !m_error;
    m_prepared = true;
    m_overwriteAllLayouts = false;
    m_overwriteAllPresentations = false;
    const TBatchProcessItem &item = *m_item;

    // The columns are fixed now: the value items that take part at the start.
    m_tracking->Assign(m_liveTracking);
    // These pointers lead into m_tracking, the run's own list, not into the live one. Assigning
    // m_tracking again without refilling them would leave them dangling.
    m_columns.clear();
    QStringList names;
    for (int i = 0; i < m_tracking->Count(); ++i) {
        QString reason;
        auto *stat = dynamic_cast<TBatchTrackStatItem *>(m_tracking->Items(i));
        if (stat && stat->isValid(reason)) {
            m_columns.push_back(stat);
            names << stat->getName();
        }
    }

    bool failed = false;
    if (item.TrackBatchItems && item.trackStatsText) {
        m_writeText = true;
        m_textLines = {names.join(u'\t')};
    }
    if (item.TrackBatchItems && item.TrackStatsExcel) {
        if (item.TrackStatsExcelColumn) {
            m_columnBookFile = m_services.chooseColumnWorkbook ? m_services.chooseColumnWorkbook() : QString();
            if (m_columnBookFile.isEmpty()) {
                SetStatus(QStringLiteral("No workbook was chosen; batch processing did not start."), true);
                failed = true;
            } else {
                m_columnBook = std::make_unique<XlsxWorkbook>();
                try {
                    for (size_t n = 0; n < m_columns.size(); ++n) {
                        QString column;
                        try {
                            column = intToExcelColumn(int(n) + 1);
                        } catch (const Exception &) {
                            // A different type from the other workbook errors, so that only a
                            // column number that cannot be converted brings the message about too
                            // many items.
                            throw std::range_error("columns");
                        }
                        // Names fill row 1 from A1 on, which is why the values of iteration 1 go
                        // to row 2.
                        m_columnBook->SetText(0, column + u'1', names[qsizetype(n)]);
                    }
                } catch (const std::range_error &) {
                    Fail(QStringLiteral("An error occurred while initializing batch processing.  If you have more than 255 "
                                        "batch track items defined (the maximum number of columns allowed in Excel), this "
                                        "could be the cause of the problem."));
                    failed = true;
                } catch (const Exception &e) {
                    Fail(ExcelErrorMessage(e.Message()));
                    failed = true;
                }
            }
        } else if (!IsOpenXmlWorkbook(item.RepTemplateFile)) {
            Fail(ExcelErrorMessage(item.RepTemplateFile + QStringLiteral(" is not an .xlsx or .xltx workbook")));
            failed = true;
        } else if (item.RepUseNewWorksheet) {
            try {
                auto book = std::make_unique<XlsxWorkbook>(XlsxWorkbook::FromFile(item.RepTemplateFile));
                // The sheets are made before any value is written, so each copy starts out as the
                // template. Three iterations from 5 give Iteration 5, 6 and 7.
                book->SetSheetName(0, QStringLiteral("Iteration %1").arg(item.SkelStart));
                for (int k = 1; k < item.numIter; ++k)
                    book->SetSheetName(book->AppendCopyOfFirstSheet(), QStringLiteral("Iteration %1").arg(item.SkelStart + k));
                m_reportBook = std::move(book);
            } catch (const Exception &e) {
                Fail(ExcelErrorMessage(e.Message()));
                failed = true;
            }
            const QString path = ReportPath();
            // This first save shows before any work whether the target can be written;
            // WriteOutputs saves again with the values.
            if (m_reportBook && !path.isEmpty()) {
                try {
                    m_reportBook->Save(path);
                } catch (const Exception &e) {
                    Fail(SaveWorkbookMessage(path, e.Message()));
                    failed = true;
                }
            }
        }
    }
    if (failed) {
        // With m_ended set, a later Cancel writes no output and RunIterations refuses to start.
        m_error = true;
        m_continueEnabled = false;
        m_ended = true; // nothing was started, nothing is written
        Changed();
        return false;
    }
    return true;
}

// yesToAll is the caller's own flag, one for layouts and one for presentations, so a yes to all
// for one kind does not cover the other.
bool TBatchRun::AskOverwrite(const QString &question, bool &yesToAll)
{
    switch (Notifier().Ask(kCaption, question, TQuerySaveButtons::YesNoYesToAll)) {
    case INotifier::Answer::Yes:
        return true;
    case INotifier::Answer::YesToAll:
        yesToAll = true;
        return true;
    default:
        return false;
    }
}

// Holds back while the print queue is longer than kQueueLimit, but prints anyway once
// kQueueWaitMaxMs has passed. Without a queue counter the count is 0 and there is no wait.
void TBatchRun::PrintStep()
{
    auto *print = QueryLayoutInterface<IPrintLayout>(&m_layout);
    if (!m_item->DoPrint || m_cancelled || !print)
        return;
    IBatchClock &clock = *m_services.clock;
    const qint64 start = clock.NowMs();
    int jobs = m_services.queuedPrintJobs ? m_services.queuedPrintJobs() : 0;
    while (jobs > kQueueLimit && clock.NowMs() - start < kQueueWaitMaxMs) {
        clock.Wait(kQueueWaitStepMs);
        jobs = m_services.queuedPrintJobs();
    }
    try {
        TBasePrintJobInfo &job = m_item->printJobInfo();
        if (TPrinterOptionsV2 *options = print->GetPrinterOptions())
            job.SetPrinterOptions(*options);
        job.LastPage = print->GetLastPageIndex();
        print->Print(job);
    } catch (const std::exception &e) {
        Fail(QStringLiteral("Error occured while printing. The error was: ") + QString::fromUtf8(e.what()));
    }
}

// Refusing to overwrite is not an error: the file is left alone and the run goes on.
void TBatchRun::SaveLayoutStep()
{
    if (!m_item->Savelayout || m_cancelled)
        return;
    try {
        QString name = MakeLayoutFileName();
        if (QFileInfo::exists(name) && !m_overwriteAllLayouts &&
            !AskOverwrite(name + QStringLiteral(" exists. Saving the layout will overwrite this file. Confirm overwrite?"),
                          m_overwriteAllLayouts))
            return;
        SetStatus(QStringLiteral("Saving layout: ") + name);
        // The layout reports its own failure to the user.
        if (!m_layout.saveLayoutFile(name, &m_item->SaveLayoutOptions(), QString(), false))
            Fail(QStringLiteral("Error occured while saving the layout. The error was: ") + name +
                     QStringLiteral(" could not be written"),
                 false);
    } catch (const std::exception &e) {
        Fail(QStringLiteral("Error occured while saving the layout. The error was: ") + QString::fromUtf8(e.what()));
    }
}

// Works out each value once per iteration. The text file and the workbook thus show the same
// value, and a failing item is reported once, because its empty result is kept too.
const TBatchRun::Value &TBatchRun::ValueOf(TBatchTrackStatItem &item)
{
    for (const auto &entry : m_values)
        if (entry.first == &item)
            return *entry.second;
    auto value = std::make_unique<Value>();
    QString reason;
    // An item that turned invalid since the start keeps its column, empty.
    if (item.isValid(reason)) {
        try {
            value->value = item.isNumeric() ? item.getValue() : QVariant(item.getValueStr());
            value->ok = true;
        } catch (const std::exception &e) {
            Fail(QStringLiteral("An error occurred while retrieving the value of a batch tracking item. The error was: ") +
                 QString::fromUtf8(e.what()));
        }
    }
    // Values live behind pointers, so a reference given out earlier stays good while the list
    // grows.
    m_values.emplace_back(&item, std::move(value));
    return *m_values.back().second;
}

// Writes up to 15 significant digits and no group separators: 1234567 stays 1234567, and a third
// gives 0.333333333333333 where the locale uses a point.
QString TBatchRun::TextOf(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    QLocale locale = m_services.numberLocale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (IsWholeNumber(value))
        return locale.toString(value.toLongLong());
    if (IsNumber(value))
        return locale.toString(value.toDouble(), 'g', 15);
    return value.toString();
}

// An item that is no picture is taken to be a TBatchTrackStatItem without a test, so a further
// kind of item needs its own branch before the cast.
void TBatchRun::WriteCell(XlsxWorkbook &book, int sheet, const QString &cell, TBatchTrackItem &item)
{
    if (auto *picture = dynamic_cast<TBatchTrackPictureItem *>(&item)) {
        if (&book == m_columnBook.get())
            return; // pictures have no column
        QSize size;
        const QByteArray png = PngOf(picture->drawPicture(), size);
        book.AddPicture(sheet, cell, png, size);
        return;
    }
    auto &stat = static_cast<TBatchTrackStatItem &>(item);
    const Value &value = ValueOf(stat);
    if (!value.ok) {
        // Clearing keeps a placeholder from the template from being mistaken for a result.
        book.ClearCell(sheet, cell);
        return;
    }
    if (IsWholeNumber(value.value))
        book.SetInteger(sheet, cell, value.value.toLongLong());
    else if (IsNumber(value.value) && std::isfinite(value.value.toDouble()))
        book.SetNumber(sheet, cell, value.value.toDouble());
    else
        book.SetText(sheet, cell, TextOf(value.value));
}

// Records one iteration: a line of text, the pictures, and the cells of the workbook in use. That
// is a row in the column workbook, a sheet in the report workbook, or a fresh copy of the
// template, saved at once.
void TBatchRun::TrackStep()
{
    const TBatchProcessItem &item = *m_item;
    if (!item.TrackBatchItems || m_cancelled)
        return;
    // The values of the last iteration must go first, or ValueOf would hand them out again.
    m_values.clear();
    if (m_writeText) {
        QStringList fields;
        for (TBatchTrackStatItem *column : m_columns) {
            const Value &value = ValueOf(*column);
            fields << (value.ok ? TextOf(value.value) : QString());
        }
        m_textLines << fields.join(u'\t');
    }

    XlsxWorkbook *book = nullptr;
    std::unique_ptr<XlsxWorkbook> iterationBook;
    int sheet = 0;
    if (item.TrackStatsExcel) {
        if (item.TrackStatsExcelColumn)
            book = m_columnBook.get();
        else if (item.RepUseNewWorksheet) {
            book = m_reportBook.get();
            sheet = m_iteration - 1;
        } else {
            try {
                iterationBook = std::make_unique<XlsxWorkbook>(XlsxWorkbook::FromFile(item.RepTemplateFile));
                book = iterationBook.get();
            } catch (const Exception &e) {
                Fail(ExcelErrorMessage(e.Message()));
            }
        }
    }

    int n = 1;
    for (int i = 0; i < m_tracking->Count(); ++i) {
        TBatchTrackItem &track = *m_tracking->Items(i);
        QString reason;
        const bool takesPart = track.isValid(reason);
        auto *picture = dynamic_cast<TBatchTrackPictureItem *>(&track);
        // Comes before the test for a workbook, since pictures are made even when none is written.
        if (picture && item.trackPictures && takesPart) {
            try {
                picture->performIteration(m_iteration + item.SkelStart - 1);
            } catch (const std::exception &) {
                // A picture that cannot be made does not stop the run.
            }
        }
        if (!book)
            continue;
        try {
            if (item.TrackStatsExcelColumn) {
                // Columns were fixed in Prepare, so an item that has become valid since then gets
                // none.
                const auto column = std::find(m_columns.begin(), m_columns.end(), &track);
                if (column == m_columns.end())
                    continue;
                WriteCell(*book, 0, intToExcelColumn(n) + QString::number(m_iteration + 1), track);
                ++n;
            } else if (takesPart && track.useInReport) {
                WriteCell(*book, sheet, track.targetCell, track);
            }
        } catch (const std::exception &e) {
            Fail(QStringLiteral("Error occured while saving the stat item. The error was: ") + QString::fromUtf8(e.what()));
        }
    }

    if (iterationBook) {
        const QString path = WorkbookOfIteration();
        try {
            iterationBook->Save(path);
        } catch (const Exception &e) {
            Fail(SaveWorkbookMessage(path, e.Message()));
        }
    }
}

void TBatchRun::PresentationStep()
{
    if (!m_item->convertToPpt || m_cancelled)
        return;
    try {
        TPptConvertSettings &settings = m_item->pptConvertSettings();
        settings.fileName = MakePresentationFileName();
        const QString name = settings.fileName;
        if (QFileInfo::exists(name) && !m_overwriteAllPresentations &&
            !AskOverwrite(name + QStringLiteral(" exists. Saving the presentation will overwrite this file. Confirm overwrite?"),
                          m_overwriteAllPresentations))
            return;
        SetStatus(QStringLiteral("Saving layout as presentation: ") + name);
        // The saver lists its helper files here, so that they can be removed whether it succeeds
        // or raises.
        QStringList temporary;
        try {
            if (m_services.savePresentation)
                m_services.savePresentation(settings, temporary);
            else {
                auto *print = QueryLayoutInterface<IPrintLayout>(&m_layout);
                tslidemanager *pages = m_layout.GetSlideManager();
                if (!print || !pages || !print->GetPrinterOptions())
                    throw Exception(QStringLiteral("The layout has no pages to save"));
                SavePagesAsDeck(*pages, *print->GetPrinterOptions(), settings, temporary);
            }
        } catch (...) {
            for (const QString &file : temporary)
                QFile::remove(file);
            throw;
        }
        for (const QString &file : temporary)
            if (QFileInfo::exists(file))
                QFile::remove(file);
    } catch (const std::exception &e) {
        Fail(QStringLiteral("Error occured while saving the layout as a presentation. The error was: ") +
             QString::fromUtf8(e.what()));
    }
}

// Moves the layout on to the files of the next iteration. A failure shows in the status without a
// dialog and ends the loop through m_error.
void TBatchRun::IncrementStep()
{
    try {
        auto *files = QueryLayoutInterface<ILayoutWithFcsFiles>(&m_layout);
        if (!files)
            throw Exception(QStringLiteral("the layout holds no data files"));
        files->IncrementFiles(QString(), m_item->increment, m_item->FormsToIterateOn == it_All, m_item->IncEachOverlay);
    } catch (const std::exception &e) {
        SetStatus(QStringLiteral("An error occurred while incrementing the FCS files.  The error was ") +
                      QString::fromUtf8(e.what()),
                  true);
        m_error = true;
    }
}

// Runs until the iterations are done or an error or Cancel ends them; with ConfirmEveryIter it
// returns after each one, and the next call goes on from m_iteration. The m_running test keeps
// events handled inside the loop from starting a second one.
void TBatchRun::RunIterations()
{
    if (m_running || m_ended || !Prepare())
        return;
    m_running = true;
    m_error = false;
    bool done = false;
    m_continueEnabled = false;
    Changed();
    const TBatchProcessItem &item = *m_item;
    while (!done) {
        // The share done before this iteration: the third of four shows 50.
        m_gauge = item.numIter > 0 ? int((qint64(m_iteration) - 1) * 100 / item.numIter) : 0;
        m_continueEnabled = false;
        // Cleared before the steps, so that no statistic kept from the previous files is used for
        // the new ones.
        if (TStatsItemManager *stats = m_layout.GetStatsItemManager())
            stats->Clear();
        SetStatus(QStringLiteral("Processing increment # ") + QString::number(m_iteration));
        PrintStep();
        SaveLayoutStep();
        TrackStep();
        PresentationStep();
        // Lets a Cancel through before the files are moved on.
        Notifier().ProcessPendingEvents();
        if (!m_error && !m_cancelled) {
            // Counts only iterations without errors. The files are moved on before a pause, so
            // during it the layout already holds those of the next iteration; after the last one
            // they stay.
            ++m_iteration;
            if (m_iteration > item.numIter)
                done = true;
            else
                IncrementStep();
        }
        if (item.ConfirmEveryIter || m_cancelled || m_error)
            done = true;
    }

    // Every ending writes complete outputs; a pause is no ending.
    const bool over = m_error || m_cancelled || m_iteration > item.numIter;
    if (over) {
        const bool written = WriteOutputs();
        // The window is hidden only if no error occurred; otherwise it stays with the message.
        if (!m_error && written)
            End();
        else
            m_error = true;
    }
    if (m_error)
        m_continueEnabled = false;
    else if (item.ConfirmEveryIter && !over) {
        SetStatus(QStringLiteral("Press Continue to continue the batch process"));
        m_continueEnabled = true;
    }
    m_running = false;
    Changed();
}

// Writes at most once, since m_ended is set before the first save. A failed save does not keep the
// others from being tried.
bool TBatchRun::WriteOutputs()
{
    if (m_ended)
        return true;
    m_ended = true;
    bool ok = true;
    if (m_reportBook) {
        const QString path = ReportPath();
        if (!path.isEmpty()) {
            try {
                m_reportBook->Save(path);
            } catch (const Exception &e) {
                Fail(SaveWorkbookMessage(path, e.Message()));
                ok = false;
            }
        }
    }
    if (m_columnBook) {
        try {
            m_columnBook->Save(m_columnBookFile);
        } catch (const Exception &e) {
            Fail(SaveWorkbookMessage(m_columnBookFile, e.Message()));
            ok = false;
        }
    }
    if (m_writeText) {
        QByteArray bytes;
        for (const QString &line : std::as_const(m_textLines))
            bytes += line.toUtf8() + "\r\n";
        try {
            WriteFileAtomically(m_item->TrackStatsTextFile, bytes);
        } catch (const Exception &e) {
            SetStatus(QStringLiteral("An error occurred while saving the text file. The error was ") + e.Message(), true);
            ok = false;
        }
        m_textLines.clear();
    }
    return ok;
}

// m_hidden makes a second call do nothing, so OnHide is called a single time.
void TBatchRun::End()
{
    if (m_hidden)
        return;
    m_hidden = true;
    Changed();
    if (OnHide)
        OnHide();
}

// During a run this only sets the flag: steps not yet begun skip their work, and RunIterations
// writes the outputs. In a pause no loop is there to do so, and they are written here.
void TBatchRun::Cancel()
{
    m_cancelled = true;
    if (m_running)
        return;
    WriteOutputs();
    End();
}

// False while the loop is running: it goes on using the layout until it returns, so the layout
// must not close yet.
bool TBatchRun::LayoutClosing()
{
    Cancel();
    return !m_running;
}
