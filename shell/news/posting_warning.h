#pragma once

#include <functional>

class QWidget;

// Asked before an article goes out while the news record's warn-before-posting flag is set:
// true lets the posting go on; showAgain is false when "Do not show this warning in the
// future" was checked. The news service holds one of these (TNewsService::postingWarning).
using TPostingWarning = std::function<bool(bool &showAgain)>;

// A plain modal question with the warning's texts and check box, over parent. The main
// window asks with its own send-warning window (shell/ui/send_warning_form.h).
TPostingWarning MessageBoxPostingWarning(QWidget *parent);
