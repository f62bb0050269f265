/*
 * Carries out the lookups, current-item choices, copying and property listing for a tree of hosts,
 * groups and article headers. The current host, group and article are remembered by name or number
 * instead of by pointer, so a copied tree finds its own children and never points into its source.
 * Group calls on tEZNews first resolve the current host and pass the work to it, so a host must be
 * current before a group can be chosen. Choosing by pointer accepts only an object held in the
 * collection concerned.
 */
#include "foundation/options/news_settings.h"

#include <cmath>

void tArticleHeader::VisitProperties(TPropertyVisitor &v)
{
    v.Integer("Index", Index);
    v.String("Subject", Subject);
    v.DateTime("Date", Date);
    v.Enum("Status", Status);
    v.String("References", References);
    v.String("From", From);
    v.String("MessageID", MessageID);
}

// The class check comes before the copy, so a source of another class raises EInvalidAssign and
// leaves this header unchanged.
void tArticleHeader::Assign(const TOptionRecord &source)
{
    *this = AssignSource<tArticleHeader>(source, "Invalid assign to tArticleHeader");
}

// Searches afresh on each call; if two headers share the number, the first wins. The pointer
// survives later additions, because the collection holds its items through unique_ptr, but not a
// Clear or CopyFrom.
tArticleHeader *tNewsGroup::CurrentArticle()
{
    for (int i = 0; i < ArticleHeaders.Count(); ++i)
        if (ArticleHeaders.Items(i).Index == m_currentArticle)
            return &ArticleHeaders.Items(i);
    return nullptr;
}

void tNewsGroup::SetCurrentArticle(const tArticleHeader *header)
{
    if (!header) {
        m_currentArticle = -1;
        return;
    }
    // Addresses are compared, not numbers: a copy of a header with the same Index is refused, and
    // the earlier choice then stays.
    for (int i = 0; i < ArticleHeaders.Count(); ++i)
        if (&ArticleHeaders.Items(i) == header) {
            m_currentArticle = header->Index;
            return;
        }
    throw Exception(QStringLiteral("Article not found in newsgroup"));
}

void tNewsGroup::SetCurrentArticleByNumber(qint32 number)
{
    // Cleared first so that an unmatched number leaves no current article: with headers 5 and 7,
    // asking for 6 ends at -1.
    m_currentArticle = -1;
    for (int i = 0; i < ArticleHeaders.Count(); ++i)
        if (ArticleHeaders.Items(i).Index == number)
            m_currentArticle = number;
}

void tNewsGroup::MergeHeaders(const tArticleHeaderColl &headers)
{
    for (int i = 0; i < headers.Count(); ++i) {
        ArticleHeaders.Add().Assign(headers.Items(i));
        // The last header in list order decides, not the highest number: merging 12, 15, 14 leaves
        // 14. An empty list changes nothing.
        LastArticleID = headers.Items(i).Index;
    }
}

void tNewsGroup::VisitProperties(TPropertyVisitor &v)
{
    v.String("Name", Name);
    v.Integer("NewArticleChunk", NewArticleChunk);
    v.Integer("LastArticleID", LastArticleID);
    v.String("Host", Host);
    v.Collection("ArticleHeaders", ArticleHeaders);
    v.ExtraInteger("CurrentArticleID", m_currentArticle);
}

void tNewsGroup::Assign(const TOptionRecord &source)
{
    const auto &s = AssignSource<tNewsGroup>(source, "Invalid assign to tNewsGroup");
    Name = s.Name;
    NewArticleChunk = s.NewArticleChunk;
    LastArticleID = s.LastArticleID;
    Host = s.Host;
    // Replaces the headers with deep copies, so pointers to this group's former headers end here.
    // The number copied below finds its header among the new ones.
    ArticleHeaders.CopyFrom(s.ArticleHeaders);
    m_currentArticle = s.m_currentArticle;
}

tNewsGroup &tNewsHost::AddGroup(const QString &name)
{
    const int i = IndexOfGroup(name);
    // An existing group comes back untouched, with its own spelling and headers, even if the name
    // asked for differs in case.
    if (i >= 0)
        return NewsGroupColl.Items(i);
    tNewsGroup &g = NewsGroupColl.Add();
    g.Name = name;
    g.Host = Name;
    return g;
}

int tNewsHost::IndexOfGroup(const QString &name) const
{
    for (int i = 0; i < NewsGroupColl.Count(); ++i)
        if (NewsGroupColl.Items(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

tNewsGroup *tNewsHost::CurrentGroup()
{
    for (int i = 0; i < NewsGroupColl.Count(); ++i)
        if (NewsGroupColl.Items(i).Name == m_currentGroup)
            return &NewsGroupColl.Items(i);
    return nullptr;
}

void tNewsHost::SetCurrentGroup(const tNewsGroup *group)
{
    if (!group) {
        m_currentGroup.clear();
        return;
    }
    for (int i = 0; i < NewsGroupColl.Count(); ++i)
        if (&NewsGroupColl.Items(i) == group) {
            m_currentGroup = group->Name;
            return;
        }
    throw Exception(QStringLiteral("Invalid group in tNewsHost.setCurrentNewsGroup"));
}

void tNewsHost::SetCurrentGroupByName(const QString &name)
{
    const int i = IndexOfGroup(name);
    if (i < 0)
        throw Exception(name + QStringLiteral(" not found in list of active newsgroups"));
    // Passing the stored group instead of the given name keeps the stored spelling, which
    // CurrentGroup needs for its exact match: asking for "Comp.Test" when "comp.test" is held
    // stores "comp.test".
    SetCurrentGroup(&NewsGroupColl.Items(i));
}

void tNewsHost::VisitProperties(TPropertyVisitor &v)
{
    v.String("Name", Name);
    v.Collection("NewsGroupColl", NewsGroupColl);
    v.ExtraString("CurrentNewsGroupID", m_currentGroup);
}

void tNewsHost::Assign(const TOptionRecord &source)
{
    const auto &s = AssignSource<tNewsHost>(source, "Invalid assign to tNewsHost");
    Name = s.Name;
    NewsGroupColl.CopyFrom(s.NewsGroupColl);
    m_currentGroup = s.m_currentGroup;
}

qint64 tEZNews::UpdateIntervalMs() const
{
    // NaN, infinity, zero and negative minutes all mean no refresh; the first two could not be
    // converted to an integer meaningfully.
    if (!std::isfinite(m_updateInterval) || m_updateInterval <= 0)
        return 0;
    // Widened to double before multiplying, to keep float rounding out of the product: 1.5 minutes
    // gives 90000.
    return static_cast<qint64>(std::nearbyint(double(m_updateInterval) * 60000.0));
}

void tEZNews::SetDefaults()
{
    ReadFont = TFont();
    ReadFont.Name = QStringLiteral("Arial");
    UnReadFont = ReadFont;
    // Bold is set between the two copies, so the unread font differs from ReadFont and the next
    // font inherits the bold style.
    UnReadFont.SetStyle(fsBold, true);
    HasUnreadChildredFont = UnReadFont;
    m_updateInterval = 0;
    m_currentHost.clear();
    Hostprop.Clear();
    UseUnreadChildrenFont = true;
    WarnBeforePosting = true;
}

int tEZNews::AddHost(const QString &name, bool makeCurrent)
{
    Hostprop.Add().Name = name;
    if (makeCurrent)
        m_currentHost = name;
    return Hostprop.Count() - 1;
}

int tEZNews::IndexOfHost(const QString &name) const
{
    for (int i = 0; i < Hostprop.Count(); ++i)
        if (Hostprop.Items(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool tEZNews::SetCurrentHostByName(const QString &name)
{
    const int i = IndexOfHost(name);
    if (i < 0)
        return false;
    // Takes the host's own spelling, since CurrentHost compares exactly while this lookup ignores
    // case.
    m_currentHost = Hostprop.Items(i).Name;
    return true;
}

tNewsHost *tEZNews::CurrentHost()
{
    // Without this test a host with an empty name would count as current.
    if (m_currentHost.isEmpty())
        return nullptr;
    for (int i = 0; i < Hostprop.Count(); ++i)
        if (Hostprop.Items(i).Name == m_currentHost)
            return &Hostprop.Items(i);
    return nullptr;
}

void tEZNews::SetCurrentHost(const tNewsHost *host)
{
    if (!host) {
        m_currentHost.clear();
        return;
    }
    for (int i = 0; i < Hostprop.Count(); ++i)
        if (&Hostprop.Items(i) == host) {
            m_currentHost = host->Name;
            return;
        }
    throw Exception(QStringLiteral("Unknown Host in tEZNews.setCurrentHost"));
}

tNewsGroup *tEZNews::CurrentGroup()
{
    tNewsHost *host = CurrentHost();
    return host ? host->CurrentGroup() : nullptr;
}

void tEZNews::SetCurrentGroup(const QString &name)
{
    tNewsHost *host = CurrentHost();
    if (!host)
        throw Exception(QStringLiteral("current host not set properly"));
    // AddGroup returns a reference into this host's own collection, whether found or new, so the
    // address check in SetCurrentGroup succeeds.
    host->SetCurrentGroup(&host->AddGroup(name));
}

void tEZNews::VisitProperties(TPropertyVisitor &v)
{
    v.Font("ReadFont", ReadFont);
    v.Font("UnReadFont", UnReadFont);
    v.Font("HasUnreadChildredFont", HasUnreadChildredFont);
    v.Single("UpdateInterval", m_updateInterval);
    v.Collection("Hostprop", Hostprop);
    v.String("UserEmail", UserEmail);
    v.Boolean("UseUnreadChildrenFont", UseUnreadChildrenFont);
    v.ExtraString("CurrentHostID", m_currentHost);
}

void tEZNews::Assign(const TOptionRecord &source)
{
    const auto &s = AssignSource<tEZNews>(source, "Invalid assign to tEZNews");
    Hostprop.CopyFrom(s.Hostprop);
    UserEmail = s.UserEmail;
    m_currentHost = s.m_currentHost;
    ReadFont = s.ReadFont;
    UnReadFont = s.UnReadFont;
    HasUnreadChildredFont = s.HasUnreadChildredFont;
    m_updateInterval = s.m_updateInterval;
    UseUnreadChildrenFont = s.UseUnreadChildrenFont;
}
