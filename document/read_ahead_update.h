#pragma once

// A page brought up to date after one change (a gate moved, a gate deleted).

#include <vector>

class Tcoreform;

// UpdateContents of every object, in the given order, on the calling thread, so that every
// rebuild and every picture is made there, one after the other. The events that the objects'
// rebuilds will read are read first, one task per object on the threads of a parallel loop
// (objects that read ahead and rebuild at once); the pictures are the same as those of
// updating the objects one by one. The rebuild of one object must not change what another
// reads: a read taken later stays as it was read.
void UpdateContentsReadingAhead(const std::vector<Tcoreform *> &objects);
