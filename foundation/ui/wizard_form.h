#pragma once

// A small wizard window: one page at a time, Back / Next / Cancel and a status line. A
// derived wizard decides which page belongs to which index and what leaving a page keeps;
// a page only says whether Next and Back are allowed, and why not.
//
// A page exists only while it is shown: the derived wizard creates it in ShowPage and
// deletes it in LeavePage, so everything that must outlive a page lives in the wizard.

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

enum class TWizardDirection { Forward, Back };

// The state report of a page: enabled flag and the reason shown when it is not.
using TWizardEnableCallback = std::function<void(bool enabled, const QString &status)>;

class TfrmWizardContent : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmWizardContent(QWidget *parent = nullptr);

    virtual void SetNextCallback(TWizardEnableCallback callback) { m_next = std::move(callback); }
    virtual void SetBackCallback(TWizardEnableCallback callback) { m_back = std::move(callback); }
    virtual void EnterPage() {}
    virtual void LeavePage() {}

    // Block Next with the reason to show (false, text) or allow it (true, "").
    void EnableNext(bool enabled, const QString &status);
    void EnableBack(bool enabled, const QString &status);

    void SetTitle(const QString &title, const QString &explanation);
    QLabel *lblContentLabel = nullptr;
    QLabel *lblContentExplanation = nullptr;

protected:
    // The page's controls go below the title panel.
    QVBoxLayout *Body() const { return m_body; }

private:
    TWizardEnableCallback m_next;
    TWizardEnableCallback m_back;
    QVBoxLayout *m_body = nullptr;
};

class TWizardForm : public QDialog
{
    Q_OBJECT

public:
    explicit TWizardForm(QWidget *owner = nullptr);
    ~TWizardForm() override;

    // Shows the wizard modally; true only when it was left through its last page.
    bool Execute();

    void SetContent(TfrmWizardContent *page);
    void SetLastPage(bool last);
    bool LastPage() const { return m_lastPage; }
    bool Finished() const { return m_finished; }
    int PageIndex() const { return m_pageIndex; }
    TfrmWizardContent *Content() const { return m_content; }

    void OnPageNextEnabled(bool enabled, const QString &status);
    void OnPageBackEnabled(bool enabled, const QString &status);

    QLabel *lblStatus = nullptr;
    QGroupBox *grpButtons = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void reject() override;

protected:
    // Creates the page of the index and hands it to SetContent; for an index past the last
    // page calls Finish instead.
    virtual void ShowPage(int index, TWizardDirection direction);
    // The base tells the current page; derived wizards keep what it shows and delete it.
    virtual void LeavePage(TWizardDirection direction);
    virtual int NextPageIndex(TWizardDirection direction);
    // Sets the finished flag and closes the wizard with OK.
    void Finish();

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Move(TWizardDirection direction);
    void PlaceContent();

    QPointer<TfrmWizardContent> m_content;
    int m_pageIndex = -1;
    bool m_finished = false;
    bool m_lastPage = false;
    bool m_started = false;
    bool m_closing = false;
};
