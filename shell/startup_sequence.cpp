/*
 * Runs the first activation in a fixed order: user options, autorecovery, then a layout from the
 * command line or the user's start-up action. Each step feeds the next: the options loaded first
 * drive the start-up choice, and the answer to the recovery question decides whether that choice
 * runs at all. Windows are opened through the host, and configuration errors are reported without
 * stopping the sequence.
 */
#include "shell/startup_sequence.h"

#include "pageobjects/useroptions/user_configuration_file.h"
#include "pageobjects/useroptions/user_options.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"
#include "shell/autorecovery_store.h"

#include <QFile>
#include <QFileInfo>

const QString TStartupSequence::kDefaultUser = QStringLiteral("Default");
const QString TStartupSequence::kCaption = QStringLiteral("Cytoquill");
const QString TStartupSequence::kRecoverQuestion =
    QStringLiteral("An autorecovery file was found. Do you want to restore this file?");

TStartupSequence::TStartupSequence(IStartupHost &host, TUserOptions &options, TAutorecoveryStore &store,
                                   QString configFolder)
    : m_host(host), m_options(options), m_store(store), m_configFolder(std::move(configFolder))
{
}

QString TStartupSequence::WelcomeCaption(const QString &user)
{
    // The comparison ignores case, so "DEFAULT" gets the plain greeting too, while "Ann" gives
    // "Welcome, Ann".
    if (user.compare(kDefaultUser, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Welcome");
    return QStringLiteral("Welcome, ") + user;
}

void TStartupSequence::LoadUserOptions()
{
    m_user = MultiUser ? m_host.ChooseUser() : kDefaultUser;
    // An empty answer from the user choice falls back to the default user, so the configuration is
    // never opened with an empty name.
    if (m_user.isEmpty())
        m_user = kDefaultUser;
    try {
        OpenUserConfiguration(m_options, m_user, m_configFolder);
    } catch (const Exception &e) {
        Notifier().Error(kCaption, e.Message());
    }
    // The forum's refresh starts with the news reader.
    if (m_options.NewsOptions.EZNews().Hostprop.Count() == 0) {
        // The defaults are set in memory before the save, so they apply in this session even if
        // the save fails.
        m_options.NewsOptions.SetDefaults();
        try {
            m_options.Save();
        } catch (const Exception &e) {
            Notifier().Error(kCaption, e.Message());
        }
    }
}

bool TStartupSequence::RecoverFiles()
{
    const QStringList files = m_store.ClaimStaleFiles();
    if (files.isEmpty()) {
        // The claim is paired with a release on this path too, although there is nothing to offer.
        m_store.ReleaseStale();
        return false;
    }
    // One question covers all the files; the answer is not asked for each file.
    const bool restore = Notifier().Ask(kCaption, kRecoverQuestion, TQuerySaveButtons::YesNo) == INotifier::Answer::Yes;
    for (const QString &file : files) {
        if (restore) {
            // A file that does not read as a layout has been reported by its window and
            // would only be offered again; one whose opening broke off is kept for the next
            // start.
            try {
                m_host.OpenLayout(file, true);
            } catch (const std::exception &) {
                // Skips the removal below, which is what keeps this file; the loop goes on with
                // the others.
                continue;
            }
        }
        // Reached after a refusal as well: answering no deletes the claimed files.
        QFile::remove(file);
    }
    m_store.ReleaseStale();
    return restore;
}

bool TStartupSequence::FirstActivation(const QString &commandLineLayout, const QStringList &recent)
{
    LoadUserOptions();
    const bool restored = RecoverFiles();
    // Must precede DoStartupChoice, which asks these options for the previous layout.
    m_options.startupOptions.SetprevLayouts(recent);
    // A command-line layout opens even after a recovery; only the start-up action is dropped then.
    if (!commandLineLayout.isEmpty()) {
        if (m_host.OpenLayout(commandLineLayout, false))
            m_host.ShowStatusBar();
    } else if (!restored) {
        DoStartupChoice();
    }
    return restored;
}

void TStartupSequence::DoStartupChoice()
{
    TStartupOptions &startup = m_options.startupOptions;
    if (startup.showOnStartup) {
        TStartupOptions copy;
        // The dialog edits a copy, so cancelling leaves the options as they were and also skips
        // the start-up action.
        copy.Assign(startup);
        if (!m_host.EditStartupOptions(copy, WelcomeCaption(m_user)))
            return;
        startup.Assign(copy);
        try {
            m_options.Save();
        } catch (const Exception &e) {
            Notifier().Error(kCaption, e.Message());
        }
    }
    // Reads the choice after the dialog, so a new choice takes effect in this same start, even
    // when saving it failed.
    switch (startup.choice) {
    case sc_New:
        m_host.NewLayout();
        break;
    case sc_OpenDlg:
        m_host.OpenLayoutDialog();
        break;
    case sc_Same: {
        const QString name = startup.GetPrevLayout();
        // An empty name, a deleted file and a folder all end in the message instead of an open
        // attempt.
        if (!name.isEmpty() && QFileInfo(name).isFile()) {
            if (m_host.OpenLayout(name, false))
                m_host.ShowStatusBar();
        } else {
            Notifier().Error(kCaption, QStringLiteral("Could not find layout ") + name);
        }
        break;
    }
    case sc_Default:
        m_host.OpenTemplate(startup.defaultLayout);
        break;
    }
}
