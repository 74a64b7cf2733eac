// Writes a resource bundle as a C++ source of constant tables
// (platform/resource_tables.h), defining the bundle under the given name.
#pragma once

#include <string>
#include <string_view>

#include "tools/kvrc/rc_parser.h"

namespace kvrc {

std::string GenerateResourceSource(const ResourceBundle& bundle, std::string_view symbol);

}  // namespace kvrc
