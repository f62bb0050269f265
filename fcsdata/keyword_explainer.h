#pragma once

// Plain-language explanations of data-file keywords, read from a text file "fcs.keywords"
// of NAME=explanation lines. Numbered keywords ($P12N, $DFC1TO3, ...) are explained through
// pattern entries in which "#" (and "%") stand for the numbers: "$P#N", "$DFC#TO%".

#include "platform/error.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The explanation file cannot be opened.
CQ_DECLARE_EXCEPTION(EFOpenError, Exception);

class TFCSKeywordExplainer
{
public:
    // Reads folder + "fcs.keywords"; the folder text is joined as it stands, so it ends with
    // a path separator. Raises EFOpenError when the file cannot be opened.
    void LoadFrom(const QString &folder);
    const QString &Folder() const { return m_folder; }
    const QStringList &Lines() const { return m_lines; }

    // The explanation of a keyword; "" when there is none.
    QString Explain(const QString &name) const;

private:
    // The explanation of the entry of that name (any case), "" when absent.
    QString EntryText(const QString &name) const;
    QString Pattern(const QString &pattern, const QString &number) const;

    QString m_folder;
    QStringList m_lines;
    QHash<QString, QString> m_entries; // upper-cased name -> explanation, first line of a name
};

// Keywords a data file cannot do without: never removed and, in the keyword editor, not
// editable. After one leading "$": BYTEORD, DATATYPE, NEXTDATA, TOT, MODE, PAR, 16BITFLAG
// (any case), any name whose third character is R or B and first P, and PnB / PnR for
// parameter numbers of any length.
bool IsRequiredKeyword(const QString &name);
