// Ownership of GObject references held as members. A GObjectPtr owns one
// reference and drops it when it goes away; locals use g_autoptr instead.
#pragma once

#include <glib-object.h>

#include <memory>

namespace ovra {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference the caller already owns (a "transfer full" return).
template <class T>
GObjectPtr<T> adopt_ref(T* object) {
  return GObjectPtr<T>(object);
}

// Adds a reference of its own to an object borrowed from someone else.
template <class T>
GObjectPtr<T> take_ref(T* object) {
  return GObjectPtr<T>(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

}  // namespace ovra
