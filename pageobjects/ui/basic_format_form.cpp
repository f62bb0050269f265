/*
 * Builds the tabs once, creates a page's editing frame when that page comes up and deletes it when
 * another page replaces it. Start settles which tabs are offered and shows the first usable one;
 * from then on the tab signal drives PageChanged, which pairs HidePage with ShowPage. Frames get
 * pointers to the dialog's own members and report edits through EnableApply, which unlocks OK and
 * Preview. TFormatFcsRichForm joins the same path by overriding ShowPage. Inputs have to be set
 * before Execute or Open, because Start and the first frame read them there.
 */
#include "pageobjects/ui/basic_format_form.h"

#include "fcsdata/ui/fcs_id_list_frame.h"
#include "pageobjects/ui/background_editor_slot.h"
#include "pageobjects/ui/commit_edits.h"
#include "pageobjects/ui/image_options_size_frame.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QString kCaption = QStringLiteral("Format");

// The static sits inside the function so that it is constructed on first use, whichever source
// file asks first. Until a maker is installed it is an empty function, which tests as false.
TBackgroundEditorMaker &Maker()
{
    static TBackgroundEditorMaker maker;
    return maker;
}

QWidget *Page(QTabWidget *tabs, const QString &name, const QString &caption)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, caption);
    return page;
}
} // namespace

void SetBackgroundEditorMaker(TBackgroundEditorMaker maker)
{
    Maker() = std::move(maker);
}

const TBackgroundEditorMaker &BackgroundEditorMaker()
{
    return Maker();
}

TBasicFormatForm::TBasicFormatForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TBasicFormatForm"));
    setWindowTitle(QStringLiteral("Format Data Form"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabSize = Page(PageControl1, QStringLiteral("tabSize"), QStringLiteral("Size"));
    tabBackround = Page(PageControl1, QStringLiteral("tabBackround"), QStringLiteral("Background"));

    const auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    btnOk = button(QStringLiteral("OK"), QStringLiteral("btnOk"));
    btnCancel = button(QStringLiteral("Cancel"), QStringLiteral("btnCancel"));
    btnPreview = button(QStringLiteral("Preview"), QStringLiteral("btnPreview"));
    btnOk->setDefault(true);
    btnOk->setEnabled(false);
    btnPreview->setEnabled(false);
    btnPreview->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnPreview);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(PageControl1, 1);
    outer->addLayout(buttons);
    PageControl1->setMinimumSize(520, 260);

    connect(btnOk, &QPushButton::clicked, this, &TBasicFormatForm::OkClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Preview throws when no callback is set. The exception is turned into a message here, because
    // it must not travel out through Qt's event loop.
    connect(btnPreview, &QPushButton::clicked, this, [this] {
        try
        {
            Preview();
        }
        catch (const Exception &e)
        {
            Notifier().Error(kCaption, e.Message());
        }
    });
    // Connected after the first tabs are in: adding a tab to an empty QTabWidget changes the
    // current index, which would call PageChanged before the inputs are set.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TBasicFormatForm::PageChanged);
    SetShowBackground(false);
}

TBasicFormatForm::~TBasicFormatForm()
{
    // Frames edit the working copies: they go before the copies do.
    if (m_shownPage)
        HidePage(m_shownPage);
}

void TBasicFormatForm::SetContainerOptions(const TContainerOptions &options)
{
    ContainerOptions.Assign(options);
    m_optionsGiven = true;
}

void TBasicFormatForm::SetShowBackground(bool show)
{
    PageControl1->setTabVisible(PageControl1->indexOf(tabBackround), show);
}

// An unusable Size page disappears, while a Background page without a maker stays visible but
// greyed. Whether Background is visible at all is left to SetShowBackground.
void TBasicFormatForm::PrepareTabs()
{
    PageControl1->setTabVisible(PageControl1->indexOf(tabSize), m_optionsGiven);
    PageControl1->setTabEnabled(PageControl1->indexOf(tabBackround), bool(BackgroundEditorMaker()));
}

void TBasicFormatForm::Start()
{
    {
        // Hiding tabs and setting the index can move the current page. With the signal blocked,
        // PageChanged does not run for these moves, and the page finally chosen gets its frame
        // once, below.
        const QSignalBlocker block(PageControl1);
        PrepareTabs();
        // The first visible page is the active one.
        for (int i = 0; i < PageControl1->count(); ++i)
            if (PageControl1->isTabVisible(i) && PageControl1->isTabEnabled(i))
            {
                PageControl1->setCurrentIndex(i);
                break;
            }
    }
    m_shownPage = PageControl1->currentWidget();
    if (m_shownPage)
        ShowPage(m_shownPage);
    // Comes after ShowPage so that the first frame counts in the dialog's starting size.
    adjustSize();
}

bool TBasicFormatForm::Execute()
{
    Start();
    return exec() == QDialog::Accepted;
}

void TBasicFormatForm::Open()
{
    Start();
    open();
}

// The old frame is deleted before the new one is made, so two frames never edit the same working
// copy. An index of -1 gives a null widget and leaves no page shown.
void TBasicFormatForm::PageChanged(int index)
{
    if (m_shownPage)
        HidePage(m_shownPage);
    m_shownPage = PageControl1->widget(index);
    if (m_shownPage)
        ShowPage(m_shownPage);
}

void TBasicFormatForm::InstallFrame(QWidget *page, QWidget *frame)
{
    auto *layout = page->layout();
    if (!layout)
    {
        // Made on the first visit and kept by the page; later visits only add their new frame to
        // it.
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
    }
    layout->addWidget(frame);
    m_pageFrame = frame;
    // A layout leaves hidden widgets out of its size hint, so the frame has to be shown before
    // GrowToFit measures.
    frame->show();
    // A page taller than the one the dialog was sized for makes it grow, so that nothing on
    // the page is squeezed.
    GrowToFit();
    // Shown from inside an event, the page's layout settles later: look again then.
    QTimer::singleShot(0, this, [this] { GrowToFit(); });
}

void TBasicFormatForm::GrowToFit()
{
    if (QLayout *outer = layout())
        outer->activate();
    // Grows each dimension separately and never shrinks: a 600x300 dialog with a hint of 540x420
    // becomes 600x420.
    resize(size().expandedTo(sizeHint()));
}

void TBasicFormatForm::ShowPage(QWidget *page)
{
    if (page == tabSize)
    {
        auto *frame = new TFrmImgOptionsSize(page);
        frame->SetOriginalWidth(OrigWidth);
        frame->SetOriginalHeight(OrigHeight);
        frame->SetZoom(Zoom);
        frame->SetCurrentWidth(CurrentWidth);
        frame->SetCurrentHeight(CurrentHeight);
        frame->SetContainerOptions(&ContainerOptions);
        // Assigned after the setters, so filling the frame cannot enable OK and Preview.
        frame->NotifyChange = [this] { EnableApply(); };
        InstallFrame(page, frame);
    }
    else if (page == tabBackround && BackgroundEditorMaker())
    {
        // The maker may return nullptr; the page then stays empty and m_pageFrame stays null.
        TBackgroundEditorRequest request;
        request.parent = page;
        request.background = &ContainerOptions.Backround();
        request.allowTransparent = true;
        request.onChange = [this] { EnableApply(); };
        if (QWidget *editor = BackgroundEditorMaker()(request))
            InstallFrame(page, editor);
    }
}

void TBasicFormatForm::HidePage(QWidget *page)
{
    // The parent test keeps a frame that belongs to another page. Deletion is immediate, so the
    // frame is gone before its successor is built.
    if (m_pageFrame && m_pageFrame->parentWidget() == page)
    {
        delete m_pageFrame;
        m_pageFrame = nullptr;
    }
}

void TBasicFormatForm::EnableApply()
{
    btnOk->setEnabled(true);
    btnPreview->setEnabled(true);
}

void TBasicFormatForm::Preview()
{
    if (!FormatPreview)
        throw Exception(QStringLiteral("FormatPreview event has not been assigned"));
    // Disabled before the callback and enabled again by the next edit. The throw above comes
    // first, so a missing callback leaves the button as it was.
    btnPreview->setEnabled(false);
    FormatPreview(*this);
}

void TBasicFormatForm::OkClicked()
{
    // The frames of other pages are already deleted, so only the current one can hold a pending
    // value. The cast gives null for no frame or for a frame without this interface, and OK then
    // simply accepts.
    if (auto *commit = dynamic_cast<ICommitEdits *>(m_pageFrame))
        commit->CommitPendingEdits();
    accept();
}

TFormatFcsRichForm::TFormatFcsRichForm(QWidget *parent) : TBasicFormatForm(parent)
{
    setObjectName(QStringLiteral("TFormatFcsRichForm"));
    setWindowTitle(QStringLiteral("Format Text Box"));
    tabFcs = new QWidget(PageControl1);
    tabFcs->setObjectName(QStringLiteral("tabFcs"));
    PageControl1->addTab(tabFcs, QStringLiteral("Fcs Files"));
    SetShowBackground(true);
}

void TFormatFcsRichForm::SetFileList(const QList<TFileEntry> &files)
{
    // m_given keeps the positions as handed over, while m_names is the list the frame changes;
    // FileList brings the two together again.
    m_given = files;
    m_names.clear();
    for (const auto &f : files)
        m_names << f.name;
}

QList<TFormatFcsRichForm::TFileEntry> TFormatFcsRichForm::FileList() const
{
    // A name keeps its position while it stays in the list; the frame adds and deletes names
    // only, so each given name is matched once, in order.
    QList<TFileEntry> out;
    QList<bool> used(m_given.size(), false);
    for (const QString &name : m_names)
    {
        // Position 0 stands unless an unused given entry matches. Given A(1), B(2), A(3) and names
        // A, A, C, the result is A(1), A(3), C(0): the used flags stop the second A from taking
        // position 1 again.
        TFileEntry entry{name, 0};
        for (int i = 0; i < m_given.size(); ++i)
            if (!used[i] && m_given[i].name == name)
            {
                used[i] = true;
                entry.position = m_given[i].position;
                break;
            }
        out << entry;
    }
    return out;
}

void TFormatFcsRichForm::ShowPage(QWidget *page)
{
    if (page != tabFcs)
    {
        TBasicFormatForm::ShowPage(page);
        return;
    }
    auto *frame = new TfrmFcsIDList(page);
    frame->setObjectName(QStringLiteral("frmFcsIDList"));
    frame->SetList(&m_names);
    frame->OnChange = [this] { EnableApply(); };
    InstallFrame(page, frame);
    // Takes its height from the Size page, less 10 pixels, but at least 100: a height of 260 gives
    // 250, and 90 gives 100.
    frame->setFixedHeight(std::max(100, tabSize->height() - 10));
}
