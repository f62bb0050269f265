#pragma once

// What the document asks of particular kinds of page objects, which it cannot see (they
// live in pageobjects/): each role is a small interface that the kind implements, found by
// a cast of the object a container holds.

// Text boxes: their page-number tokens are evaluated again at the next update, so that a
// text box on the master page shows the number of the page now shown.
class IReevaluateTokens
{
public:
    virtual ~IReevaluateTokens() = default;
    virtual void SetReevaluateTokens(bool value) = 0;
};
