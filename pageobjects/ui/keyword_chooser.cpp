#include "pageobjects/ui/keyword_chooser.h"

#include "fcsdata/ui/keyword_dialog.h"
#include "fcsdata/ui/keyword_folder.h"
#include "platform/error.h"
#include "platform/notify/notifier.h"

namespace
{
class TNoKeywordChooser final : public IKeywordChooser
{
public:
    QStringList Choose(const TKeywordChoice &, QWidget *) override { return {}; }
};

// The program's keyword dialog over the files of the choice (or the explanation file's names
// when there are none). A dialog that cannot start says why and chooses nothing.
class TKeywordDialogChooser final : public IKeywordChooser
{
public:
    QStringList Choose(const TKeywordChoice &choice, QWidget *parent) override
    {
        try {
            Tkeyworddlg dialog(parent);
            QString folder = choice.keywordDir.isEmpty() ? DefaultKeywordDir() : choice.keywordDir;
            if (!folder.endsWith(QLatin1Char('/')))
                folder += QLatin1Char('/');
            dialog.KeywordDir = folder;
            dialog.SetMultiSelect(choice.multiSelect);
            dialog.SetSelected(choice.preselected); // marked while the grid fills
            dialog.LoadFromFcsList(choice.files);
            if (!dialog.Execute())
                return {};
            return dialog.SelectedKeywords;
        } catch (const Exception &error) {
            Notifier().Error(QStringLiteral("Error"), error.Message());
            return {};
        }
    }
};

TNoKeywordChooser g_none;
IKeywordChooser *g_chooser = &g_none;
} // namespace

IKeywordChooser &KeywordChooser()
{
    return *g_chooser;
}

IKeywordChooser *SetKeywordChooser(IKeywordChooser *chooser)
{
    IKeywordChooser *previous = g_chooser == &g_none ? nullptr : g_chooser;
    g_chooser = chooser ? chooser : &g_none;
    return previous;
}

void InstallKeywordDialog()
{
    static TKeywordDialogChooser dialog;
    SetKeywordChooser(&dialog);
}
