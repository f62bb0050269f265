/*
 * Passes a lock's suspend and resume requests to a QWidget through setUpdatesEnabled; the QPointer
 * turns null when the widget is destroyed, and requests are then ignored.
 */
#pragma once

#include "foundation/window_locker.h"

#include <QPointer>
#include <QWidget>

// Suspends a widget's painting for tWindowLocker.
class TWidgetLockTarget final : public ILockableWindow
{
public:
    explicit TWidgetLockTarget(QWidget *widget) : m_widget(widget) {}
    void SetDrawingSuspended(bool suspended) override
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(!suspended);
    }

private:
    QPointer<QWidget> m_widget;
};
