// Cursor handles: the standard shapes, pictures made by the application or
// loaded from modules, and the cursor currently shown.

#include <memory>
#include <mutex>
#include <unordered_set>

#include "controls/ControlsImpl.h"
#include "vcl/Host.h"

// Keeps each cursor as an entry in one process-wide table and hands out the entry's address as its
// handle. Loading looks for a matching entry before making one, while a cursor made from a shape
// is always a new entry. Entries are not removed, so a handle keeps pointing at its object. The
// table's mutex guards the entries, the loader and the current cursor; the host hears of a change
// only after the mutex is released.
struct CursorObject {
  TCursorShape shape;
  HINSTANCE module = nullptr;
  std::string key;  // module resource name, upper case ("#n" for an id)
};

namespace {
struct CursorTable {
  std::mutex lock;
  std::vector<std::unique_ptr<CursorObject>> cursors;
  // Holds the same addresses as cursors, so a handle can be looked up by value before anything is
  // read through it.
  std::unordered_set<const CursorObject*> live;
  ModuleCursorLoader loader;
  HCURSOR current = nullptr;
};
CursorTable& Table() {
  static auto* t = new CursorTable();  // handles stay valid until the process ends
  return *t;
}

bool IsStandardId(int id) {
  switch (id) {
    case IDC_ARROW_ID:
    case IDC_IBEAM_ID:
    case IDC_WAIT_ID:
    case IDC_CROSS_ID:
    case IDC_UPARROW_ID:
    case IDC_SIZENWSE_ID:
    case IDC_SIZENESW_ID:
    case IDC_SIZEWE_ID:
    case IDC_SIZENS_ID:
    case IDC_SIZEALL_ID:
    case IDC_NO_ID:
    case IDC_HAND_ID:
    case IDC_APPSTARTING_ID:
    case IDC_HELP_ID: return true;
    default: return false;
  }
}

// The caller must hold t.lock. The address stays good when the vector grows, because only the
// owning pointers move.
HCURSOR Add(CursorTable& t, std::unique_ptr<CursorObject> c) {
  HCURSOR h = c.get();
  t.live.insert(h);
  t.cursors.push_back(std::move(c));
  return h;
}
}  // namespace

HCURSOR LoadCursorA(HINSTANCE module, const char* name) {
  if (!name) return nullptr;
  CursorTable& t = Table();
  std::lock_guard guard(t.lock);
  if (!module) {
    // Without a module only numeric ids are known; a text name gives null.
    if (!IS_INTRESOURCE(name)) return nullptr;
    const int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
    if (!IsStandardId(id)) return nullptr;
    for (auto& c : t.cursors) {
      if (!c->module && c->shape.StandardId == id) return c.get();
    }
    auto c = std::make_unique<CursorObject>();
    c->shape.StandardId = id;
    c->shape.Width = c->shape.Height = 32;
    return Add(t, std::move(c));
  }
  // One key form serves both kinds of name: id 101 becomes "#101" and "Hand" becomes "HAND", so
  // spellings that differ only in case share one cursor.
  const std::string key =
      IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : UpperCase(name);
  for (auto& c : t.cursors) {
    if (c->module == module && c->key == key) return c.get();
  }
  if (!t.loader) return nullptr;
  auto c = std::make_unique<CursorObject>();
  // The loader runs while the table is locked and the mutex is not recursive, so a loader must not
  // call the cursor functions here. A failed load adds nothing, and the next call asks the loader
  // again.
  if (!t.loader(module, IS_INTRESOURCE(name) ? key : std::string(name), c->shape)) return nullptr;
  c->module = module;
  c->key = key;
  // Overrides whatever the loader left there: a module's cursor never counts as a standard shape.
  c->shape.StandardId = 0;
  if (c->shape.Name.empty()) c->shape.Name = IS_INTRESOURCE(name) ? key : std::string(name);
  return Add(t, std::move(c));
}

void SetModuleCursorLoader(ModuleCursorLoader loader) {
  CursorTable& t = Table();
  std::lock_guard guard(t.lock);
  t.loader = std::move(loader);
}

HCURSOR CreateCursorFromShape(const TCursorShape& shape) {
  CursorTable& t = Table();
  std::lock_guard guard(t.lock);
  auto c = std::make_unique<CursorObject>();
  c->shape = shape;
  // A negative side counts as 0, so 32 x 32 needs 1024 pixels and -1 x 32 needs none.
  if (c->shape.Pixels.size() !=
      static_cast<size_t>(std::max(shape.Width, 0)) * static_cast<size_t>(std::max(shape.Height, 0))) {
    // A picture whose pixels do not match its size keeps only its size.
    c->shape.Pixels.clear();
  }
  return Add(t, std::move(c));
}

const TCursorShape* GetCursorShape(HCURSOR cursor) {
  CursorTable& t = Table();
  std::lock_guard guard(t.lock);
  // The pointer is used after the lock is gone, which holds because entries stay in the table.
  return t.live.count(cursor) ? &cursor->shape : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorTable& t = Table();
  HCURSOR previous;
  {
    std::lock_guard guard(t.lock);
    // An unknown handle is treated as null, so the current cursor is either null or an entry of
    // the table.
    if (cursor && !t.live.count(cursor)) cursor = nullptr;
    previous = t.current;
    t.current = cursor;
  }
  // Called outside the lock, so that the host may use GetCursor or GetCursorShape without a
  // deadlock.
  if (cursor != previous) {
    if (THost* host = Application.Host()) host->CursorChanged(cursor);
  }
  return previous;
}

HCURSOR GetCursor() {
  CursorTable& t = Table();
  std::lock_guard guard(t.lock);
  return t.current;
}
