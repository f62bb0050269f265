#pragma once

// The format dialogs of the statistics tables: the base's Size page (when the table has a
// container) and a "Statistics" page with the table's columns, decimals, sizing and font.
// The dialog edits its own copies of the options; the table reads them back after OK or
// at Preview.

#include "foundation/options/display_stats_options.h"
#include "foundation/options/hist_stats_options.h"
#include "foundation/options/twod_stats_options.h"
#include "pageobjects/stats_format_dialog.h"
#include "pageobjects/ui/basic_format_form.h"

#include <functional>

class TfrmOptionsTemplate;

class TFormatStatsForm : public TBasicFormatForm
{
    Q_OBJECT

public:
    explicit TFormatStatsForm(QWidget *parent = nullptr);

    void SetDisplayOptions(const tDisplayStatsOptions &options);

    // The working copy.
    tDisplayStatsOptions DisplayOptions;

    QWidget *tabStats;

protected:
    void ShowPage(QWidget *page) override;
    // The complete frame of the kind, over the dialog's copies.
    virtual TfrmOptionsTemplate *MakeStatsFrame(QWidget *page) = 0;
};

class TFormatStats1DForm : public TFormatStatsForm
{
    Q_OBJECT

public:
    explicit TFormatStats1DForm(QWidget *parent = nullptr);

    void SetStatsOptions(const THistStatsOptions &options);
    THistStatsOptions StatsOptions;

protected:
    TfrmOptionsTemplate *MakeStatsFrame(QWidget *page) override;
};

class TFormatStats2DForm : public TFormatStatsForm
{
    Q_OBJECT

public:
    explicit TFormatStats2DForm(QWidget *parent = nullptr);

    void SetStatsOptions(const T2DStatsOptions &options);
    T2DStatsOptions StatsOptions;

protected:
    TfrmOptionsTemplate *MakeStatsFrame(QWidget *page) override;
};

// What the tables' Format command runs: the dialog of the kind of options it is given
// (THistStatsOptions → "Format 1D Stats", T2DStatsOptions → "Format 2D Stats").
class TStatsFormatDialog : public IStatsFormatDialog
{
public:
    // Runs the filled form modally unless a runner is given (tests drive the form through it:
    // it opens the form, edits it and ends it with accept or reject).
    using TRunner = std::function<void(TFormatStatsForm &form)>;
    static void SetRunner(TRunner runner);

    bool Execute() override;
};

// Installs the dialogs' factory into the statistics tables.
void InstallStatsFormatDialogs();
