/*
 * Builds the session-bus name, object path and secret schema name by appending fixed suffixes to
 * the build-time identifier.
 */
#include "identity.h"

namespace ovra {

std::string single_instance_bus_name() { return std::string(kIdentifier) + ".SingleInstance"; }

std::string single_instance_object_path() {
  std::string path = "/" + std::string(kIdentifier);
  for (char& c : path) {
    if (c == '.') c = '/';
  }
  return path + "/SingleInstance";
}

std::string secret_schema_name() { return std::string(kIdentifier) + ".Secret"; }

}  // namespace ovra
