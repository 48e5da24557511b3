#include <gtest/gtest.h>

#include <string>

#include "commands/command.h"
#include "kv_store.h"

namespace ovra {
namespace {

TEST(CommandRegistry, KnowsEveryCommandByItsExactName) {
  for (const protocol::CommandEntry& entry : protocol::kCommands) {
    const CommandSpec* spec = find_command(entry.name);
    ASSERT_NE(spec, nullptr) << entry.name;
    EXPECT_EQ(spec->name, entry.name);
    EXPECT_NE(spec->handler, nullptr) << entry.name;
    EXPECT_EQ(spec->args.data(), entry.args.data()) << entry.name;
  }
  for (const char* name : {"", "plugin:http|Fetch", "plugin:http|fetch ", "http|fetch", "plugin:store"}) {
    EXPECT_EQ(find_command(name), nullptr) << name;
  }
}

TEST(CommandRegistry, ChecksArgumentsBeforeAHandlerRuns) {
  struct Case {
    const char* command;
    const char* args;
    bool accepted;
  };
  const Case cases[] = {
      {"plugin:store|set", R"({"rid": 1, "key": "k", "value": {"a": [1]}})", true},
      {"plugin:store|set", R"({"rid": 1, "key": "k", "value": null})", true},
      {"plugin:store|set", R"({"rid": 1, "key": "k"})", false},
      {"plugin:store|get", R"({"rid": -1, "key": "k"})", false},
      {"plugin:store|get", R"({"rid": 1.5, "key": "k"})", false},
      {"plugin:store|get", R"({"rid": "1", "key": "k"})", false},
      {"plugin:store|get", R"({"rid": 1, "key": 7})", false},
      {"plugin:store|get", R"({"rid": 1, "key": null})", false},
      {"plugin:store|load", R"({"path": "a.json"})", true},
      {"plugin:store|load", R"({"path": "a.json", "options": null})", true},
      {"plugin:store|load", R"({"path": "a.json", "options": []})", false},
      {"plugin:http|fetch", R"({"clientConfig": {"url": "x"}})", true},
      {"plugin:http|fetch", R"({"clientConfig": "http://x"})", false},
      {"plugin:deep-link|get_current", R"({})", true},
      {"plugin:deep-link|get_current", R"([])", false},
      {"plugin:event|unlisten", R"({"event": "e", "id": 18446744073709551615})", true},
  };
  for (const Case& c : cases) {
    const CommandSpec* spec = find_command(c.command);
    ASSERT_NE(spec, nullptr) << c.command;
    EXPECT_EQ(check_arguments(*spec, json::parse(c.args)).ok(), c.accepted) << c.command << " " << c.args;
  }
}

std::string nested_value(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(CommandMessage, RefusesNestingItCouldNotStoreOrDump) {
  struct Case {
    int value_depth;
    bool accepted;
  };
  // The value sits two levels down: in args, in the message.
  const Case cases[] = {{1, true}, {kMaxMessageDepth - 2, true}, {kMaxMessageDepth + 1, false}, {200000, false}};
  for (const Case& c : cases) {
    std::string text =
        R"({"cmd": "plugin:store|set", "args": {"rid": 1, "key": "k", "value": )" + nested_value(c.value_depth) + "}}";
    auto message = parse_command_message(text);
    EXPECT_EQ(message.ok(), c.accepted) << c.value_depth;
    if (message.ok()) {
      // What is accepted must fit in a store file that loads again.
      KvStore::Json store = {{"k", KvStore::Json(message.value()["args"]["value"])}};
      EXPECT_TRUE(parse_store_contents(store.dump()).ok()) << c.value_depth;
    }
  }
  EXPECT_FALSE(parse_command_message("{\"cmd\": ").ok());
}

}  // namespace
}  // namespace ovra
