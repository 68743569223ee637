// IndexedList and LinkSet: seeded random sequences of operations checked
// against a plain vector, which holds the order the lists must keep.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "vcl/IndexedList.h"

namespace {

struct Item {
  int id = 0;
  size_t slot = 0;
};

void ExpectSame(const IndexedList<Item>& list, const std::vector<Item*>& model) {
  ASSERT_EQ(list.size(), model.size());
  ASSERT_EQ(list.empty(), model.empty());
  for (size_t i = 0; i < model.size(); ++i) {
    ASSERT_EQ(list[i], model[i]) << "index " << i;
    ASSERT_TRUE(list.contains(model[i]));
    ASSERT_EQ(list.index_of(model[i]), i);
  }
  if (!model.empty()) {
    ASSERT_EQ(list.back(), model.back());
    ASSERT_EQ(list.front(), model.front());
  }
  ASSERT_EQ(list.snapshot(), model);
  std::vector<Item*> iterated;
  for (Item* it : list) iterated.push_back(it);
  ASSERT_EQ(iterated, model);
}

// Each seed runs a different mix: erasing from the front, the back or the
// middle, pushing, inserting and popping, with every query checked after
// each step.
TEST(IndexedList, KeepsTheOrderOfAVectorUnderRandomOperations) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::vector<std::unique_ptr<Item>> pool;
    IndexedList<Item> list(&Item::slot);
    std::vector<Item*> model;
    const int steps = 3000;
    for (int step = 0; step < steps; ++step) {
      const int op = static_cast<int>(rng() % 10);
      if (op < 4 || model.empty()) {
        pool.push_back(std::make_unique<Item>());
        pool.back()->id = step;
        list.push_back(pool.back().get());
        model.push_back(pool.back().get());
      } else if (op < 8) {
        // Erase one: biased to the front on even seeds, anywhere on odd ones.
        const size_t i = seed % 2 == 0 ? rng() % std::min<size_t>(model.size(), 3) : rng() % model.size();
        EXPECT_TRUE(list.erase(model[i]));
        EXPECT_FALSE(list.contains(model[i]));
        EXPECT_EQ(list.index_of(model[i]), list.size());
        EXPECT_FALSE(list.erase(model[i])) << "a second erase finds nothing";
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (op == 8) {
        pool.push_back(std::make_unique<Item>());
        const size_t i = rng() % (model.size() + 2);  // past the end too: clamped
        list.insert(i, pool.back().get());
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(std::min(i, model.size())), pool.back().get());
      } else {
        list.pop_back();
        model.pop_back();
      }
      ExpectSame(list, model);
    }
  }
}

TEST(IndexedList, EmptyListAndForeignElements) {
  IndexedList<Item> list(&Item::slot);
  Item a, b;
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(list.contains(&a));
  EXPECT_FALSE(list.contains(nullptr));
  EXPECT_FALSE(list.erase(&a));
  list.push_back(&a);
  b.slot = 0;  // claims a's slot without being in the list
  EXPECT_FALSE(list.contains(&b));
  EXPECT_FALSE(list.erase(&b));
  EXPECT_EQ(list.size(), 1u);
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
}

TEST(LinkSet, KeepsInsertionOrderAndMembership) {
  for (unsigned seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::vector<Item> items(200);
    LinkSet<Item> set;
    std::vector<Item*> model;
    for (int step = 0; step < 4000; ++step) {
      Item* it = &items[rng() % items.size()];
      const bool in = std::find(model.begin(), model.end(), it) != model.end();
      if (rng() % 2 == 0) {
        EXPECT_EQ(set.insert(it), !in);
        if (!in) model.push_back(it);
      } else {
        EXPECT_EQ(set.erase(it), in);
        if (in) model.erase(std::find(model.begin(), model.end(), it));
      }
      ASSERT_EQ(set.size(), model.size());
      ASSERT_EQ(set.contains(it), std::find(model.begin(), model.end(), it) != model.end());
      if (step % 97 == 0) {
        ASSERT_EQ(set.snapshot(), model);
      }
    }
    ASSERT_EQ(set.take(), model);
    EXPECT_TRUE(set.empty());
  }
}

}  // namespace
