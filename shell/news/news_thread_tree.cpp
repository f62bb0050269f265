#include "shell/news/news_thread_tree.h"

#include "platform/nntp/nntp_reply.h"

#include <QBrush>
#include <QLocale>

namespace {

// Calls take(id) for each message id of a References header, in order, as views into it.
template <typename Take> void ForEachReference(QStringView all, Take take)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != QLatin1Char('<') && all[i] != QLatin1Char('>'))
            continue;
        const QStringView piece = all.mid(start, i - start).trimmed();
        if (!piece.isEmpty() && !take(piece))
            return;
        start = i + 1;
    }
}

} // namespace

QStringList SplitReferences(const QString &references)
{
    QStringList ids;
    ForEachReference(references, [&ids](QStringView id) {
        ids << id.toString();
        return true;
    });
    return ids;
}

QString NewsShortDate(double date)
{
    return QLocale().toString(nntp::DateFromDays(date).toLocalTime().date(), QLocale::ShortFormat);
}

TNewsThreadTree::TNewsThreadTree(QObject *parent) : QAbstractItemModel(parent) {}

TNewsThreadTree::~TNewsThreadTree() = default;

void TNewsThreadTree::Clear()
{
    beginResetModel();
    m_top.clear();
    m_firstChild.clear();
    m_nodeOf.clear();
    m_nodes.clear();
    endResetModel();
}

void TNewsThreadTree::Rebuild(tNewsGroup *group, int first, int last, bool clear)
{
    if (clear || !group)
        Clear();
    if (!group)
        return;
    if (first < 0 && last < 0) {
        first = 0;
        last = group->ArticleHeaders.Count() - 1;
    }
    first = std::max(first, 0);
    last = std::min(last, group->ArticleHeaders.Count() - 1);
    const bool bulk = clear && first == 0;
    if (bulk) {
        beginResetModel();
        m_firstChild.reserve(last + 1);
        m_nodeOf.reserve(last + 1);
        m_top.reserve(size_t(last + 1));
    }
    for (int i = first; i <= last; ++i)
        AddHeader(group->ArticleHeaders.Items(i), !bulk);
    if (bulk)
        endResetModel();
}

void TNewsThreadTree::AddHeader(tArticleHeader &header, bool notify)
{
    // Walk down the chain of ids; an id not found among the children reached puts the
    // header at the top.
    Node *parentNode = nullptr;
    ForEachReference(header.References, [&](QStringView id) {
        parentNode = m_firstChild.value(ChildKey{parentNode, id}, nullptr);
        return parentNode != nullptr;
    });
    auto &siblings = parentNode ? parentNode->children : m_top;
    const int row = int(siblings.size());
    if (notify)
        beginInsertRows(parentNode ? IndexOfNode(parentNode) : QModelIndex(), row, row);
    Node &node = m_nodes.emplace_back();
    node.header = &header;
    node.parent = parentNode;
    node.row = row;
    node.id = header.MessageID;
    siblings.push_back(&node);
    Node *&first = m_firstChild[ChildKey{parentNode, node.id}];
    if (!first) // the first child with an id keeps it
        first = &node;
    m_nodeOf.insert(&header, &node);
    if (notify)
        endInsertRows();
}

TNewsThreadTree::Node *TNewsThreadTree::NodeAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : nullptr;
}

QModelIndex TNewsThreadTree::IndexOfNode(const Node *node, int column) const
{
    return node ? createIndex(node->row, column, const_cast<Node *>(node)) : QModelIndex();
}

tArticleHeader *TNewsThreadTree::HeaderAt(const QModelIndex &index) const
{
    const Node *n = NodeAt(index);
    return n ? n->header : nullptr;
}

QModelIndex TNewsThreadTree::IndexOf(const tArticleHeader *header) const
{
    return IndexOfNode(m_nodeOf.value(header, nullptr));
}

bool TNewsThreadTree::UnreadBelow(const Node &node)
{
    for (const auto &c : node.children)
        if (c->header->Status == as_unread || UnreadBelow(*c))
            return true;
    return false;
}

bool TNewsThreadTree::HasUnreadBelow(const QModelIndex &index) const
{
    const Node *n = NodeAt(index);
    return n && UnreadBelow(*n);
}

void TNewsThreadTree::RepaintThread(const QModelIndex &index)
{
    const Node *n = NodeAt(index);
    if (!n)
        return;
    while (n->parent)
        n = n->parent;
    // The whole thread: its top-level row and every row below it.
    std::function<void(const Node &)> touch = [&](const Node &node) {
        emit dataChanged(IndexOfNode(&node, 0), IndexOfNode(&node, 2));
        for (const auto &c : node.children)
            touch(*c);
    };
    touch(*n);
}

QModelIndex TNewsThreadTree::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column > 2 || row < 0)
        return {};
    const Node *p = NodeAt(parent);
    const auto &siblings = p ? p->children : m_top;
    if (row >= int(siblings.size()))
        return {};
    return createIndex(row, column, siblings[size_t(row)]);
}

QModelIndex TNewsThreadTree::parent(const QModelIndex &child) const
{
    const Node *n = NodeAt(child);
    return n ? IndexOfNode(n->parent) : QModelIndex();
}

int TNewsThreadTree::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const Node *p = NodeAt(parent);
    return int(p ? p->children.size() : m_top.size());
}

int TNewsThreadTree::columnCount(const QModelIndex &) const { return 3; }

QVariant TNewsThreadTree::data(const QModelIndex &index, int role) const
{
    const Node *n = NodeAt(index);
    if (!n)
        return {};
    const tArticleHeader &h = *n->header;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return h.Subject;
        case 1:
            return h.From;
        default:
            return NewsShortDate(h.Date);
        }
    case Qt::FontRole: {
        if (!m_fonts)
            return {};
        if (h.Status == as_unread)
            return m_fonts->UnReadFont.ToQFont();
        const QModelIndex first = IndexOfNode(n);
        const bool collapsed = !isExpanded || !isExpanded(first);
        if (m_fonts->UseUnreadChildrenFont && !n->children.empty() && collapsed && UnreadBelow(*n))
            return m_fonts->HasUnreadChildredFont.ToQFont();
        return m_fonts->ReadFont.ToQFont();
    }
    default:
        return {};
    }
}

QVariant TNewsThreadTree::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const names[] = {"Subject", "Sender", "Date"};
    return section >= 0 && section < 3 ? QString::fromLatin1(names[section]) : QVariant();
}
