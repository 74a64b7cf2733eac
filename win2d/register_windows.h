// Makes the 2D window kinds known to the main frame.
#pragma once

void RegisterWin2dWindows();
