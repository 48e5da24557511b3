// The host events a page has subscribed to. The host emits an event to a page
// only while at least one listener for it is registered there.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace ovra {

class EventListeners {
 public:
  uint64_t listen(std::string event) {
    uint64_t id = next_id_++;
    listeners_.emplace(id, std::move(event));
    return id;
  }

  bool unlisten(std::string_view event, uint64_t id) {
    auto it = listeners_.find(id);
    if (it == listeners_.end() || it->second != event) return false;
    listeners_.erase(it);
    return true;
  }

  bool has(std::string_view event) const {
    for (const auto& [id, name] : listeners_) {
      if (name == event) return true;
    }
    return false;
  }

  // A new document starts with no subscriptions.
  void clear() { listeners_.clear(); }

 private:
  uint64_t next_id_ = 1;
  std::map<uint64_t, std::string> listeners_;
};

}  // namespace ovra
