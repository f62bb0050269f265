#pragma once

#include <QPicture>
#include <memory>
#include <vector>

class QIODevice;

// Owns its pictures (the program's metafiles). The layout file stores its page previews in
// this list's stream.
class tMetaFileList
{
public:
    int Count() const { return int(m_pictures.size()); }
    QPicture *GetMetafile(int index) const; // raises E_ListIndex outside the list
    int AddMetafile(std::unique_ptr<QPicture> picture);
    void Clear() { m_pictures.clear(); }

    // Int32 2, Int32 count, then per picture an Int32 byte length and QPicture's own data.
    void SaveToStream(QIODevice &stream) const;
    // Empties the list, then reads what SaveToStream wrote (the version is not checked).
    // A short stream or a negative count or length raises EReadError; the list then holds
    // the pictures read before the fault.
    void LoadFromStream(QIODevice &stream);
    // Empties the list and appends a copy of every picture of source.
    void Assign(const tMetaFileList &source);

private:
    std::vector<std::unique_ptr<QPicture>> m_pictures;
};
