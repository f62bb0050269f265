/*
 * Copies the gate and titles between plot records and gives bounds-checked access to a list of
 * them.
 */
#include "pageobjects/plot_requests.h"

#include "foundation/options/option_record.h"
#include "platform/error.h"

void Thistinfo::Assign(const TPlotRequest &source)
{
    const auto *other = dynamic_cast<const Thistinfo *>(&source);
    if (!other)
        throw Exception(QStringLiteral("Invalid parm type passed to THistinfo.assign"));
    // filename and xparm are left alone, so the target keeps its own file and parameter.
    parmTitles = other->parmTitles;
    gatestr = other->gatestr;
}

template <class T>
T &TPlotRequestList<T>::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return *m_items[size_t(index)];
}

template class TPlotRequestList<Thistinfo>;
