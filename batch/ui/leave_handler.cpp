#include "batch/ui/leave_handler.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>

namespace {

class TLeaveFilter final : public QObject
{
public:
    TLeaveFilter(QWidget *field, std::function<void()> handler) : QObject(field), m_handler(std::move(handler)) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && !m_running && Left(static_cast<QFocusEvent *>(event)->reason())) {
            m_running = true;
            m_handler();
            m_running = false;
        }
        return false;
    }

private:
    // The user moved on (keys, mouse, shortcut). Another window coming to the front or a popup
    // leaves the field where it is; so does a field losing the focus because it or its
    // window goes away, which Qt reports as "other" while the window is torn down.
    bool Left(Qt::FocusReason reason) const
    {
        auto *field = static_cast<QWidget *>(parent());
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
               reason != Qt::OtherFocusReason && field->isVisible();
    }

    std::function<void()> m_handler;
    bool m_running = false; // a message shown by the handler takes the focus too
};

} // namespace

void OnFieldLeft(QWidget *field, std::function<void()> handler)
{
    field->installEventFilter(new TLeaveFilter(field, std::move(handler)));
}
