// Fuzz target of the overlays' and the concentration settings' streams.
//
// The first byte chooses the class (1D data-file overlay, subtraction result, 2D data-file
// overlay, concentration settings); the rest is read as its component stream. A stream that
// reads is then used as a plot would use it (populated without a data file, copied as text,
// written again). Exceptions of the program's own tree are expected; anything else, and any
// sanitizer report, is a finding.
//
// Seeds: CQ_FUZZ_WRITE_SEEDS=<folder> ./fuzz_overlay_stream writes the seeds of
// fuzz/corpus/overlay_stream/ into the folder and exits.

#include "analysis/overlays/concentration.h"
#include "analysis/overlays/overlay_1d.h"
#include "analysis/overlays/overlay_2d.h"
#include "fuzz/support/fuzz_entry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<IStreamPersistent> Make(uint8_t kind)
{
    switch (kind % 4) {
    case 0: return std::make_unique<T1DFcsOverlay>();
    case 1: return std::make_unique<T1DOvertonOverlay>();
    case 2: return std::make_unique<T2DFcsOverlay>();
    default: return std::make_unique<TConcCalcData>();
    }
}

void Use(IStreamPersistent &object)
{
    QString text;
    if (auto *overton = dynamic_cast<T1DOvertonOverlay *>(&object)) {
        overton->Populate();
        overton->CopyAsText(text);
    } else if (auto *o1 = dynamic_cast<T1DFcsOverlay *>(&object)) {
        o1->Populate();
        o1->CopyAsText(text);
    } else if (auto *o2 = dynamic_cast<T2DFcsOverlay *>(&object)) {
        o2->Populate();
        o2->write2DOverlayMatrixText(text);
    }
    ComponentStreamBytes(object);
}

void WriteSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    const auto save = [&](const char *name, uint8_t kind, IStreamPersistent &object) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(1, char(kind)) + ComponentStreamBytes(object));
    };
    T1DFcsOverlay one;
    one.SetGateStr(QStringLiteral("1 A 2"));
    one.SetxScale(scl_log4);
    one.SetSmoothing(2);
    save("overlay1d", 0, one);
    T1DOvertonOverlay overton;
    overton.SetData({1, -2, 3.5, 4});
    overton.xfullRes = 4;
    overton.restodisp = 2;
    save("overton", 1, overton);
    T2DFcsOverlay two;
    two.setShowType(sdMan, 10, 20);
    two.Setgatestr(QStringLiteral("N 3"));
    save("overlay2d", 2, two);
    TConcCalcData conc;
    conc.concType = csbeads;
    conc.beadConc = 1000;
    save("conc", 3, conc);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    PrepareFuzzTarget(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    std::unique_ptr<IStreamPersistent> object = Make(data[0]);
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        ReadComponentStreamInto(buffer, *object);
        Use(*object);
    } catch (const Exception &) {
    }
    return 0;
}
