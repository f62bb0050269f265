#include "pageobjects/ui/keyword_chooser.h"

namespace
{
class TNoKeywordChooser final : public IKeywordChooser
{
public:
    QStringList Choose(const TKeywordChoice &, QWidget *) override { return {}; }
};

TNoKeywordChooser g_none;
IKeywordChooser *g_chooser = &g_none;
} // namespace

IKeywordChooser &KeywordChooser()
{
    return *g_chooser;
}

IKeywordChooser *SetKeywordChooser(IKeywordChooser *chooser)
{
    IKeywordChooser *previous = g_chooser == &g_none ? nullptr : g_chooser;
    g_chooser = chooser ? chooser : &g_none;
    return previous;
}
