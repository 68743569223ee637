#pragma once
// The panel's bookmarks: the list (TBookmarkList, made in the place of the
// form's BookmarkListArea, a TPaintBox), the Add key (BookmarkAddKey, a
// TFreeButton) and a status line (BookmarkStatus, a TLabel), bound by name.
//
// Choosing a row (a click, or Enter on the focused list) hands its bookmark
// to OnChoose, which tunes the receiver. Add takes the receiver's tuning
// (CurrentTuning), puts it at the end of the list and writes the whole list
// back to its file (BookmarkFile.h: a temporary file and a rename). A write
// that fails is said on the status line and loses nothing: the bookmark
// stays in the list, and the next Add writes it too. Without a file the
// list starts empty and what is added lasts as long as the run.

#include <functional>
#include <string>
#include <vector>

#include "BookmarkFile.h"
#include "BookmarkList.h"
#include "buttons/FreeButton.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TBookmarkSection {
public:
  explicit TBookmarkSection(TForm* form);
  TBookmarkSection(const TBookmarkSection&) = delete;
  TBookmarkSection& operator=(const TBookmarkSection&) = delete;

  // The list and the file it is kept in (empty: none).
  void SetBookmarks(std::vector<Bookmark> list, const std::string& path);
  const std::vector<Bookmark>& Bookmarks() const { return FBookmarks; }
  const std::string& Path() const { return FPath; }

  // Adds a bookmark at the end and writes the list back; false when the
  // write failed (the bookmark stays; the status line says why).
  bool Add(const Bookmark& bookmark);
  // Hands bookmark `index` to OnChoose (outside the list: nothing).
  void Choose(int index);

  std::function<void(const Bookmark&)> OnChoose;
  // The receiver's tuning as a bookmark, for the Add key.
  std::function<Bookmark()> CurrentTuning;

  void SetStatus(const std::string& text);
  const std::string& StatusText() const { return FStatus->Caption(); }

  TBookmarkList* List() const { return FList; }
  TFreeButton* AddKey() const { return FAddKey; }

  // A bookmark's row in the list: "7131.400 kHz  LSB 2.7k  name".
  static std::string RowText(const Bookmark& bookmark);

private:
  void ShowRows();

  TBookmarkList* FList = nullptr;
  TFreeButton* FAddKey = nullptr;
  TLabel* FStatus = nullptr;
  std::vector<Bookmark> FBookmarks;
  std::string FPath;
};
