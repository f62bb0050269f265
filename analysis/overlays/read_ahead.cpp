/*
 * The first claim for a file records its compensation, null included; later claims in the pass
 * succeed only with the same pointer.
 */
#include "analysis/overlays/read_ahead.h"

#include <algorithm>

bool TReadAheadBatch::ClaimCompensation(const Tfcs *fcs, const ICompensationSet *compensation)
{
    const auto claim = std::find_if(m_claims.begin(), m_claims.end(), [fcs](const auto &c) { return c.first == fcs; });
    if (claim != m_claims.end())
        return claim->second == compensation;
    m_claims.emplace_back(fcs, compensation);
    return true;
}
