#pragma once

// Every dialog that lets the user choose a file to open or a name to save under asks the
// file chooser in force. The application uses QFileDialog (file_dialog_chooser.h); tests
// install a chooser that answers from a script, so that no dialog is ever shown by them.

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

struct TFileChooserRequest
{
    enum class TMode : uint8_t { Open, OpenMultiple, Save, Folder }; // Folder: an existing folder

    QString Title;
    // The choices as the dialogs state them: description and patterns in turn, separated by
    // '|', several patterns of one choice by ';' ("All Files (*.*)|*.*|FCS Files (*.fcs)|*.fcs").
    QString Filter;
    int FilterIndex = 1; // 1-based: the choice shown first
    QString InitialDir;
    QString FileName; // proposed name
    // Without the dot; given to a saved name that has no extension.
    QString DefaultExt;
    TMode Mode = TMode::Open;
    // Save only: confirm before an existing file is replaced.
    bool OverwritePrompt = false;
};

struct TFileChooserResult
{
    bool Accepted = false;
    QStringList FileNames; // full names; one unless the request was OpenMultiple
    int FilterIndex = 1;   // 1-based choice selected when the user closed the dialog
};

class IFileChooser
{
public:
    virtual ~IFileChooser() = default;
    virtual TFileChooserResult Choose(const TFileChooserRequest &request, QWidget *parent) = 0;
};

// The chooser in force: the QFileDialog one unless another was installed.
IFileChooser &FileChooser();
// Installs a chooser (not owned; nullptr restores the default). Returns the previous one.
IFileChooser *SetFileChooser(IFileChooser *chooser);

class ScopedFileChooser
{
public:
    explicit ScopedFileChooser(IFileChooser *chooser) : m_previous(SetFileChooser(chooser)) {}
    ~ScopedFileChooser() { SetFileChooser(m_previous); }
    ScopedFileChooser(const ScopedFileChooser &) = delete;
    ScopedFileChooser &operator=(const ScopedFileChooser &) = delete;

private:
    IFileChooser *m_previous;
};
