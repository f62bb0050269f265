/*
 * Runs a modal wizard that swaps its pages inside one dialog. The first show event asks ShowPage
 * for page 0; after that a Back or Next click goes through Move, which leaves the current page,
 * works out the next index and shows that page. A page reports through two callbacks whether the
 * buttons are allowed, and the reports end up on the buttons and the status label they share.
 * Finish and reject both close the dialog, but only Finish sets the flag that Execute returns.
 */
#include "foundation/ui/wizard_form.h"

#include "platform/error.h"
#include "platform/font.h"
#include "platform/notify/notifier.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kNavy(0, 0, 128);

QFont PageFont(bool bold)
{
    TFont font; // "Arial": fontconfig gives the metric-compatible face
    font.SetStyle(fsBold, bold);
    return font.ToQFont();
}

// Starts from the label's own palette so that only the text colour changes.
void Paint(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// --- page --------------------------------------------------------------------------------------

TfrmWizardContent::TfrmWizardContent(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    top->setAutoFillBackground(true);
    QPalette palette = top->palette();
    palette.setColor(QPalette::Window, Qt::white);
    top->setPalette(palette);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(12, 8, 12, 8);
    lblContentLabel = new QLabel(top);
    lblContentLabel->setFont(PageFont(true));
    // Markup characters in a title are shown as typed instead of being taken for rich text.
    lblContentLabel->setTextFormat(Qt::PlainText);
    Paint(lblContentLabel, kNavy);
    lblContentExplanation = new QLabel(top);
    lblContentExplanation->setFont(PageFont(false));
    lblContentExplanation->setTextFormat(Qt::PlainText);
    lblContentExplanation->setWordWrap(true);
    lblContentExplanation->setContentsMargins(12, 0, 0, 0);
    Paint(lblContentExplanation, kNavy);
    topLayout->addWidget(lblContentLabel);
    topLayout->addWidget(lblContentExplanation);
    outer->addWidget(top);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(16, 12, 16, 8);
    // The layout gets its owner here; stretch 1 gives the body the height that the title panel and
    // the line leave over.
    outer->addLayout(m_body, 1);
}

void TfrmWizardContent::SetTitle(const QString &title, const QString &explanation)
{
    lblContentLabel->setText(title);
    lblContentExplanation->setText(explanation);
}

// Without a callback the report is dropped. SetContent installs the callbacks, so a report from a
// page's constructor is lost while one from EnterPage arrives.
void TfrmWizardContent::EnableNext(bool enabled, const QString &status)
{
    if (m_next)
        m_next(enabled, status);
}

void TfrmWizardContent::EnableBack(bool enabled, const QString &status)
{
    if (m_back)
        m_back(enabled, status);
}

// --- window ------------------------------------------------------------------------------------

TWizardForm::TWizardForm(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Wizard"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(550, 465);

    grpButtons = new QGroupBox(this);
    auto *row = new QHBoxLayout(grpButtons);
    row->setContentsMargins(8, 6, 8, 6);
    lblStatus = new QLabel(grpButtons);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);
    // With the width hint ignored, a long reason wraps in the space the buttons leave instead of
    // widening the row.
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Room for a reason of two lines (a file name and why it is refused) beside the buttons.
    lblStatus->setMinimumHeight(2 * lblStatus->fontMetrics().lineSpacing() + 2);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Paint(lblStatus, Qt::red);
    btnBack = new QPushButton(QStringLiteral("< &Back"), grpButtons);
    btnNext = new QPushButton(QStringLiteral("&Next >"), grpButtons);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), grpButtons);
    btnNext->setDefault(true);
    row->addWidget(lblStatus, 1);
    row->addWidget(btnBack);
    row->addWidget(btnNext);
    row->addSpacing(8);
    row->addWidget(btnCancel);

    connect(btnNext, &QPushButton::clicked, this, [this] { Move(TWizardDirection::Forward); });
    connect(btnBack, &QPushButton::clicked, this, [this] { Move(TWizardDirection::Back); });
    connect(btnCancel, &QPushButton::clicked, this, &TWizardForm::reject);
}

TWizardForm::~TWizardForm() = default;

bool TWizardForm::Execute()
{
    // Centres the form on the owner's window: the top left corner is the owner's centre minus half
    // the form's size. With the owner centred at (800, 600), a 550 x 465 form has its own centre
    // at (274, 232) and moves to (526, 368).
    if (auto *owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
    exec();
    return m_finished;
}

void TWizardForm::ShowPage(int, TWizardDirection) {}

// m_content turns null once a derived wizard deletes the page, so a later call finds nothing to
// leave.
void TWizardForm::LeavePage(TWizardDirection)
{
    if (m_content)
        m_content->LeavePage();
}

int TWizardForm::NextPageIndex(TWizardDirection direction)
{
    return direction == TWizardDirection::Forward ? m_pageIndex + 1 : m_pageIndex - 1;
}

// Meant to be called from ShowPage, when Move has already left the last page. m_closing keeps a
// later reject from leaving a page once more.
void TWizardForm::Finish()
{
    m_finished = true;
    m_closing = true;
    accept();
}

// Does not hide or delete the previous page; that is up to the derived wizard's LeavePage. The
// callbacks are set before EnterPage so that the page can report its first state from there.
void TWizardForm::SetContent(TfrmWizardContent *page)
{
    m_content = page;
    if (!page)
        return;
    // Setting the parent hides the widget, which is why show() is needed below even for a page
    // that was visible.
    page->setParent(this);
    page->SetNextCallback([this](bool on, const QString &text) { OnPageNextEnabled(on, text); });
    page->SetBackCallback([this](bool on, const QString &text) { OnPageBackEnabled(on, text); });
    PlaceContent();
    page->show();
    page->EnterPage();
}

// Changes only the flag and the caption. A click on Finish is still a forward Move, and the wizard
// ends when ShowPage calls Finish for the index it is given.
void TWizardForm::SetLastPage(bool last)
{
    m_lastPage = last;
    btnNext->setText(last ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
}

// Next and Back share the status label, so the latest report replaces the text of the one before,
// whichever button it concerns.
void TWizardForm::OnPageNextEnabled(bool enabled, const QString &status)
{
    btnNext->setEnabled(enabled);
    lblStatus->setText(status);
    lblStatus->setToolTip(status);
}

void TWizardForm::OnPageBackEnabled(bool enabled, const QString &status)
{
    btnBack->setEnabled(enabled);
    lblStatus->setText(status);
    lblStatus->setToolTip(status);
}

void TWizardForm::reject()
{
    // Escape and the Cancel button both leave the page first, so it can keep what it shows.
    if (!m_closing) {
        // Set before the page is left, so a second reject arriving meanwhile goes straight to
        // closing.
        m_closing = true;
        // A failure is reported here and goes no further, so a page that cannot be left does not
        // keep the wizard open.
        try {
            LeavePage(TWizardDirection::Back);
        } catch (const Exception &e) {
            Notifier().Error(windowTitle(), e.Message());
        }
    }
    QDialog::reject();
}

void TWizardForm::Move(TWizardDirection direction)
{
    try {
        // If this throws, the index stays and no other page is shown. NextPageIndex is asked only
        // afterwards, so a derived wizard can choose the next page from what the left one has just
        // stored.
        LeavePage(direction);
        m_pageIndex = NextPageIndex(direction);
        ShowPage(m_pageIndex, direction);
    } catch (const Exception &e) {
        Notifier().Error(windowTitle(), e.Message());
    }
}

void TWizardForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can get several show events; only the first may create the first page. It is
    // created here because a virtual call from the base constructor would not reach the derived
    // wizard's ShowPage.
    if (m_started)
        return;
    m_started = true;
    m_pageIndex = 0;
    try {
        ShowPage(0, TWizardDirection::Forward);
    } catch (const Exception &e) {
        Notifier().Error(windowTitle(), e.Message());
    }
}

void TWizardForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    PlaceContent();
}

// The page and the button row are in no layout, so this must run after each resize and for each
// new page. In a 465 high form with a 50 high row, the row starts at 415 and the page gets 414,
// leaving one pixel between them.
void TWizardForm::PlaceContent()
{
    const int groupHeight = grpButtons->sizeHint().height();
    grpButtons->setGeometry(0, height() - groupHeight, width(), groupHeight);
    if (m_content)
        m_content->setGeometry(0, 0, width(), grpButtons->y() - 1);
}
