#pragma once

#include <memory>
#include <vector>

// An owning list of objects in the order they were added; deleting an entry frees it. The
// statistics cache and the statistics tables keep their items and results in these.
template <class T>
class TOwnedList
{
public:
    int Count() const { return int(m_items.size()); }
    T *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    T *Add(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    T *Add() { return Add(std::make_unique<T>()); }
    void Delete(int index) { m_items.erase(m_items.begin() + index); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
