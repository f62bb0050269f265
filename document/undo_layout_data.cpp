/*
 * Saves parts of a layout's data before they change and puts them back on undo. The keyword item
 * takes its file and old values in the constructor; the others start with a default-built copy,
 * are bound to their target and are then filled by their Store method. Both steps must come before
 * Undo: a missing target raises, but a missing store would put the default state back. The
 * background, gate and region items also have the display brought up to date once the data is
 * back.
 */
#include "document/undo_layout_data.h"

#include "analysis/gates/gate_manager.h"
#include "analysis/parammath/math_manager.h"
#include "analysis/statistics/calibration.h"
#include "document/slide_host.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_file.h"
#include "foundation/background.h"
#include "foundation/layout_interfaces.h"
#include "foundation/options/printer_options.h"
#include "foundation/param_label_sets.h"
#include "foundation/typed_lists.h"
#include "pageobjects/useroptions/user_options.h"

#include <QObject>

namespace
{
// Turns a missing layout into an exception that names the item, so callers can use the result
// without a null test. An unbound background item, for example, raises "tUndoChangeBackround is
// not bound to a layout".
IBaseLayout &Bound(IBaseLayout *layout, const char *item)
{
    if (!layout)
        throw Exception(QStringLiteral("%1 is not bound to a layout").arg(QLatin1String(item)));
    return *layout;
}
} // namespace

// ---- background ------------------------------------------------------------------------------

tUndoChangeBackround::tUndoChangeBackround()
    : TUndoableItem(QStringLiteral("Background Change")), m_copy(std::make_unique<tBackround>())
{
}
// The destructors are defaulted in this file because the header only forward-declares the copied
// types, and unique_ptr needs the complete type to delete its object.
tUndoChangeBackround::~tUndoChangeBackround() = default;

void tUndoChangeBackround::StoreBackround(const tBackround &background)
{
    m_copy->Assign(background);
}

void tUndoChangeBackround::Undo()
{
    tslidemanager *pages = Bound(m_layout, "tUndoChangeBackround").GetSlideManager();
    // A layout without a slide manager has no pages to restore, so the undo ends quietly; only a
    // missing layout raises.
    if (!pages)
        return;
    pages->SetBackround(*m_copy);
    // The repaint follows the restored background, so the window draws the new state; without a
    // host there is no window to repaint.
    if (ISlideHost *host = pages->Host())
        host->InvalidateWindow();
}

// ---- parameter labels ------------------------------------------------------------------------

TUndoParamLabelSetListChange::TUndoParamLabelSetListChange()
    : TUndoableItem(QStringLiteral("Parameter label change")), m_copy(std::make_unique<TParamLabelSetList>())
{
}
TUndoParamLabelSetListChange::~TUndoParamLabelSetListChange() = default;

void TUndoParamLabelSetListChange::StoreLabelSets(const TParamLabelSetList &sets)
{
    m_copy->AssignFrom(sets);
}

void TUndoParamLabelSetListChange::Undo()
{
    Bound(m_layout, "TUndoParamLabelSetListChange").SetParamLabelSets(*m_copy);
}

// ---- user options ----------------------------------------------------------------------------

TUndoOptionsChange::TUndoOptionsChange()
    : TUndoableItem(QStringLiteral("Options change")), m_copy(std::make_unique<TUserOptions>())
{
}
TUndoOptionsChange::~TUndoOptionsChange() = default;

void TUndoOptionsChange::SetOnLayout(QObject *layout)
{
    // The cast result is stored before it is tested, so a failed call leaves the item unbound even
    // if an earlier call had bound it.
    m_layout = dynamic_cast<IBaseLayout *>(layout);
    if (!m_layout)
        throw Exception(QStringLiteral("cannot setOnLayout in TUndoOptionsChange, IbaseLayout not supported"));
}

void TUndoOptionsChange::StoreOptions(const TUserOptions &options)
{
    m_copy->Assign(options);
}

void TUndoOptionsChange::Undo()
{
    // The options object the layout already holds is refilled, not replaced, so pointers to it
    // stay valid. A layout that returns no options is left alone.
    if (TUserOptions *options = Bound(m_layout, "TUndoOptionsChange").GetUserOptions())
        options->Assign(*m_copy);
}

// ---- printer options -------------------------------------------------------------------------

TUndoPrinterOptionsChange::TUndoPrinterOptionsChange()
    : TUndoableItem(QStringLiteral("Printer setup change")), m_copy(std::make_unique<TPrinterOptionsV2>())
{
}
TUndoPrinterOptionsChange::~TUndoPrinterOptionsChange() = default;

void TUndoPrinterOptionsChange::StorePrinterOptions(const TPrinterOptionsV2 &options)
{
    *m_copy = options;
}

void TUndoPrinterOptionsChange::Undo()
{
    // Bound works on an IBaseLayout and this item holds an IPrintLayout, so the same check is
    // written out here.
    if (!m_layout)
        throw Exception(QStringLiteral("TUndoPrinterOptionsChange is not bound to a layout"));
    m_layout->SetPrinterOptions(*m_copy);
}

// ---- channel calibrations --------------------------------------------------------------------

TUndoChannelCalibCollChange::TUndoChannelCalibCollChange()
    : TUndoableItem(QStringLiteral("Channel calibration items change")),
      m_copy(std::make_unique<TChannelCalibrationColl>())
{
}
TUndoChannelCalibCollChange::~TUndoChannelCalibCollChange() = default;

void TUndoChannelCalibCollChange::StoreCalibrations(const TChannelCalibrationColl &calibrations)
{
    *m_copy = calibrations;
}

void TUndoChannelCalibCollChange::Undo()
{
    Bound(m_layout, "TUndoChannelCalibCollChange").SetChannelCalibration(*m_copy);
}

// ---- gates and parameter math read from files ------------------------------------------------

TUndoLoadGateManager::TUndoLoadGateManager()
    : TUndoableItem(QStringLiteral("Import region information")), m_copy(std::make_unique<tgatemanager>())
{
}
TUndoLoadGateManager::~TUndoLoadGateManager() = default;

void TUndoLoadGateManager::StoreGateManager(const tgatemanager &gates)
{
    m_copy->Assign(gates);
}

void TUndoLoadGateManager::Undo()
{
    IBaseLayout &layout = Bound(m_layout, "TUndoLoadGateManager");
    tgatemanager *gates = layout.GetGateManager();
    if (!gates)
        return;
    // The layout's gate manager is refilled in place, so whoever holds a pointer to it sees the
    // restored gates.
    gates->Assign(*m_copy);
    // Collected after the assignment, so these are the numbers of the restored gates: gates
    // numbered 1 and 4 give a list of 1 and 4, and a manager without gates gives an empty list.
    tintlist numbers;
    for (int i = 0; i < gates->GetGateCount(); ++i)
        numbers.AddInt(gates->MyGateList.GetGate(i)->number);
    // Every plot that uses any of the gates is drawn again.
    layout.doAnyPlotsHaveGateInList(numbers, true, nullptr, true, true);
}

TUndoLoadMathManager::TUndoLoadMathManager()
    : TUndoableItem(QStringLiteral("Import parameter math sequence")), m_copy(std::make_unique<TMathManager>())
{
}
TUndoLoadMathManager::~TUndoLoadMathManager() = default;

void TUndoLoadMathManager::StoreMathManager(const TMathManager &math)
{
    m_copy->Assign(math);
}

void TUndoLoadMathManager::Undo()
{
    // As with the user options, the existing manager is refilled in place, and a layout that has
    // none is skipped without raising.
    if (TMathManager *math = Bound(m_layout, "TUndoLoadMathManager").GetMathManager())
        math->Assign(*m_copy);
}

// ---- the region list -------------------------------------------------------------------------

TUndoRegionListChange::TUndoRegionListChange()
    : TUndoableItem(QStringLiteral("Undo region list change")), m_copy(std::make_unique<tgatemanager>())
{
}
TUndoRegionListChange::~TUndoRegionListChange() = default;

void TUndoRegionListChange::SetOnLayout(QObject *layout)
{
    // As in TUndoOptionsChange, a failed cast clears an earlier binding before the exception is
    // raised.
    m_layout = dynamic_cast<IBaseLayout *>(layout);
    if (!m_layout)
        throw Exception(QStringLiteral("onLayout must support IBaseLayout in TUndoRegionListChange.setOnLayout"));
}

void TUndoRegionListChange::StoreGateList(const tgatelist &gates)
{
    // A whole gate manager serves as the holder, but only its gate list is filled, so nothing else
    // in m_copy reflects the layout.
    m_copy->AssignGateList(gates);
}

void TUndoRegionListChange::Undo()
{
    // The gate manager is required, while the layout is optional: without a layout the gates still
    // come back and only the plots are not told.
    if (!m_gates)
        throw Exception(QStringLiteral("TUndoRegionListChange has no gate manager"));
    m_gates->AssignGateList(m_copy->MyGateList);
    tintlist numbers;
    for (int i = 0; i < m_copy->GetGateCount(); ++i)
        numbers.AddInt(m_copy->MyGateList.GetGate(i)->number);
    if (m_layout)
        m_layout->doAnyPlotsHaveGateInList(numbers, true, nullptr, false, true);
}

// ---- data-file keywords ----------------------------------------------------------------------

TundoHeaderChange::TundoHeaderChange(Tfcs &file)
    : TUndoableItem(file.FileName + QStringLiteral(" Header Change")), m_file(file), m_keywords(file.Keywords),
      m_modified(file.Modified)
{
}

void TundoHeaderChange::Undo()
{
    // The file is held by reference, so it must outlive this item. The flag is written after the
    // keywords so that the saved value stands, whatever the setter does to Modified.
    m_file.SetKeywords(m_keywords);
    m_file.Modified = m_modified;
}
