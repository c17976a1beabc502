// The fixed tables filled at start-up. Each feature keeps its own texts and
// fills its own tables; start-up calls them all.
#pragma once

// MainItems and MainHelp.
void FillMainMenuTables();
// BarTitles, the pull-down bar over a card screen.
void FillBarTitles();
// StyleItems and StyleHelp (the layout search), PrintItems (print/export).
void FillSearchAndPrintTables();
