/*
 * Looks up a help resource by name, checks that the whole of it fits, then copies it and shortens
 * the copy in place.
 */
#include "shell/help_texts.h"

#include <cstring>

#include "platform/resources.h"
#include "shell/helpers.h"

int LoadHelpText(const char* resName, char* buffer, int capacity) {
  return CopyHelpText(FindDataResource(resName ? resName : ""), buffer, capacity);
}

int CopyHelpText(const std::string* resource, char* buffer, int capacity) {
  if (!resource) return 11;
  const size_t size = resource->size();
  if (!buffer || capacity <= 0 || size + 10 > static_cast<size_t>(capacity)) return 20;
  std::memcpy(buffer, resource->data(), size);
  buffer[size] = 0;
  if (char* marker = std::strstr(buffer, "???")) *marker = 0;
  // At most kHelpTextLimit bytes (fewer in a smaller buffer), whole characters.
  size_t limit = static_cast<size_t>(capacity - 1) < kHelpTextLimit ? static_cast<size_t>(capacity - 1) : kHelpTextLimit;
  if (std::strlen(buffer) > limit) buffer[Utf8PrefixLength(buffer, limit)] = 0;
  return 0;
}
