// Hooks for tests of the clipboard: data under any type name, as another
// program would put it there. Nothing in the program calls them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testhooks {

// Replaces what the clipboard holds with these bytes under this type.
void SetClipboardData(const char* mimeType, const uint8_t* data, size_t size);
// Whether the clipboard holds data under this type.
bool ClipboardHasType(const char* mimeType);

}  // namespace testhooks
