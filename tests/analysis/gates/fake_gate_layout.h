#pragma once

#include "analysis/gates/gate_manager.h"
#include "support/fake_layout.h"

#include <QObject>

// The shared fake layout as the layout object that gate undo items are bound to (a QObject that
// offers IBaseLayout), answering GetGateManager with the manager it is given.
class FakeGateLayout : public QObject, public FakeLayout
{
public:
    explicit FakeGateLayout(tgatemanager *gm = nullptr) { gates = gm; }
};
