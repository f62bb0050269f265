/*
 * Lets the user pick a layout file and shows, before it is loaded, its page and plot counts, its
 * save options and pictures of its pages. Selecting an item in the file frame runs ShowLayoutInfo,
 * which empties the display and refills it from that file. The preview shares m_pictures with the
 * page changer, whose callback ShowPicture supplies the picture for a page number. The controls
 * must be built before they are placed, since the dialog's size is computed from their geometry.
 * Accepting only stores the path; loading is left to the caller.
 */
#include "document/ui/load_layout_form.h"

#include "document/layout_file.h"
#include "document/ui/file_dialog_frame.h"
#include "document/ui/layout_save_options_frame.h"
#include "document/ui/page_change_frame.h"
#include "document/ui/picture_preview.h"
#include "platform/notify/notifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Load Layout");
constexpr int kMargin = 8;
constexpr int kPreviewWidth = 300;

// Browsing reports nothing: a file that is not a readable layout just shows no information.
class TQuietNotifier final : public INotifier
{
public:
    void Information(const QString &, const QString &) override {}
    void Warning(const QString &, const QString &) override {}
    void Error(const QString &, const QString &) override {}
    // Questions raised while browsing are answered No without a dialog.
    Answer Ask(const QString &, const QString &, TQuerySaveButtons) override { return Answer::No; }
};

// The hourglass while a file is read.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Not copyable, because each destructor takes one cursor off the application's override stack;
    // a copy would take off one too many.
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

QLabel *AddCount(QGridLayout *grid, int row, const QString &caption, const char *name, QWidget *parent)
{
    grid->addWidget(new QLabel(caption, parent), row, 0);
    auto *value = new QLabel(parent);
    value->setObjectName(QString::fromLatin1(name));
    // Room for seven digits is reserved now, because PlaceControls measures the column once, while
    // the counts are still empty.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    grid->addWidget(value, row, 1);
    return value;
}

} // namespace

TLoadLayoutForm::TLoadLayoutForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(kCaption);
    BuildControls();
    PlaceControls();
    ClearInfo();
}

// The child widgets are deleted by the base class destructor, after this class's own members are
// gone, so a late ItemSelected would make ShowLayoutInfo work on destroyed members.
TLoadLayoutForm::~TLoadLayoutForm()
{
    // The list's selection may change while the children go; nothing may answer it then.
    disconnect(m_frame, nullptr, this, nullptr);
}

void TLoadLayoutForm::BuildControls()
{
    m_left = new QWidget(this);
    auto *column = new QVBoxLayout(m_left);
    column->setContentsMargins(0, 0, 0, 0);
    m_frame = new TFileDialogFrame(m_left);
    connect(m_frame, &TFileDialogFrame::ItemSelected, this, &TLoadLayoutForm::ShowLayoutInfo);
    connect(m_frame, &TFileDialogFrame::FileActivated, this, &TLoadLayoutForm::LoadClicked);
    column->addWidget(m_frame, 1);

    m_info = new QGroupBox(QStringLiteral("Layout Information"), m_left);
    m_info->setObjectName(QStringLiteral("grpLayoutInfo"));
    auto *infoLayout = new QHBoxLayout(m_info);
    auto *counts = new QGridLayout;
    m_pages = AddCount(counts, 0, QStringLiteral("Number of Pages:"), "lblNumPages", m_info);
    m_hists = AddCount(counts, 1, QStringLiteral("Number of Histograms:"), "lblNumHists", m_info);
    m_dots = AddCount(counts, 2, QStringLiteral("Number of 2D Plots:"), "lblNum2D", m_info);
    // The empty fourth row takes the spare height and keeps the three counts together at the top.
    counts->setRowStretch(3, 1);
    infoLayout->addLayout(counts);
    m_optionsFrame = new TFrmLayoutSaveOptions(m_info);
    m_optionsFrame->SetInputMode(true);
    infoLayout->addWidget(m_optionsFrame, 1);
    // Disabling the group disables the options inside it too: they show the file's settings and
    // cannot be edited here.
    m_info->setEnabled(false);
    column->addWidget(m_info);

    auto *bottom = new QHBoxLayout;
    m_preview = new QCheckBox(QStringLiteral("Preview "), m_left);
    m_preview->setObjectName(QStringLiteral("chkPreview"));
    // Checked before the signal is connected: ShowPreview uses m_image, which is created further
    // down.
    m_preview->setChecked(true);
    connect(m_preview, &QCheckBox::toggled, this, &TLoadLayoutForm::ShowPreview);
    bottom->addWidget(m_preview);
    bottom->addStretch();
    m_load = new QPushButton(QStringLiteral("Load"), m_left);
    m_load->setObjectName(QStringLiteral("btnLoad"));
    m_load->setDefault(true);
    connect(m_load, &QPushButton::clicked, this, &TLoadLayoutForm::LoadClicked);
    bottom->addWidget(m_load);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_left);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(cancel);
    column->addLayout(bottom);

    m_image = new TPicturePreview(this);
    m_image->setObjectName(QStringLiteral("imgpreview"));
    m_slideChanger = new TPageChangeFrame(this);
    m_slideChanger->setObjectName(QStringLiteral("SlideChanger"));
    m_slideChanger->SetOnPageChange([this](int32_t n) { return ShowPicture(n); });
}

void TLoadLayoutForm::PlaceControls()
{
    // Fixed places: the preview sits right of the column and the dialog's width decides
    // whether it can be seen.
    m_left->ensurePolished();
    // Taking the larger of the two hints keeps the column from being squeezed below what its
    // contents need.
    const QSize left = m_left->sizeHint().expandedTo(m_left->minimumSizeHint());
    m_left->setGeometry(kMargin, kMargin, left.width(), left.height());
    // Lays the children out at once, because ShowPreview reads the position and width of m_info at
    // the end of this method.
    m_left->layout()->activate();
    const int navHeight = m_slideChanger->sizeHint().height();
    const int imageX = kMargin + left.width() + kMargin;
    m_image->setGeometry(imageX, kMargin, kPreviewWidth, left.height() - navHeight - 4);
    // The changer ends level with the column. With a column 500 high and a changer 30 high, the
    // image is 466 high and its bottom() is 473, so the changer starts at 478 and ends at 508,
    // which is 8 + 500.
    m_slideChanger->setGeometry(imageX, m_image->geometry().bottom() + 5, kPreviewWidth, navHeight);
    ShowPreview(m_preview->isChecked());
}

void TLoadLayoutForm::SetFolder(const QString &folder)
{
    // An empty folder leaves the frame where it is.
    if (!folder.isEmpty())
        m_frame->SetFolder(folder);
}

// Runs modally. True means LoadClicked accepted a path and stored it in m_fileName; cancelling
// gives false and leaves m_fileName as it was.
bool TLoadLayoutForm::Execute()
{
    return exec() == QDialog::Accepted;
}

void TLoadLayoutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without a parent to be placed over, the dialog is centred in the screen's available area.
    if (!parentWidget())
        if (const QScreen *screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    m_frame->edtfilename->setFocus();
}

// Reached from the Load button and from activating a file in the list. A failed check reports the
// error and keeps the dialog open. A folder also counts as not existing here, and whether the file
// is a readable layout is not tested.
void TLoadLayoutForm::LoadClicked()
{
    const QString path = m_frame->ChosenPath();
    if (path.isEmpty()) {
        Notifier().Error(kCaption, QStringLiteral("Please select a file"));
        return;
    }
    if (!QFileInfo(path).isFile()) {
        Notifier().Error(kCaption, path + QStringLiteral(" does not exist"));
        return;
    }
    m_fileName = path;
    accept();
}

void TLoadLayoutForm::ClearInfo()
{
    m_pages->clear();
    m_hists->clear();
    m_dots->clear();
    m_optionsFrame->SetSaveLayoutOptions(nullptr);
    m_pictures.Clear();
    m_image->SetPicture(nullptr);
    m_slideChanger->SetPageCount(0, 0);
    m_image->hide();
    m_slideChanger->hide();
}

void TLoadLayoutForm::ShowLayoutInfo(const QString &path)
{
    // Clearing first means that each early return below leaves an empty display, not the previous
    // file's data.
    ClearInfo();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Restored on leaving the method by any path, early returns and exceptions included.
    TWaitCursor wait;
    TQuietNotifier quiet;
    TLayoutFile file;
    QStringList summary;
    int32_t version = 0;
    try {
        version = file.GetLayoutVersion(path, &summary, quiet);
    } catch (const Exception &) {
        return;
    }
    // A version below 1 is treated as not being a layout.
    if (version < 1)
        return;
    if (version == 1) {
        // A first-generation layout: its header gives the counts and the save options; it
        // holds no page pictures.
        if (!file.Open(path, TLayoutFile::om_Read, quiet))
            return;
        m_options.SetDefaults();
        file.ReadSaveOptions(m_options);
        m_pages->setText(QString::number(file.NumOfSlides()));
        m_hists->setText(QString::number(file.NumOfHists()));
        m_dots->setText(QString::number(file.NumOf2D()));
        m_optionsFrame->SetSaveLayoutOptions(&m_options);
        return;
    }
    TLayoutFileInfo info;
    // For later versions the counts and options come from the summary lines that GetLayoutVersion
    // collected above.
    TLayoutFile::SummaryToInfo(summary, info);
    // m_options is reused from file to file, so it is reset before being filled; otherwise a
    // previous file's settings could remain.
    m_options.SetDefaults();
    TLayoutFile::SaveItemsFromInfo(info, m_options, tsaveitems());
    m_pages->setText(QString::number(info.NumOfSlides));
    m_hists->setText(QString::number(info.NumOfHists));
    m_dots->setText(QString::number(info.NumOf2D));
    m_optionsFrame->SetSaveLayoutOptions(&m_options);
    try {
        file.GetSlideImages(m_pictures);
    } catch (const Exception &) {
        m_pictures.Clear(); // damaged pictures: the counts stand, without a preview
    }
    if (m_pictures.Count() == 0)
        return;
    m_slideChanger->SetPageCount(1, info.NumOfSlides);
    m_image->setVisible(PreviewVisible());
    m_slideChanger->setVisible(PreviewVisible());
}

// Returns the page shown, or -1 with the image emptied when there is no picture for n. With a
// picture count of 4, pages 1 to 3 are accepted, while 0 and 4 give -1.
int32_t TLoadLayoutForm::ShowPicture(int32_t n)
{
    if (n >= 1 && n < m_pictures.Count()) {
        m_image->SetPicture(m_pictures.GetMetafile(n));
        return n;
    }
    m_image->SetPicture(nullptr);
    return -1;
}

bool TLoadLayoutForm::PreviewVisible() const
{
    return m_preview->isChecked() && m_pictures.Count() > 0;
}

void TLoadLayoutForm::ShowPreview(bool on)
{
    // Switching the preview changes the dialog's width and moves nothing. With a column 400 wide,
    // the image spans 416 to 715 and the dialog is 720 wide; without the preview it is 2 * 8 + 400
    // = 416, leaving equal margins.
    const int width = on ? m_image->geometry().right() + 1 + 4 : 2 * m_info->mapTo(this, QPoint(0, 0)).x() + m_info->width();
    setFixedSize(width, m_left->geometry().bottom() + 1 + kMargin);
    // Fetches the current page's picture again before the image is made visible.
    if (on && m_pictures.Count() > 0)
        ShowPicture(m_slideChanger->CurrentPage());
    m_image->setVisible(PreviewVisible());
    m_slideChanger->setVisible(PreviewVisible());
}
