#include "desktop_entry.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(DesktopEntry, HandlerEntryDeclaresTheSchemeAndStaysHidden) {
  EXPECT_EQ(scheme_handler_desktop_file_name(), "ai.ovra.app-handler.desktop");
  EXPECT_EQ(scheme_handler_desktop_entry("/opt/Ovra/ovra"),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Ovra\n"
            "Exec=\"/opt/Ovra/ovra\" %u\n"
            "Terminal=false\n"
            "NoDisplay=true\n"
            "MimeType=x-scheme-handler/ovra;\n");
}

TEST(DesktopEntry, ExecPathIsQuotedAndEscaped) {
  struct Case {
    std::string_view path;
    std::string_view exec;
  };
  const Case cases[] = {
      {"/home/u/My Apps/ovra", R"("/home/u/My Apps/ovra")"},
      {R"(/home/u/"q"/ovra)", R"("/home/u/\\"q\\"/ovra")"},
      {"/home/u/$HOME/`x`/ovra", R"("/home/u/\\$HOME/\\`x\\`/ovra")"},
      {R"(/home/u/back\slash/ovra)", R"("/home/u/back\\\\slash/ovra")"},
      {"/home/u/100%/ovra %u", R"("/home/u/100%%/ovra %%u")"},
      {"/home/u/new\nline", R"("/home/u/new\nline")"},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_exec_argument(c.path), c.exec) << c.path;
  // Whatever the path, the entry stays one Exec line.
  auto entry = scheme_handler_desktop_entry("/a\nExec=/bin/evil\n");
  EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 7);
}

TEST(MimeApps, SetsTheDefaultAndKeepsEverythingElse) {
  const std::string_view mime = "x-scheme-handler/ovra";
  const std::string_view desktop = "ai.ovra.app-handler.desktop";
  struct Case {
    const char* name;
    std::string_view before;
    std::string_view after;
  };
  const Case cases[] = {
      {"empty file", "", "[Default Applications]\nx-scheme-handler/ovra=ai.ovra.app-handler.desktop\n"},
      {"group missing", "[Added Associations]\ntext/plain=gedit.desktop;\n\n",
       "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
       "[Default Applications]\nx-scheme-handler/ovra=ai.ovra.app-handler.desktop\n"},
      {"key added at the end of the group",
       "[Default Applications]\ntext/html=firefox.desktop\n\n[Added Associations]\nimage/png=eog.desktop;\n",
       "[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/ovra=ai.ovra.app-handler.desktop\n\n"
       "[Added Associations]\nimage/png=eog.desktop;\n"},
      {"old value replaced in place",
       "# mine\n[Default Applications]\nx-scheme-handler/ovra = old.desktop;\ntext/html=firefox.desktop\n",
       "# mine\n[Default "
       "Applications]\nx-scheme-handler/ovra=ai.ovra.app-handler.desktop\ntext/html=firefox.desktop\n"},
      {"similar keys untouched", "[Default Applications]\nx-scheme-handler/ovrax=other.desktop\n",
       "[Default Applications]\nx-scheme-handler/ovrax=other.desktop\n"
       "x-scheme-handler/ovra=ai.ovra.app-handler.desktop\n"},
      {"same key in another group untouched", "[Added Associations]\nx-scheme-handler/ovra=other.desktop;\n",
       "[Added Associations]\nx-scheme-handler/ovra=other.desktop;\n\n"
       "[Default Applications]\nx-scheme-handler/ovra=ai.ovra.app-handler.desktop\n"},
      {"repeated group: every copy set",
       "[Default Applications]\na/b=c.desktop\n[Other]\nk=v\n[Default "
       "Applications]\nx-scheme-handler/ovra=old.desktop\n",
       "[Default Applications]\na/b=c.desktop\n[Other]\nk=v\n[Default Applications]\n"
       "x-scheme-handler/ovra=ai.ovra.app-handler.desktop\n"},
      {"no final newline", "[Default Applications]\na/b=c.desktop",
       "[Default Applications]\na/b=c.desktop\nx-scheme-handler/ovra=ai.ovra.app-handler.desktop\n"},
  };
  for (const auto& c : cases) {
    auto once = set_default_in_mimeapps(c.before, mime, desktop);
    EXPECT_EQ(once, c.after) << c.name;
    EXPECT_EQ(set_default_in_mimeapps(once, mime, desktop), once) << c.name << " (second run)";
  }
}

TEST(MimeApps, InputsThatWouldBreakTheFileChangeNothing) {
  const std::string_view before = "[Default Applications]\na/b=c.desktop\n";
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "x.desktop"},
      {"x-scheme-handler/ovra", ""},
      {"x-scheme-handler/ovra\n[Evil]", "x.desktop"},
      {"x-scheme-handler/ovra", "x.desktop\nother=1"},
      {"a=b", "x.desktop"},
      {"[Default Applications]", "x.desktop"},
  };
  for (const auto& [mime, desktop] : cases) {
    EXPECT_EQ(set_default_in_mimeapps(before, mime, desktop), before) << mime << " / " << desktop;
  }
}

}  // namespace
}  // namespace ovra
