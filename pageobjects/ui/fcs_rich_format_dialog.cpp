/*
 * Runs the format form of a data-file text box on the dialog's own members: Execute fills the form
 * from them, shows it, and copies the form's choices back after OK and at each Preview. A runner
 * held in a function-local static, once set, takes the place of the modal run. The two functions
 * at the end connect this dialog to the text box class.
 */
#include "pageobjects/ui/fcs_rich_format_dialog.h"

#include "pageobjects/ui/basic_format_form.h"

#include <QApplication>

namespace
{
TFcsRichFormatDialog::TRunner &Runner()
{
    static TFcsRichFormatDialog::TRunner runner;
    return runner;
}
} // namespace

void TFcsRichFormatDialog::SetRunner(TRunner runner)
{
    Runner() = std::move(runner);
}

bool TFcsRichFormatDialog::Execute()
{
    TFormatFcsRichForm form(QApplication::activeWindow());
    form.TakeSizes(*this);
    if (ContainerOptions)
        form.SetContainerOptions(*ContainerOptions);
    QList<TFormatFcsRichForm::TFileEntry> files;
    for (const TFileEntry &f : std::as_const(Files))
        files << TFormatFcsRichForm::TFileEntry{f.name, f.position};
    form.SetFileList(files);
    // Preview shows the dialog's choices as they stand: copy them out first.
    const auto takeChoices = [this](const TFormatFcsRichForm &shown) {
        if (ContainerOptions)
            ContainerOptions->Assign(shown.ContainerOptions);
        Files.clear();
        for (const auto &f : shown.FileList())
            Files << TFileEntry{f.name, f.position};
    };
    // The cast holds because the form handing itself in is the TFormatFcsRichForm built above.
    form.FormatPreview = [this, takeChoices](TBasicFormatForm &shown) {
        takeChoices(static_cast<TFormatFcsRichForm &>(shown));
        if (FormatPreview)
            FormatPreview();
    };
    bool ok = false;
    if (Runner()) {
        form.Open();
        Runner()(form);
        ok = form.result() == QDialog::Accepted;
    } else {
        ok = form.Execute();
    }
    // Cancel copies nothing, but choices an earlier Preview wrote stay in the members.
    if (ok)
        takeChoices(form);
    return ok;
}

void InstallFcsRichFormatDialog()
{
    TFcsRichEditCoreForm::SetFormatDialogFactory([] { return std::make_unique<TFcsRichFormatDialog>(); });
}

bool FormatFcsRichBox(QObject *object, QWidget *)
{
    // A null object or one of another class makes the cast yield nullptr, so the answer is false.
    auto *box = qobject_cast<TFcsRichEditCoreForm *>(object);
    return box && box->mniFormatClick();
}
