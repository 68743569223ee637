/*
 * Joins the bookmark list, the Add key and the status line to the bookmarks in memory and their
 * file. FBookmarks holds the data and the list control only its row texts, so ShowRows must follow
 * each change to keep the row indices matching. A choice in the list comes back through Choose to
 * OnChoose; the Add key passes CurrentTuning's result to Add, which also saves.
 */
#include "BookmarkSection.h"

#include <cstdio>
#include <exception>

#include "NamedControl.h"

TBookmarkSection::TBookmarkSection(TForm* form)
    : FAddKey(frontpanel::NamedControl<TFreeButton>(form, "BookmarkAddKey", "TFreeButton")),
      FStatus(frontpanel::NamedControl<TLabel>(form, "BookmarkStatus", "TLabel")) {
  // The list is drawn by a control of the panel's own, in the place the
  // layout keeps for it.
  auto* area = frontpanel::NamedControl<TPaintBox>(form, "BookmarkListArea", "TPaintBox");
  FList = new TBookmarkList(form);
  // The list gets the area's own parent, so the area's bounds hold for it unchanged.
  FList->SetParent(area->Parent());
  FList->SetBounds(area->Left(), area->Top(), area->Width(), area->Height());
  FList->Font()->Assign(*area->Font());
  area->SetVisible(false);
  FList->OnChoose = [this](int index) { Choose(index); };
  FAddKey->OnClick = [this](TObject*) {
    if (CurrentTuning) Add(CurrentTuning());
  };
  SetBookmarks({}, {});
}

void TBookmarkSection::SetBookmarks(std::vector<Bookmark> list, const std::string& path) {
  FBookmarks = std::move(list);
  FPath = path;
  FList->SetEmptyText(FPath.empty() ? "no bookmarks (--bookmarks FILE keeps them)" : "no bookmarks yet: Add adds one");
  ShowRows();
  SetStatus(FPath.empty() ? std::string() : std::to_string(FBookmarks.size()) + " from " + FPath);
}

bool TBookmarkSection::Add(const Bookmark& bookmark) {
  FBookmarks.push_back(bookmark);
  ShowRows();
  // This has to follow ShowRows: before it the new row does not exist, and the index would be
  // clamped to the row before.
  FList->SetItemIndex(static_cast<int>(FBookmarks.size()) - 1);
  if (FPath.empty()) {
    SetStatus("added; not kept after the run (no --bookmarks file)");
    return true;
  }
  try {
    bookmarks::Write(FPath, FBookmarks);
  } catch (const std::exception& e) {
    SetStatus(std::string("not saved: ") + e.what());
    return false;
  }
  SetStatus("saved " + std::to_string(FBookmarks.size()) + " to " + FPath);
  return true;
}

void TBookmarkSection::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(FBookmarks.size())) return;
  FList->SetItemIndex(index);
  // The hook gets a reference into FBookmarks, so it must copy the bookmark before it calls Add or
  // SetBookmarks.
  if (OnChoose) OnChoose(FBookmarks[static_cast<size_t>(index)]);
}

void TBookmarkSection::SetStatus(const std::string& text) {
  if (text != FStatus->Caption()) FStatus->SetCaption(text);
}

std::string TBookmarkSection::RowText(const Bookmark& bookmark) {
  char buf[64];
  // 7131400 Hz reads "7131.400 kHz" and a width of 2700 Hz " 2.7k". The name is appended outside
  // buf, so its length has no limit here.
  std::snprintf(buf, sizeof buf, "%.3f kHz  %s", bookmark.frequencyHz / 1000, radio::ModeName(bookmark.mode));
  std::string row = buf;
  if (bookmark.bandwidthHz > 0) {
    std::snprintf(buf, sizeof buf, " %gk", bookmark.bandwidthHz / 1000);
    row += buf;
  }
  if (!bookmark.name.empty()) row += "  " + bookmark.name;
  return row;
}

void TBookmarkSection::ShowRows() {
  std::vector<std::string> rows;
  rows.reserve(FBookmarks.size());
  for (const Bookmark& b : FBookmarks) rows.push_back(RowText(b));
  FList->SetRows(std::move(rows));
}
