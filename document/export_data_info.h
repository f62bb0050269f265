#pragma once

// One export of a data file's events, as the "Export FCS File Data" and "Batch Export"
// dialogs ask for it: which events and parameters go where, and in which form.

#include "foundation/typed_lists.h"
#include "platform/streaming/persistent.h"

#include <QChar>
#include <QString>
#include <functional>

class ICompensationSet;
class Tfcs;
class tgatemanager;

class TExportDataInfo : public IStreamPersistent
{
public:
    // recType
    enum : uint8_t { ek_Text = 0, ek_4Quor = 1, ek_6Quor = 2, ek_Fcs = 3 };

    QString ClassName() const override { return QStringLiteral("TExportDataInfo"); }

    // Copies every field but sourceFcs; a source of another class raises
    // "Invalid parameter to TExportDataInfo.assign".
    void Assign(const IStreamPersistent &source);

    tintlist params;            // 1-based parameter numbers, ascending
    Tfcs *sourceFcs = nullptr;  // the file of a batch export (not copied, not owned)
    uint8_t recType = ek_Text;  // any value other than 0, 1 and 2 writes FCS
    QString destFile;
    QChar separator;            // between the values of delimited text
    int32_t firstCell = 0;      // 1-based, inclusive
    int32_t lastCell = 0;
    QString regionFormula;      // empty: every event
    int32_t bitsToSave = 0;     // bits per value; -1 keeps each parameter's own
    const ICompensationSet *compensation = nullptr; // not owned; nullptr: the stored values
};

// Carries out a request on source: the subset of its events and parameters (through the
// gate manager's formula and the compensation, reduced to the bits) written whole as the
// request's form. The feedback sees the subset as the first half of the work and the writing
// as the second; false when it stopped the export, with the target left as it was. Errors
// (an unwritable file, more than 32 bits) raise; the source's events stay as they were.
bool WriteExportData(Tfcs &source, const TExportDataInfo &info, const tgatemanager &gates,
                     const std::function<bool(double)> &feedback = {});
