#pragma once

#include "foundation/options/option_enums.h"

#include <QStringList>

// What the program does at start-up.
class TStartupOptions : public TOptionRecord
{
public:
    TStartupChoices choice = sc_New;
    QString defaultLayout;
    QStringList prevLayouts; // the recently used layouts offered
    bool showOnStartup = true;
    qint32 prevIndex = 0;    // the chosen entry of prevLayouts

    void SetDefaults() { *this = TStartupOptions(); }
    void SetprevLayouts(const QStringList &layouts) { prevLayouts = layouts; }
    // The entry at prevIndex; empty when the index is outside the list.
    QString GetPrevLayout() const;

    QString ClassName() const override { return QStringLiteral("TStartupOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    void Assign(const TOptionRecord &source) override;
};
