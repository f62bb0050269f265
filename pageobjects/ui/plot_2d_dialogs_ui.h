#pragma once

// The dialogs of the 2D plot's commands, installed into the plot at start-up: "Open 2D Plots"
// for its overlays and the two compensation dialogs.

// Installs them (Set2DPlotDialogs).
void Install2DPlotDialogs();
