#pragma once

#include "platform/notify/notifier.h"

#include <QList>
#include <QString>
#include <deque>

// Records every message and answers questions from a queue (default No), so tests can
// check what the user would have been shown and asked.
class RecordingNotifier final : public INotifier
{
public:
    enum class Kind { Information, Warning, Error, Question };
    struct Message
    {
        Kind kind;
        QString caption;
        QString text;
    };

    RecordingNotifier() : m_scope(this) {}

    void Information(const QString &c, const QString &t) override { messages.append({Kind::Information, c, t}); }
    void Warning(const QString &c, const QString &t) override { messages.append({Kind::Warning, c, t}); }
    void Error(const QString &c, const QString &t) override { messages.append({Kind::Error, c, t}); }
    Answer Ask(const QString &c, const QString &t, TQuerySaveButtons b) override
    {
        messages.append({Kind::Question, c, t});
        buttons.append(b);
        if (answers.empty())
            return Answer::No;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    // Texts of all recorded messages, in order.
    QStringList Texts() const
    {
        QStringList out;
        for (const auto &m : messages)
            out << m.text;
        return out;
    }

    QList<Message> messages;
    QList<TQuerySaveButtons> buttons; // offered by each question, in order
    std::deque<Answer> answers;

private:
    ScopedNotifier m_scope;
};
