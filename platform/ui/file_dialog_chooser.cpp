/*
 * Answers each file request with a fresh QFileDialog: Configure sets it up, exec runs it modally
 * and ResultOf reads the names and the filter back. The filter text becomes a list of Qt name
 * filters on the way in, and the position of the selected one in that list becomes the 1-based
 * index on the way out. Neither Configure nor ResultOf runs the dialog, so both can be used on one
 * that is not shown.
 */
#include "platform/ui/file_dialog_chooser.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

// "*.*" stands for every file in the filters the dialogs state.
QString QtPattern(const QString &pattern)
{
    const QString trimmed = pattern.trimmed();
    return trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed;
}

// The description without the patterns it shows in brackets at its end.
QString DescriptionOnly(const QString &description)
{
    // Matches only the last pair of brackets: "Data (raw) (*.dat)" keeps "Data (raw)".
    // QtNameFilters appends the patterns in brackets itself, so they would otherwise appear twice.
    static const QRegularExpression trailingBrackets(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString text = description;
    text.remove(trailingBrackets);
    return text.trimmed();
}

} // namespace

QStringList QtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Takes the parts in pairs: "A (*.a)|*.a;*.b|C" has three parts, so i = 0 gives "A (*.a *.b)"
    // and the loop ends at i = 2.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << QtPattern(pattern);
        if (patterns.isEmpty())
            continue;
        QString description = DescriptionOnly(parts[i]);
        // With no description left, the patterns stand in for it: "|*.txt" gives "*.txt (*.txt)".
        if (description.isEmpty())
            description = patterns.join(QLatin1Char(' '));
        result << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

void TFileDialogChooser::Configure(QFileDialog &dialog, const TFileChooserRequest &request)
{
    using TMode = TFileChooserRequest::TMode;
    dialog.setWindowTitle(request.Title);
    switch (request.Mode) {
    case TMode::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case TMode::OpenMultiple:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case TMode::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case TMode::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // The option is a negative one: it is cleared only for a Save request that asks for the
    // prompt, and set for all others.
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     request.Mode != TMode::Save || !request.OverwritePrompt);
    const QStringList filters = QtNameFilters(request.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = request.FilterIndex - 1;
        // An index outside the list selects the first filter: FilterIndex 0 gives -1 here, and so
        // falls back to 0.
        dialog.selectNameFilter(filters.at(index >= 0 && index < filters.size() ? index : 0));
    }
    if (!request.InitialDir.isEmpty())
        dialog.setDirectory(request.InitialDir);
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    dialog.setDefaultSuffix(request.DefaultExt);
}

TFileChooserResult TFileDialogChooser::ResultOf(const QFileDialog &dialog, bool accepted)
{
    TFileChooserResult result;
    const int index = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    // Without name filters indexOf gives -1, which is reported as choice 1.
    result.FilterIndex = index < 0 ? 1 : index + 1;
    if (accepted)
        result.FileNames = dialog.selectedFiles();
    // Callers may take the first name of an accepted result, because accepting without a name
    // counts as not accepted.
    result.Accepted = accepted && !result.FileNames.isEmpty();
    return result;
}

TFileChooserResult TFileDialogChooser::Choose(const TFileChooserRequest &request, QWidget *parent)
{
    QFileDialog dialog(parent);
    Configure(dialog, request);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return ResultOf(dialog, accepted);
}
