#pragma once

// The page object an undo item acts on. An object that was deleted and restored by undo is a
// new object, so the item finds it again through its layout by internal identifier when it is
// undone; an object that belongs to no layout is held directly.

#include "foundation/layout_interfaces.h"

#include <QObject>
#include <cstdint>

template <class T>
class TPlotReference
{
public:
    TPlotReference() = default;
    explicit TPlotReference(T *object) { Set(object); }

    void Set(T *object)
    {
        m_object = object;
        m_layout = object ? object->GetNewChild() : nullptr;
        m_id = object ? object->GetInternalID() : -1;
    }
    // nullptr when the layout no longer holds an object of that identifier and class.
    T *Get() const
    {
        if (m_layout)
            return dynamic_cast<T *>(m_layout->GetPlotById(m_id));
        return m_object;
    }
    bool IsSet() const { return m_object != nullptr; }
    int32_t ID() const { return m_id; }
    IBaseLayout *Layout() const { return m_layout; }

private:
    T *m_object = nullptr;
    IBaseLayout *m_layout = nullptr;
    int32_t m_id = -1;
};
