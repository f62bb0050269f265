#pragma once

// What the batch set-up windows (set-up dialog, wizard, presentation dialog) need of the
// layout they configure: its last used folder, the data files its plots show, and whether a
// file can be read as a data file. TBatchSetupLayout answers for a layout document; tests
// give their own.
//
// Folder buttons of these windows ask ChooseBatchFolder, which shows the system's folder
// dialog unless another chooser was installed (tests answer from a script).

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class tnewchild;

class IBatchSetupLayout
{
public:
    virtual ~IBatchSetupLayout() = default;
    virtual QString GetLastUsedDir() const = 0;
    virtual void SetLastUsedDir(const QString &folder) = 0;
    // The data files shown by the plots of every page and the master page, each once, in the
    // order found: of every overlay, or of each plot's first overlay only.
    virtual QStringList GetPlotFiles(bool firstOverlaysOnly) = 0;
    // True when the file's header reads as a data file.
    virtual bool CanOpenDataFile(const QString &name) = 0;
    // The layout document itself, for frames that edit parts of it; nullptr when there is none.
    virtual tnewchild *Document() { return nullptr; }
};

class TBatchSetupLayout final : public IBatchSetupLayout
{
public:
    explicit TBatchSetupLayout(tnewchild &layout) : m_layout(layout) {}
    QString GetLastUsedDir() const override;
    void SetLastUsedDir(const QString &folder) override;
    QStringList GetPlotFiles(bool firstOverlaysOnly) override;
    bool CanOpenDataFile(const QString &name) override;
    tnewchild *Document() override { return &m_layout; }

private:
    tnewchild &m_layout;
};

// The chosen folder, or empty when the user cancelled.
using TBatchFolderChooser = std::function<QString(QWidget *parent, const QString &caption, const QString &start)>;
QString ChooseBatchFolder(QWidget *parent, const QString &caption, const QString &start);
// Installs a chooser (an empty one restores the folder dialog); returns the previous one.
TBatchFolderChooser SetBatchFolderChooser(TBatchFolderChooser chooser);

// A folder field's text as it is stored: with a trailing "/" unless it is empty.
QString WithTrailingSlash(const QString &folder);
// True when the last element of the path holds a dot ("report." counts as having one).
bool HasFileExtension(const QString &name);
