/*
 * Extends the basic histogram page with two lists built from the data-file overlays: the overlay
 * to normalise to and the control histogram for subtraction statistics. The borrowed pointers and
 * SetOptions must come before SetOverlayList, which reads them to build the entry texts and select
 * the stored choices. Later user choices go straight into the bound options.
 */
#include "pageobjects/ui/hist_gen_options_complete_frame.h"

#include "analysis/overlays/overlay_1d.h"
#include "fcsdata/fcs_file.h"
#include "foundation/change_flags.h"
#include "foundation/display_names.h"
#include "pageobjects/plotoptions/plot_options_fcs1d.h"
#include "pageobjects/useroptions/user_options.h"
#include "pageobjects/useroptions/user_parameter_titles.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>

THistGenOptionsCompleteFrame::THistGenOptionsCompleteFrame(QWidget *parent) : THistGenOptionsBasicFrame(parent)
{
    // The base constructor has already created m_extra, so these controls land below the inherited
    // ones.
    comGenNormalize = new QComboBox(m_extra);
    comGenNormalize->setObjectName(QStringLiteral("comGenNormalize"));
    comGenCtrlFcsFile = new QComboBox(m_extra);
    comGenCtrlFcsFile->setObjectName(QStringLiteral("comGenCtrlFcsFile"));
    // Entry texts hold file name, title and formula and can get long; this sizes the box by 40
    // characters instead of its widest entry.
    comGenCtrlFcsFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comGenCtrlFcsFile->setMinimumContentsLength(40);
    auto *form = new QFormLayout(m_extra);
    form->setContentsMargins(0, 0, 0, 0);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(QStringLiteral("Normalize to"), comGenNormalize);
    form->addRow(QStringLiteral("Control Histogram for Histogram Subtraction Statistics:"), comGenCtrlFcsFile);
    connect(comGenNormalize, &QComboBox::activated, this, &THistGenOptionsCompleteFrame::NormalizeChosen);
    connect(comGenCtrlFcsFile, &QComboBox::activated, this, &THistGenOptionsCompleteFrame::ControlChosen);
}

QString THistGenOptionsCompleteFrame::DisplayName(const QString &fileName) const
{
    return displayFileName(fileName, UserOptions && UserOptions->ShowDirectories);
}

// A null list leaves just the two "none" entries. For a data-file overlay, another kind, then a
// data-file overlay, the normalise data are -1, 0, 2 and the control data -1, 0, 1, while both
// lists label the entries 1 and 3.
void THistGenOptionsCompleteFrame::SetOverlayList(t1doverlaylist *overlays)
{
    m_overlays = overlays;
    const QSignalBlocker a(comGenNormalize), b(comGenCtrlFcsFile);
    comGenNormalize->clear();
    comGenCtrlFcsFile->clear();
    // Each normalise entry carries its overlay's position in the whole list, which is what
    // the plot reads; the control entries count among the data-file overlays only.
    comGenNormalize->addItem(QStringLiteral("No Normalization"), -1);
    comGenCtrlFcsFile->addItem(QStringLiteral("None"), -1);
    int fcsIndex = 0;
    for (int i = 0; overlays && i < overlays->Count(); ++i)
    {
        auto *fcs = dynamic_cast<T1DFcsOverlay *>(overlays->GetItem(i));
        if (!fcs)
            continue;
        const QString name = DisplayName(fcs->GetFileName());
        const QString position = QString::number(i + 1);
        comGenNormalize->addItem(position + QStringLiteral(" : ") + name, i);
        const QString formula = fcs->GetGateStr();
        const QString title = deriveParameterTitle(fcs->GetFcs(), fcs->GetxParm(), UserOptions, LabelSets);
        comGenCtrlFcsFile->addItem(position + QStringLiteral(" : ") + name + QStringLiteral(", ") + title +
                                       QStringLiteral(", Gate formula: ") +
                                       (formula.isEmpty() ? QStringLiteral("(None)") : formula),
                                   fcsIndex++);
    }
    // Without options the lists are filled but nothing stored is selected, and a later SetOptions
    // does not make up for it.
    if (!Options())
        return;
    // Entry 0 is "None", so ctrlOvNum -1 maps to 0 and 1 maps to 2. A number outside the list
    // shows "None" and leaves the stored value alone.
    const int control = Options()->ctrlOvNum + 1;
    comGenCtrlFcsFile->setCurrentIndex(control >= 0 && control < comGenCtrlFcsFile->count() ? control : 0);
    // Looked up by data because skipped overlays make entry and position differ; a position that
    // is not listed shows "No Normalization".
    const int normalise = comGenNormalize->findData(Options()->Normalise);
    comGenNormalize->setCurrentIndex(normalise >= 0 ? normalise : 0);
}

void THistGenOptionsCompleteFrame::NormalizeChosen(int index)
{
    if (!Options() || index < 0)
        return;
    const int position = comGenNormalize->itemData(index).toInt();
    if (position == Options()->Normalise)
        return;
    Changed();
    Options()->Normalise = position;
}

void THistGenOptionsCompleteFrame::ControlChosen(int index)
{
    // Picking the entry already stored is no change and announces nothing.
    if (!Options() || index < 0 || index == Options()->ctrlOvNum + 1)
        return;
    Changed();
    Options()->ctrlOvNum = index - 1;
    // Unlike the normalisation choice, the control histogram affects statistics, so it is flagged
    // separately.
    if (GenChanges)
        GenChanges->SetChanged(true);
}
