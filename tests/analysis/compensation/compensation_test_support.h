#pragma once

// Helpers of the compensation tests: events, small data files and a layout whose data-file
// service opens files from memory or from disk.

#include "fcsdata/fcs_file.h"
#include "support/fcs_files_stub.h"
#include "support/fcs_fixture_builder.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QObject>

#include <cmath>
#include <memory>

namespace comp_test
{

struct Param
{
    int32_t bits;
    Tscale scale;
};

inline tCell Cell(const std::vector<Param> &params, const std::vector<int32_t> &values)
{
    tCell c;
    c.count = int32_t(params.size());
    for (size_t p = 0; p < params.size(); ++p) {
        const int32_t bits = params[p].bits;
        const int32_t v = values[p];
        c.range.append(bits);
        c.scale.append(params[p].scale);
        c.value.append(v);
        c.gateValue.append(uint8_t(bits > 8 ? v >> (bits - 8) : v << (8 - bits)));
    }
    return c;
}

// The linear value of a channel and the channel of a linear value, written out from the
// definitions (independent of the program's tables).
inline double Linear(Tscale scale, int32_t bits, double channel)
{
    const double top = std::ldexp(1.0, bits);
    const int d = scale == scl_log4 ? 4 : scale == scl_log3 ? 3 : 0;
    if (d == 0)
        return channel;
    const double v = top / std::pow(10.0, d) * std::pow(10.0, channel * d / top);
    return v > top ? top - 1 : v;
}

inline int32_t Channel(Tscale scale, int32_t bits, double value)
{
    const double top = std::ldexp(1.0, bits);
    const int d = scale == scl_log4 ? 4 : scale == scl_log3 ? 3 : 0;
    double bin = value;
    if (d != 0) {
        const double low = (top - 1) / std::pow(10.0, d);
        bin = (top - 1) / d * std::log10(std::max(value, low) / low);
    }
    if (!(bin > 0))
        return 0;
    return int32_t(std::min(std::trunc(bin), top - 1));
}

inline std::unique_ptr<Tfcs> LoadFcs(const QByteArray &bytes)
{
    auto fcs = std::make_unique<Tfcs>();
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    fcs->LoadFromStream(device, false);
    return fcs;
}

// A layout whose data-file service opens the files registered by name (from memory) or, for
// other names, from disk; counts what was opened and closed.
class FilesLayout : public QObject, public FcsFilesStub
{
public:
    QHash<QString, QByteArray> files;
    int opened = 0;
    int closed = 0;

    Tfcs *OpenFcs(const QString &fileName, int) override
    {
        std::unique_ptr<Tfcs> fcs;
        if (files.contains(fileName)) {
            fcs = LoadFcs(files.value(fileName));
        } else {
            fcs = std::make_unique<Tfcs>();
            if (!QFile::exists(fileName) || !fcs->LoadFromFile(fileName, false))
                return nullptr;
        }
        ++opened;
        m_open.push_back(std::move(fcs));
        return m_open.back().get();
    }
    bool CloseFcs(Tfcs *file, bool) override
    {
        for (auto it = m_open.begin(); it != m_open.end(); ++it) {
            if (it->get() == file) {
                m_open.erase(it);
                ++closed;
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::unique_ptr<Tfcs>> m_open;
};

} // namespace comp_test
