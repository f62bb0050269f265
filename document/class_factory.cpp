/*
 * Maps the one-byte codes of object streams to classes in both directions. Registration fills a
 * table indexed by code; CreateObject looks up the creator there, while GetClassCode goes the
 * other way and asks the entries' class tests which code an object has. Creators receive the
 * factory and the owner at each call, so the table itself is tied to no layout. A class must be
 * registered before its code is looked up, since an unregistered code makes nothing.
 */
#include "document/class_factory.h"

#include "analysis/gates/gate.h"
#include "analysis/gates/marker.h"
#include "analysis/gates/quad.h"
#include "document/contained_item.h"
#include "document/on_slide_container.h"
#include "platform/streaming/component_stream.h"

namespace
{
constexpr uint8_t kLastCode = ct_Plot2DFcsRichCoreForm;
// The order of the class tests: regions before quadrants.
constexpr std::array<uint8_t, 15> kTestOrder{1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The factory passed in is the one running the creator, so a container made through a copied table
// gets the address of that copy.
template <class C>
std::unique_ptr<IStreamAble> MakeContainer(const tMyClassFactory &factory, const TObjectOwner &owner)
{
    auto container = std::make_unique<C>(owner.surface);
    container->SetClassFactory(&factory);
    container->SetNewChild(owner.layout);
    return container;
}
} // namespace

bool IsPageObjectCode(uint8_t code)
{
    switch (code) {
    case ct_dataCoreForm: case ct_Plot2dFcs: case ct_Plot1dFcs: case ct_Stats1D: case ct_stats2DRegion:
    case ct_stats2DQuads: case ct_picture: case ct_FcsRichEditCoreForm: case ct_Plot1DFcsRichCoreForm:
    case ct_Plot2DFcsRichCoreForm:
        return true;
    default:
        return false;
    }
}

bool IsStatisticsTableCode(uint8_t code)
{
    return code == ct_Stats1D || code == ct_stats2DRegion || code == ct_stats2DQuads;
}

// The range check has to come first: IsRegistered answers false for 16, and the write below would
// then land outside the 16 entries. A code counts as taken by its creator, so an entry stored with
// an empty creator still reads as unregistered.
void tMyClassFactory::Register(uint8_t code, const QString &className, TCreator creator, TIsA isA)
{
    if (code == 0 || code > kLastCode)
        throw Exception(QStringLiteral("Class code %1 is outside 1..15").arg(code));
    if (IsRegistered(code))
        throw Exception(QStringLiteral("Class code %1 is registered twice (%2, %3)")
                            .arg(code)
                            .arg(m_entries[code].className, className));
    m_entries[code] = {className, std::move(creator), std::move(isA)};
}

bool tMyClassFactory::IsRegistered(uint8_t code) const
{
    return code <= kLastCode && m_entries[code].creator != nullptr;
}

QString tMyClassFactory::ClassNameOf(uint8_t code) const
{
    return IsRegistered(code) ? m_entries[code].className : QString();
}

// The tests registered by type accept derived classes too, and the first match wins, so a class
// derived from another registered one needs its code earlier in kTestOrder than its base's.
uint8_t tMyClassFactory::GetClassCode(const IStreamAble &object) const
{
    for (uint8_t code : kTestOrder)
        if (IsRegistered(code) && m_entries[code].isA(object))
            return code;
    return ct_none;
}

std::unique_ptr<IStreamAble> tMyClassFactory::CreateObject(uint8_t code, const TObjectOwner &owner) const
{
    if (!IsRegistered(code))
        return nullptr;
    std::unique_ptr<IStreamAble> object = m_entries[code].creator(*this, owner);
    // A page object carries its code itself; it must be the one it is registered under.
    const auto *item = dynamic_cast<const IContainedItem *>(object.get());
    // An object that is not a page object, or a null from the creator, leaves item null and skips
    // the check.
    if (item && item->GetClassCode() != code)
        throw Exception(QStringLiteral("The class %1 is registered as code %2 but carries the code %3")
                            .arg(m_entries[code].className)
                            .arg(code)
                            .arg(item->GetClassCode()));
    return object;
}

std::unique_ptr<IStreamAble> tMyClassFactory::CreateObjectOrFail(uint8_t code, const TObjectOwner &owner) const
{
    if (code == ct_none)
        throw EReadError(QStringLiteral("cannot construct instance of classtype ct_none in ReadComponentsFromStream"));
    std::unique_ptr<IStreamAble> object = CreateObject(code, owner);
    if (!object)
        throw EReadError(
            QStringLiteral("cannot construct instance of classtype %1 in ReadComponentsFromStream").arg(code));
    return object;
}

// The order of these calls does not matter, because kTestOrder decides between overlapping
// classes. A second call on the same factory raises at the first code.
void RegisterDocumentClasses(tMyClassFactory &factory)
{
    factory.Register<Tmarkerv2>(ct_marker, QStringLiteral("Tmarkerv2"),
                                [](const tMyClassFactory &, const TObjectOwner &) { return std::make_unique<Tmarkerv2>(); });
    factory.Register<Tquad>(ct_quad, QStringLiteral("Tquad"),
                            [](const tMyClassFactory &, const TObjectOwner &) { return std::make_unique<Tquad>(); });
    factory.Register<Tgate>(ct_gate, QStringLiteral("Tgate"),
                            [](const tMyClassFactory &, const TObjectOwner &) { return std::make_unique<Tgate>(); });
    factory.Register<TOnSlideContainer>(ct_SlideContainer, QStringLiteral("TOnSlideContainer"),
                                        MakeContainer<TOnSlideContainer>);
    factory.Register<TImageCoreObject>(ct_ImageCoreObject, QStringLiteral("TImageCoreObject"),
                                       MakeContainer<TImageCoreObject>);
}
