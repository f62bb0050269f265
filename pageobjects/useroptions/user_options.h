#pragma once

#include "foundation/options/display_stats_options.h"
#include "foundation/options/drop_plot_options.h"
#include "foundation/options/hist_stats_options.h"
#include "foundation/options/news_options.h"
#include "foundation/options/save_layout_options.h"
#include "foundation/options/startup_options.h"
#include "foundation/options/text_box_options.h"
#include "foundation/options/twod_stats_options.h"
#include "pageobjects/plotoptions/plot_options_basic.h"
#include "pageobjects/plotoptions/plot_options_fcs.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"
#include "pageobjects/plotoptions/plot_options_fcs2d.h"

#include <QIODevice>

// The current user's preferences. The main window owns one and lends it to every layout;
// lower layers hold it by pointer only (a forward declaration) and take the values they need.
//
// A new object has its sub-records as created and its plain values 0, except the few the
// constructor sets (showdots, showman, MaxUndoItems, deriveTitlesFrom); SetDefaults gives the
// values a new user starts with.
class TUserOptions : public TOptionRecord
{
public:
    static const QString kComponentName;

    tDefaultComp DefaultCompensation = dc_none;
    TDropPlotOptions dropPlotOptions;
    TStartupOptions startupOptions;
    THistStatsOptions histStatsOptions;   // not reset by SetDefaults
    T2DStatsOptions twoDStatsOptions;     // not reset by SetDefaults
    // Stored and read with the file only: not copied, not reset, read by nothing.
    TDerivePlotTitles deriveTitlesFrom = dptFcsFile;
    TPlotOptionsBasic PlotOptions;
    TPlotOptionsFcs PlotOptionsFcs;
    TPlotOptionsFcs1D PlotOptionsFcs1D;
    TPlotOptionsFcs2D PlotOptionsFcs2D;
    tTextBoxOptions FcsTextBoxOptions;
    tshowdots showdots = sdMan;
    qint32 showman = 5000;
    bool scaletext = false;
    tsizetype gridsizetype = stinches;
    float gridspacing = 0;        // page grid spacing in gridsizetype units
    TPictureFormat clipCopyMode = pfJPG; // picture format of a plot copied as a picture
    QString datadirectory;
    bool ShowDirectories = false; // data files shown with their folders
    bool mathrange = false;       // range checking of parameter math
    bool sthovmakem0 = false;
    bool copystatsheader = false;
    bool alwaysopendlg = false;
    qint32 skipnum = 0;           // step of next and previous data file
    tDisplayStatsOptions DisplayStatsOptions;
    bool incrementoverlays = false;
    bool PromptForDirtyFcsSave = false;
    TFileListDragAction FileListDragAction = fldReplace;
    tSaveLayoutOptions SaveLayoutOptions;
    QString DefaultLayoutDir;
    qint32 MaxUndoItems = 30;     // 0 none, -1 unlimited
    QString UserName;
    tNewsOptions NewsOptions;

    // The path of the configuration file; not stored in it.
    QString FileName;

    const QString &UserEmail() const { return m_userEmail; }
    // Also the sender address of the news settings.
    void SetUserEmail(const QString &address);

    // Sub-record defaults (statistics columns excepted), then the plain values.
    void SetDefaults();

    // The options as a component stream (class TUserOptions).
    void SaveToStream(QIODevice &device);
    // Reads a component stream into a fresh object and assigns it, so that a damaged stream
    // leaves these options unchanged (and raises).
    void LoadFromStream(QIODevice &device);

    // The user's configuration file (user_configuration_file.cpp): a compound file with the
    // storage "User Configuration" holding the streams "Version" and "Main Options".
    void SaveToFile(const QString &fileName);
    // A file that cannot be read is kept under the first free name of fileName + ".bak",
    // ".1.bak", ".2.bak", ... (an earlier backup is never replaced), the defaults are restored
    // and written, and the user is told once. A compound file without the storage changes nothing.
    void LoadFromFile(const QString &fileName);
    void Save() { SaveToFile(FileName); }
    void Load() { LoadFromFile(FileName); }

    QString ClassName() const override { return QStringLiteral("TUserOptions"); }
    void VisitProperties(TPropertyVisitor &v) override;
    // Everything but deriveTitlesFrom, FileName included.
    void Assign(const TOptionRecord &source) override;

private:
    void RestoreDefaultsOver(const QString &fileName, const QString &message);

    QString m_userEmail;
};
