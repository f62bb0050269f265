#pragma once

// The format dialogs of pictures ("Format Picture") and of the event grid ("Format Data
// Form"): the basic format dialog with its Size page only.

#include "pageobjects/image_core_form.h"
#include "pageobjects/size_format_dialog.h"
#include "pageobjects/ui/basic_format_form.h"

#include <functional>

class TFormatImageForm : public TBasicFormatForm
{
    Q_OBJECT

public:
    explicit TFormatImageForm(QWidget *parent = nullptr);
    // A copy of the picture's options, which the dialog carries unchanged.
    void SetImageOptions(const TImageOptions &options) { ImageOptions.Assign(options); }
    TImageOptions ImageOptions;
};

class TFormatDataForm : public TBasicFormatForm
{
    Q_OBJECT

public:
    explicit TFormatDataForm(QWidget *parent = nullptr);
};

// The two dialogs behind ISizeFormatDialog. Without a runner they run modally; tests install
// one that is given the open form and ends it.
using TSizeFormatRunner = std::function<void(TBasicFormatForm &form)>;
void SetSizeFormatRunner(TSizeFormatRunner runner);

// Installs the factory of both dialogs into the page objects.
void InstallSizeFormatDialogs();

// The windows' format command of a picture or a grid (the registry's format dialog).
bool FormatPictureObject(QObject *object, QWidget *parent);
bool FormatDataFormObject(QObject *object, QWidget *parent);
