#pragma once

// The page navigation bar: the current page and the page count in a box ("2/5", "Master"),
// with buttons for the first, previous, next and last page. The box also takes a typed page
// number. The frame does not know what a page is: its owner turns a requested page number
// into the page actually shown through the page-change callback.
//
// Used by the layout open dialog's preview and by the main window's page toolbar:
//   frame->SetOnPageChange([this](int32_t n) { return ShowPage(n); });
//   frame->SetPageCount(1, count);

#include "platform/error.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

// A typed page number that cannot be shown; the message is for the user.
CQ_DECLARE_EXCEPTION(E_PageNumber, Exception);

class TPageChangeFrame : public QWidget
{
    Q_OBJECT

public:
    // Requested page number (1-based; 0 and -1 are passed on too) -> the page now shown, which
    // becomes the current page (-1 for the master page, 0 or less for none).
    using TPageChangeEvent = std::function<int32_t(int32_t)>;

    explicit TPageChangeFrame(QWidget *parent = nullptr);

    void SetOnPageChange(TPageChangeEvent callback) { m_onPageChange = std::move(callback); }
    // Stores the count, then goes to page.
    void SetPageCount(int32_t page, int32_t count);
    // Asks the callback (when set) for page n and shows what it answers.
    void GoToPage(int32_t n);

    int32_t PageCount() const { return m_pageCount; }
    int32_t CurrentPage() const { return m_currentPage; }
    // "n/count" for a page n > 0, "Master" for -1, empty otherwise.
    QString PageText() const;

    // The four buttons.
    void Back();
    void Forward();
    void First();
    void Last();

    // Reads the box: the text before the first "of", or else before the first "/", must be
    // a page number from 0 to the count; the frame then goes to it. Otherwise the box shows
    // the current page again and E_PageNumber is raised. Text the frame wrote itself is no
    // request and does nothing.
    void ApplyTypedPage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *AddButton(const char *name, const QString &tip, int icon, void (TPageChangeFrame::*slot)());
    void ShowPageText();
    // ApplyTypedPage at the user's action: a failure is shown, not raised.
    void ApplyTypedPageShowingFailure();

    int32_t m_pageCount = 0;
    int32_t m_currentPage = 0;
    TPageChangeEvent m_onPageChange;
    QLineEdit *m_box = nullptr;
};
