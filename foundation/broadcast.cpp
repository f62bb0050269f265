/*
 * Compares two name=formula lists, sends a layout's gate and alias notices to a receiver, and
 * keeps received messages in a bounded queue. Names come from the new list, formulas are compared
 * with the old one, and the alias message goes out after the gate message.
 */
#include "foundation/broadcast.h"

#include "foundation/text_routines.h"

namespace {

// The first line of that name, as the platform's name=value lookup finds it.
const QString *LineNamed(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines)
        if (NameOfLine(line).compare(name, Qt::CaseInsensitive) == 0)
            return &line;
    return nullptr;
}

} // namespace

QStringList ChangedAliasNames(const QStringList &before, const QStringList &after)
{
    QStringList names;
    for (const QString &line : after) {
        const QString name = NameOfLine(line);
        // LineNamed returns an address inside the list itself, so comparing pointers tells the
        // first line of a name from a later repeat.
        if (LineNamed(after, name) != &line)
            continue; // a repeated name: lookups only ever find its first line
        const QString *old = LineNamed(before, name);
        if (!old || ValueOfLine(*old).compare(ValueOfLine(line), Qt::CaseInsensitive) != 0)
            names << name;
    }
    return names;
}

void BroadcastRegionListChange(const QStringList &aliasesBefore, const QStringList &aliasesAfter,
                               const TBroadcastReceiver &receive)
{
    auto aliases = std::make_unique<tAliasChangedMsg>();
    aliases->Names = ChangedAliasNames(aliasesBefore, aliasesAfter);
    receive(std::make_unique<tGateChangedMsg>());
    if (!aliases->Names.isEmpty())
        receive(std::move(aliases));
}

void tBroadcastMsgList::SetCapacity(int32_t n)
{
    m_capacity = n;
    // Zero or less means no limit, so nothing is trimmed.
    if (n > 0)
        TrimTo(n);
}

void tBroadcastMsgList::AddMessage(std::unique_ptr<tBroadcastMsg> message)
{
    // Room is made first: with capacity 100 and 100 held, trimming to 99 leaves 100 after the
    // push.
    if (m_capacity > 0)
        TrimTo(m_capacity - 1);
    m_messages.push_back(std::move(message));
}

void tBroadcastMsgList::TrimTo(int32_t n)
{
    // Both callers pass n of at least 0; a negative n would pop an empty deque.
    while (int32_t(m_messages.size()) > n)
        m_messages.pop_front();
}
