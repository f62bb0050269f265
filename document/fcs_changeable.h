#pragma once

// How the layout switches the data files of its objects (next, previous or a chosen file).
// Implemented by the objects bound to data files: the event-value grid, the plots and the
// text boxes bound to a file.

#include <QString>
#include <QStringList>
#include <cstdint>

class Tfcs;
class TundoCollection;

class IFcsChangeable
{
public:
    virtual ~IFcsChangeable() = default;

    // The file of the first slot (plots: of their first overlay).
    virtual Tfcs *GetFirstFcs() const = 0;
    // Whether the file list holds a file step places after (before) the bound file's name.
    // allSlots asks for every overlay rather than the first one.
    virtual bool HasNextFiles(const QStringList &fileList, int step, bool allSlots) const = 0;
    virtual bool HasPrevFiles(const QStringList &fileList, int step, bool allSlots) const = 0;
    virtual Tfcs *getFcs(int overlayNum) const = 0;
    // Replace the file of slot changeOnOverlay; true when it changed.
    virtual bool changemyfcs(const QString &fileName, int changeOnOverlay, TundoCollection *undo) = 0;
    virtual bool ChangeFcsByID(int32_t fcsID, int changeOnOverlay, TundoCollection *undo) = 0;
    virtual int32_t GetFcsCount() const = 0;
};
