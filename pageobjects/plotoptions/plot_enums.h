/*
 * Defines the enumerations of the plot option records, the text names of their values and the
 * colour constants. Each name table matches its enumeration by position: pbmTile has the value 1
 * and its name stands at index 1. A value inserted in one list but not at the same place in the
 * other would pair the later values with wrong names.
 */
#pragma once

#include "foundation/options/shared_enum_names.h"

// Enumerations of the plot option records; stored by name in this order.
enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };
enum TPlotBackroundColorType : quint8 { pbSolid, pbGradient };
enum TGradientDirection : quint8 {
    gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft, gdFromCenter, gdFromTopLeft, gdFromBottomLeft
};
enum TTeeBackImageMode : quint8 { pbmStretch, pbmTile, pbmCenter };
enum TLegendAlignment : quint8 { laLeft, laRight, laTop, laBottom };
enum TUseColor : quint8 { uc_Color, uc_grayscale, uc_bw };
enum TDefaultResType : quint8 { dr_automatic, dr_manual };

template <> struct TEnumNames<TAlignment>
{
    // The array takes its length from the list, so a forgotten name does not stop this line from
    // compiling.
    static constexpr std::array values = {"taLeftJustify", "taRightJustify", "taCenter"};
};
template <> struct TEnumNames<TPlotBackroundColorType>
{
    static constexpr std::array values = {"pbSolid", "pbGradient"};
};
template <> struct TEnumNames<TGradientDirection>
{
    static constexpr std::array values = {"gdTopBottom", "gdBottomTop", "gdLeftRight", "gdRightLeft",
                                          "gdFromCenter", "gdFromTopLeft", "gdFromBottomLeft"};
};
template <> struct TEnumNames<TTeeBackImageMode>
{
    static constexpr std::array values = {"pbmStretch", "pbmTile", "pbmCenter"};
};
template <> struct TEnumNames<TLegendAlignment>
{
    static constexpr std::array values = {"laLeft", "laRight", "laTop", "laBottom"};
};
template <> struct TEnumNames<TUseColor>
{
    // The spelling follows the enumerators exactly, including the capital C in uc_Color.
    static constexpr std::array values = {"uc_Color", "uc_grayscale", "uc_bw"};
};
template <> struct TEnumNames<TDefaultResType>
{
    static constexpr std::array values = {"dr_automatic", "dr_manual"};
};

// Colours of the records (0x00BBGGRR).
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clSilver = 0xC0C0C0;
// Red sits in the lowest byte, so 0x0000FF is red here, where the web's RRGGBB order would make it
// blue.
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
