#pragma once

#include "foundation/options/news_settings.h"

// The user's newsgroup reader settings. It has no published properties: the model is stored
// as the binary extra property "eznews" (Int32 version 2, then the model's component stream).
class tNewsOptions : public TOptionRecord
{
public:
    static const QString kDefaultServer;
    static const QString kDefaultGroup;

    tEZNews &EZNews() { return m_news; }
    const tEZNews &EZNews() const { return m_news; }

    // Model defaults, a refresh every 5 minutes, the program's news server as current host
    // and its discussion group as current group (settings "news"/"server" and "news"/"group",
    // kDefaultServer and kDefaultGroup when not set).
    void SetDefaults();

    QString ClassName() const override { return QStringLiteral("tNewsOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;

private:
    tEZNews m_news;
};
