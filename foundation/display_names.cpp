/*
 * Builds the titles shown for parameters and data files, falling back to a numbered title when the
 * chosen source yields no text.
 */
#include "foundation/display_names.h"

#include "foundation/keyword_source.h"
#include "foundation/param_label_sets.h"

#include <QFileInfo>

QString deriveParameterTitleFrom(const IKeywordSource *file, int number, TDerivePlotTitles source,
                                 const TParamLabelSetList *labelSets, int setIndex, bool useStain)
{
    QString text;
    switch (source) {
    case dptFcsFile:
        // Number 3 asks for $P3S with useStain and for $P3N without.
        if (file)
            text = file->GetKeywordValue(QStringLiteral("$P%1").arg(number) + (useStain ? u'S' : u'N'));
        break;
    case dptParamLabelSet:
        // A missing list, an index outside it or a null set leaves text empty, so parameter 3
        // shows as "Parameter 3".
        if (labelSets && setIndex >= 0 && setIndex < labelSets->Count())
            if (const TParamLabelSet *set = labelSets->GetSet(setIndex))
                text = set->LabelOfParam(number);
        break;
    case dptSpecifiedText:
        break;
    }
    return text.isEmpty() ? QStringLiteral("Parameter %1").arg(number) : text;
}

QString displayFileName(const QString &fileName, bool showDirectories)
{
    return showDirectories ? fileName : QFileInfo(fileName).fileName();
}
