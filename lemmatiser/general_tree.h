#pragma once
// TGeneral_Tree: an ordered tree over opaque entry pointers. A bound comparison orders the
// entries; bound hooks hear of matches, additions, walked nodes and disposals. The tree is
// kept height-balanced, so any insertion order (sorted files included) gives O(log n)
// inserts and searches and walks that never run out of stack. It owns its nodes, not the
// entries. Every descent step and walked node calls the yield hook. One thread.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/callback.h"

namespace zv {

// A node: the caller's entry and the two subtrees (lower entries left, higher right).
struct anything {
  void* this_ = nullptr;
  anything* left = nullptr;
  anything* right = nullptr;
  uint64_t prefix = 0;  // the entry's order key prefix, when the tree has a prefix function
  int8_t balance = 0;   // height(right) - height(left)
};
using anything_ptr = anything*;

using TCompare2FunctOfObject = Callback<int32_t(void*, void*)>;
using TDo_Something = Callback<void(anything_ptr&)>;
// A number per entry whose order agrees with the comparison wherever two numbers differ
// (for text: its first bytes, big-endian). Descents compare it first and call the
// comparison only on a tie, sparing the visit to the entry.
using TKeyPrefix = Callback<uint64_t(void*)>;

class TGeneral_Tree {
 public:
  // Without a comparison every pair compares equal, so only the first entry is stored.
  explicit TGeneral_Tree(TCompare2FunctOfObject compfunct = {});
  virtual ~TGeneral_Tree();
  TGeneral_Tree(const TGeneral_Tree&) = delete;
  TGeneral_Tree& operator=(const TGeneral_Tree&) = delete;

  // Disposes of every node (fDoDeletingFunct per node) and empties the tree. The tree is
  // detached first, so anything that runs from the yield hook meanwhile sees it empty.
  void Clear();

  // Stores new_one.this_ unless an equal entry is stored and answers the new node; when an
  // equal entry is stored, fDoFoundMatchFunct hears of its node and the answer is null.
  anything_ptr Add_OnePtr(anything& new_one);

  // Stores n entries, each unequal to the others and to every stored entry, as n calls of
  // Add_OnePtr would (fDoAddedOneFunct hears of each new node), but sorts them and rebuilds
  // the tree balanced in one pass instead of descending once per entry: a run of random
  // order then reads memory in sequence. An entry that breaks the rule is left out, so the
  // tree stays ordered. Does not call the yield hook: nothing may see the tree half built.
  void AddMany(void* const* entries, size_t n);

  // In-order walk: ascending order. The position (1-based, going()) is set before each
  // callback; a callback may dispose of the node it is given.
  void Traverse();
  void Traverse(TDo_Something do_in_order);

  virtual bool IsASeed(void* a);
  virtual void Do_Found_Match(anything_ptr& item);
  virtual void Do_Added_One(anything_ptr& item);
  virtual void Do_In_Order(anything_ptr& item);
  virtual void Do_Deleting(anything_ptr& item);
  virtual void Seed_Tree();

  anything_ptr Root() const { return froot_; }
  int32_t counter() const { return counter_; }
  int32_t going() const { return going_; }
  bool TreeModified() const { return fTreeModified_; }
  void SetTreeModified(bool v) { fTreeModified_ = v; }

  TCompare2FunctOfObject CompareFunction() const { return fCompareFunct_; }
  // Also drops the key prefix, which belongs to the order it replaces.
  void SetCompareFunction(TCompare2FunctOfObject f);
  // Applies to entries inserted from now on: set it while the tree is empty.
  void SetKeyPrefix(TKeyPrefix f) { key_prefix_ = f; }
  void SetDoFoundMatchFunction(TDo_Something f) { fDoFoundMatchFunct_ = f; }
  void SetDoInOrderFunction(TDo_Something f) { fDoInOrderFunct_ = f; }
  void SetDoAddedOneFunction(TDo_Something f) { fDoAddedOneFunct_ = f; }
  void SetDoDeletingFunction(TDo_Something f) { fDoDeletingFunct_ = f; }

 private:
  class NodePool;
  static constexpr int kMaxHeight = 96;  // far above any AVL height a 64-bit memory allows

  anything_ptr AddFromRoot(anything& new_one);
  int32_t CompareKeys(void* a, uint64_t a_prefix, void* b, uint64_t b_prefix);
  int32_t CompareKey(void* key, uint64_t key_prefix, anything_ptr node);
  void Walk(anything_ptr root, TDo_Something hook, bool disposing, int32_t count);
  void DisposeAllNodes();

  bool fTreeModified_ = false;
  TDo_Something fDoFoundMatchFunct_;
  TDo_Something fDoInOrderFunct_;
  TDo_Something fDoAddedOneFunct_;
  TDo_Something fDoDeletingFunct_;
  TCompare2FunctOfObject fCompareFunct_;
  TKeyPrefix key_prefix_;
  anything_ptr froot_ = nullptr;
  int32_t counter_ = 0;
  int32_t going_ = 0;
  std::unique_ptr<NodePool> pool_;
};

}  // namespace zv
