#pragma once

// A page of a format dialog whose edit box may still hold a typed value when OK is pressed:
// the dialog's default button takes no focus, so the box's leave step has not run. OK asks
// the current page to run it first, so that the value is checked and stored.
class ICommitEdits
{
public:
    virtual ~ICommitEdits() = default;
    virtual void CommitPendingEdits() = 0;
};
