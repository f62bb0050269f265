/*
 * Supplies the name tables that TPropertyVisitor::Enum and VisitSaveItems hand to a visitor along
 * with an ordinal or a bit mask. An entry's position is its ordinal, so inserting or reordering
 * names without the same change in the enumeration shifts the meaning of the values after it.
 */
#pragma once

// The names the component stream writes for the foundation's enumerations that option
// records store.

#include "foundation/options/property_visitor.h"
#include "foundation/shared_types.h"

template <> struct TEnumNames<Tscale>
{
    static constexpr std::array values = kTscaleNames;
};
template <> struct TEnumNames<T2dtype>
{
    static constexpr std::array values = {"dt_Dot", "dt_Density", "dt_Contour", "dt_ColorDot", "dt_Surface"};
};
template <> struct TEnumNames<TPictureFormat>
{
    static constexpr std::array values = {"pfJPG", "pfBitmap", "pfMetafile"};
};
template <> struct TEnumNames<TDerivePlotTitles>
{
    static constexpr std::array values = {"dptFcsFile", "dptParamLabelSet", "dptSpecifiedText"};
};
template <> struct TEnumNames<tshowdots>
{
    static constexpr std::array values = kTshowdotsNames;
};
template <> struct TEnumNames<TFcsStreamType>
{
    static constexpr std::array values = kTFcsStreamTypeNames;
};
template <> struct TEnumNames<tsaveitem>
{
    static constexpr std::array values = {"si_Labels", "si_BatchTrack", "si_Regions", "si_ChanCalib"};
};
template <> struct TEnumNames<TStats2DType>
{
    // The spelling is part of the stored form, including the capital D in s2D_PercOfAll.
    static constexpr std::array values = {
        "s2d_none", "s2d_xmean", "s2d_ymean", "s2d_xArithMean", "s2d_yArithMean",
        "s2d_NumOfEvents", "s2d_PercOfGated", "s2D_PercOfAll", "s2d_Concentration",
        "s2d_OvName", "s2d_fileName", "s2d_GatingForm", "s2d_RegName"};
};

// Visits a tsaveitems set property.
inline void VisitSaveItems(TPropertyVisitor &v, const char *name, tsaveitems &items)
{
    static constexpr auto names = TEnumNames<tsaveitem>::values;
    quint32 bits = items.ToByte();
    // A reader may overwrite the local mask, so the set is rebuilt from it afterwards. Four names
    // need four bits, which fit the byte that FromByte takes.
    v.Set(name, bits, std::span<const char *const>(names.data(), names.size()));
    items = tsaveitems::FromByte(static_cast<uint8_t>(bits));
}
