/*
 * Runs a page preparation inside a modal dialog. Execute opens the dialog's event loop, the first
 * show starts a one-shot timer, and its timeout calls Render, which does the work on the GUI
 * thread and then closes the dialog. The preparation reports progress through a callback that also
 * handles pending events, so a click on Abort gets through while the work is running.
 */
#include "document/ui/prepare_print_job_form.h"

#include "batch/settings/print_job_info.h"
#include "document/print_manager.h"
#include "document/print_preparation.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TPreparePrintJobForm::TPreparePrintJobForm(IPrintLayout &layout, const TBasePrintJobInfo &job, QWidget *parent)
    : QDialog(parent), m_preparation(std::make_unique<TPreparePrintJob>(layout, job))
{
    setObjectName(QStringLiteral("TPreparePrintJobForm"));
    setWindowTitle(QStringLiteral("Gathering Page Information"));
    auto *caption = new QLabel(QStringLiteral("Gathering Information for Page:"), this);
    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("lblPage"));
    m_page->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Page: 00000")));
    m_abort = new QPushButton(QStringLiteral("Abort"), this);
    m_abort->setObjectName(QStringLiteral("btnAbort"));
    auto *row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(m_page, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_abort);
    buttons->addStretch();
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(row);
    layoutBox->addLayout(buttons);
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TPreparePrintJobForm::Render);
    // The click usually arrives from inside Run, through processEvents. reject() then just marks
    // the dialog as finished; exec returns after Run and Render have returned, so the work has to
    // be told to stop as well.
    connect(m_abort, &QPushButton::clicked, this, [this] {
        m_preparation->Abort();
        reject();
    });
    m_preparation->OnPageText = [this](const QString &text) {
        m_page->setText(text);
        // The Abort button must stay live while the pages are laid out.
        QCoreApplication::processEvents();
    };
}

TPreparePrintJobForm::~TPreparePrintJobForm() = default;

void TPreparePrintJobForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        m_timer->start();
    }
}

void TPreparePrintJobForm::Render()
{
    try {
        const bool done = m_preparation->Run();
        if (done && !m_preparation->Aborted())
            accept();
        else
            reject();
    } catch (const std::exception &e) {
        // An exception must not pass through Qt's event loop, so its text is kept here and Execute
        // throws it after exec has returned.
        m_failure = QString::fromUtf8(e.what());
        reject();
    }
}

bool TPreparePrintJobForm::Execute(QStringList &pageFiles)
{
    const bool ok = exec() == QDialog::Accepted && !m_preparation->Aborted();
    // The files are taken on both paths, so that an aborted or failed run can delete the pages it
    // had already written. pageFiles is assigned on success alone.
    QStringList files = m_preparation->TakePageFiles();
    if (!ok) {
        DeletePageFiles(files);
        if (!m_failure.isEmpty())
            throw Exception(m_failure);
        return false;
    }
    pageFiles = files;
    return true;
}

bool TPreparePrintJobForm::Prepare(IPrintLayout &layout, const TBasePrintJobInfo &job, QStringList &pageFiles)
{
    TPreparePrintJobForm form(layout, job);
    return form.Execute(pageFiles);
}
