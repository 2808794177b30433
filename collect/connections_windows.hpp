// The TCP and UDP owner tables of Windows, IPv4 and IPv6, with the paths
// of their owners' programs.
#pragma once

#include "collect/connections.hpp"

namespace vuko {

// One reading; an error when a table could not be read.
Result<ConnectionTables> readConnectionTables();

}  // namespace vuko
