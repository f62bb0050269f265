#pragma once

// The program's few machine-wide settings, kept where the user's desktop keeps application
// settings (QSettings: organisation "Marrowby Software", application "Cytoquill V2").
// A value lives under a section and a name, e.g. section "menus", name "regions".
// Every value is stored as text: Booleans as "0"/"1", numbers in the "." form.

#include "platform/error.h"

#include <QString>
#include <memory>

class QSettings;

CQ_DECLARE_EXCEPTION(ESettingsError, Exception);

// The sections and names the program uses.
namespace SettingsKeys {
inline constexpr char Menus[] = "menus";
inline constexpr char Regions[] = "regions";         // regions toolbar shown
inline constexpr char Insertables[] = "insertables"; // plots toolbar shown
inline constexpr char GlobalOptions[] = "global options";
inline constexpr char Threads[] = "threads";         // at most this many threads per data-parallel loop; 0: every core
inline constexpr char Multiuser[] = "multiuser";     // read only: per-user preference files
} // namespace SettingsKeys

class Settings
{
public:
    static const QString Organisation; // "Marrowby Software"
    static const QString Application;  // "Cytoquill V2"

    // The current user's settings, or the file of a live ScopedSettingsFile.
    Settings();
    // The settings kept in this INI file (created on the first write).
    explicit Settings(const QString &iniFile);
    ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    // A missing value, or one that does not read as its type, gives the default.
    // Booleans are read as integers: 0 is false, any other integer true.
    bool ReadBool(const QString &section, const QString &name, bool defaultValue) const;
    int ReadInteger(const QString &section, const QString &name, int defaultValue) const;
    double ReadFloat(const QString &section, const QString &name, double defaultValue) const;
    QString ReadString(const QString &section, const QString &name, const QString &defaultValue) const;

    void WriteBool(const QString &section, const QString &name, bool value);
    void WriteInteger(const QString &section, const QString &name, int value);
    void WriteFloat(const QString &section, const QString &name, double value);
    void WriteString(const QString &section, const QString &name, const QString &value);

    bool ValueExists(const QString &section, const QString &name) const;
    void DeleteValue(const QString &section, const QString &name);

    // Writes pending changes to the file; raises ESettingsError when that fails.
    void Flush();
    QString FileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};

// While an object of this class lives, Settings() uses the given INI file instead of the
// user's settings. Tests use it so that they never read or change the real ones.
class ScopedSettingsFile
{
public:
    explicit ScopedSettingsFile(const QString &iniFile);
    ~ScopedSettingsFile();
    ScopedSettingsFile(const ScopedSettingsFile &) = delete;
    ScopedSettingsFile &operator=(const ScopedSettingsFile &) = delete;

private:
    QString m_previous;
};
