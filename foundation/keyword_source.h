#pragma once

#include <QString>

// A data file as the display-name routines see it: its keywords by name. The data-file
// class of the layer above implements it.
class IKeywordSource
{
public:
    virtual ~IKeywordSource() = default;
    // The keyword's value, found without regard to case; empty when absent.
    virtual QString GetKeywordValue(const QString &name) const = 0;
};
