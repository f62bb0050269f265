#pragma once

// The autorecovery file of one layout: a copy of the layout with unsaved changes, written at
// an idle moment into the running program's autorecovery folder under a new name beginning
// with "~CQ". The document's own name and modified state stay as they are.

#include <QString>

class IBaseLayout;
class tSaveLayoutOptions;

class TAutorecoveryFile
{
public:
    TAutorecoveryFile() = default;
    // The file goes with the window.
    ~TAutorecoveryFile() { Discard(); }
    TAutorecoveryFile(const TAutorecoveryFile &) = delete;
    TAutorecoveryFile &operator=(const TAutorecoveryFile &) = delete;

    // Writes a new file when the layout is modified, autosave is on in the options and
    // Allowed is set (it is cleared while a paste runs). The previous file is deleted only
    // once the new one is complete; a failed save removes the new file and keeps the
    // previous one. True when a new file was written. What the save raises is passed on.
    bool Save(IBaseLayout &layout, const tSaveLayoutOptions &options, const QString &folder);
    // Deletes the file (a normal save made it needless).
    void Discard();
    QString FileName() const { return m_fileName; }

    bool Allowed = true;

private:
    QString m_fileName;
};
