/*
 * Sets, lists, copies and streams the user's options, which are one record made of nested option
 * records and plain fields. Saving turns the record into bytes and writes them to a device;
 * loading reads bytes into a temporary record and then goes through Assign. The e-mail address is
 * held twice, here and in the news options, and SetUserEmail keeps the two equal. The file name
 * belongs to the object in memory and is not among the visited properties.
 */
#include "pageobjects/useroptions/user_options.h"

#include "foundation/options/option_stream.h"

const QString TUserOptions::kComponentName = QStringLiteral("UserOptions");

void TUserOptions::SetUserEmail(const QString &address)
{
    m_userEmail = address;
    NewsOptions.EZNews().UserEmail = address;
}

// FileName is left alone, so OpenUserConfiguration can set it first and still save to that path
// after the defaults are in.
void TUserOptions::SetDefaults()
{
    dropPlotOptions.SetDefaults();
    startupOptions.SetDefaults();
    PlotOptions.SetDefaults();
    PlotOptionsFcs.SetDefaults();
    PlotOptionsFcs1D.SetDefaults();
    PlotOptionsFcs2D.SetDefaults();
    SaveLayoutOptions.SetDefaults();
    FcsTextBoxOptions.SetDefaults();
    DisplayStatsOptions.SetDefaults();
    NewsOptions.SetDefaults();

    DefaultCompensation = dc_fcs_default;
    showdots = sdMan;
    showman = 5000;
    scaletext = true;
    gridsizetype = stinches;
    gridspacing = 0.5f;
    clipCopyMode = pfBitmap;
    datadirectory.clear();
    ShowDirectories = false;
    mathrange = true;
    sthovmakem0 = true;
    copystatsheader = true;
    alwaysopendlg = false;
    skipnum = 1;
    incrementoverlays = true;
    PromptForDirtyFcsSave = true;
    FileListDragAction = fldPrompt;
    DefaultLayoutDir.clear();
    MaxUndoItems = 30;
    UserName.clear();
    // Goes through the setter, after NewsOptions has its own defaults, so that both copies of the
    // address end up empty.
    SetUserEmail(QString());
}

// Fields are handed over under the names given here. A field that is not visited, such as
// FileName, does not travel through the stream.
void TUserOptions::VisitProperties(TPropertyVisitor &v)
{
    v.Enum("DefaultCompensation", DefaultCompensation);
    v.Record("dropPlotOptions", dropPlotOptions);
    v.Record("startupOptions", startupOptions);
    v.Record("histStatsOptions", histStatsOptions);
    v.Record("twoDStatsOptions", twoDStatsOptions);
    v.Enum("deriveTitlesFrom", deriveTitlesFrom);
    v.Record("PlotOptions", PlotOptions);
    v.Record("PlotOptionsFcs", PlotOptionsFcs);
    v.Record("PlotOptionsFcs1D", PlotOptionsFcs1D);
    v.Record("PlotOptionsFcs2D", PlotOptionsFcs2D);
    v.Record("FcsTextBoxOptions", FcsTextBoxOptions);
    v.Enum("showdots", showdots);
    v.Integer("showman", showman);
    v.Boolean("scaletext", scaletext);
    v.Enum("gridsizetype", gridsizetype);
    v.Single("gridspacing", gridspacing);
    v.Enum("clipCopyMode", clipCopyMode);
    v.String("datadirectory", datadirectory);
    v.Boolean("ShowDirectories", ShowDirectories);
    v.Boolean("mathrange", mathrange);
    v.Boolean("sthovmakem0", sthovmakem0);
    v.Boolean("copystatsheader", copystatsheader);
    v.Boolean("alwaysopendlg", alwaysopendlg);
    v.Integer("skipnum", skipnum);
    v.Record("DisplayStatsOptions", DisplayStatsOptions);
    v.Boolean("incrementoverlays", incrementoverlays);
    v.Boolean("PromptForDirtyFcsSave", PromptForDirtyFcsSave);
    v.Enum("FileListDragAction", FileListDragAction);
    v.Record("SaveLayoutOptions", SaveLayoutOptions);
    v.String("DefaultLayoutDir", DefaultLayoutDir);
    v.Integer("MaxUndoItems", MaxUndoItems);
    v.String("UserName", UserName);
    // Visits the field directly, bypassing SetUserEmail; on loading, the news options get this
    // address only when Assign runs.
    v.String("UserEmail", m_userEmail);
    v.Record("NewsOptions", NewsOptions);
}

void TUserOptions::Assign(const TOptionRecord &source)
{
    const auto &s = AssignSource<TUserOptions>(source, "Invalid assign to tUserOptions");
    DefaultCompensation = s.DefaultCompensation;
    dropPlotOptions.Assign(s.dropPlotOptions);
    startupOptions.Assign(s.startupOptions);
    histStatsOptions.Assign(s.histStatsOptions);
    twoDStatsOptions.Assign(s.twoDStatsOptions);
    PlotOptions.Assign(s.PlotOptions);
    PlotOptionsFcs.Assign(s.PlotOptionsFcs);
    PlotOptionsFcs1D.Assign(s.PlotOptionsFcs1D);
    PlotOptionsFcs2D.Assign(s.PlotOptionsFcs2D);
    FcsTextBoxOptions.Assign(s.FcsTextBoxOptions);
    showdots = s.showdots;
    showman = s.showman;
    scaletext = s.scaletext;
    gridsizetype = s.gridsizetype;
    gridspacing = s.gridspacing;
    clipCopyMode = s.clipCopyMode;
    datadirectory = s.datadirectory;
    ShowDirectories = s.ShowDirectories;
    mathrange = s.mathrange;
    sthovmakem0 = s.sthovmakem0;
    copystatsheader = s.copystatsheader;
    alwaysopendlg = s.alwaysopendlg;
    skipnum = s.skipnum;
    DisplayStatsOptions.Assign(s.DisplayStatsOptions);
    incrementoverlays = s.incrementoverlays;
    PromptForDirtyFcsSave = s.PromptForDirtyFcsSave;
    FileListDragAction = s.FileListDragAction;
    SaveLayoutOptions.Assign(s.SaveLayoutOptions);
    DefaultLayoutDir = s.DefaultLayoutDir;
    MaxUndoItems = s.MaxUndoItems;
    UserName = s.UserName;
    NewsOptions.Assign(s.NewsOptions);
    // Must follow NewsOptions.Assign, which would otherwise have the last word on the news copy of
    // the address.
    SetUserEmail(s.m_userEmail);
    // Copies an empty name too, which is why LoadFromFile saves FileName before loading and puts
    // it back afterwards.
    FileName = s.FileName;
}

void TUserOptions::SaveToStream(QIODevice &device)
{
    const QByteArray bytes = WriteRecordStream(*this, kComponentName);
    // A short write counts as failure as well as an error: for 900 bytes, a result of 512 or -1
    // throws. In SaveToFile the exception leaves before Commit is reached.
    if (device.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("The user options could not be written"));
}

void TUserOptions::LoadFromStream(QIODevice &device)
{
    // Reading into a temporary means that an exception from ReadRecordStream leaves the current
    // options as they were.
    TUserOptions read;
    ReadRecordStream(device.readAll(), read);
    Assign(read);
}
