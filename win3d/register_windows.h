// Makes the 3D window kinds known to the main frame.
#pragma once

void RegisterWin3dWindows();
