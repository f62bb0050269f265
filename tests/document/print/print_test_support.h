/*
 * Makes printers that write Letter pages to a PDF file, extracts page counts and text from such
 * files, and records the calls a job makes on its target. RecordingTarget notes a call first and
 * then passes it on to TPrintTarget, so the PDF is still written. Its log and mutex belong to the
 * caller and must outlive it.
 */
#pragma once

// PDF printers for the print tests, and poppler's tools to read the files back.

#include "document/print_manager.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

inline std::unique_ptr<QPrinter> PdfPrinter(const QString &fileName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    return printer;
}

// Output of a poppler tool; empty when it failed.
inline QString RunTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // waitForFinished also fails when the tool could not be started, so without poppler
    // PdfPageText gives empty text and PdfPageCount gives -1.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPageCount(const QString &fileName)
{
    for (const QString &line : RunTool("pdfinfo", {fileName}).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

inline QString PdfPageText(const QString &fileName, int page, bool layout = false)
{
    // The same first and last number picks a single page, counted from 1. The "-" in place of an
    // output file sends the text to standard output.
    QStringList args{"-f", QString::number(page), "-l", QString::number(page)};
    if (layout)
        args << "-layout";
    args << fileName << "-";
    return RunTool("pdftotext", args);
}

// A printer target that writes down what the job did, tagged with its job number.
class RecordingTarget : public TPrintTarget
{
public:
    RecordingTarget(std::unique_ptr<QPrinter> printer, int job, QStringList &log, std::mutex &mutex)
        : TPrintTarget(std::move(printer)), m_job(job), m_log(log), m_mutex(mutex)
    {
    }
    bool Begin(const QString &title, TPrinterOrientation orientation) override
    {
        Note("begin " + title);
        return TPrintTarget::Begin(title, orientation);
    }
    void NewPage() override
    {
        Note("page");
        TPrintTarget::NewPage();
    }
    void End() override
    {
        Note("end");
        TPrintTarget::End();
    }
    void Abort() override
    {
        Note("abort");
        TPrintTarget::Abort();
    }

private:
    void Note(const QString &what)
    {
        // Jobs on different threads share one log.
        std::lock_guard lock(m_mutex);
        m_log.append(QString::number(m_job) + ' ' + what);
    }
    int m_job;
    QStringList &m_log;
    std::mutex &m_mutex;
};
