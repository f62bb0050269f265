#pragma once

// A file chooser for tests: installed for its lifetime, it records every request and answers
// from a queue (an empty queue answers Cancel), so that no dialog is shown.

#include "platform/ui/file_chooser.h"

#include <QList>
#include <deque>

class ScriptedFileChooser final : public IFileChooser
{
public:
    ScriptedFileChooser() : m_scope(this) {}

    TFileChooserResult Choose(const TFileChooserRequest &request, QWidget *) override
    {
        requests.append(request);
        if (answers.empty())
            return {};
        TFileChooserResult answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Queues an accepted answer with these names.
    void Answer(const QStringList &names, int filterIndex = 1) { answers.push_back({true, names, filterIndex}); }
    void Cancel() { answers.push_back({}); }

    QList<TFileChooserRequest> requests;
    std::deque<TFileChooserResult> answers;

private:
    ScopedFileChooser m_scope;
};
