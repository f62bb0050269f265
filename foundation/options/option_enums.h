/*
 * Pairs each stored enumeration with a table of its names, which the option stream uses in both
 * directions: writing takes the name at the ordinal's position, reading takes the position of the
 * matching name. Each table must therefore list its names in the order of its enum.
 */
#pragma once

#include "foundation/options/property_visitor.h"

// Enumerations stored by the option records. Ordinals are stored by name; the order is
// part of the stored form.

enum tDefaultComp : quint8 { dc_none, dc_default, dc_fcs, dc_fcs_default };
enum tsizetype : quint8 { stinches, stpixels };
enum TFileListDragAction : quint8 { fldReplace, fldAdd, fldPrompt, fldNothing };
enum TStartupChoices : quint8 { sc_New, sc_OpenDlg, sc_Same, sc_Default };
enum TPrinterOrientation : quint8 { poPortrait, poLandscape };
enum tDefaultSizeUnits : quint8 { ds_inches, ds_pixels };

template <> struct TEnumNames<tDefaultComp>
{
    static constexpr std::array values = {"dc_none", "dc_default", "dc_fcs", "dc_fcs_default"};
};
template <> struct TEnumNames<tsizetype>
{
    static constexpr std::array values = {"stinches", "stpixels"};
};
// For example, fldPrompt has ordinal 2 and is written as names[2], "fldPrompt"; swapping two names
// here would swap their meaning in data already saved.
template <> struct TEnumNames<TFileListDragAction>
{
    static constexpr std::array values = {"fldReplace", "fldAdd", "fldPrompt", "fldNothing"};
};
template <> struct TEnumNames<TStartupChoices>
{
    static constexpr std::array values = {"sc_New", "sc_OpenDlg", "sc_Same", "sc_Default"};
};
template <> struct TEnumNames<TPrinterOrientation>
{
    static constexpr std::array values = {"poPortrait", "poLandscape"};
};
template <> struct TEnumNames<tDefaultSizeUnits>
{
    static constexpr std::array values = {"ds_inches", "ds_pixels"};
};
