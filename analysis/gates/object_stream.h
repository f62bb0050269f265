#pragma once

#include "platform/streaming/persistent.h"

#include <memory>

// The own stream of gates, gate rasters, markers and quadrants: an Int32 version (2) in
// front of the object's component stream. The version is read and not checked; every stored
// stream has 2.
void WriteObjectStream(QIODevice &stream, IStreamPersistent &object);
void ReadObjectStreamInto(QIODevice &stream, IStreamPersistent &object);
std::unique_ptr<IStreamPersistent> ReadObjectStream(QIODevice &stream, const TClassRegistry &classes);
