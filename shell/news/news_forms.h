#pragma once

#include "shell/news/news_service.h"

#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;
class QTreeView;
class QLabel;
class QPushButton;
class TSearchMessageForm;

// The compose window of a new article or a reply.
class TCreateMessageForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCreateMessageForm(QWidget *parent = nullptr);

    // Shows the article's subject and body; the caret goes to the start of the body.
    void SetMessage(const nntp::OutgoingArticle &article);
    nntp::OutgoingArticle Message() const;
    // Posts the article: false when nothing was sent (the warning answered No); done gets
    // the error text, empty on success.
    std::function<bool(const nntp::OutgoingArticle &, std::function<void(const QString &)>)> onSend;

    QLineEdit *edtSubject = nullptr;
    QPlainTextEdit *memBody = nullptr;
    QPushButton *btnSend = nullptr;

    void Send();

private:
    nntp::OutgoingArticle m_article;
};

// The forum window: the article tree of the current newsgroup above the current article's text.
class TnewsForm : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit TnewsForm(QWidget *parent = nullptr);
    ~TnewsForm() override;

    void SetNews(TNewsService *service);
    TNewsService *News() const { return m_service; }

    std::function<void()> onClosed;
    std::function<void()> hideNewsPane;

    void GetMessages();
    void NewMessage();
    void Reply();
    void Search();
    TSearchMessageForm *SearchWindow() const { return m_search; }
    // Focuses the current article's node and loads its text.
    void ShowCurrentArticle();

    QTreeView *vstHeaders = nullptr;
    QPlainTextEdit *memBody = nullptr;
    TNewsThreadTree *Tree() const { return m_tree; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void OpenCompose(const nntp::OutgoingArticle &article);
    void OnCurrentChanged(const QModelIndex &current);

    QPointer<TNewsService> m_service;
    TNewsThreadTree *m_tree = nullptr;
    QPointer<TNewsThreadTree> m_previousTree;
    std::function<void()> m_previousArticleChanged;
    QPointer<TSearchMessageForm> m_search;
    bool m_focusing = false;
};

// Searches the cached headers of the current newsgroup.
class TSearchMessageForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSearchMessageForm(TnewsForm *forum);

    // Takes a copy of the search (host, group, model, conditions).
    void SetSearch(const TSearchMessages &search);
    const TSearchMessages &Searching() const { return m_search; }

    void More();
    void Fewer();
    void DoSearch();
    void Clear();
    void GoToMessage();

    QTableWidget *grdSearch = nullptr;
    QRadioButton *rbAny = nullptr;
    QRadioButton *rbAll = nullptr;
    QLabel *lblResults = nullptr;
    QTableWidget *grdResults = nullptr;

private:
    void FillConditions();
    void ShowResults(bool shown);
    void OnMatchClicked();

    TnewsForm *m_forum;
    TSearchMessages m_search;
};
