#pragma once

// The Background page of the format dialogs embeds the background editor of the page
// backgrounds. It lives in the windows above this layer's dialogs' reach, so the application
// installs a maker for it at start-up; without one the page stays disabled.

#include <QWidget>
#include <functional>

class tBackround;

struct TBackgroundEditorRequest
{
    QWidget *parent = nullptr;
    tBackround *background = nullptr; // edited in place; not owned
    bool allowTransparent = true;
    std::function<void()> onChange; // after every edit of the user
};

// The editor widget, owned by the request's parent, or nullptr.
using TBackgroundEditorMaker = std::function<QWidget *(const TBackgroundEditorRequest &request)>;

void SetBackgroundEditorMaker(TBackgroundEditorMaker maker);
const TBackgroundEditorMaker &BackgroundEditorMaker();
