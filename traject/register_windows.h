// Makes the trajectory window kinds known to the main frame.
#pragma once

void RegisterTrajectWindows();
