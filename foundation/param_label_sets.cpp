/*
 * Keeps sets of parameter labels and a list of such sets with one current index. Both own their
 * elements through unique pointers, so copying clones each element and pointers handed out stay
 * valid while a container grows, until the element itself is removed. The list keeps m_current
 * either at -1 or at a position that exists.
 */
#include "foundation/param_label_sets.h"

#include "platform/notify/notifier.h"

TParamLabel *TParamLabelSet::AddLabel()
{
    m_labels.push_back(std::make_unique<TParamLabel>());
    return m_labels.back().get();
}

TParamLabel *TParamLabelSet::GetLabel(int index)
{
    // Unlike GetSet, a bad index throws std::out_of_range; -1 does too, as it becomes a huge
    // size_t.
    return m_labels.at(size_t(index)).get();
}

const TParamLabel *TParamLabelSet::GetLabel(int index) const
{
    return m_labels.at(size_t(index)).get();
}

void TParamLabelSet::DeleteLabel(int index)
{
    if (index >= 0 && index < Count())
        m_labels.erase(m_labels.begin() + index);
}

QString TParamLabelSet::LabelOfParam(int number) const
{
    // Searching from the end lets a later label override an earlier one for the same number.
    for (auto it = m_labels.rbegin(); it != m_labels.rend(); ++it)
        if ((*it)->paramNumber == number)
            return (*it)->paramName;
    return {};
}

QList<int32_t> TParamLabelSet::ParamNumbers() const
{
    QList<int32_t> numbers;
    for (const auto &label : m_labels)
        numbers.append(label->paramNumber);
    return numbers;
}

void TParamLabelSet::Assign(const TParamLabelSet &source)
{
    // Clearing the labels first would otherwise empty the source as well.
    if (&source == this)
        return;
    m_labels.clear();
    for (const auto &label : source.m_labels)
        m_labels.push_back(std::make_unique<TParamLabel>(*label));
    nameOfSet = source.nameOfSet;
}

TParamLabelSet *TParamLabelSetList::GetSet(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_sets[size_t(index)].get();
}

int TParamLabelSetList::AddSet(std::unique_ptr<TParamLabelSet> set)
{
    if (Count() >= MaxSets) {
        Notifier().Warning(QStringLiteral("Parameter Labels"),
                           QStringLiteral("A layout can hold at most %1 parameter label sets.").arg(MaxSets));
        return -1;
    }
    m_sets.push_back(std::move(set));
    return Count() - 1;
}

void TParamLabelSetList::DeleteSet(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_sets.erase(m_sets.begin() + index);
    // Later sets move down one place, so with set 3 current, deleting set 1 makes the current
    // index 2.
    if (index == m_current)
        m_current = -1;
    else if (index < m_current)
        --m_current;
}

void TParamLabelSetList::SetCurrent(int index)
{
    if (index >= -1 && index < Count())
        m_current = index;
}

void TParamLabelSetList::ClearSets()
{
    while (!m_sets.empty())
        m_sets.pop_back();
    m_sets.shrink_to_fit();
    // A current index into an empty list would name a set that is gone.
    m_current = -1;
}

void TParamLabelSetList::AssignFrom(const TParamLabelSetList &other)
{
    if (&other == this)
        return;
    ClearSets();
    for (const auto &set : other.m_sets)
        m_sets.push_back(std::make_unique<TParamLabelSet>(*set));
    // Comes after the copying because SetCurrent checks against the sets present and would ignore
    // the index on an empty list.
    SetCurrent(other.m_current);
}
