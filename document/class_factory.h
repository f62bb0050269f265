#pragma once

// The class codes of the object streams and the factory that turns a code back into an
// object. Every element of an object stream (layout files, the clipboard, duplicates, undo
// snapshots) is preceded by its one-byte code (tStreamClassType):
//   1 event-value grid, 2 2D plot, 3 histogram, 4 marker, 5 quadrant, 6 region,
//   7 1D statistics, 8 2D region statistics, 9 2D quadrant statistics, 10 picture,
//   11 text box, 12 page container, 13 text box on a histogram, 14 container on a plot,
//   15 text box on a 2D plot; 0 is none, and 16 (ct_slide) stands only for a page on the
//   clipboard.
//
// The table is filled once at start-up: the document registers the markers, quadrants,
// regions and both containers (RegisterDocumentClasses), the page objects register their
// classes, and the result is handed to each document. It is a value, not a global, so that
// tests and tools fill a table of their own.

#include "foundation/shared_types.h"
#include "foundation/stream_able.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class IBaseLayout;
class IBaseSupportsContainer;

// What a new object is made for: the layout it serves, and the surface a container made
// now lies on.
struct TObjectOwner
{
    IBaseLayout *layout = nullptr;
    IBaseSupportsContainer *surface = nullptr;
};

// The codes of the page objects: the only objects a container may hold.
bool IsPageObjectCode(uint8_t code);
// The codes of the statistics tables (7, 8, 9), which streams carry after the plots they
// belong to.
bool IsStatisticsTableCode(uint8_t code);

class tMyClassFactory
{
public:
    using TCreator = std::function<std::unique_ptr<IStreamAble>(const tMyClassFactory &factory, const TObjectOwner &owner)>;
    using TIsA = std::function<bool(const IStreamAble &object)>;

    // Registers the class of a code. A code outside 1..15, or one already registered, raises.
    void Register(uint8_t code, const QString &className, TCreator creator, TIsA isA);
    // The same, with "is a T" as the class test.
    template <class T>
    void Register(uint8_t code, const QString &className, TCreator creator)
    {
        Register(code, className, std::move(creator),
                 [](const IStreamAble &object) { return dynamic_cast<const T *>(&object) != nullptr; });
    }

    bool IsRegistered(uint8_t code) const;
    // The class name of a registered code; empty otherwise.
    QString ClassNameOf(uint8_t code) const;

    // The code of the first class the object is, testing 1, 2, 3, 4, 6, 5, 7 ... 15 in this
    // order (so a page container, which is also a container on a plot, gets 12); 0 for none.
    uint8_t GetClassCode(const IStreamAble &object) const;
    // A new object of the code's class; nullptr for 0, codes above 15 and codes not registered.
    std::unique_ptr<IStreamAble> CreateObject(uint8_t code, const TObjectOwner &owner) const;
    // The same; raises EReadError "cannot construct instance of classtype ct_none in
    // ReadComponentsFromStream" for 0 and "cannot construct instance of classtype <code> in
    // ReadComponentsFromStream" for any other code that makes nothing.
    std::unique_ptr<IStreamAble> CreateObjectOrFail(uint8_t code, const TObjectOwner &owner) const;

private:
    struct TEntry
    {
        QString className;
        TCreator creator;
        TIsA isA;
    };
    std::array<TEntry, 16> m_entries; // index = code; 0 stays empty
};

// Markers (4), quadrants (5), regions (6), page containers (12), containers on plots (14).
void RegisterDocumentClasses(tMyClassFactory &factory);
