#pragma once
// An ordered list of object pointers with cheap removal from anywhere.
//
// The owned components of a component and the children of a windowed control
// keep their order (insertion order, z-order, tab order) and are asked for by
// index, yet a form of many thousands of components must be able to lose any
// one of them without shifting the rest. IndexedList keeps the pointers in
// slots; each element remembers its slot in a member of its own (given to
// the constructor as a pointer to member), so that
//   push_back, erase(element), contains(element)      O(1) amortised
//   operator[](index), index_of(element)              O(1) without holes, O(log n) with
//   insert(index, element)                            O(n)
// Erasing an element that is not last leaves a hole; while there are holes,
// a Fenwick tree over the occupied slots answers index queries, and when
// holes make up half the slots the list is compacted (the elements' slots are
// renumbered). Iteration visits the elements in order and skips the holes.
// As with a vector, the list must not be changed while it is iterated.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

template <class T>
class IndexedList {
public:
  using SlotMember = size_t T::*;

  explicit IndexedList(SlotMember slot) : slot_(slot) {}
  IndexedList(const IndexedList&) = delete;
  IndexedList& operator=(const IndexedList&) = delete;

  size_t size() const { return slots_.size() - holes_; }
  bool empty() const { return size() == 0; }

  // The element at `index` (0 .. size() - 1; unchecked).
  T* operator[](size_t index) const {
    if (holes_ == 0) return slots_[index];
    return slots_[FindNth(index)];
  }
  T* back() const { return slots_.back(); }  // the last slot is never a hole
  T* front() const { return (*this)[0]; }

  bool contains(const T* element) const {
    if (element == nullptr) return false;
    const size_t s = element->*slot_;
    return s < slots_.size() && slots_[s] == element;
  }
  // The element's index; size() when it is not in the list.
  size_t index_of(const T* element) const {
    if (!contains(element)) return size();
    const size_t s = element->*slot_;
    return holes_ == 0 ? s : Prefix(s);
  }

  void push_back(T* element) {
    const size_t s = slots_.size();
    slots_.push_back(element);
    element->*slot_ = s;
    if (!tree_.empty()) {
      // Fenwick node k = s + 1 covers slots (k - lowbit(k), k]: the count of
      // that range, which holds only the new slot at its end.
      const size_t k = s + 1;
      const size_t low = k - (k & (~k + 1));
      tree_.push_back(static_cast<uint32_t>(1 + Prefix(s) - Prefix(low)));
    }
  }

  // Inserts at `index` (clamped to size()); the elements from there on move up.
  void insert(size_t index, T* element) {
    if (index >= size()) {
      push_back(element);
      return;
    }
    Compact();
    tree_.clear();  // built again at the next hole
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(index), element);
    for (size_t s = index; s < slots_.size(); ++s) slots_[s]->*slot_ = s;
  }

  // Removes the last element without looking at it (it may be freed already).
  void pop_back() {
    PopBack();
    TrimHoles();
  }

  // Removes the element; false when it is not in the list.
  bool erase(T* element) {
    if (!contains(element)) return false;
    const size_t s = element->*slot_;
    if (s + 1 == slots_.size()) {
      pop_back();
      return true;
    }
    if (tree_.empty()) BuildTree();
    slots_[s] = nullptr;
    ++holes_;
    for (size_t k = s + 1; k < tree_.size(); k += k & (~k + 1)) --tree_[k];
    if (holes_ * 2 >= slots_.size()) Compact();
    return true;
  }

  void clear() {
    slots_.clear();
    tree_.clear();
    holes_ = 0;
  }

  // The elements in order, as a vector (a copy to iterate while the list changes).
  std::vector<T*> snapshot() const {
    std::vector<T*> out;
    out.reserve(size());
    for (T* e : slots_)
      if (e != nullptr) out.push_back(e);
    return out;
  }
  operator std::vector<T*>() const { return snapshot(); }  // NOLINT: implicit on purpose

  class const_iterator {
  public:
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    T* operator*() const { return *at_; }
    const_iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

  private:
    friend class IndexedList;
    const_iterator(T* const* at, T* const* end) : at_(at), end_(end) { Skip(); }
    void Skip() {
      while (at_ != end_ && *at_ == nullptr) ++at_;
    }
    T* const* at_ = nullptr;
    T* const* end_ = nullptr;
  };
  const_iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
  const_iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }

private:
  // Holes that are now last go, so that back() is an element.
  void TrimHoles() {
    while (!slots_.empty() && slots_.back() == nullptr) {
      --holes_;
      PopBack();
    }
    // The tree stays (push_back and pop_back keep it up to date), so that a
    // list that keeps gaining and losing a hole near its end does not build
    // it again each time.
  }

  void PopBack() {
    slots_.pop_back();
    if (!tree_.empty()) tree_.pop_back();
  }

  // Occupied slots before slot s.
  size_t Prefix(size_t s) const {
    size_t sum = 0;
    for (size_t k = s; k > 0; k -= k & (~k + 1)) sum += tree_[k];
    return sum;
  }

  // The slot of the n-th (0-based) element, by descending the Fenwick tree.
  size_t FindNth(size_t n) const {
    size_t pos = 0;
    size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    size_t left = n + 1;
    for (; step > 0; step /= 2) {
      if (pos + step < tree_.size() && tree_[pos + step] < left) {
        pos += step;
        left -= tree_[pos];
      }
    }
    return pos;  // node pos + 1 is the slot's; slots count from 0
  }

  void BuildTree() {
    tree_.assign(slots_.size() + 1, 0);
    for (size_t k = 1; k < tree_.size(); ++k) {
      tree_[k] += slots_[k - 1] != nullptr ? 1 : 0;
      const size_t up = k + (k & (~k + 1));
      if (up < tree_.size()) tree_[up] += tree_[k];
    }
  }

  void Compact() {
    if (holes_ == 0) return;
    size_t out = 0;
    for (size_t s = 0; s < slots_.size(); ++s) {
      if (slots_[s] == nullptr) continue;
      slots_[out] = slots_[s];
      slots_[out]->*slot_ = out;
      ++out;
    }
    slots_.resize(out);
    holes_ = 0;
    tree_.clear();
  }

  std::vector<T*> slots_;
  // Fenwick tree (1-based) over the occupied slots, built at the first hole
  // and kept until the list is compacted; empty otherwise.
  std::vector<uint32_t> tree_;
  size_t holes_ = 0;
  SlotMember slot_;
};

// A set of object pointers kept in order of insertion, with O(1) amortised
// insert, erase and membership test, for links that an object may hold to
// very many others (the free notifications of a component that watches a
// whole form). Erasing leaves a hole that iteration skips; the holes are
// compacted away when they make up half the slots.
template <class T>
class LinkSet {
public:
  LinkSet() = default;
  LinkSet(const LinkSet&) = delete;
  LinkSet& operator=(const LinkSet&) = delete;

  size_t size() const { return at_.size(); }
  bool empty() const { return at_.empty(); }
  bool contains(const T* element) const { return at_.count(element) != 0; }
  // False when it was there already.
  bool insert(T* element) {
    if (!at_.emplace(element, slots_.size()).second) return false;
    slots_.push_back(element);
    return true;
  }
  bool erase(const T* element) {
    auto it = at_.find(element);
    if (it == at_.end()) return false;
    slots_[it->second] = nullptr;
    at_.erase(it);
    while (!slots_.empty() && slots_.back() == nullptr) slots_.pop_back();
    if (slots_.size() >= 16 && at_.size() * 2 <= slots_.size()) Compact();
    return true;
  }
  // The elements in order of insertion.
  std::vector<T*> snapshot() const {
    std::vector<T*> out;
    out.reserve(at_.size());
    for (T* e : slots_)
      if (e != nullptr) out.push_back(e);
    return out;
  }
  // Empties the set, giving back what it held in order of insertion.
  std::vector<T*> take() {
    std::vector<T*> out = snapshot();
    slots_.clear();
    at_.clear();
    return out;
  }

private:
  void Compact() {
    size_t out = 0;
    for (T* e : slots_) {
      if (e == nullptr) continue;
      slots_[out] = e;
      at_[e] = out;
      ++out;
    }
    slots_.resize(out);
  }

  std::vector<T*> slots_;
  std::unordered_map<const T*, size_t> at_;
};
