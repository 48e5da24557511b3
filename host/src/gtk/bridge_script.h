// The script injected into the isolated world of the top frame. It is the
// only code that can reach the command handler.
#pragma once

#include <string>
#include <string_view>

namespace ovra {

// The script's source, with the protocol's message fields, the app origin
// and the error codes it answers with filled in. It posts to the script
// message handler registered as handler_name.
std::string bridge_script(std::string_view handler_name);

}  // namespace ovra
