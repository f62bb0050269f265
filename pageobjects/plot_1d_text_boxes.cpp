// The histogram's placed text boxes: "Add Text Box" and the boxes pasted onto it.

#include "pageobjects/plot_1d_fcs_core_form.h"

#include "document/image_core_object.h"
#include "document/plot_control_undo.h"
#include "pageobjects/plot_rich_core_form.h"

TImageCoreObject *TPlot1DFcsCoreForm::createTextBox(const TRect &rect, bool select, TUndoableItem *undo)
{
    auto box = std::make_unique<TPlot1DFcsRichCoreForm>();
    // The box is bound to its plot before PlaceTextBox takes ownership of it.
    box->BindToPlot(this);
    return PlaceTextBox(std::move(box), rect, select, undo,
                        QStringLiteral("Invalid Undo passed to tplot1dfcscoreform.createTextBox"));
}

TImageCoreObject *TPlot1DFcsCoreForm::AddTextBox(TImageCoreObject &control, TUndoableItem *undo)
{
    // The check comes before any box is created, so a control of another kind raises with no box
    // added and undo unused.
    if (!dynamic_cast<TPlot1DFcsRichCoreForm *>(control.Containee()))
        throw Exception(QStringLiteral("Invalid ImageCoreObject passed to tplot1dfcscoreform.addTextBox"));
    TImageCoreObject *created = createTextBox(PastedTextBoxRect(control), false, undo);
    return PlaceTextBoxCopy(control, created);
}

void TPlot1DFcsCoreForm::mniAddTextBoxClick()
{
    // The item stays owned here while createTextBox works with it; if that raises, it is freed and
    // no undo step is recorded.
    auto item = std::make_unique<tUndoInsertControlOnPlot>();
    createTextBox(TRect::FromLTRB(0, 0, 20, 20), true, item.get());
    RecordUndo(std::move(item));
    UpdateContents();
}
