#pragma once

// Region files (".fmr"): the 7 letters "gatemgr", a version byte (2), then the gate manager's
// component stream. Files of the first program hold ten version-1 regions instead.

#include <QByteArray>

class tgatemanager;

// The whole file in memory.
QByteArray RegionFileBytes(tgatemanager &gates);

// Reads a region file into gates: the 8 leading bytes are skipped unchecked and the manager's
// stream is read (which changes gates only when it was read whole); when that fails the bytes
// are read again from offset 0 as ten version-1 regions, which then replace the gates (the
// aliases and remembered formulas stay). Raises when neither can be read, gates unchanged.
void ReadRegionFile(const QByteArray &bytes, tgatemanager &gates);
