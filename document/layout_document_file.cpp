// The layout document's saving, opening and close query: the layout file (layout_file.h)
// does the writing and reading; this side asks the user, keeps the document consistent and
// reports a failure once.

#include "document/layout_document.h"

#include "document/layout_fcs_files.h"
#include "document/layout_file.h"
#include "document/slide_manager.h"
#include "fcsdata/fcs_manager.h"
#include "foundation/internal_ids.h"
#include "foundation/options/save_layout_options.h"
#include "platform/notify/notifier.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace
{
// Keeps the first message it is given, so that the caller can report it once with the
// file's name.
class TFirstMessage final : public INotifier
{
public:
    void Information(const QString &, const QString &text) override { Keep(text); }
    void Warning(const QString &, const QString &text) override { Keep(text); }
    void Error(const QString &, const QString &text) override { Keep(text); }
    // Answers No without showing anything, since nobody is to be asked while the file is being
    // opened.
    Answer Ask(const QString &, const QString &, TQuerySaveButtons) override { return Answer::No; }
    QString text;

private:
    void Keep(const QString &message)
    {
        // Later messages are ignored. An empty message does not count as the first, so the next
        // one with text still gets in.
        if (text.isEmpty())
            text = message;
    }
};

// Holds back what a layout's reading reports (missing data files and the like) until it is
// known whether the layout opens: a layout that fails is reported once, by its fault alone.
// Questions go through at once.
class THeldBackMessages final : public INotifier
{
public:
    // Keeps a reference only, so the target must outlive this object. Messages that are never
    // released vanish with it, which is how a failed load drops them.
    explicit THeldBackMessages(INotifier &target) : m_target(target) {}
    void Information(const QString &caption, const QString &text) override { m_held.push_back({0, caption, text}); }
    void Warning(const QString &caption, const QString &text) override { m_held.push_back({1, caption, text}); }
    void Error(const QString &caption, const QString &text) override { m_held.push_back({2, caption, text}); }
    Answer Ask(const QString &caption, const QString &text, TQuerySaveButtons buttons) override
    {
        return m_target.Ask(caption, text, buttons);
    }
    void ProcessPendingEvents() override { m_target.ProcessPendingEvents(); }
    // Passes on what was held back, in order.
    void Release()
    {
        for (const Held &held : m_held) {
            if (held.kind == 0)
                m_target.Information(held.caption, held.text);
            else if (held.kind == 1)
                m_target.Warning(held.caption, held.text);
            else
                m_target.Error(held.caption, held.text);
        }
        m_held.clear();
    }

private:
    struct Held
    {
        // 0 is an information, 1 a warning and 2 an error; Release relies on the same numbers.
        int kind;
        QString caption;
        QString text;
    };
    INotifier &m_target;
    std::vector<Held> m_held;
};

QString FileAndReason(const QString &fileName, const QString &reason)
{
    return fileName + QLatin1Char('\n') + reason;
}
} // namespace

// Writes the layout and returns whether that worked. An empty file name brings up the save dialog,
// and the name used is passed back through fileName only after a successful save. With asCopy the
// document keeps its own name, options, modified state and autosave file.
bool tnewchild::saveLayoutFile(QString &fileName, const tSaveLayoutOptions *options, const QString &folder,
                               bool asCopy)
{
    tSaveLayoutOptions working;
    // A copy, because the dialog may change the options. A cancelled or failed save leaves the
    // document's own options as they were.
    working.Assign(options ? *options : *m_saveOptions);
    QString target = fileName;
    if (target.isEmpty()) {
        QString proposed = LayoutFileName;
        if (!m_prompts->AskLayoutSaveName(proposed, working, folder.isEmpty() ? m_lastUsedDir : folder) ||
            proposed.isEmpty())
            return false;
        target = proposed;
        // The last used folder follows the user's choice only when the caller did not prescribe a
        // folder.
        if (folder.isEmpty())
            m_lastUsedDir = QFileInfo(target).absolutePath();
    }

    try {
        WindowLock lock(m_locker);
        TLayoutFile file;
        file.SetClasses(m_layoutFileClasses);
        file.Open(target, TLayoutFile::om_Write);
        file.Save(*this, working);
        // Reached only when the whole layout has been written; an exception from Save skips it and
        // goes to the report below.
        file.Commit();
    } catch (const Exception &e) {
        Notifier().Error(QStringLiteral("Save Layout"), FileAndReason(target, e.Message()));
        return false;
    }

    fileName = target;
    if (!asCopy) {
        SetSaveLayoutOptions(working);
        LayoutFileName = target;
        m_view->CaptionChanged();
        m_undo.SetModified(false);
        // The autosave file is removed only now that the layout itself has been written under its
        // own name.
        if (!AutoSaveFileName.isEmpty()) {
            QFile::remove(AutoSaveFileName);
            AutoSaveFileName.clear();
        }
    }
    return true;
}

// Reads a layout in two stages. A file that does not open as a layout is reported before anything
// is loaded, while a failure during loading closes all data files again.
bool tnewchild::openLayoutFile(const QString &fileName)
{
    TLayoutFile file;
    file.SetClasses(m_layoutFileClasses);
    TFirstMessage opening;
    if (!file.Open(fileName, TLayoutFile::om_Read, opening)) {
        Notifier().Error(QStringLiteral("Load Layout"),
                         FileAndReason(fileName, opening.text.isEmpty() ? QStringLiteral("This is not a layout file")
                                                                        : opening.text));
        return false;
    }
    // Fetched before the notifier is replaced, so that both the held messages and a failure reach
    // the real one.
    INotifier &target = Notifier();
    THeldBackMessages held(target);
    try {
        // Both guards end with the try block. The window is unlocked and the original notifier
        // back in place before either outcome is reported.
        const ScopedNotifier holding(&held);
        WindowLock lock(m_locker);
        file.Load(*this);
    } catch (const Exception &e) {
        // Nothing of a layout that cannot be read stays in use: its files are closed.
        m_fcsManager->Locked = false;
        m_fcsManager->CloseAll();
        target.Error(QStringLiteral("Load Layout"), FileAndReason(fileName, e.Message()));
        return false;
    }
    held.Release();
    LayoutFileName = fileName;
    if (m_slides->GetZoom() != m_zoom)
        m_slides->SetZoom(m_zoom);
    if (m_slides->GetSlideCount() > 0) {
        m_slides->ForceFlag = 1;
        m_slides->setCurrentSlideNum(0);
    }
    // Comes last, so that the zoom and page selection above do not leave a freshly opened layout
    // marked as changed.
    m_undo.SetModified(false);
    return true;
}

// Asks what has to be saved and then empties the document. Every false means that it stays open:
// the user cancelled, a save failed or the pages could not be deleted. The questions come first,
// so cancelling one of them leaves the pages in place.
bool tnewchild::closeLayoutQuery()
{
    if (m_undo.Modified()) {
        const QString name = LayoutFileName.isEmpty() ? QStringLiteral("<untitled>") : LayoutFileName;
        const INotifier::Answer answer = Notifier().Ask(QStringLiteral("Information"),
                                                         name + QStringLiteral(" has been changed. Do you want to save?"),
                                                         TQuerySaveButtons::YesNoCancel);
        if (answer == INotifier::Answer::Cancel)
            return false;
        if (answer == INotifier::Answer::Yes) {
            QString target = LayoutFileName;
            // An untitled layout passes an empty name and so gets the save dialog. Cancelling that
            // dialog stops the closing as well.
            if (!saveLayoutFile(target, m_saveOptions.get(), QString(), false))
                return false;
        }
    }

    if (m_fcsManager->Count() > 0) {
        // The ids are collected first, so the question covers all open data files together. Yes to
        // all is offered only when there is more than one.
        tInternalIDList ids;
        for (int i = 0; i < m_fcsManager->Count(); ++i)
            ids.AddID(m_fcsManager->IdAtIndex(i));
        const TQuerySaveButtons buttons =
            ids.Count() > 1 ? TQuerySaveButtons::YesNoCancelYesToAll : TQuerySaveButtons::YesNoCancel;
        bool yesToAll = false;
        if (!m_fcsFiles->QuerySaveFcs(ids, false, buttons, yesToAll))
            return false;
    }

    auto removal = std::make_unique<TundoCollection>(QStringLiteral("Undo All"));
    bool answer = false;
    if (!m_slides->DeleteAllSlides(answer, removal.get()))
        return false;
    // The removal goes onto the undo list just to be cleared with it, so the deleted pages are
    // cleaned up in the same way as older undo items. The data files are closed after that.
    m_undo.AddItem(std::move(removal));
    ProcessPendingEvents();
    // Cleaning up the items closes what they held without asking again.
    m_undo.Clear();
    ProcessPendingEvents();
    m_fcsManager->CloseAll();
    Closing = true;
    ProcessPendingEvents();
    return true;
}
