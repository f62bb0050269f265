// Linked into every fuzz target: the data-parallel loops run on the calling thread, so that a
// finding replays the same way and the fuzzer's own accounting sees all the work.
#include <cstdlib>

namespace
{
const bool g_singleThread = [] { return setenv("CQ_THREADS", "1", 1) == 0; }();
} // namespace
