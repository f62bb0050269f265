/*
 * Runs a tabbed format dialog over its own copies of the plot's records, with a live frame on the
 * current page only. Derived dialogs add their pages, then the buttons, hand over the inputs and
 * call Start, which checks them and shows the first page. Frames edit the copies through pointers
 * and report changes through callbacks that enable the buttons. Switching pages, Restore and
 * destruction delete the frame through HidePage, because it must not outlive the data it points
 * to. User actions run through Guarded, which turns an Exception into a message.
 */
#include "pageobjects/ui/plot_format_form_common.h"

#include "pageobjects/ui/commit_edits.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "pageobjects/ui/options_template_frame.h"
#include "pageobjects/ui/plot_3d_frame.h"
#include "pageobjects/ui/plot_backround_frame.h"
#include "pageobjects/ui/plot_legend_frame.h"
#include "pageobjects/ui/plot_titles_frame.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TPlotFormatFormBase::TPlotFormatFormBase(QWidget *parent, const char *objectName) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
}

// Child widgets are otherwise deleted by the QWidget destructor, which runs after this class's
// members are gone. Deleting the frame here makes it go while m_basic and m_container still exist.
TPlotFormatFormBase::~TPlotFormatFormBase()
{
    HidePage();
}

QWidget *TPlotFormatFormBase::AddPage(const char *name, const char *caption, TPageKind kind)
{
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    PageControl1->addTab(page, QString::fromLatin1(caption));
    // The kind is remembered here because the frame itself is not built until the page is shown.
    m_pages.emplace_back(page, kind);
    return page;
}

// Call it once all pages are added. The first tab added becomes current and emits currentChanged;
// as the signal is connected only at the end of this method, no frame is requested while the
// dialog is still being put together.
void TPlotFormatFormBase::AddButtons(int minimumWidth, int minimumHeight)
{
    PageControl1->setMinimumSize(minimumWidth, minimumHeight);
    const auto button = [this](const char *caption, const char *name) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        // The buttons start disabled because there is nothing to accept, preview or restore before
        // the first change. Cancel alone is enabled again below.
        b->setEnabled(false);
        return b;
    };
    btnOk = button("&OK", "btnOk");
    btnCancel = button("&Cancel", "btnCancel");
    btnPreview = button("&Preview", "btnPreview");
    btnRestore = button("Restore", "btnRestore");
    btnCancel->setEnabled(true);
    btnOk->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnRestore);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(PageControl1, 1);
    outer->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, [this] { Guarded([this] { OkClicked(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPreview, &QPushButton::clicked, this, [this] { Guarded([this] { Preview(); }); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { Guarded([this] { Restore(); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TPlotFormatFormBase::PageChanged);
}

// Keeps an Exception from leaving a slot and travelling into Qt's event loop. Other exception
// types are not caught. Whatever the action did before throwing stays done.
template <class F>
void TPlotFormatFormBase::Guarded(F action)
{
    try
    {
        action();
    }
    catch (const Exception &e)
    {
        Notifier().Error(QStringLiteral("Error"), e.Message());
    }
}

// Copies the caller's record into the dialog's own, which is the one the pages edit. The flag lets
// the checks tell a given record from a default one.
void TPlotFormatFormBase::AssignBasic(const TPlotOptionsBasic &options)
{
    m_basic.Assign(options);
    m_basicGiven = true;
}

void TPlotFormatFormBase::AssignFcs(const TPlotOptionsFcs &options)
{
    m_fcs.Assign(options);
    m_fcsGiven = true;
}

// The manager is borrowed, not copied. Passing nullptr counts as not given, even after an earlier
// call with a real one.
void TPlotFormatFormBase::AssignGateManager(tgatemanager *manager)
{
    m_gateManager = manager;
    m_gatesGiven = manager != nullptr;
}

void TPlotFormatFormBase::ThrowMissing(const char *dialog, const char *what)
{
    throw Exception(QStringLiteral("%1.execute was called before %2 was assigned.")
                        .arg(QString::fromLatin1(dialog), QString::fromLatin1(what)));
}

// The order decides the message: with both missing, PlotOptionsBasic is the one named.
void TPlotFormatFormBase::CheckBasicAndFcsGiven(const char *dialog) const
{
    if (!m_basicGiven)
        ThrowMissing(dialog, "PlotOptionsBasic");
    if (!m_fcsGiven)
        ThrowMissing(dialog, "PlotOptionsFcs");
}

// An input missing throws here before any page is built. Unlike later page changes, this is not
// guarded, so errors reach the caller.
void TPlotFormatFormBase::Start()
{
    CheckInputs();
    for (const auto &[page, kind] : m_pages)
        if (kind == TPageKind::Size)
            PageControl1->setTabVisible(PageControl1->indexOf(page), m_basic.formatShowSize);
    QWidget *first = m_pages.empty() ? nullptr : m_pages.front().first;
    {
        // With the signal blocked the frame is built once, by the direct ShowPage call below. That
        // call is needed anyway, since no signal would come if the first tab were already current.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentWidget(first);
    }
    m_shownPage = first;
    if (first)
        ShowPage(first);
    adjustSize();
}

void TPlotFormatFormBase::Open()
{
    Start();
    open();
}

// With no tab left the index is -1, widget gives nullptr and no frame is built.
void TPlotFormatFormBase::PageChanged(int index)
{
    HidePage();
    m_shownPage = PageControl1->widget(index);
    if (m_shownPage)
        Guarded([this] { ShowPage(m_shownPage); });
}

// Clearing the pointer makes repeated calls harmless, which is relied on: a page change calls this
// here and again in ShowPage, and the destructors may both call it.
void TPlotFormatFormBase::HidePage()
{
    delete m_frame;
    m_frame = nullptr;
}

std::function<void()> TPlotFormatFormBase::Changed()
{
    return [this] { EnableButtons(); };
}

std::function<void(TfrmOptionsTemplate &)> TPlotFormatFormBase::TemplateChanged()
{
    return [this](TfrmOptionsTemplate &) { EnableButtons(); };
}

// Builds a new frame on each showing, so it loads the copies as they are now, including edits made
// on other pages. A page without a frame leaves m_frame null.
void TPlotFormatFormBase::ShowPage(QWidget *page)
{
    HidePage();
    TPageKind kind = TPageKind::Own;
    for (const auto &[p, k] : m_pages)
        if (p == page)
            kind = k;
    QWidget *frame = kind == TPageKind::Own ? NewOwnFrame(page) : NewCommonFrame(page, kind);
    if (!frame)
        return;
    page->layout()->addWidget(frame);
    frame->show();
    m_frame = frame;
}

// The inputs are asked for on each showing and so are current. Most frames get a pointer to
// m_basic or to a part of it; the size frame edits m_container instead. The page is the parent,
// and ShowPage takes the frame over for HidePage to delete.
QWidget *TPlotFormatFormBase::NewCommonFrame(QWidget *page, TPageKind kind)
{
    const TCommonPageInputs inputs = CommonPageInputs();
    switch (kind)
    {
    case TPageKind::Titles:
    {
        auto *f = new TfrmPlotOptionsTitlesFcs(page);
        f->OnChange = TemplateChanged();
        f->KeywordDir = inputs.keywordDir;
        f->SetOptions(&m_basic);
        f->SetFcs(inputs.titlesFcs);
        return f;
    }
    case TPageKind::Background:
    {
        auto *f = new TfrmPlotBackroundOptionsBasic(page);
        f->OnChange = TemplateChanged();
        f->SetOptions(&m_basic);
        return f;
    }
    case TPageKind::Legend:
    {
        auto *f = new TfrmPlotLegendOptionsBasic(page);
        f->OnChange = TemplateChanged();
        f->SetOptions(&m_basic.legendOptions);
        return f;
    }
    case TPageKind::ThreeD:
    {
        auto *f = new TfrmPlot3DOptionsBasic(page);
        f->OnChange = TemplateChanged();
        f->SetOptions(&m_basic.threeDOptions);
        f->Force3DView(inputs.force3DView);
        return f;
    }
    case TPageKind::Size:
    {
        auto *f = new TFrmImgOptionsSize(page);
        f->SetOriginalWidth(inputs.origWidth);
        f->SetOriginalHeight(inputs.origHeight);
        f->SetZoom(inputs.zoom);
        f->SetCurrentWidth(inputs.currentWidth);
        f->SetCurrentHeight(inputs.currentHeight);
        f->SetContainerOptions(&m_container);
        f->NotifyChange = Changed();
        return f;
    }
    case TPageKind::Own:
        break;
    }
    return nullptr;
}

void TPlotFormatFormBase::EnableButtons()
{
    btnOk->setEnabled(true);
    btnPreview->setEnabled(true);
    btnRestore->setEnabled(true);
}

// Without an event it throws before touching the button, so Preview stays enabled. Otherwise the
// button goes off until the next change, while OK and Restore keep their state.
void TPlotFormatFormBase::Preview()
{
    const std::function<void()> event = PreviewEvent();
    if (!event)
        throw Exception(QStringLiteral("FormatPreview event has not been assigned"));
    btnPreview->setEnabled(false);
    event();
}

// After the refill the dialog is back to its unchanged state: buttons off, overlay flags cleared
// and the current page rebuilt from the restored copies.
void TPlotFormatFormBase::Restore()
{
    const std::function<void()> event = RestoreEvent();
    if (!event)
        throw Exception(QStringLiteral("FormatRestore event has not been assigned"));
    btnPreview->setEnabled(false);
    btnRestore->setEnabled(false);
    btnOk->setEnabled(false);
    EditedOverlays().SetAll(false);
    // The page's frame points into the copies the event refills: it goes first.
    HidePage();
    event();
    if (m_shownPage)
        ShowPage(m_shownPage);
}

// Pending edits are committed first so that BeforeAccept sees the final copies. The cast gives
// null for a missing frame or one without ICommitEdits, and the step is skipped. If either call
// throws an Exception, accept is not reached and the dialog stays open.
void TPlotFormatFormBase::OkClicked()
{
    if (auto *commit = dynamic_cast<ICommitEdits *>(m_frame))
        commit->CommitPendingEdits();
    BeforeAccept();
    accept();
}
