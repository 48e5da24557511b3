/*
 * Tests the generated desktop entries and the mimeapps editor. The handler entry and the
 * application entry must both list the link scheme first and every book media type once. Each must
 * quote the executable path so it stays one Exec argument on one line. set_default_in_mimeapps
 * must add or replace one default association, leave all other text alone, and give the same
 * result when run again. key_value and split_list read the generated text back for these checks.
 */
#include "desktop_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ovra {
namespace {

// The value of a key in an entry's text, or empty.
std::string key_value(const std::string& entry, std::string_view key) {
  // Requiring a newline before the key stops it from matching inside a value or a longer key. As a
  // result, a key on the very first line is never found, which is harmless here because the
  // entries start with a group header.
  std::string prefix = std::string("\n") + std::string(key) + "=";
  size_t at = entry.find(prefix);
  if (at == std::string::npos) return {};
  size_t start = at + prefix.size();
  // When the key is on the last line with no newline, find returns npos and substr clamps to the
  // end of the text.
  return entry.substr(start, entry.find('\n', start) - start);
}

// Splits a semicolon-terminated list, so "a;b;" gives {"a","b"}; any text after the last semicolon
// is left out and fails the check.
std::vector<std::string> split_list(const std::string& value) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t semicolon; (semicolon = value.find(';', start)) != std::string::npos; start = semicolon + 1) {
    items.push_back(value.substr(start, semicolon - start));
  }
  EXPECT_EQ(start, value.size()) << "the list must end with ';'";
  return items;
}

TEST(DesktopEntry, HandlerEntryDeclaresTheSchemeAndStaysHidden) {
  EXPECT_EQ(scheme_handler_desktop_file_name(), "ai.ovra.app-handler.desktop");
  auto entry = scheme_handler_desktop_entry("/opt/Ovra/ovra");
  EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\nName=Ovra\n")) << entry;
  EXPECT_EQ(key_value(entry, "Exec"), "\"/opt/Ovra/ovra\" %U");
  EXPECT_EQ(key_value(entry, "NoDisplay"), "true");
  EXPECT_EQ(split_list(key_value(entry, "MimeType")).front(), "x-scheme-handler/ovra");
}

TEST(DesktopEntry, BothEntriesOpenEveryKindOfBookTheLibraryImports) {
  // One media type per kind of file at least, as the desktop's shared
  // MIME database names them; a kind left out here cannot be opened from a
  // file manager.
  const std::vector<std::string> expected = {
      "x-scheme-handler/ovra",
      "application/epub+zip",
      "application/x-mobipocket-ebook",
      "application/x-mobi8-ebook",
      "application/x-fictionbook+xml",
      "application/x-zip-compressed-fb2",
      "application/vnd.comicbook+zip",
      "application/vnd.comicbook-rar",
      "application/x-cb7",
      "application/pdf",
      "text/plain",
      "text/markdown",
      "audio/mpeg",
      "audio/mp4",
      "audio/x-m4b",
      "audio/aac",
      "audio/ogg",
      "audio/x-opus+ogg",
      "audio/flac",
      "audio/x-wav",
  };
  for (const auto& entry :
       {scheme_handler_desktop_entry("/opt/Ovra/ovra"), application_desktop_entry("/opt/Ovra/ovra")}) {
    auto types = split_list(key_value(entry, "MimeType"));
    for (const auto& type : expected) EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
    EXPECT_EQ(types.front(), "x-scheme-handler/ovra");
    auto sorted = types;
    std::sort(sorted.begin(), sorted.end());
    // Sorting makes equal neighbours the only possible duplicates, so adjacent_find finding none
    // proves each type appears once.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a media type is listed twice";
    // Several files at once, as URIs, and the scheme's links the same way.
    EXPECT_TRUE(key_value(entry, "Exec").ends_with(" %U")) << key_value(entry, "Exec");
  }
}

TEST(DesktopEntry, ExecPathIsQuotedAndEscaped) {
  struct Case {
    std::string_view path;
    std::string_view exec;
  };
  // In the raw strings, a quote, dollar or backquote gains two backslashes and a backslash becomes
  // four. A percent sign is doubled so it is not read as a field code, and a newline becomes the
  // two characters backslash and n.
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
  // A handler entry has seven newlines, so a newline leaking from the path would add a line and a
  // second Exec key.
  EXPECT_EQ(std::count(entry.begin(), entry.end(), '\n'), 7);
  EXPECT_EQ(key_value(entry, "Exec"), R"("/a\nExec=/bin/evil\n" %U)");
}

TEST(MimeApps, SetsTheDefaultAndKeepsEverythingElse) {
  const std::string_view mime = "x-scheme-handler/ovra";
  const std::string_view desktop = "ai.ovra.app-handler.desktop";
  struct Case {
    const char* name;
    std::string_view before;
    std::string_view after;
  };
  // When the group is absent it is appended after a blank line, and a new key goes at the end of
  // the existing group. A key written with spaces around '=' is rewritten in place. Keys sharing
  // only a prefix, and the same key in another group, stay untouched. Where a repeated group
  // already holds the key, only that line changes. A missing final newline is supplied.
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
    // The second call must return its input unchanged, so a repeated update never adds a second
    // line.
    EXPECT_EQ(set_default_in_mimeapps(once, mime, desktop), once) << c.name << " (second run)";
  }
}

TEST(MimeApps, InputsThatWouldBreakTheFileChangeNothing) {
  const std::string_view before = "[Default Applications]\na/b=c.desktop\n";
  // Each pair is rejected and leaves the file untouched: an empty media type or desktop name, an
  // embedded newline, an '=' in the media type, or a group header given as the type.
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
