#pragma once

// The layout window's Tools menu and its View Header entry: regions, parameter math,
// parameter labels, the concentration calculator, histogram subtraction, batch processing,
// channel calibration and compensation. Each entry asks the user (the file chooser in force,
// the dialogs) and hands the result to the document's operation; an entry whose dialog is
// not there stays disabled.

#include "fcsdata/ui/keyword_printing.h"

#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QObject;
class TLayoutWindow;
class tCompensationManager;
class tnewchild;

// Binds the compensation editor to the layout: the form must be a TMainCompEditForm, else
// "Invalid form passed to Tnewchild.setupCompensationManagerForm".
void setupCompensationManagerForm(tnewchild &layout, QObject *form, const tCompensationManager &manager);

// The printer View Header prints on (the program's, installed at start-up); without one the
// header form has no printer.
void SetHeaderPrinterProvider(TPrinterProvider provider);

class TLayoutToolsMenu final : public QObject
{
    Q_OBJECT

public:
    // Adds the Tools menu to the window's menu bar (a child of the window).
    explicit TLayoutToolsMenu(TLayoutWindow &window);

    QMenu *ToolsMenu() const { return m_tools; }

    void mniRegionListClick();
    void mniRegionImportClick();
    void mniRegionExportClick();
    void mniConcCalcClick();
    void mniHistSubClick();
    void mniChannelCalibClick();
    void mniToolsMathSingleClick();
    void mniToolsMathSequenceSetupClick();
    void mniToolsMathRunTopClick();
    void mniToolsMathRunAllClick();
    void mniToolsMathImportSeqClick();
    void mniToolsMathExportSeqClick();
    void mniModifyLabelsClick();
    void mniLoadLabelsClick();
    void mniSaveLabelsClick();
    void mniCompensationInfoClick();
    void mniSaveCompensationClick();
    void mniLoadCompensationClick();
    void mniFcsHeaderClick();
    void SingleWindow1Click();
    void Wizard1Click();
    void mniBatchTrackingClick();
    void mniBatchExportClick();

private:
    QAction *Add(QMenu *menu, const QString &name, const QString &caption, std::function<void()> run);
    QString ChooseOpen(const QString &title, const QString &filter, const QString &defaultExt);
    QString ChooseSave(const QString &title, const QString &filter, const QString &defaultExt, bool overwritePrompt);
    // The batch entries follow the windows registered (and the tracking window being open).
    void UpdateBatchEntries();
    // The histogram plots of every page (the dialogs' plot lists).
    QList<QObject *> HistogramPlots() const;

    TLayoutWindow &m_window;
    tnewchild &m_doc;
    QMenu *m_tools = nullptr;
    bool m_trackingOpen = false;
};
