#pragma once

// Runs a handler when the user leaves a field (Tab, a click elsewhere, a shortcut), whether or
// not its text changed: the batch dialogs check and complete a field's value when it is
// left, and put the focus back when the value is refused. Focus moved by the program, by
// another window coming to the front or by the window closing is no leaving.

#include <QWidget>
#include <functional>

void OnFieldLeft(QWidget *field, std::function<void()> handler);
