#pragma once

#include "platform/error.h"

// Failures of the compound-document (structured storage) layer.
CQ_DECLARE_EXCEPTION(E_Storage, Exception);
// An element name that a compound file cannot hold (empty, longer than 31 characters,
// or with one of the characters the format reserves).
CQ_DECLARE_EXCEPTION(E_StorageName, E_Storage);
// A storage or stream that was asked for by name and is not there.
CQ_DECLARE_EXCEPTION(E_StorageNotFound, E_Storage);
// A file or byte block that is not a readable compound file.
CQ_DECLARE_EXCEPTION(E_StorageCorrupt, E_Storage);
// A document that could not be written; the previous file is left as it was.
CQ_DECLARE_EXCEPTION(E_StorageWrite, E_Storage);

// Failures of ZIP archives: opening, reading an entry, writing on close.
CQ_DECLARE_EXCEPTION(E_ZipArchive, Exception);
