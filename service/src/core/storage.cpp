/*
 * Holds the merge and paging steps every storage back end shares. merge_pushed_row decides what
 * one pushed row does to its stored copy, and assemble_pull_page interleaves the kinds' candidate
 * rows into one page in sequence order.
 */
#include "storage.h"

#include <algorithm>

namespace ovra::service {

RowMerge merge_pushed_row(const std::optional<Row>& stored, const Row& pushed) {
  // With nothing stored, the pushed row is kept as sent, with no conflicts, and counts as changed.
  if (!stored) return {pushed, {}, true};
  std::set<std::string> pushed_names;
  for (const auto& [name, field] : pushed.fields) pushed_names.insert(name);
  auto merge = merge_rows(*stored, pushed, pushed_names);
  // Only conflicts where the pushed value lost are news to the pusher.
  std::erase_if(merge.conflicts, [&](const Conflict& c) {
    auto it = pushed.fields.find(c.field);
    return it == pushed.fields.end() || it->second.t != c.t || it->second.s != c.s;
  });
  // Change is judged by comparing JSON forms, so a merge that keeps every stored value is not a
  // change.
  const bool changed = row_to_json(merge.row) != row_to_json(*stored);
  return {std::move(merge.row), std::move(merge.conflicts), changed};
}

PullPage assemble_pull_page(std::vector<KindRows> candidates, const Cursors& cursors, std::size_t page_rows) {
  struct Entry {
    std::int64_t seq;
    Row* row;
  };
  std::vector<Entry> all;
  for (auto& kind : candidates) {
    for (auto& [seq, row] : kind.rows) all.push_back({seq, &row});
  }
  std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });

  PullPage page;
  page.cursors = cursors;
  // With page_rows 2 and seqs 5 (a), 7 (b) and 9 (a), the page keeps 5 and 7, sets cursors a=5 and
  // b=7, and reports more; a kind with no row in the page keeps its old cursor.
  page.has_more = all.size() > page_rows;
  if (page.has_more) all.resize(page_rows);
  page.rows.reserve(all.size());
  for (auto& entry : all) {
    page.cursors[entry.row->kind] = entry.seq;
    page.rows.push_back(std::move(*entry.row));
  }
  return page;
}

}  // namespace ovra::service
