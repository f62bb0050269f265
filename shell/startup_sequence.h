#pragma once

// The main window's start-up: the user and the user's preferences, autorecovery, then the
// layout named on the command line or the user's start-up action. The windows it needs (the
// user choice, the start-up dialog, opening layouts) are the host's.

#include <QString>
#include <QStringList>

class TAutorecoveryStore;
class TStartupOptions;
class TUserOptions;

class IStartupHost
{
public:
    virtual ~IStartupHost() = default;
    // The user choice; called only with several users.
    virtual QString ChooseUser() = 0;
    // The start-up dialog on a copy of the options, with that caption; false when cancelled.
    virtual bool EditStartupOptions(TStartupOptions &options, const QString &caption) = 0;
    // Opens a layout window with the file; false when none resulted. A restored
    // autorecovery file opens untitled and modified, and stays out of the recent list.
    virtual bool OpenLayout(const QString &fileName, bool restored) = 0;
    // Opens the file as a template: untitled, so that saving asks for a name.
    virtual void OpenTemplate(const QString &fileName) = 0;
    virtual void NewLayout() = 0;
    virtual void OpenLayoutDialog() = 0;
    virtual void ShowStatusBar() = 0;
};

class TStartupSequence
{
public:
    static const QString kDefaultUser;   // "Default"
    static const QString kCaption;        // of the messages
    static const QString kRecoverQuestion;

    // configFolder: where the users' ".fcg" files are (empty: the per-user configuration
    // folder).
    TStartupSequence(IStartupHost &host, TUserOptions &options, TAutorecoveryStore &store, QString configFolder);

    bool MultiUser = true;
    const QString &CurrentUser() const { return m_user; }

    // The user, the user's file (made with the defaults when missing), the news defaults
    // when no news host is set.
    void LoadUserOptions();
    // The start-up dialog when asked for, then the chosen action.
    void DoStartupChoice();
    // The whole first activation; recent: the recent-layout list. True when autorecovery
    // files were restored.
    bool FirstActivation(const QString &commandLineLayout, const QStringList &recent);

    // "Welcome, " + user, or "Welcome" for the user "Default" in any case.
    static QString WelcomeCaption(const QString &user);

private:
    bool RecoverFiles();

    IStartupHost &m_host;
    TUserOptions &m_options;
    TAutorecoveryStore &m_store;
    QString m_configFolder;
    QString m_user = kDefaultUser;
};
