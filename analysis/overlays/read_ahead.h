#pragma once

// Reading ahead. When one change (a gate moved) makes several plots of a page read their events
// again, the reading is done first, one task per plot on the threads of a parallel loop; the
// plots then rebuild and draw one after the other on the calling thread, and each overlay's
// Populate takes the result read for it instead of reading again.
//
// A read is prepared on the calling thread, where everything it depends on (the file's
// values, the compensated values, the gates) is fixed and nothing is reported; it is then
// computed on any thread into the overlay's own buffers. An overlay whose read would report
// something or take another path is left to its Populate, which does as before. A prepared
// read gives bit for bit what Populate would read, provided that nothing it depends on
// changes before Populate takes it.

#include <utility>
#include <vector>

class ICompensationSet;
class Tfcs;

// What the prepared reads of one pass share. A file holds one buffer of compensated values, so
// within one pass the reads of a file go through one compensation only.
class TReadAheadBatch
{
public:
    // Whether a read of fcs through compensation may be prepared; the first claim for a file
    // fixes its compensation for the pass.
    bool ClaimCompensation(const Tfcs *fcs, const ICompensationSet *compensation);

private:
    std::vector<std::pair<const Tfcs *, const ICompensationSet *>> m_claims;
};

// An object whose next rebuild reads events.
class IReadsAhead
{
public:
    virtual ~IReadsAhead() = default;
    // Calling thread: prepares the reads of the next rebuild; false when none was prepared.
    virtual bool PrepareReadAhead(TReadAheadBatch &batch) = 0;
    // Any thread, after PrepareReadAhead gave true: computes the prepared reads, writing only
    // the object's own buffers. Failures are kept for Populate to report; nothing is thrown.
    virtual void ReadAhead() = 0;
    // Calling thread: drops what the rebuild did not take.
    virtual void DiscardReadAhead() = 0;
};
