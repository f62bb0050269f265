/*
 * Updates a page's objects in two steps: those that can read ahead do so in parallel, then the
 * calling thread rebuilds the objects one by one. The list of readers links the steps, and a guard
 * over it discards leftover reads at the end.
 */
#include "document/read_ahead_update.h"

#include "analysis/overlays/read_ahead.h"
#include "document/core_form.h"
#include "platform/parallel/parallel.h"

namespace
{
// Drops the reads that no rebuild took, however the updates end.
class TDiscardLeft
{
public:
    explicit TDiscardLeft(const std::vector<IReadsAhead *> &readers) : m_readers(readers) {}
    ~TDiscardLeft()
    {
        for (IReadsAhead *reader : m_readers)
            reader->DiscardReadAhead();
    }
    TDiscardLeft(const TDiscardLeft &) = delete;
    TDiscardLeft &operator=(const TDiscardLeft &) = delete;

private:
    const std::vector<IReadsAhead *> &m_readers;
};
} // namespace

void UpdateContentsReadingAhead(const std::vector<Tcoreform *> &objects)
{
    TReadAheadBatch batch;
    std::vector<IReadsAhead *> readers;
    // Declared after readers, so it is destroyed first and the list still exists then; holding a
    // reference, it also sees the readers added below.
    const TDiscardLeft discard(readers);
    for (Tcoreform *object : objects)
        if (auto *reader = dynamic_cast<IReadsAhead *>(object); reader && object->RebuildsAtUpdate())
            if (reader->PrepareReadAhead(batch))
                readers.push_back(reader);
    parallel::ForEachTask(int64_t(readers.size()), [&](int64_t i) { readers[size_t(i)]->ReadAhead(); });
    for (Tcoreform *object : objects)
        object->UpdateContents();
}
