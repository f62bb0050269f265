#pragma once

#include "analysis/gates/gate.h"
#include "foundation/shared_types.h"
#include "support/object_stream_bytes.h"

#include <QBuffer>
#include <QByteArray>

// An event of `count` parameters with the given byte values, 8-bit linear unless changed.
inline tCell MakeCell(std::initializer_list<int> bytes)
{
    tCell c;
    c.count = int32_t(bytes.size());
    for (int b : bytes) {
        c.range.append(8);
        c.value.append(b);
        c.gateValue.append(uint8_t(b));
        c.scale.append(scl_lin);
    }
    return c;
}

inline void ReadComponentBytesInto(IStreamPersistent &object, QByteArray bytes)
{
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    ReadComponentStreamInto(b, object);
}

// Writes what a version-1 program wrote: the point text in "strpts" and a version-1 kind.
class V1GateWriter : public Tgate
{
public:
    QString pointText;
    QString legacyKind;
    void WriteProperties(TWriter &w) override
    {
        w.WriteIntegerProperty("bitsize", 0);
        w.WriteStringProperty("propName", "old name");
        w.WriteIntegerProperty("propparmx", 1);
        w.WriteIntegerProperty("propparmy", 2);
        w.WriteIdentProperty("proptype", legacyKind);
    }
    void DefineProperties(TFiler &f) override
    {
        f.DefineProperty("strpts", {}, [this](TWriter &w) { w.WriteString(pointText); }, true);
    }
};
