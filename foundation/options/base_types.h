/*
 * Pairs enumerations with the text names under which their values are stored. A name is found by
 * position, so entry n of a TEnumNames array belongs to the enumerator of value n. tsaveitems
 * packs several tsaveitem values into one byte, and VisitSaveItems passes that byte to a property
 * visitor as a bit mask with the matching names.
 */
#pragma once

// Shared enumerations of the foundation that the option records store, with the names the
// component stream writes for them.
// TODO(options): replace the stand-in block by foundation/shared_types.h when it lands.

#include "foundation/options/property_visitor.h"

#include <cstdint>
#include <initializer_list>

#ifndef CQ_HAVE_FOUNDATION_SHARED_TYPES
// The enumerators count from 0 without gaps. Inserting or reordering one means changing its name
// array in the same way, or values get the wrong names.
enum Tscale : uint8_t { scl_lin, scl_log4, scl_log3, scl_unknown };
enum T2dtype : uint8_t { dt_Dot, dt_Density, dt_Contour, dt_ColorDot, dt_Surface };
enum TPictureFormat : uint8_t { pfJPG, pfBitmap, pfMetafile };
enum TDerivePlotTitles : uint8_t { dptFcsFile, dptParamLabelSet, dptSpecifiedText };
enum tshowdots : uint8_t { sdMan, sdShow25, sdShow50, sdShow75, sdShow100 };
// The values serve as bit positions in tsaveitems, so si_ChanCalib (3) is bit value 8.
enum tsaveitem : uint8_t { si_Labels, si_BatchTrack, si_Regions, si_ChanCalib };
// A set in which bit n means that the tsaveitem of value n is present: si_Labels with si_Regions
// is 1 + 4 = 5. Listing an item twice changes nothing.
class tsaveitems
{
public:
    constexpr tsaveitems() = default;
    constexpr tsaveitems(std::initializer_list<tsaveitem> items)
    {
        for (tsaveitem i : items)
            m_bits |= uint8_t(1u << i);
    }
    static constexpr tsaveitems FromByte(uint8_t bits)
    {
        tsaveitems s;
        // Keeps the four defined bits, so 0x1F becomes 0x0F. A fifth item needs a wider mask.
        // Clearing the rest also lets operator== compare plain bytes.
        s.m_bits = bits & 0x0F;
        return s;
    }
    constexpr uint8_t ToByte() const { return m_bits; }
    constexpr bool Contains(tsaveitem i) const { return m_bits & (1u << i); }
    constexpr bool operator==(const tsaveitems &) const = default;

private:
    uint8_t m_bits = 0;
};
enum TStats2DType : uint8_t {
    s2d_none, s2d_xmean, s2d_ymean, s2d_xArithMean, s2d_yArithMean, s2d_NumOfEvents,
    s2d_PercOfGated, s2D_PercOfAll, s2d_Concentration, s2d_OvName, s2d_fileName, s2d_GatingForm,
    s2d_RegName
};
// THistStatsOptions sizes its array by s1d_PerGated + 1, which is 26, so s1d_PerGated has to stay
// the highest code.
enum TStats1DType : uint8_t {
    s1d_none, s1d_HistNum, s1d_Filename, s1d_ParamName, s1D_GateForm, s1d_MarkerName, s1d_Low,
    s1d_High, s1d_NumEvents, s1d_PerTotal, s1d_Median, s1d_Mean, s1d_arithMean, s1d_CV, s1d_RCV,
    s1d_5ile, s1d_95ile, s1d_25ile, s1d_75ile, s1d_PeakVal, s1d_PeakChan, s1d_Conc, s1d_PercPos,
    s1d_M0, s1d_paramNum, s1d_PerGated
};
#endif

// The name arrays lie outside the conditional block and need the enumerations declared whichever
// way the macro is set.
template <> struct TEnumNames<Tscale>
{
    static constexpr std::array values = {"scl_lin", "scl_log4", "scl_log3", "scl_unknown"};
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
    static constexpr std::array values = {"sdMan", "sdShow25", "sdShow50", "sdShow75", "sdShow100"};
};
template <> struct TEnumNames<tsaveitem>
{
    static constexpr std::array values = {"si_Labels", "si_BatchTrack", "si_Regions", "si_ChanCalib"};
};
template <> struct TEnumNames<TStats2DType>
{
    static constexpr std::array values = {
        "s2d_none", "s2d_xmean", "s2d_ymean", "s2d_xArithMean", "s2d_yArithMean",
        "s2d_NumOfEvents", "s2d_PercOfGated", "s2D_PercOfAll", "s2d_Concentration",
        "s2d_OvName", "s2d_fileName", "s2d_GatingForm", "s2d_RegName"};
};

// Visits a tsaveitems set property.
inline void VisitSaveItems(TPropertyVisitor &v, const char *name, tsaveitems &items)
{
    // Static storage keeps the pointer in the span valid after the call returns.
    static constexpr auto names = TEnumNames<tsaveitem>::values;
    quint32 bits = items.ToByte();
    v.Set(name, bits, std::span<const char *const>(names.data(), names.size()));
    // Writes back what the visitor left in bits. The cast and the mask drop undefined bits: 0x12
    // comes back as 0x02, si_BatchTrack alone.
    items = tsaveitems::FromByte(static_cast<uint8_t>(bits));
}
