#include "identity.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

// These names reach the desktop and the session bus; an installed copy of an
// older version must still find them.
TEST(Identity, DesktopNamesDeriveFromTheIdentifier) {
  EXPECT_EQ(kIdentifier, "ai.ovra.app");
  EXPECT_EQ(single_instance_bus_name(), "ai.ovra.app.SingleInstance");
  EXPECT_EQ(single_instance_object_path(), "/ai/ovra/app/SingleInstance");
  EXPECT_EQ(secret_schema_name(), "ai.ovra.app.Secret");
  EXPECT_EQ(kAppOrigin, "ovra-app://localhost");
}

}  // namespace
}  // namespace ovra
