#pragma once

// The heap monitor of a layout window's Test menu: the bytes the memory manager has committed
// and the bytes allocated since "Tare", refreshed four times a second. Not modal; it lives
// until it is closed.

#include <QWidget>
#include <cstdint>
#include <memory>

class QLabel;
class QTimer;

// Where the figures come from.
class IHeapFigures
{
public:
    virtual ~IHeapFigures() = default;
    virtual int64_t CommittedBytes() = 0;
    virtual int64_t AllocatedBytes() = 0;
};

// The process's allocator: glibc's arena statistics, or the sanitizer's allocator in a
// sanitizer build (glibc does not see that one).
std::unique_ptr<IHeapFigures> MakeSystemHeapFigures();

class TmemoryForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 250;

    // figures: nullptr takes the process's allocator.
    explicit TmemoryForm(QWidget *parent = nullptr, std::unique_ptr<IHeapFigures> figures = nullptr);
    ~TmemoryForm() override;

    // Shows the figures now.
    void Refresh();
    // The allocated figure counts from the bytes allocated now.
    void btnTareClick();
    int64_t Tare() const { return m_tare; }
    QLabel *CommittedLabel() const { return m_lblCommited; }
    QLabel *AllocatedLabel() const { return m_lblAllocated; }
    QTimer *Timer() const { return m_timer; }

private:
    std::unique_ptr<IHeapFigures> m_figures;
    int64_t m_tare = 0;
    QLabel *m_lblCommited = nullptr;
    QLabel *m_lblAllocated = nullptr;
    QTimer *m_timer = nullptr;
};
