/*
 * Supplies the size dialogs of pictures and event grids to the page objects through a factory
 * keyed by class code. A dialog from that factory fills a form from its own sizes and options,
 * runs it, and copies the choices back on preview and on acceptance. InstallSizeFormatDialogs must
 * run before the factory can serve a request, and one runner, shared by all these dialogs, decides
 * whether they run modally.
 */
#include "pageobjects/ui/size_format_forms.h"

#include "foundation/shared_types.h"
#include "pageobjects/data_core_form.h"

#include <QApplication>

namespace
{
TSizeFormatRunner &Runner()
{
    // Constructed on first call and empty until set; empty selects the modal path in Execute.
    static TSizeFormatRunner runner;
    return runner;
}

// Runs the form over the copies the object handed the dialog.
class TSizeFormatDialog : public ISizeFormatDialog
{
public:
    explicit TSizeFormatDialog(uint8_t code) : m_code(code) {}

    bool Execute() override
    {
        std::unique_ptr<TBasicFormatForm> form;
        if (m_code == ct_picture) {
            auto image = std::make_unique<TFormatImageForm>(QApplication::activeWindow());
            if (ImageOptions)
                image->SetImageOptions(*ImageOptions);
            form = std::move(image);
        } else {
            // The factory admits two codes, so this branch means ct_dataCoreForm.
            form = std::make_unique<TFormatDataForm>(QApplication::activeWindow());
        }
        form->TakeSizes(*this);
        if (ContainerOptions)
            form->SetContainerOptions(*ContainerOptions);
        const auto takeChoices = [this](const TBasicFormatForm &shown) {
            if (ContainerOptions)
                ContainerOptions->Assign(shown.ContainerOptions);
            // Only the picture form carries image options, hence the cast; absent options are
            // skipped.
            if (ImageOptions)
                if (const auto *image = dynamic_cast<const TFormatImageForm *>(&shown))
                    ImageOptions->Assign(image->ImageOptions);
        };
        form->FormatPreview = [this, takeChoices](TBasicFormatForm &shown) {
            // Copied before the callback, so that the preview works from the form's current
            // choices.
            takeChoices(shown);
            if (FormatPreview)
                FormatPreview();
        };
        bool ok = false;
        if (Runner()) {
            form->Open();
            Runner()(*form);
            // The runner must end the form with accept for its choices to count; any other result
            // returns false.
            ok = form->result() == QDialog::Accepted;
        } else {
            ok = form->Execute();
        }
        if (ok)
            takeChoices(*form);
        return ok;
    }

private:
    uint8_t m_code;
};
} // namespace

TFormatImageForm::TFormatImageForm(QWidget *parent) : TBasicFormatForm(parent)
{
    setObjectName(QStringLiteral("TFormatImageForm"));
    setWindowTitle(QStringLiteral("Format Picture"));
}

TFormatDataForm::TFormatDataForm(QWidget *parent) : TBasicFormatForm(parent)
{
    setObjectName(QStringLiteral("TFormatDataForm"));
    setWindowTitle(QStringLiteral("Format Data Form"));
}

void SetSizeFormatRunner(TSizeFormatRunner runner)
{
    Runner() = std::move(runner);
}

void InstallSizeFormatDialogs()
{
    SetSizeFormatDialogFactory([](uint8_t code) -> std::unique_ptr<ISizeFormatDialog> {
        if (code != ct_picture && code != ct_dataCoreForm)
            return nullptr;
        return std::make_unique<TSizeFormatDialog>(code);
    });
}

bool FormatPictureObject(QObject *object, QWidget *)
{
    auto *picture = qobject_cast<TImageCoreForm *>(object);
    // A null object or one of another class gives false, and no command runs.
    return picture && picture->Format1Click();
}

bool FormatDataFormObject(QObject *object, QWidget *)
{
    auto *grid = qobject_cast<Tdatacoreform *>(object);
    return grid && grid->mniFormatClick();
}
