#pragma once

// A container's rectangle as fractions of its page: each fraction is the distance from the
// page's top or left edge divided by the page's height or width. Positions on the page are
// kept this way so that an object stays at its place on the page whatever the zoom, the
// scroll position or the window it is pasted into.
//
// Stream form: the binary extra "pperc" of exactly 16 bytes, the four fractions as
// little-endian 32-bit floats in the order Top, Left, Right, Bottom.

#include "foundation/int_persistent.h"
#include "foundation/shared_types.h"

class tpercclass : public tIntPersistent
{
public:
    float Top = 0, Left = 0, Right = 0, Bottom = 0;

    // The fractions placed on page: each edge is the page's edge plus the rounded product of
    // the page's extent and the fraction (halves to even).
    TRect MapOnto(const TRect &page) const;
    // The fractions of inner within page; left as they are when page has no width or no height.
    void SetFromInner(const TRect &inner, const TRect &page);

    void Assign(const tpercclass &source);
    // Only from a tpercclass; anything else raises "Invalid assign to tpercclass".
    void Assign(const tIntPersistent &source) override;
    bool operator==(const tpercclass &other) const;

    // The 16 bytes of "pperc", and back; any other length raises EReadError and changes nothing.
    QByteArray ToBytes() const;
    void FromBytes(const QByteArray &bytes);

    QString ClassName() const override { return QStringLiteral("tpercclass"); }
    void DefineProperties(TFiler &filer) override;
};
