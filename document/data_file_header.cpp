/*
 * Loads a file's header into a new Tfcs and turns a failure into one text for the caller. The path
 * is checked first, so the reader only runs on an existing regular file. While it runs,
 * HeldMessages collects what it reports, and those texts become the reason when loading returns
 * false.
 */
#include "document/data_file_header.h"

#include "fcsdata/fcs_file.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// Keeps the reader's messages about one file out of sight; questions still reach the user.
class HeldMessages final : public INotifier
{
public:
    // m_user must be declared before m_scope: it has to catch the notifier in force before this
    // object takes its place, or Ask would end up calling itself.
    HeldMessages() : m_user(Notifier()), m_scope(this) {}

    void Information(const QString &, const QString &text) override { texts << text; }
    void Warning(const QString &, const QString &text) override { texts << text; }
    void Error(const QString &, const QString &text) override { texts << text; }
    Answer Ask(const QString &caption, const QString &text, TQuerySaveButtons buttons) override
    {
        return m_user.Ask(caption, text, buttons);
    }

    QStringList texts;

private:
    INotifier &m_user;
    ScopedNotifier m_scope;
};

} // namespace

std::unique_ptr<Tfcs> ReadDataFileHeader(const QString &path, QString *problem)
{
    QString why;
    std::unique_ptr<Tfcs> file;
    const QFileInfo info(path);
    if (!info.exists()) {
        why = QStringLiteral("does not exist");
    } else if (!info.isFile()) {
        why = QStringLiteral("is not a file");
    } else {
        HeldMessages held;
        try {
            auto read = std::make_unique<Tfcs>();
            if (read->LoadFromFile(path, true))
                file = std::move(read);
            else
                why = held.texts.join(QLatin1Char(' '));
        } catch (const Exception &e) {
            why = e.Message();
        } catch (const std::bad_alloc &) {
            why = QStringLiteral("Not enough memory to load");
        }
    }
    // A successful read leaves the caller's text untouched. The fallback covers a reader that
    // failed without reporting anything.
    if (!file && problem)
        *problem = why.isEmpty() ? QStringLiteral("cannot be read") : why;
    return file;
}
