/*
 * Tells the class factory how to make each kind of page object. An entry joins a class code, a
 * class name and a creator from CreatorOf, and the factory runs that creator whenever such an
 * object is wanted.
 */
#include "pageobjects/page_object_classes.h"

#include "document/class_factory.h"
#include "pageobjects/data_core_form.h"
#include "pageobjects/fcs_rich_edit_core_form.h"
#include "pageobjects/image_core_form.h"
#include "pageobjects/plot_rich_core_form.h"
#include "pageobjects/plot_1d_fcs_core_form.h"
#include "pageobjects/plot_2d_fcs_core_form.h"
#include "pageobjects/stats_1d_core_form.h"
#include "pageobjects/stats_2d_core_form.h"

namespace {

// Gives a creator for T, which needs a default constructor, a SetNewChild method and IStreamAble
// as a base. The lambda captures nothing, so it can be called any number of times; each call makes
// a new object that belongs to the caller.
template <class T>
tMyClassFactory::TCreator CreatorOf()
{
    return [](const tMyClassFactory &, const TObjectOwner &owner) -> std::unique_ptr<IStreamAble> {
        auto object = std::make_unique<T>();
        // The object learns its layout before it is handed out, so whoever fills it afterwards can
        // rely on the layout being set.
        object->SetNewChild(owner.layout);
        return object;
    };
}

} // namespace

// A new page-object class needs an entry here. The type appears as template argument, quoted name
// and creator, and these must agree.
void RegisterPageObjectClasses(tMyClassFactory &factory)
{
    factory.Register<TPlot2dFcsCoreForm>(ct_Plot2dFcs, QStringLiteral("TPlot2dFcsCoreForm"),
                                         CreatorOf<TPlot2dFcsCoreForm>());
    factory.Register<TPlot1DFcsCoreForm>(ct_Plot1dFcs, QStringLiteral("TPlot1DFcsCoreForm"),
                                         CreatorOf<TPlot1DFcsCoreForm>());
    factory.Register<TStats1DCoreForm>(ct_Stats1D, QStringLiteral("TStats1DCoreForm"), CreatorOf<TStats1DCoreForm>());
    factory.Register<TStats2DRegionsCoreForm>(ct_stats2DRegion, QStringLiteral("TStats2DRegionsCoreForm"),
                                              CreatorOf<TStats2DRegionsCoreForm>());
    factory.Register<TStats2DQuadsCoreForm>(ct_stats2DQuads, QStringLiteral("TStats2DQuadsCoreForm"),
                                            CreatorOf<TStats2DQuadsCoreForm>());
    factory.Register<TFcsRichEditCoreForm>(ct_FcsRichEditCoreForm, QStringLiteral("TFcsRichEditCoreForm"),
                                           CreatorOf<TFcsRichEditCoreForm>());
    factory.Register<TPlot1DFcsRichCoreForm>(ct_Plot1DFcsRichCoreForm, QStringLiteral("TPlot1DFcsRichCoreForm"),
                                             CreatorOf<TPlot1DFcsRichCoreForm>());
    factory.Register<TPlot2DFcsRichCoreForm>(ct_Plot2DFcsRichCoreForm, QStringLiteral("TPlot2DFcsRichCoreForm"),
                                             CreatorOf<TPlot2DFcsRichCoreForm>());
    factory.Register<Tdatacoreform>(ct_dataCoreForm, QStringLiteral("Tdatacoreform"), CreatorOf<Tdatacoreform>());
    factory.Register<TImageCoreForm>(ct_picture, QStringLiteral("TImageCoreForm"), CreatorOf<TImageCoreForm>());
    RegisterPlotTextBoxMakers();
}
