/*
 * Saves a layout as a presentation after asking the user. The settings live in a holder object
 * parented to the layout window, so the dialog opens with what was confirmed last in that window.
 * The confirmed answer is copied back into the holder, and the layout then writes the pages from
 * it.
 */
#include "shell/ui/layout_presentation.h"

#include "batch/settings/ppt_convert_settings.h"
#include "batch/ui/batch_setup_layout.h"
#include "batch/ui/ppt_convert_form.h"
#include "document/layout_document.h"
#include "document/slide_manager.h"
#include "document/ui/layout_window.h"
#include "foundation/file_routines.h"
#include "platform/notify/notifier.h"

#include <QObject>

namespace {

// The class has no Q_OBJECT, so it is found among the window's children with dynamic_cast;
// qobject_cast could not be used for it.
class TPresentationSettingsHolder final : public QObject
{
public:
    explicit TPresentationSettingsHolder(QObject *window) : QObject(window)
    {
        setObjectName(QStringLiteral("presentationSettings"));
    }
    TPptConvertSettings settings;
};

} // namespace

TPptConvertSettings &LayoutPresentationSettings(TLayoutWindow &window)
{
    for (QObject *child : window.children())
        if (auto *holder = dynamic_cast<TPresentationSettingsHolder *>(child))
            return holder->settings;
    return (new TPresentationSettingsHolder(&window))->settings;
}

bool ExportLayoutAsPresentation(QWidget *parent, TLayoutWindow &window)
{
    tnewchild &layout = window.Document();
    TPptConvertSettings &settings = LayoutPresentationSettings(window);
    const int pages = int(layout.Slides().GetSlideCount());
    // The range is reset to the whole layout before the dialog opens, because the number of slides
    // may have changed; five slides give 1 to 5.
    settings.fromPage = 1;
    settings.toPage = pages;
    TBatchSetupLayout link(layout);
    TPowerPointConvertForm form(parent);
    form.SetLayout(&link);
    form.SetminPage(1);
    form.SetmaxPage(pages);
    form.Setsettings(settings);
    if (!form.Execute())
        return false;
    // Copied only after a confirmed dialog, so a cancel keeps the earlier options and file name.
    settings.Assign(form.settings());
    // A name chosen without the dialog's extension still makes a presentation file.
    if (!HasFileExtension(settings.fileName))
        settings.fileName += QStringLiteral(".pptx");
    try {
        layout.SavePagesToPresentation(settings, {});
    } catch (const std::exception &e) {
        Notifier().Error(QStringLiteral("Cytoquill"), QString::fromUtf8(e.what()));
        return false;
    }
    if (settings.openAfterSave)
        OpenWithShell(settings.fileName);
    return true;
}
