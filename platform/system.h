// What the program asks of the system: screen and window metrics, the
// settings folder, the user's identity.
#pragma once

#include <cstddef>

enum : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CYCAPTION = 4,
  SM_CYMENU = 15,
};

// Screen size in pixels, title-bar and menu-bar heights.
int GetSystemMetrics(int index);

// The folder of the program's settings files, "$XDG_CONFIG_HOME/kurvata/"
// (by default "~/.config/kurvata/"), with the trailing '/'. It need not exist
// yet: TSafeFile creates it when a file is first written there. Returns false
// and leaves out empty when the path does not fit.
bool GetSettingsFolder(char* out, size_t cap);

// Today's date in the locale's long form, UTF-8, cut to fit out.
void LongDateText(char* out, size_t cap);

// The machine's physical memory in bytes (0 when the system does not say).
unsigned long long PhysicalMemoryBytes();
// What one drawing may hold in memory at once: a quarter of the physical
// memory, at most 2 GiB (2 GiB when the system does not say).
unsigned long long DrawingMemoryBudget();
