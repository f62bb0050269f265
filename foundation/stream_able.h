#pragma once

#include <QIODevice>

// An object that saves itself to and loads itself from a byte stream in a layout of its own
// (as a rule an Int32 version followed by its component stream) and reads exactly what it
// wrote.
class IStreamAble
{
public:
    virtual ~IStreamAble() = default;
    virtual void SaveToStream(QIODevice &stream) = 0;
    virtual void LoadFromStream(QIODevice &stream) = 0;
};
