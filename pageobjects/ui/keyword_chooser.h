#pragma once

// Picks keyword names of data files for legend texts and titles. The keyword dialog is
// installed at start-up; until then (and in tests without a script) nothing is chosen, as
// when the user cancels.

#include <QStringList>
#include <vector>

class QWidget;
class Tfcs;

struct TKeywordChoice
{
    std::vector<const Tfcs *> files; // none: the names the explanation file knows
    QString keywordDir;              // folder of the explanation file
    bool multiSelect = false;
    QStringList preselected;
};

class IKeywordChooser
{
public:
    virtual ~IKeywordChooser() = default;
    // The chosen names in the dialog's order; empty when cancelled.
    virtual QStringList Choose(const TKeywordChoice &choice, QWidget *parent) = 0;
};

IKeywordChooser &KeywordChooser();
// Not owned; nullptr restores the default that chooses nothing. Returns the previous one.
IKeywordChooser *SetKeywordChooser(IKeywordChooser *chooser);
// Installs the program's keyword dialog (Tkeyworddlg); an empty folder in a choice means the
// explanations that come with the program.
void InstallKeywordDialog();
