/*
 * Shows the progress window of a batch run and passes user actions on to a TBatchRun, which holds
 * the run's state. Showing the window prepares the run and starts a short timer; the timer and the
 * Continue button both enter RunGuarded, which runs the iterations. Changes in the run come back
 * through OnChanged to UpdateControls, which copies gauge, status and button state into the
 * widgets. Closing during a run is postponed until RunGuarded regains control.
 */
#include "batch/ui/do_batch_form.h"

#include "document/layout_document.h"
#include "document/print_manager.h"
#include "foundation/layout_interfaces.h"
#include "platform/ui/file_chooser.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TDoBatchForm2::TDoBatchForm2(IBaseLayout &layout, TBatchTrackColl &tracking, QWidget *parent, TBatchRunServices services)
    : QWidget(parent, Qt::Tool), m_layout(layout)
{
    setWindowTitle(QStringLiteral("Batch Processing"));
    // Only services the caller left empty get a default, so supplied ones stay in force. This must
    // happen before the struct is moved into the run below.
    if (!services.queuedPrintJobs)
        services.queuedPrintJobs = [this] {
            // A layout without the print interface or without a manager counts as having no queued
            // jobs.
            auto *print = QueryLayoutInterface<IPrintLayout>(&m_layout);
            tPrintManager *manager = print ? print->GetPrintManager() : nullptr;
            return manager ? manager->RunningJobCount() : 0;
        };
    if (!services.chooseColumnWorkbook)
        services.chooseColumnWorkbook = [this] { return ChooseColumnWorkbook(); };
    m_run = std::make_unique<TBatchRun>(layout, tracking, std::move(services));
    m_run->OnChanged = [this] { UpdateControls(); };

    m_gauge = new QProgressBar(this);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_status = new QLabel(QStringLiteral("Status"), this);
    m_status->setObjectName(QStringLiteral("statuslbl"));
    m_continue = new QPushButton(QStringLiteral("Continue"), this);
    m_continue->setObjectName(QStringLiteral("btnOK"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancbtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_continue);
    buttons->addWidget(m_cancel);
    auto *column = new QVBoxLayout(this);
    // Five pixels each side: an error status spans the window's width less 10.
    column->setContentsMargins(5, 8, 5, 8);
    column->addWidget(m_gauge);
    column->addWidget(m_status);
    column->addStretch();
    column->addLayout(buttons);
    setMinimumWidth(360);

    // The single shot lets showEvent return before the iterations begin.
    m_startTimer.setInterval(100);
    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &TDoBatchForm2::starttimerTimer);
    connect(m_continue, &QPushButton::clicked, this, &TDoBatchForm2::btnOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &TDoBatchForm2::cancbtnClick);
}

TDoBatchForm2::~TDoBatchForm2() = default;

void TDoBatchForm2::SetBatchProcessItem(const TBatchProcessItem &item)
{
    m_run->SetBatchProcessItem(item);
}

QString TDoBatchForm2::ChooseColumnWorkbook()
{
    TFileChooserRequest request;
    request.Title = QStringLiteral("Save Batch Tracking Workbook");
    request.Filter = QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx");
    request.InitialDir = m_layout.GetLastUsedDir();
    QString name = QStringLiteral("Layout");
    // completeBaseName drops only the last extension, so "run.1.cqy" proposes "run.1.xlsx"; a
    // layout without a file name proposes "Layout.xlsx".
    if (auto *document = dynamic_cast<tnewchild *>(&m_layout); document && !document->LayoutFileName.isEmpty())
        name = QFileInfo(document->LayoutFileName).completeBaseName();
    request.FileName = name + QStringLiteral(".xlsx");
    request.DefaultExt = QStringLiteral("xlsx");
    request.Mode = TFileChooserRequest::TMode::Save;
    request.OverwritePrompt = true;
    const TFileChooserResult result = FileChooser().Choose(request, this);
    // An empty string tells the caller that no workbook was chosen.
    return result.Accepted && !result.FileNames.isEmpty() ? result.FileNames.first() : QString();
}

void TDoBatchForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window hidden and shown again must not start a second run. The flag is set only when
    // Prepare succeeds, so after a failure the next showing tries again.
    if (m_timerStarted)
        return;
    if (m_run->Prepare()) {
        m_timerStarted = true;
        m_startTimer.start();
    }
    UpdateControls();
}

void TDoBatchForm2::starttimerTimer()
{
    RunGuarded();
}

void TDoBatchForm2::btnOKClick()
{
    RunGuarded();
}

void TDoBatchForm2::RunGuarded()
{
    // The form may be destroyed while the iterations run. The guarded pointer turns null then, and
    // no member may be touched after that.
    const QPointer<TDoBatchForm2> self(this);
    m_run->RunIterations();
    if (!self)
        return;
    // Carries out a close that RequestClose had put off. deleteLater leaves the deletion to the
    // event loop, so the handler that called this can still return normally.
    if (m_closeAfterRun && !m_run->IsRunning()) {
        hide();
        deleteLater();
        return;
    }
    UpdateControls();
}

void TDoBatchForm2::cancbtnClick()
{
    m_run->Cancel();
    UpdateControls();
}

// True means the window may close now. Otherwise the wish is remembered and closeEvent ignores the
// event, leaving RunGuarded to remove the window.
bool TDoBatchForm2::RequestClose()
{
    if (m_run->LayoutClosing())
        return true;
    m_closeAfterRun = true;
    return false;
}

void TDoBatchForm2::closeEvent(QCloseEvent *event)
{
    if (!RequestClose())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void TDoBatchForm2::UpdateControls()
{
    m_gauge->setValue(m_run->Gauge());
    m_status->setText(m_run->Status());
    if (m_run->StatusIsError()) {
        // Wrapping and width come first because the height is measured from them: a window 360
        // wide gives a label of 350, and heightForWidth(350) then covers all wrapped lines.
        m_status->setWordWrap(true);
        if (m_status->width() != width() - 10)
            m_status->setFixedWidth(width() - 10);
        // The window grows to show every line of the message.
        m_status->setMinimumHeight(m_status->heightForWidth(m_status->width()));
        adjustSize();
    }
    m_continue->setEnabled(m_run->ContinueEnabled());
    if (m_run->IsHidden() && isVisible())
        hide();
}
