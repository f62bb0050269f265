#pragma once

// The foundation's shared types and routines that the data-file code uses: tCell, Tscale,
// tBoolArr, ScaleFromPnE, IsUsableFileName and the conversion error.
// TODO(reader): drop the fallback below once the foundation's headers are on main.

#if __has_include("foundation/shared_types.h")
#include "foundation/file_routines.h"
#include "foundation/shared_types.h"
#include "foundation/text_routines.h"
#else
#include "platform/error.h"

#include <QFileInfo>
#include <QString>
#include <QVector>
#include <cstdint>

enum Tscale : uint8_t { scl_lin, scl_log4, scl_log3, scl_unknown };

using tBoolArr = QVector<bool>;
using tScaleArr = QVector<Tscale>;
using TCellValArr = QVector<int32_t>;
using tGateValArr = QVector<uint8_t>;
using tRangeArr = QVector<int32_t>;

struct tCell
{
    int32_t count = 0;
    tRangeArr range;
    TCellValArr value;
    tGateValArr gateValue;
    tScaleArr scale;
};

CQ_DECLARE_EXCEPTION(EConvertError, Exception);

inline Tscale ScaleFromPnE(const QString &text)
{
    if (text.startsWith(QLatin1Char('0')))
        return scl_lin;
    if (text.startsWith(QLatin1Char('4')))
        return scl_log4;
    if (text.startsWith(QLatin1Char('3')))
        return scl_log3;
    return scl_unknown;
}

// Only ever asked about files that exist.
inline bool IsUsableFileName(const QString &name)
{
    return !name.contains(QLatin1Char('?')) && !name.contains(QLatin1Char('*')) && QFileInfo::exists(name);
}
#endif
