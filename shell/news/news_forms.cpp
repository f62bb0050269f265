/*
 * Builds the compose, forum and search windows and turns their clicks into calls on a
 * TNewsService. Choosing a row in the forum tree runs OnCurrentChanged, then the service's
 * SetCurrentArticle, whose callback runs ShowCurrentArticle; that asks for the text and fills the
 * lower pane when it arrives. The search window edits its own copy of a TSearchMessages and opens
 * a hit by moving the service to its host, group and article, in that order. The windows delete
 * themselves on close, so callbacks that may come late check a QPointer first.
 */
#include "shell/news/news_forms.h"

#include "platform/notify/notifier.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Cytoquill");

// Column 0 of a selected row is painted in white.
class THeaderDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base call comes first because it copies the model's own foreground colour into the Text
    // role and would overwrite a white set earlier. Both roles are set so that the text is white
    // whichever one the style uses for a selected cell.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == 0 && (option->state & QStyle::State_Selected)) {
            option->palette.setColor(QPalette::HighlightedText, Qt::white);
            option->palette.setColor(QPalette::Text, Qt::white);
        }
    }
};

// The header tree. Taking the focus does not make the first article current: that would
// mark it read and fetch its text without the user choosing it.
class THeaderTree final : public QTreeView
{
public:
    using QTreeView::QTreeView;

protected:
    // The handler QTreeView inherits makes the first row current when none is, so the call goes
    // past it to QAbstractScrollArea. The update then repaints the selection, whose colours can
    // depend on the focus.
    void focusInEvent(QFocusEvent *event) override
    {
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
    }
};

// The drop-down of the search field column.
class TFieldDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->addItems({QStringLiteral("Subject"), QStringLiteral("Sender")});
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Writing the text raises the grid's cellChanged, and the search form's handler turns it
        // into the condition's SearchField.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }
};

QString PlainTitle(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace

// ---- compose window ----

TCreateMessageForm::TCreateMessageForm(QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Compose Message"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Subject"), this));
    edtSubject = new QLineEdit(this);
    edtSubject->setObjectName(QStringLiteral("edtSubject"));
    row->addWidget(edtSubject);
    layout->addLayout(row);
    memBody = new QPlainTextEdit(this);
    memBody->setObjectName(QStringLiteral("memBody"));
    layout->addWidget(memBody);
    auto *buttons = new QDialogButtonBox(this);
    // The box's accepted signal is left unconnected: a click only starts Send, and the window
    // closes once the post has succeeded.
    btnSend = buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    setFixedSize(560, 420); // a single border: the window is not resized
    // SetMessage comes through here too when it sets a subject. An empty subject on a new window
    // is no change, so the title stays Compose Message until the user types.
    connect(edtSubject, &QLineEdit::textChanged, this,
            [this](const QString &s) { setWindowTitle(QStringLiteral("New Message: ") + PlainTitle(s)); });
    connect(btnSend, &QPushButton::clicked, this, &TCreateMessageForm::Send);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
}

// Keeps the whole article, since the fields without a widget, such as the references, must come
// back unchanged from Message.
void TCreateMessageForm::SetMessage(const nntp::OutgoingArticle &article)
{
    m_article = article;
    edtSubject->setText(article.subject);
    memBody->setPlainText(article.body.join(QLatin1Char('\n')));
    QTextCursor c = memBody->textCursor();
    c.movePosition(QTextCursor::Start);
    memBody->setTextCursor(c);
}

// Starts from the article given to SetMessage and replaces only subject and body. An empty body
// yields one empty line, not an empty list.
nntp::OutgoingArticle TCreateMessageForm::Message() const
{
    nntp::OutgoingArticle a = m_article;
    a.subject = edtSubject->text();
    a.body = memBody->toPlainText().split(QLatin1Char('\n'));
    return a;
}

// If onSend returns true, the button stays disabled until the callback runs: an error enables it
// again, success closes the window. If onSend returns false or throws, sent is still false and the
// last lines enable the button at once.
void TCreateMessageForm::Send()
{
    if (!onSend)
        return;
    // onSend can put a question to the user, and the window may be closed and deleted before it
    // returns or before the callback runs. Both places check this pointer before touching a
    // member.
    QPointer<TCreateMessageForm> self(this);
    bool sent = false;
    try {
        btnSend->setEnabled(false); // one post at a time; the busy cursor shows meanwhile
        sent = onSend(Message(), [self](const QString &error) {
            if (!self)
                return;
            self->btnSend->setEnabled(true);
            if (!error.isEmpty()) {
                Notifier().Error(kCaption, error); // the text stays for another try
                return;
            }
            self->close();
        });
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
    if (!sent && self) // nothing went out (answered No, or refused at once): the composed text stays
        btnSend->setEnabled(true);
}

// ---- forum window ----

TnewsForm::TnewsForm(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Marrowby Software Forums"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(body);
    const auto addButton = [&](const char *name, const char *text, void (TnewsForm::*slot)()) {
        QAction *a = bar->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    addButton("btnGetMessage", "Get Messages", &TnewsForm::GetMessages);
    addButton("btnNewMessage", "New Message", &TnewsForm::NewMessage);
    addButton("btnReply", "Reply", &TnewsForm::Reply);
    addButton("btnSearch", "Search", &TnewsForm::Search);
    QAction *closeAction = bar->addAction(QStringLiteral("Close"));
    closeAction->setObjectName(QStringLiteral("btnClose"));
    // The news pane is hidden here and not in closeEvent, so closing by the window frame does not
    // call hideNewsPane.
    connect(closeAction, &QAction::triggered, this, [this] {
        if (hideNewsPane)
            hideNewsPane();
        close();
    });
    layout->addWidget(bar);
    auto *splitter = new QSplitter(Qt::Vertical, body);
    splitter->setObjectName(QStringLiteral("RzSplitter1"));
    vstHeaders = new THeaderTree(splitter);
    vstHeaders->setObjectName(QStringLiteral("vstHeaders"));
    vstHeaders->setItemDelegate(new THeaderDelegate(vstHeaders));
    vstHeaders->header()->setSectionsMovable(true);
    vstHeaders->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_tree = new TNewsThreadTree(this);
    m_tree->isExpanded = [this](const QModelIndex &i) { return vstHeaders->isExpanded(i); };
    vstHeaders->setModel(m_tree);
    memBody = new QPlainTextEdit(splitter);
    memBody->setObjectName(QStringLiteral("memBody"));
    memBody->setReadOnly(true);
    splitter->setStretchFactor(0, 49);
    splitter->setStretchFactor(1, 51);
    splitter->setSizes({490, 510});
    layout->addWidget(splitter);
    setWidget(body);
    // The selection model is created by setModel, so this connection has to come after it, and
    // would have to be made again if the view were given another model.
    connect(vstHeaders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { OnCurrentChanged(current); });
    // A collapsed thread's font depends on its children.
    connect(vstHeaders, &QTreeView::expanded, m_tree, &TNewsThreadTree::RepaintThread);
    connect(vstHeaders, &QTreeView::collapsed, m_tree, &TNewsThreadTree::RepaintThread);
}

// Gives the service back the callback and tree it had before SetNews. The installed callback
// captures this, so leaving it in place would have the service call into a destroyed window. An
// earlier tree that is gone by now is passed as null, which AttachTree accepts.
TnewsForm::~TnewsForm()
{
    if (m_service) {
        m_service->onCurrentArticleChanged = m_previousArticleChanged;
        m_service->AttachTree(m_previousTree);
    }
}

// Saves the service's present tree and callback before installing its own. The service must not be
// null, and SetNews is meant to run once per window: a second call would save the window's own
// tree and callback as the earlier ones.
void TnewsForm::SetNews(TNewsService *service)
{
    m_service = service;
    m_previousTree = service->Tree();
    m_previousArticleChanged = service->onCurrentArticleChanged;
    service->AttachTree(m_tree);
    service->onCurrentArticleChanged = [this] { ShowCurrentArticle(); };
    // Before the window is laid out the tree has no useful width, so at least 600 is assumed. Each
    // column gets the width divided by 3.5: 171 pixels at 600, 300 at 1050, which leaves about a
    // seventh free.
    const int w = std::max(vstHeaders->width(), 600);
    for (int c = 0; c < 3; ++c)
        vstHeaders->setColumnWidth(c, int(std::lround(w / 3.5)));
}

void TnewsForm::closeEvent(QCloseEvent *event)
{
    if (onClosed)
        onClosed();
    QMdiSubWindow::closeEvent(event);
}

void TnewsForm::GetMessages()
{
    if (m_service)
        m_service->RefreshCurrentGroup();
}

// The compose window has no parent and can outlive the forum window, so onSend captures a guarded
// pointer to the service and nothing of this form. The exception for a vanished service is caught
// in TCreateMessageForm::Send, which shows it and keeps the text.
void TnewsForm::OpenCompose(const nntp::OutgoingArticle &article)
{
    auto *compose = new TCreateMessageForm;
    compose->SetMessage(article);
    QPointer<TNewsService> service = m_service;
    compose->onSend = [service](const nntp::OutgoingArticle &a, std::function<void(const QString &)> done) {
        if (!service)
            throw Exception(QStringLiteral("Cannot send message when no host is set"));
        return service->PostMessage(a, std::move(done));
    };
    compose->show();
}

void TnewsForm::NewMessage()
{
    if (hideNewsPane)
        hideNewsPane();
    if (!m_service || !m_service->Model() || m_service->Model()->UserEmail.isEmpty()) {
        Notifier().Error(kCaption, QStringLiteral("You cannot write a new message without specifying a return email "
                                                  "address. Please go to File->Edit Preferences and enter a return "
                                                  "email address."));
        return;
    }
    try {
        OpenCompose(m_service->NewMessage());
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
}

void TnewsForm::Reply()
{
    if (hideNewsPane)
        hideNewsPane();
    if (!m_service || !m_service->Model() || m_service->Model()->UserEmail.isEmpty()) {
        Notifier().Error(kCaption, QStringLiteral("You cannot reply to a message without specifying a return email "
                                                  "address. Please go to File->Edit Preferences and enter a return "
                                                  "email address."));
        return;
    }
    try {
        // Quotes the text as the pane shows it, one list entry per line. The result is empty when
        // no article is current.
        const auto reply = m_service->ReplyMessage(memBody->toPlainText().split(QLatin1Char('\n')));
        if (!reply) {
            Notifier().Error(kCaption, QStringLiteral("Please select a message to reply to"));
            return;
        }
        OpenCompose(*reply);
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
}

// Keeps at most one search window. While it is open, a further call just raises it with the host
// and group it started with; closing deletes it and clears the guarded pointer, so the next call
// builds a new one from the current host and group.
void TnewsForm::Search()
{
    if (m_search) {
        m_search->show();
        m_search->raise();
        return;
    }
    if (!m_service || !m_service->Model())
        return;
    tEZNews *model = m_service->Model();
    TSearchMessages s;
    s.EZNews = model;
    if (tNewsHost *h = model->CurrentHost())
        s.Host = h->Name;
    if (tNewsGroup *g = model->CurrentGroup())
        s.NewsGroup = g->Name;
    m_search = new TSearchMessageForm(this);
    m_search->SetSearch(s);
    m_search->adjustSize();
    // Centred on the screen, not over the forum window.
    if (const QScreen *screen = this->screen()) {
        QRect frame = m_search->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_search->move(frame.topLeft());
    }
    m_search->show();
}

// The m_focusing test breaks a circle: ShowCurrentArticle sets the tree's current row itself, and
// without the test that would select the article again and load its text twice.
void TnewsForm::OnCurrentChanged(const QModelIndex &current)
{
    if (!m_service || m_focusing)
        return;
    try {
        m_service->SetCurrentArticle(m_tree->HeaderAt(current));
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
}

void TnewsForm::ShowCurrentArticle()
{
    // Cleared first so that the previous text does not stand under the new header while the new
    // one loads. The pane also stays empty when no article is current or the load fails.
    memBody->clear();
    if (!m_service || !m_service->Model())
        return;
    tNewsGroup *g = m_service->Model()->CurrentGroup();
    tArticleHeader *a = g ? g->CurrentArticle() : nullptr;
    if (!a)
        return;
    const QModelIndex i = m_tree->IndexOf(a);
    // After a click the row is already current and nothing moves; after GoToMessage the tree is
    // made to follow. An article without a row in the tree still gets its text loaded.
    if (i.isValid() && vstHeaders->currentIndex() != i) {
        m_focusing = true;
        vstHeaders->setCurrentIndex(i);
        vstHeaders->scrollTo(i);
        m_focusing = false;
    }
    QPointer<TnewsForm> self(this);
    // The reply comes later, or not at all: the service drops it when another article or group has
    // become current meanwhile. So only the window itself needs checking here.
    m_service->GetArticleBody([self](const QStringList &lines, const QString &error) {
        if (!self)
            return;
        if (!error.isEmpty()) {
            Notifier().Error(kCaption, error);
            return;
        }
        self->memBody->setPlainText(lines.join(QLatin1Char('\n')));
    });
}

// ---- search window ----

TSearchMessageForm::TSearchMessageForm(TnewsForm *forum) : QDialog(forum), m_forum(forum)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Search For Messages"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    // The dialog follows its layout's size hint, so it shrinks and grows as ShowResults hides and
    // shows the result grid.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    grdSearch = new QTableWidget(0, 2, this);
    grdSearch->setObjectName(QStringLiteral("grdSearch"));
    grdSearch->setHorizontalHeaderLabels({QStringLiteral("Search Field"), QStringLiteral("Search For:")});
    grdSearch->setItemDelegateForColumn(0, new TFieldDelegate(grdSearch));
    grdSearch->horizontalHeader()->setStretchLastSection(true);
    grdSearch->setColumnWidth(0, 140);
    grdSearch->setMinimumWidth(480);
    grdSearch->setFixedHeight(140);
    layout->addWidget(grdSearch);
    auto *match = new QGroupBox(this);
    auto *matchLayout = new QHBoxLayout(match);
    rbAny = new QRadioButton(QStringLiteral("Match any of the following"), match);
    rbAll = new QRadioButton(QStringLiteral("Match all of the following"), match);
    rbAny->setChecked(true);
    matchLayout->addWidget(rbAny);
    matchLayout->addWidget(rbAll);
    layout->addWidget(match);
    auto *buttons = new QHBoxLayout;
    const auto addButton = [&](const char *text, void (TSearchMessageForm::*slot)()) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        // In a dialog, Enter presses an auto-default button; switching that off keeps Enter in the
        // grid from starting one of these actions.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    addButton("More", &TSearchMessageForm::More);
    addButton("Fewer", &TSearchMessageForm::Fewer);
    addButton("Search", &TSearchMessageForm::DoSearch);
    addButton("Clear", &TSearchMessageForm::Clear);
    addButton("Go To Message", &TSearchMessageForm::GoToMessage);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    lblResults = new QLabel(QStringLiteral("Search Results"), this);
    layout->addWidget(lblResults);
    grdResults = new QTableWidget(0, 3, this);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    grdResults->setHorizontalHeaderLabels({QStringLiteral("Sender"), QStringLiteral("Subject"), QStringLiteral("Date")});
    grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResults->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResults->horizontalHeader()->setStretchLastSection(true);
    grdResults->setWordWrap(false);
    grdResults->setColumnWidth(0, 160);
    grdResults->setColumnWidth(1, 220);
    grdResults->setFixedHeight(220);
    layout->addWidget(grdResults);
    connect(rbAny, &QRadioButton::clicked, this, &TSearchMessageForm::OnMatchClicked);
    connect(rbAll, &QRadioButton::clicked, this, &TSearchMessageForm::OnMatchClicked);
    connect(grdResults, &QTableWidget::cellDoubleClicked, this, [this] { GoToMessage(); });
    // Row i of the grid stands for Conditions[i], and an edit reaches the search through this
    // handler. Column 0 is stored as a number, 1 for Sender and 0 for other text; column 1 is
    // stored as typed.
    connect(grdSearch, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (row < 0 || size_t(row) >= m_search.Conditions.size())
            return;
        const QString text = grdSearch->item(row, column) ? grdSearch->item(row, column)->text() : QString();
        if (column == 0)
            m_search.Conditions[size_t(row)].SearchField = text == QLatin1String("Sender") ? 1 : 0;
        else
            m_search.Conditions[size_t(row)].SearchText = text;
    });
    ShowResults(false);
}

// The copied results point at headers found by an earlier search, so they are dropped, as is the
// callback, which belongs to the search copied from. An empty list gets one blank condition, the
// same minimum that Fewer keeps.
void TSearchMessageForm::SetSearch(const TSearchMessages &search)
{
    m_search = search;
    m_search.Results.clear();
    if (m_search.Conditions.empty())
        m_search.Conditions.emplace_back();
    m_search.OnSearchDone = nullptr;
    FillConditions();
    ShowResults(false);
}

// Rebuilds the whole grid from the conditions. setItem raises cellChanged, whose handler would
// write the cells back into the conditions while they are being read, so the signals are blocked.
// The table owns the items and frees those it replaces.
void TSearchMessageForm::FillConditions()
{
    const QSignalBlocker block(grdSearch);
    grdSearch->setRowCount(int(m_search.Conditions.size()));
    for (size_t i = 0; i < m_search.Conditions.size(); ++i) {
        const auto &c = m_search.Conditions[i];
        grdSearch->setItem(int(i), 0,
                           new QTableWidgetItem(c.SearchField == 1 ? QStringLiteral("Sender") : QStringLiteral("Subject")));
        grdSearch->setItem(int(i), 1, new QTableWidgetItem(c.SearchText));
    }
}

void TSearchMessageForm::ShowResults(bool shown)
{
    lblResults->setVisible(shown);
    grdResults->setVisible(shown);
    adjustSize();
}

// The new row takes its operator from the radio buttons as they stand: 0 joins with or, 1 with
// and, as TSearchMessages::Matches reads it.
void TSearchMessageForm::More()
{
    tSearchInstruction c;
    c.Operator = rbAny->isChecked() ? 0 : 1;
    m_search.Conditions.push_back(c);
    FillConditions();
}

void TSearchMessageForm::Fewer()
{
    if (m_search.Conditions.size() <= 1) {
        Notifier().Error(kCaption, QStringLiteral("Must have at least one search condition"));
        return;
    }
    m_search.Conditions.pop_back();
    FillConditions();
}

// Starts at 1 because the first condition has nothing before it to join, and Matches does not read
// its operator. With three conditions and "all" chosen, entries 1 and 2 get operator 1.
void TSearchMessageForm::OnMatchClicked()
{
    const int op = rbAny->isChecked() ? 0 : 1;
    for (size_t i = 1; i < m_search.Conditions.size(); ++i)
        m_search.Conditions[i].Operator = op;
}

// Searches the cached headers without the network. Moving the focus back to the grid closes an
// open cell editor, which commits its text through cellChanged before the conditions are used. If
// the search throws, the result grid keeps the rows it had.
void TSearchMessageForm::DoSearch()
{
    // An edit still open in the grid counts.
    if (QWidget *editor = grdSearch->focusWidget(); editor && editor != grdSearch)
        grdSearch->setFocus();
    if (m_forum && m_forum->News())
        m_search.EZNews = m_forum->News()->Model(); // the record in force, never an older one
    try {
        m_search.Search();
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
        return;
    }
    grdResults->setRowCount(int(m_search.Results.size()));
    for (size_t i = 0; i < m_search.Results.size(); ++i) {
        const tArticleHeader *h = m_search.Results[i];
        auto *sender = new QTableWidgetItem(h->From);
        sender->setData(Qt::UserRole, h->Index); // the number outlives a replaced cache
        grdResults->setItem(int(i), 0, sender);
        grdResults->setItem(int(i), 1, new QTableWidgetItem(h->Subject));
        grdResults->setItem(int(i), 2, new QTableWidgetItem(NewsShortDate(h->Date)));
    }
    ShowResults(true);
}

// Goes back to one blank condition. The radio buttons keep their setting, and the next More reads
// it.
void TSearchMessageForm::Clear()
{
    m_search.Results.clear();
    m_search.Conditions.clear();
    m_search.Conditions.emplace_back();
    grdResults->setRowCount(0);
    FillConditions();
    ShowResults(false);
}

// The order matters: a group name belongs to a host and an article number to a group. The host
// searched may no longer be the current one, so it is set by name first, and one that is missing
// is reported.
void TSearchMessageForm::GoToMessage()
{
    const int row = grdResults->currentRow();
    const QTableWidgetItem *item = row >= 0 ? grdResults->item(row, 0) : nullptr;
    if (!item || !m_forum || !m_forum->News())
        return;
    TNewsService *service = m_forum->News();
    tEZNews *model = service->Model();
    if (!model)
        return;
    try {
        const qint32 number = item->data(Qt::UserRole).toInt();
        if (!model->SetCurrentHostByName(m_search.Host))
            throw Exception(m_search.Host + QStringLiteral(" not found in list of available News Servers"));
        service->SetCurrentGroup(m_search.NewsGroup); // rebuilds the tree and refreshes the group
        // This ends in ShowCurrentArticle through the service's callback, which looks for the row
        // in the tree that SetCurrentGroup has just rebuilt.
        service->SetCurrentArticleByIndex(number);
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
}
