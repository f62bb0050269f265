/*
 * Turns button clicks and typed text into page requests. All of them end in GoToPage, which asks
 * the owner's callback, stores the page it answers and rewrites the box. Typed text is applied on
 * Enter or when the box loses the focus, and a failure there is shown as a message.
 */
#include "document/ui/page_change_frame.h"

#include "platform/notify/notifier.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");

} // namespace

TPageChangeFrame::TPageChangeFrame(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(AddButton("btnFirst", QStringLiteral("First Page"), QStyle::SP_MediaSkipBackward,
                                &TPageChangeFrame::First));
    layout->addWidget(
        AddButton("btnBack", QStringLiteral("Previous Page"), QStyle::SP_ArrowLeft, &TPageChangeFrame::Back));
    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("memPage"));
    m_box->setAlignment(Qt::AlignCenter);
    m_box->setMinimumWidth(m_box->fontMetrics().horizontalAdvance(QStringLiteral("Master 999/999")));
    // Lets eventFilter see the box's keys and its loss of focus.
    m_box->installEventFilter(this);
    layout->addWidget(m_box, 1);
    layout->addWidget(
        AddButton("btnForward", QStringLiteral("Next Page"), QStyle::SP_ArrowRight, &TPageChangeFrame::Forward));
    layout->addWidget(
        AddButton("btnLast", QStringLiteral("Last Page"), QStyle::SP_MediaSkipForward, &TPageChangeFrame::Last));
}

QToolButton *TPageChangeFrame::AddButton(const char *name, const QString &tip, int icon,
                                         void (TPageChangeFrame::*slot)())
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    // Holding a button down keeps turning pages.
    button->setAutoRepeat(true);
    // A click leaves the focus in the box, so it does not cause a FocusOut that would apply
    // half-typed text first.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, slot);
    return button;
}

void TPageChangeFrame::SetPageCount(int32_t page, int32_t count)
{
    // Must be set before GoToPage, which writes the count into the box.
    m_pageCount = count;
    GoToPage(page);
}

void TPageChangeFrame::GoToPage(int32_t n)
{
    // The answer counts, not the request: if page 3 is asked for and the callback answers 2, a
    // count of 5 gives "2/5".
    m_currentPage = m_onPageChange ? m_onPageChange(n) : n;
    ShowPageText();
}

QString TPageChangeFrame::PageText() const
{
    if (m_currentPage > 0)
        return QStringLiteral("%1/%2").arg(m_currentPage).arg(m_pageCount);
    if (m_currentPage == -1)
        return QStringLiteral("Master");
    return {};
}

void TPageChangeFrame::ShowPageText()
{
    m_box->setText(PageText());
}

void TPageChangeFrame::Back()
{
    // Does nothing on page 1, on the master page or with no page.
    if (m_currentPage > 1)
        GoToPage(m_currentPage - 1);
}

void TPageChangeFrame::Forward()
{
    // The master page is -1, so adding 1 would ask for page 0; it leads to page 1 instead.
    if (m_currentPage < 0)
        GoToPage(1);
    else if (m_currentPage < m_pageCount)
        GoToPage(m_currentPage + 1);
}

void TPageChangeFrame::First()
{
    GoToPage(1);
}

void TPageChangeFrame::Last()
{
    // With a count of 0 this asks for page 0.
    GoToPage(m_pageCount);
}

void TPageChangeFrame::ApplyTypedPage()
{
    const QString typed = m_box->text();
    if (typed == PageText())
        return;
    // "3 of 7" and "3/7" both give 3; whatever follows the separator is ignored.
    int cut = typed.indexOf(QStringLiteral("of"));
    if (cut < 0)
        cut = typed.indexOf(QLatin1Char('/'));
    const QString number = (cut < 0 ? typed : typed.left(cut)).trimmed();
    bool ok = false;
    const int32_t n = number.toInt(&ok);
    if (!ok) {
        // Restoring the text before raising also means that a following FocusOut finds the frame's
        // own text and does not report the failure twice.
        ShowPageText();
        throw E_PageNumber(number + QStringLiteral(" is not a valid page number"));
    }
    if (n > m_pageCount) {
        ShowPageText();
        throw E_PageNumber(QString::number(n) + QStringLiteral(" is greater than the total number of pages"));
    }
    // Page 0 passes and is left to the callback.
    if (n < 0) {
        ShowPageText();
        throw E_PageNumber(QStringLiteral("Cannot go to page less than zero"));
    }
    GoToPage(n);
}

void TPageChangeFrame::ApplyTypedPageShowingFailure()
{
    // Qt does not support exceptions leaving an event handler, and this runs inside eventFilter.
    try {
        ApplyTypedPage();
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
}

bool TPageChangeFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                ApplyTypedPageShowingFailure();
                // Consumes the key, so that Enter does not go on to a dialog's default button.
                return true;
            }
            if (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ControlModifier))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // The event still goes on, because the line edit has to handle its loss of focus
            // itself.
            ApplyTypedPageShowingFailure();
        }
    }
    return QWidget::eventFilter(watched, event);
}
