// Opens the back end a database URL names.
#pragma once

#include <memory>

#include "settings.h"
#include "storage.h"

namespace ovra::service {

Result<std::unique_ptr<Storage>> open_storage(const DatabaseUrl& url, std::size_t connections);

}  // namespace ovra::service
