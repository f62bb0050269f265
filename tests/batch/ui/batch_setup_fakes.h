#pragma once

// What the batch set-up windows ask of a layout, answered from fields; and helpers that
// answer the modal windows they open.

#include "batch/ui/batch_setup_layout.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <functional>

class FakeSetupLayout final : public IBatchSetupLayout
{
public:
    QString GetLastUsedDir() const override { return lastUsedDir; }
    void SetLastUsedDir(const QString &folder) override { lastUsedDir = folder; }
    QStringList GetPlotFiles(bool firstOverlaysOnly) override { return firstOverlaysOnly ? firstFiles : allFiles; }
    bool CanOpenDataFile(const QString &name) override { return QFileInfo(name).suffix() == QLatin1String("fcs"); }

    QString lastUsedDir;
    QStringList allFiles;
    QStringList firstFiles;
};

// Runs action on the next modal window of type W once it is shown (from inside its exec).
template <class W>
void OnNextModal(std::function<void(W &)> action, bool *seen = nullptr)
{
    QTimer::singleShot(0, [action, seen] {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (seen)
            *seen = window != nullptr;
        if (window)
            action(*window);
    });
}

// Answers the folder buttons with a fixed folder while it lives.
class ScriptedFolderChooser
{
public:
    explicit ScriptedFolderChooser(QString answer)
        : m_previous(SetBatchFolderChooser([this](QWidget *, const QString &caption, const QString &start) {
              captions << caption;
              starts << start;
              return m_answer;
          })),
          m_answer(std::move(answer))
    {
    }
    ~ScriptedFolderChooser() { SetBatchFolderChooser(std::move(m_previous)); }

    QStringList captions;
    QStringList starts;

private:
    TBatchFolderChooser m_previous;
    QString m_answer;
};
