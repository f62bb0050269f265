#pragma once

// The controls stream: the containers of one surface (a page or a plot), in the surface's
// order.
//   Int32 2 (version, little-endian; not checked on reading)
//   Int32 count
//   per container: one byte, its class code (12 page container, 14 container on a plot),
//   then its container stream (image_core_object.h)
//
// The stream is outside input: the count is checked against the bytes left, a container is
// made only by its code through the class factory, and a failure frees what was read.

#include "document/class_factory.h"

#include <QIODevice>
#include <QList>
#include <memory>
#include <vector>

class TImageCoreObject;

void WriteControlsStream(QIODevice &stream, const QList<TImageCoreObject *> &containers);
// One element: the class code and the container stream.
void WriteControlElement(QIODevice &stream, TImageCoreObject &container);

// One element, made with owner and read (not pasted) while hidden; a code the factory does not know fails
// with its message, an object that is not a container with "Icontainer not found int
// tSupportHelper.readcontrolsfromstream".
std::unique_ptr<TImageCoreObject> ReadControlElement(QIODevice &stream, const tMyClassFactory &factory,
                                                     const TObjectOwner &owner);
std::vector<std::unique_ptr<TImageCoreObject>> ReadControlsStream(QIODevice &stream, const tMyClassFactory &factory,
                                                                  const TObjectOwner &owner);
