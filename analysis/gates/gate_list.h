#pragma once

#include "analysis/gates/gate.h"

#include <memory>
#include <vector>

// The gates of a gate manager in creation order; owns them.
class tgatelist
{
public:
    tgatelist() = default;
    tgatelist(const tgatelist &other) { AssignFrom(other); }
    tgatelist &operator=(const tgatelist &other)
    {
        AssignFrom(other);
        return *this;
    }
    tgatelist(tgatelist &&) = default;
    tgatelist &operator=(tgatelist &&) = default;

    int Count() const { return int(m_gates.size()); }
    Tgate *GetGate(int index) const { return m_gates.at(size_t(index)).get(); }
    Tgate *Add(std::unique_ptr<Tgate> gate);
    std::unique_ptr<Tgate> Extract(int index);
    void Clear() { m_gates.clear(); }

    // The first gate with that number, nullptr when none.
    Tgate *Find(int32_t number) const;
    int IndexOfNumber(int32_t number) const;

    // Replaces the gates by deep copies of the other list's (rasters included).
    void AssignFrom(const tgatelist &other);

private:
    std::vector<std::unique_ptr<Tgate>> m_gates;
};
