#include "document/resize_maker.h"

#include "document/container.h"
#include "foundation/support_interfaces.h"

tresizemaker::tresizemaker(IContainer &container, IBaseSupportsContainer *surface)
    : m_container(container), m_surface(surface),
      m_outline(std::make_unique<tfocusrectmaker>(surface ? surface->GetOwnerSurface() : nullptr))
{
}

tresizemaker::~tresizemaker() = default;

void tresizemaker::SetState(uint8_t state)
{
    if (!InPlaceAllowed && state == cs_ActiveInPlace)
        state = cs_Selected;
    if (!Selectable && state == cs_Selected)
        state = m_state;
    if (state != m_state) {
        bool allow = true;
        if (OnBeforeChange)
            OnBeforeChange(*this, allow, state, m_state);
        if (allow) {
            m_state = state;
            if (OnStatusChanged)
                OnStatusChanged(m_container.GetContainerControl(), m_state);
            if (m_state == cs_NotSelected)
                m_handle = kNoHandle;
            else if (m_state == cs_ActiveInPlace) {
                if (m_surface)
                    m_surface->SetStateOfOthers(cs_NotSelected, m_container.GetContainerControl(), -1);
                m_handle = kNoHandle;
            }
        }
    }
    m_container.Refresh();
}

void tresizemaker::Notify()
{
    if (OnNotify)
        OnNotify(*this);
}
