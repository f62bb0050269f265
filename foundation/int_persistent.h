#pragma once

// Base of the plain model objects that are streamed and may offer interfaces. Interfaces are
// abstract classes; asking for one is a cast, and nothing counts references: the owner frees
// the object.

#include "platform/error.h"
#include "platform/streaming/persistent.h"

class tIntPersistent : public IStreamPersistent
{
public:
    // Copies another object of the same kind. The base refuses any source with a message
    // that names this class; classes that can be copied override it.
    virtual void Assign(const tIntPersistent &source);

    // The interface I of this object, or nullptr when it does not offer it.
    template <class I> I *QueryInterface() { return dynamic_cast<I *>(this); }
    template <class I> const I *QueryInterface() const { return dynamic_cast<const I *>(this); }
    template <class I> bool Supports() const { return QueryInterface<I>() != nullptr; }
};
