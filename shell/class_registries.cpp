/*
 * Fills the registries in an order that matters: the document and page object classes go into the
 * factory first, then the names, insert tools and dialogs of the page objects into the user
 * interface registry. After that the second is checked against the first, and the layout file's
 * classes are derived from the factory. A new class therefore has to be registered before those
 * two steps.
 */
#include "shell/class_registries.h"

#include "pageobjects/layout_v1_content.h"
#include "pageobjects/page_object_classes.h"
#include "pageobjects/ui/fcs_rich_format_dialog.h"
#include "pageobjects/ui/data_grid_view.h"
#include "pageobjects/ui/size_format_forms.h"

namespace
{
void RegisterPlotWindows(TPageObjectUiRegistry &ui)
{
    TPageObjectUiRegistry::TEntry plot2D;
    plot2D.Name = QStringLiteral("2D Plot");
    // The insert tool's kinds: 3 dot, 4 colour dot, 5 contour, 6 density, 16 surface.
    plot2D.InsertTools = {{QStringLiteral("Dot Plot"), 3},
                          {QStringLiteral("Color Dot Plot"), 4},
                          {QStringLiteral("Contour Plot"), 5},
                          {QStringLiteral("Density Plot"), 6},
                          {QStringLiteral("Surface Plot"), 16}};
    // The entry is moved from here, so it must be complete before this call and not be read after
    // it.
    ui.Register(ct_Plot2dFcs, std::move(plot2D));

    TPageObjectUiRegistry::TEntry histogram;
    histogram.Name = QStringLiteral("1D Plot");
    histogram.InsertTools = {{QStringLiteral("Histogram"), 2}};
    ui.Register(ct_Plot1dFcs, std::move(histogram));

    TPageObjectUiRegistry::TEntry textBox;
    textBox.Name = QStringLiteral("Text Box");
    textBox.FormatDialog = &FormatFcsRichBox;
    ui.Register(ct_FcsRichEditCoreForm, std::move(textBox));

    TPageObjectUiRegistry::TEntry grid;
    grid.Name = QStringLiteral("Data Form");
    grid.FormatDialog = &FormatDataFormObject;
    // Only this entry sets an in-place editor; fields an entry does not set keep their defaults.
    grid.InPlaceEditor = &TDataGridView::Make;
    ui.Register(ct_dataCoreForm, std::move(grid));

    TPageObjectUiRegistry::TEntry picture;
    picture.Name = QStringLiteral("Picture");
    picture.FormatDialog = &FormatPictureObject;
    ui.Register(ct_picture, std::move(picture));
}
} // namespace

void FillClassRegistries(TClassRegistries &registries)
{
    RegisterDocumentClasses(registries.Factory);
    RegisterPageObjectClasses(registries.Factory);
    RegisterPlotWindows(registries.Ui);
    registries.Ui.CheckAgainst(registries.Factory);
    registries.LayoutFile = TLayoutFileClasses::FromFactory(registries.Factory);
    InstallLayoutV1ContentReader();
}
