#pragma once

// The plots of first-generation layouts: the old plot windows become current plots on the
// pages the layout file made.

class tnewchild;
class TLayoutV1Reading;
class TDotPlotForm;
struct TDotPlotFormValues;

// Lets the layout file read the content of first-generation layouts (once, at start-up).
void InstallLayoutV1ContentReader();

void ReadLayoutV1Content(tnewchild &layout, TLayoutV1Reading &reading);

// The display values an old 2D plot window hands to the new plot; values outside what the
// plot accepts fail with E_LayoutFile.
TDotPlotFormValues DotPlotFormValues(const TDotPlotForm &form);
