#pragma once

// An object's own stream (its SaveToStream / LoadFromStream) as bytes, for round trips.

#include <QBuffer>
#include <QByteArray>

template <class T>
QByteArray SavedStreamBytes(T &object)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    object.SaveToStream(b);
    return bytes;
}

// Reads from a copy of bytes; what LoadFromStream raises passes through.
template <class T>
void LoadStreamBytes(T &object, QByteArray bytes)
{
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    object.LoadFromStream(b);
}
