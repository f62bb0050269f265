/*
 * Owns the gates through unique pointers, so a Tgate pointer stays valid while other gates are
 * added or removed.
 */
#include "analysis/gates/gate_list.h"

Tgate *tgatelist::Add(std::unique_ptr<Tgate> gate)
{
    m_gates.push_back(std::move(gate));
    return m_gates.back().get();
}

std::unique_ptr<Tgate> tgatelist::Extract(int index)
{
    // at() throws on a bad index, negative ones included, before the list is changed.
    std::unique_ptr<Tgate> g = std::move(m_gates.at(size_t(index)));
    m_gates.erase(m_gates.begin() + index);
    return g;
}

Tgate *tgatelist::Find(int32_t number) const
{
    const int i = IndexOfNumber(number);
    return i < 0 ? nullptr : m_gates[size_t(i)].get();
}

int tgatelist::IndexOfNumber(int32_t number) const
{
    for (size_t i = 0; i < m_gates.size(); ++i)
        if (m_gates[i]->number == number)
            return int(i);
    return -1;
}

void tgatelist::AssignFrom(const tgatelist &other)
{
    if (&other == this)
        return;
    // The copies are completed aside, so an exception on the way leaves the present gates in
    // place.
    std::vector<std::unique_ptr<Tgate>> copies;
    copies.reserve(other.m_gates.size());
    for (const auto &g : other.m_gates) {
        auto copy = std::make_unique<Tgate>();
        copy->Setbitsize(g->bitsize());
        copy->Assign(*g);
        copies.push_back(std::move(copy));
    }
    m_gates = std::move(copies);
}
