// The 2D plot's placed text boxes: "Add Text Box" and the boxes pasted onto it.

#include "pageobjects/plot_2d_fcs_core_form.h"

#include "document/image_core_object.h"
#include "document/plot_control_undo.h"
#include "pageobjects/plot_rich_core_form.h"

TImageCoreObject *TPlot2dFcsCoreForm::createTextBox(const TRect &rect, bool select, TUndoableItem *undo)
{
    auto box = std::make_unique<TPlot2DFcsRichCoreForm>();
    // Binding comes before placing, because the next call moves the box away and leaves this
    // pointer empty.
    box->BindToPlot(this);
    return PlaceTextBox(std::move(box), rect, select, undo,
                        QStringLiteral("Invalid undo passed to tplot2dfcscoreform.createTextBox"));
}

TImageCoreObject *TPlot2dFcsCoreForm::addTextBox(TImageCoreObject &control, TUndoableItem *undo)
{
    // The type is checked before a box is created, so a control with other content throws and
    // leaves the plot unchanged.
    if (!dynamic_cast<TPlot2DFcsRichCoreForm *>(control.Containee()))
        throw Exception(QStringLiteral("Invalid ImageCoreObject passed to tplot1dfcscoreform.addTextBox"));
    TImageCoreObject *created = createTextBox(PastedTextBoxRect(control), false, undo);
    return PlaceTextBoxCopy(control, created);
}

void TPlot2dFcsCoreForm::mniAddTextClick()
{
    auto item = std::make_unique<tUndoInsertControlOnPlot>();
    // The item is lent here and handed over to RecordUndo only afterwards. If placing throws, it
    // is freed with this scope and no undo step is recorded.
    createTextBox(TRect::FromLTRB(0, 0, 20, 20), true, item.get());
    RecordUndo(std::move(item));
    UpdateContents();
}
