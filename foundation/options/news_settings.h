#pragma once

#include "foundation/options/property_visitor.h"

// The newsgroup reader's settings and cache as plain data: servers, their groups, the
// fetched article headers and read marks. It owns no timer, thread or connection, so copies
// (the preferences dialog's working copy, undo snapshots) are cheap and inert; the news
// service that reads the forum works on this record.

enum tArticleStatus : quint8 { as_unread, as_read };
template <> struct TEnumNames<tArticleStatus>
{
    static constexpr std::array values = {"as_unread", "as_read"};
};

class tArticleHeader : public TOptionRecord
{
public:
    qint32 Index = 0;  // article number on the server
    QString Subject;
    double Date = 0;   // date-time
    tArticleStatus Status = as_unread;
    QString References; // as received
    QString From;
    QString MessageID; // without its angle brackets

    QString ClassName() const override { return QStringLiteral("tArticleHeader"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};

using tArticleHeaderColl = TOwnedCollection<tArticleHeader>;

class tNewsGroup : public TOptionRecord
{
public:
    QString Name;
    qint32 NewArticleChunk = 10; // a fetch asks for this many + 1 numbers at a time
    qint32 LastArticleID = -1;   // number of the last header fetched; -1 none
    QString Host;                // name of its server
    tArticleHeaderColl ArticleHeaders;

    // The header whose number is the current article, or none.
    tArticleHeader *CurrentArticle();
    qint32 CurrentArticleNumber() const { return m_currentArticle; }
    // A header of another group raises "Article not found in newsgroup"; none clears.
    void SetCurrentArticle(const tArticleHeader *header);
    // A number that no header has makes the current article none.
    void SetCurrentArticleByNumber(qint32 number);
    // Appends fetched headers in order and moves LastArticleID to the last one's number.
    void MergeHeaders(const tArticleHeaderColl &headers);

    QString ClassName() const override { return QStringLiteral("tNewsGroup"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;

private:
    qint32 m_currentArticle = -1;
};

using tNewsGroupColl = TOwnedCollection<tNewsGroup>;

class tNewsHost : public TOptionRecord
{
public:
    QString Name; // the server's host name
    tNewsGroupColl NewsGroupColl;

    // Appends a group of that name (its Host this server) unless one exists; returns it.
    tNewsGroup &AddGroup(const QString &name);
    // Compared without regard to case; -1 when absent.
    int IndexOfGroup(const QString &name) const;
    // The group whose name equals the current group's name exactly, or none.
    tNewsGroup *CurrentGroup();
    // A group of another host raises "Invalid group in tNewsHost.setCurrentNewsGroup".
    void SetCurrentGroup(const tNewsGroup *group);
    // An unknown name raises the name + " not found in list of active newsgroups".
    void SetCurrentGroupByName(const QString &name);

    QString ClassName() const override { return QStringLiteral("tNewsHost"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;

private:
    QString m_currentGroup;
};

using tNewsHostColl = TOwnedCollection<tNewsHost>;

class tEZNews : public TOptionRecord
{
public:
    tEZNews() { SetDefaults(); }

    TFont ReadFont;
    TFont UnReadFont;
    TFont HasUnreadChildredFont;
    tNewsHostColl Hostprop;
    QString UserEmail; // kept equal to the user's UserEmail preference
    bool UseUnreadChildrenFont = true;
    bool WarnBeforePosting = true; // not stored: true again at every start

    // Minutes between automatic refreshes; 0 = none. The news service arms its timer from it.
    float UpdateInterval() const { return m_updateInterval; }
    void SetUpdateInterval(float minutes) { m_updateInterval = minutes; }
    // The refresh period in milliseconds (minutes x 60000, rounded); 0 = no refresh.
    qint64 UpdateIntervalMs() const;

    // Fonts as created, no refresh, no hosts, no current host.
    void SetDefaults();

    // Appends a host; returns its index.
    int AddHost(const QString &name, bool makeCurrent);
    int IndexOfHost(const QString &name) const; // without regard to case
    bool SetCurrentHostByName(const QString &name);
    // The host whose name equals the current host name exactly, or none.
    tNewsHost *CurrentHost();
    // A host of another model raises "Unknown Host in tEZNews.setCurrentHost".
    void SetCurrentHost(const tNewsHost *host);
    tNewsGroup *CurrentGroup();
    // Adds the group to the current host when absent and makes it current; without a
    // current host raises "current host not set properly".
    void SetCurrentGroup(const QString &name);
    QString CurrentHostID() const { return m_currentHost; }

    QString ClassName() const override { return QStringLiteral("tEZNews"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;

private:
    float m_updateInterval = 0;
    QString m_currentHost;
};
