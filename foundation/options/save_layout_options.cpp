/*
 * Fills, streams and copies the save settings of a layout. SetDefaults overwrites each of the five
 * fields, so nothing from before survives it, and the wrapper passes streaming and copying on to
 * the one record it holds.
 */
#include "foundation/options/save_layout_options.h"

void tSaveLayoutOptions::SetDefaults()
{
    DoAutoSave = true;
    AutoSaveTime = 5;
    FcsStreamType = fst_link;
    // Replaces the whole set; si_ChanCalib is the one item left out.
    SaveItems = {si_Labels, si_BatchTrack, si_Regions};
    savelayoutrelative = true;
}

void tSaveLayoutOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Boolean("DoAutoSave", DoAutoSave);
    v.Integer("AutoSaveTime", AutoSaveTime);
    v.Enum("FcsStreamType", FcsStreamType);
    VisitSaveItems(v, "SaveItems", SaveItems);
    v.Boolean("savelayoutrelative", savelayoutrelative);
}

void tSaveLayoutOptions::Assign(const TOptionRecord &source)
{
    *this = AssignSource<tSaveLayoutOptions>(source, "Invalid assign to tSaveLayoutOptions");
}

void tSaveLayoutOptionsWrapper::VisitProperties(TPropertyVisitor &v)
{
    v.Record("SaveLayoutOptions", m_options);
}

void tSaveLayoutOptionsWrapper::Assign(const TOptionRecord &source)
{
    m_options.Assign(AssignSource<tSaveLayoutOptionsWrapper>(source, "Invalid assign to tSaveLayoutOptionsWrapper").m_options);
}
