/*
 * Checks that a RecordingNotifier replaces what Notifier() returns while it lives, noting warnings
 * and questions in one list in call order.
 */
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

TEST(Notifier, RecorderIsInstalledForItsScopeAndAnswersFromItsQueue)
{
    {
        RecordingNotifier rec;
        rec.answers.push_back(INotifier::Answer::Yes);
        Notifier().Warning(QStringLiteral("Cap"), QStringLiteral("Careful"));
        EXPECT_EQ(Notifier().Ask(QStringLiteral("Cap"), QStringLiteral("Sure?")), INotifier::Answer::Yes);
        // The single queued answer was used up by the first question, so this one gets No.
        EXPECT_EQ(Notifier().Ask(QStringLiteral("Cap"), QStringLiteral("Again?")), INotifier::Answer::No);
        ASSERT_EQ(rec.messages.size(), 3);
        EXPECT_EQ(rec.messages[0].kind, RecordingNotifier::Kind::Warning);
        EXPECT_EQ(rec.Texts(), (QStringList{"Careful", "Sure?", "Again?"}));
    }
    // The silent default is back: nothing to record and the answer is No.
    EXPECT_EQ(Notifier().Ask(QStringLiteral("Cap"), QStringLiteral("x")), INotifier::Answer::No);
}
