#pragma once

#include "platform/streaming/class_registry.h"

// The classes that gate streams may create, one registry per kind of nested object.
const TClassRegistry &GateLinkDataClasses(); // TMarkerGateLink, tQuadGateLink
const TClassRegistry &GateRasterClasses();   // Tgatebits
const TClassRegistry &GateClasses();         // Tgate
