// Feeds arbitrary bytes to the FCS reader: full loads and header-only loads must end in a
// result or an Exception, never in a crash, a sanitizer report or an out-of-memory.

#include "fcsdata/fcs_file.h"
#include "fcsdata/keyword_explainer.h"
#include "foundation/text_routines.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {
// An explanation file with every pattern, so that each keyword name read is expanded.
const TFCSKeywordExplainer &Explainer()
{
    static TFCSKeywordExplainer explainer = [] {
        TFCSKeywordExplainer e;
        QTemporaryDir dir;
        QFile file(dir.path() + "/fcs.keywords");
        if (file.open(QIODevice::WriteOnly)) {
            for (const char *name : {"$PKN#", "$PK#", "$P#B", "$P#R", "$P#N", "$P#S", "$P#F", "$P#E", "$P#L",
                                     "$P#O", "$P#P", "$P#T", "$P#V", "$G#N", "$G#S", "$G#F", "$G#E", "$G#L",
                                     "$G#O", "$G#P", "$G#T", "$G#V", "$R#I", "$R#W", "$DFC#TO%"})
                file.write(QByteArray(name) + "=n # m %\n");
            file.close();
            e.LoadFrom(dir.path() + "/");
        }
        return e;
    }();
    return explainer;
}

void Explain(const Tfcs &fcs)
{
    for (const QString &line : fcs.Keywords) {
        const QString name = NameOfLine(line);
        volatile qsizetype sink = Explainer().Explain(name).size() + (IsRequiredKeyword(name) ? 1 : 0);
        (void)sink;
    }
}

void Exercise(Tfcs &fcs)
{
    if (fcs.EventCount < 1 || fcs.ParamCount < 1)
        return;
    tCell cell;
    try {
        fcs.getwholecell(1, cell);
        fcs.getwholecell(fcs.EventCount, cell);
    } catch (const Exception &) {
    }
    volatile qint32 sink = fcs.GetValue(fcs.EventCount, fcs.ParamCount);
    (void)sink;
}

void Load(const QByteArray &bytes, bool headerOnly)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Tfcs fcs;
    try {
        fcs.LoadFromStream(buffer, headerOnly);
        Exercise(fcs);
    } catch (const Exception &) {
    }
    Explain(fcs);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No load limit of its own: a load allocates no more than the bytes it is given can fill,
    // so claims of billions of events in a few bytes stay within the fuzzer's memory limit.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    Load(bytes, false);
    Load(bytes, true);
    return 0;
}
