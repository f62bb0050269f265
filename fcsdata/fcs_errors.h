#pragma once

#include "platform/error.h"

// Failures of reading a data file. LoadFromFile shows the two kinds below E_FcsLoad that
// the user can do nothing about but pick another file; everything else reaches the caller.
CQ_DECLARE_EXCEPTION(E_FcsLoad, Exception);

// Not a file of a version this program reads (FCS 1.0, 2.0, 3.0). The message is the reason
// without the file's name, for lists that put the name in front of it.
class e_invalidFcsFile : public E_FcsLoad
{
public:
    e_invalidFcsFile() : E_FcsLoad(QStringLiteral("Not a file of FCS version 1.0, 2.0 or 3.0")) {}
    explicit e_invalidFcsFile(QString reason) : E_FcsLoad(std::move(reason)) {}
};

// The message is the rejected $BYTEORD value.
CQ_DECLARE_EXCEPTION(E_InvalidByteOrder, E_FcsLoad);
CQ_DECLARE_EXCEPTION(E_InvalidBitsPerWord, E_FcsLoad);
