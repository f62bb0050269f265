#pragma once

// The files of thread_count_data.h loaded as data files (for test programs that link the
// data-file layer).

#include "fcsdata/fcs_file.h"
#include "support/thread_count_data.h"

#include <QBuffer>

#include <memory>

// The generated file, loaded once per test program.
inline Tfcs &GeneratedFcs()
{
    static const std::unique_ptr<Tfcs> fcs = [] {
        auto f = std::make_unique<Tfcs>();
        QByteArray bytes = GeneratedFcsBytes();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        f->LoadFromStream(device, false);
        return f;
    }();
    return *fcs;
}

// Every real file of RealFcsFiles() that loads.
inline std::vector<std::unique_ptr<Tfcs>> LoadRealFcsFiles()
{
    std::vector<std::unique_ptr<Tfcs>> files;
    for (const QString &path : RealFcsFiles()) {
        auto f = std::make_unique<Tfcs>();
        if (f->LoadFromFile(path, false) && f->EventCount > 0)
            files.push_back(std::move(f));
    }
    return files;
}
