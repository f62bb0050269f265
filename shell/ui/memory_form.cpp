/*
 * Shows the process's heap use in a small window that stays on top. A timer and the Tare button
 * both end in Refresh, which asks the IHeapFigures object for its numbers and writes them to two
 * labels. The figures come from the caller or, without one, from an adapter chosen at compile
 * time: sanitizer statistics or glibc's mallinfo2.
 */
#include "shell/ui/memory_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define CQ_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested instead of joined with &&, because a preprocessor without __has_feature could not parse
// the call even behind a defined() test.
#define CQ_SANITIZER_HEAP 1
#endif
#endif

#ifdef CQ_SANITIZER_HEAP
// The sanitizer run time's allocator statistics (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_heap_size();
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

class TSystemHeapFigures final : public IHeapFigures
{
public:
#ifdef CQ_SANITIZER_HEAP
    int64_t CommittedBytes() override { return int64_t(__sanitizer_get_heap_size()); }
    int64_t AllocatedBytes() override { return int64_t(__sanitizer_get_current_allocated_bytes()); }
#else
    // Blocks the arenas hold plus the blocks mapped on their own.
    int64_t CommittedBytes() override
    {
        const struct mallinfo2 info = mallinfo2();
        return int64_t(info.arena) + int64_t(info.hblkhd);
    }
    int64_t AllocatedBytes() override
    {
        const struct mallinfo2 info = mallinfo2();
        // uordblks leaves out blocks mapped on their own, so they are added here too. With 10 MB
        // of arenas, 6 MB of them in use, and one 4 MB mapped block, this gives 10 MB against 14
        // MB committed.
        return int64_t(info.uordblks) + int64_t(info.hblkhd);
    }
#endif
};

} // namespace

std::unique_ptr<IHeapFigures> MakeSystemHeapFigures()
{
    return std::make_unique<TSystemHeapFigures>();
}

TmemoryForm::TmemoryForm(QWidget *parent, std::unique_ptr<IHeapFigures> figures)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_figures(figures ? std::move(figures) : MakeSystemHeapFigures())
{
    setObjectName(QStringLiteral("memoryForm"));
    setWindowTitle(QStringLiteral("memoryForm"));
    // Closing deletes the form, so it must be created with new and a kept pointer dies with the
    // window.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Commited Bytes:"), this), 0, 0);
    m_lblCommited = new QLabel(this);
    m_lblCommited->setObjectName(QStringLiteral("lblCommited"));
    m_lblCommited->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_lblCommited, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Allocated Bytes:"), this), 1, 0);
    m_lblAllocated = new QLabel(this);
    m_lblAllocated->setObjectName(QStringLiteral("lblAllocated"));
    m_lblAllocated->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_lblAllocated, 1, 1);
    auto *tare = new QPushButton(QStringLiteral("Tare"), this);
    tare->setObjectName(QStringLiteral("btnTare"));
    connect(tare, &QPushButton::clicked, this, &TmemoryForm::btnTareClick);
    layout->addWidget(tare, 2, 0, 1, 2);
    // Room for the widest expected figure, so that the window does not change its width as digits
    // come and go.
    layout->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(QStringLiteral("-9,999,999,999,999")));

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &TmemoryForm::Refresh);
    m_timer->start();
    // Fills the labels at once; the first tick comes only after kIntervalMs.
    Refresh();
}

TmemoryForm::~TmemoryForm() = default;

void TmemoryForm::Refresh()
{
    const QLocale locale;
    m_lblCommited->setText(locale.toString(qlonglong(m_figures->CommittedBytes())));
    // Signed: after freeing more than was allocated since the tare the figure is negative.
    const int64_t allocated = m_figures->AllocatedBytes();
    m_lblAllocated->setText(locale.toString(qlonglong(allocated - m_tare)));
}

void TmemoryForm::btnTareClick()
{
    // Only the allocated figure is tared, and the committed one stays absolute. Refresh reads the
    // heap again, so the label can show a little more or less than 0.
    m_tare = m_figures->AllocatedBytes();
    Refresh();
}
