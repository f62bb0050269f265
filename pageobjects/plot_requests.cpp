#include "pageobjects/plot_requests.h"

#include "foundation/options/option_record.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

void Thistinfo::Assign(const TPlotRequest &source)
{
    const auto *other = dynamic_cast<const Thistinfo *>(&source);
    if (!other)
        throw Exception(QStringLiteral("Invalid parm type passed to THistinfo.assign"));
    parmTitles = other->parmTitles;
    gatestr = other->gatestr;
}

void Tdotinfo::Assign(const TPlotRequest &source)
{
    const auto *other = dynamic_cast<const Tdotinfo *>(&source);
    if (!other) {
        Notifier().Error(QStringLiteral("Error"), QStringLiteral("Invalid assign to tdotinfo"));
        return;
    }
    *this = *other;
}

template <class T>
T &TPlotRequestList<T>::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return *m_items[size_t(index)];
}

template class TPlotRequestList<Thistinfo>;
template class TPlotRequestList<Tdotinfo>;
