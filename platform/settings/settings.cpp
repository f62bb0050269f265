/*
 * Keeps typed values as text in a QSettings store. The readers and writers for numbers and
 * Booleans convert and then go through ReadString and WriteString, so key building and the
 * handling of missing values sit in one place. Which store is used is settled when a Settings
 * object is constructed, from a file name that ScopedSettingsFile swaps in and out; an object that
 * already exists keeps the store it has.
 */
#include "platform/settings/settings.h"

#include "platform/format/number_format.h"

#include <QSettings>

const QString Settings::Organisation = QStringLiteral("Marrowby Software");
const QString Settings::Application = QStringLiteral("Cytoquill V2");

namespace {

// Set only by ScopedSettingsFile; the program runs its settings on one thread.
QString &OverrideFile()
{
    static QString file;
    return file;
}

QString Key(const QString &section, const QString &name)
{
    // QSettings takes the slash as its group separator, so the section becomes a group and the
    // name a key in it.
    return section + u'/' + name;
}

} // namespace

Settings::Settings()
{
    // An empty override means that no ScopedSettingsFile is in force.
    if (OverrideFile().isEmpty())
        m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                 Organisation, Application);
    else
        m_settings = std::make_unique<QSettings>(OverrideFile(), QSettings::IniFormat);
}

Settings::Settings(const QString &iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

Settings::~Settings() = default;

bool Settings::ReadBool(const QString &section, const QString &name, bool defaultValue) const
{
    bool ok = false;
    // A missing value arrives as empty text, which toInt rejects just as it rejects words, so both
    // give the default: "2" reads as true, "true" as defaultValue.
    const int value = ReadString(section, name, QString()).trimmed().toInt(&ok);
    return ok ? value != 0 : defaultValue;
}

int Settings::ReadInteger(const QString &section, const QString &name, int defaultValue) const
{
    bool ok = false;
    const int value = ReadString(section, name, QString()).trimmed().toInt(&ok);
    // The flag decides, not the number, so a stored 0 is returned as 0. Text such as "8.5" is no
    // integer and gives the default.
    return ok ? value : defaultValue;
}

double Settings::ReadFloat(const QString &section, const QString &name, double defaultValue) const
{
    double value = 0;
    return TryStrToFloat(ReadString(section, name, QString()), value) ? value : defaultValue;
}

QString Settings::ReadString(const QString &section, const QString &name, const QString &defaultValue) const
{
    const QVariant value = m_settings->value(Key(section, name));
    // An invalid QVariant means the key is absent. A key stored with empty text is valid and
    // returns that text, not the default.
    return value.isValid() ? value.toString() : defaultValue;
}

void Settings::WriteBool(const QString &section, const QString &name, bool value)
{
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void Settings::WriteInteger(const QString &section, const QString &name, int value)
{
    WriteString(section, name, IntToStr(value));
}

void Settings::WriteFloat(const QString &section, const QString &name, double value)
{
    // 17 significant digits give the same double back.
    WriteString(section, name, FloatToStrGeneral(value, 17));
}

void Settings::WriteString(const QString &section, const QString &name, const QString &value)
{
    m_settings->setValue(Key(section, name), value);
}

bool Settings::ValueExists(const QString &section, const QString &name) const
{
    return m_settings->contains(Key(section, name));
}

void Settings::DeleteValue(const QString &section, const QString &name)
{
    // QSettings also removes keys nested below the one named.
    m_settings->remove(Key(section, name));
}

void Settings::Flush()
{
    // setValue changes only the copy in memory; sync does the writing, so status is asked after
    // it.
    m_settings->sync();
    if (m_settings->status() == QSettings::AccessError)
        throw ESettingsError(QStringLiteral("The settings could not be written to ") + m_settings->fileName());
}

QString Settings::FileName() const
{
    return m_settings->fileName();
}

ScopedSettingsFile::ScopedSettingsFile(const QString &iniFile) : m_previous(OverrideFile())
{
    OverrideFile() = iniFile;
}

ScopedSettingsFile::~ScopedSettingsFile()
{
    // Restoring the earlier name instead of clearing it lets scopes nest: the inner one gives back
    // the outer one's file.
    OverrideFile() = m_previous;
}
