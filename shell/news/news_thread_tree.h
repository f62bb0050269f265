#pragma once

#include "foundation/options/news_settings.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <deque>
#include <functional>
#include <vector>

// The article tree of one newsgroup: each header hangs below the article its References
// chain ends in, or at the top when an ancestor of the chain is not in the cache.
class TNewsThreadTree : public QAbstractItemModel
{
public:
    struct Node
    {
        tArticleHeader *header = nullptr;
        Node *parent = nullptr;
        int row = 0;
        QString id; // the header's message id (shared, not copied)
        std::vector<Node *> children;
    };

    explicit TNewsThreadTree(QObject *parent = nullptr);
    ~TNewsThreadTree() override;

    // Adds nodes for headers first..last of the group (-1, -1: all); clear empties first.
    // Without a group the tree only empties.
    void Rebuild(tNewsGroup *group, int first, int last, bool clear);
    void Clear();
    // The fonts painting read and unread articles; the model is not owned.
    void SetFonts(const tEZNews *model) { m_fonts = model; }

    const std::vector<Node *> &TopLevel() const { return m_top; }
    tArticleHeader *HeaderAt(const QModelIndex &index) const;
    QModelIndex IndexOf(const tArticleHeader *header) const;
    // Repaints the thread holding index (its top-level node and all below).
    void RepaintThread(const QModelIndex &index);
    // Whether some node below index is unread.
    bool HasUnreadBelow(const QModelIndex &index) const;
    // Tells the model which nodes a view shows collapsed (for the unread-children font).
    std::function<bool(const QModelIndex &)> isExpanded;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Node *NodeAt(const QModelIndex &index) const;
    QModelIndex IndexOfNode(const Node *node, int column = 0) const;
    void AddHeader(tArticleHeader &header, bool notify);
    static bool UnreadBelow(const Node &node);

    // A child's place: its parent (nullptr at the top) and its message id, which views the
    // id a node keeps, or the References text while looking up.
    struct ChildKey
    {
        const Node *parent;
        QStringView id;
        friend bool operator==(const ChildKey &a, const ChildKey &b) { return a.parent == b.parent && a.id == b.id; }
        friend size_t qHash(const ChildKey &k, size_t seed) { return qHashMulti(seed, k.parent, k.id); }
    };

    std::deque<Node> m_nodes; // every node; their addresses stay while the tree holds them
    std::vector<Node *> m_top;
    // (parent node, message id) -> the first such child.
    QHash<ChildKey, Node *> m_firstChild;
    QHash<const tArticleHeader *, Node *> m_nodeOf;
    const tEZNews *m_fonts = nullptr;
};

// The message ids of a References header: split at "<" and ">", blanks skipped, empty
// pieces dropped.
QStringList SplitReferences(const QString &references);
// A date-time value as a short date text of the program's locale.
QString NewsShortDate(double date);
