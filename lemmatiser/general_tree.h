#pragma once
// TGeneral_Tree: an ordered tree over opaque entry pointers. A bound comparison orders the
// entries; bound hooks hear of matches, additions, walked nodes and disposals. The tree is
// kept height-balanced, so any insertion order (sorted files included) gives O(log n)
// inserts and searches and walks that never run out of stack. It owns its nodes, not the
// entries. Every descent step and walked node calls the yield hook. One thread.

#include <cstdint>
#include <memory>
#include <vector>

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

using TTreeArrayOfPointer = std::vector<void*>;
using Tarray_of_anything_ptr = std::vector<anything_ptr>;

using TCompare2FunctOfObject = Callback<int32_t(void*, void*)>;
using TDo_Something = Callback<void(anything_ptr&)>;
using TFilterItOut = Callback<bool(anything_ptr&)>;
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

  // Stores new_one.this_ unless an equal entry is stored; then fDoFoundMatchFunct hears of
  // the stored node and the answer is false.
  bool Add_One(anything& new_one);
  // The same; the descent starts at the root (rebalancing needs the whole path).
  bool Add_One_To_Nearest(anything& new_one);
  // The new node, or null when an equal entry was found.
  anything_ptr Add_OnePtr(anything& new_one);

  // The node whose entry equals key.this_, or null. Uses only the caller's key.
  anything_ptr WhereIs(const anything& key);
  // The same under ApproxCompare.
  anything_ptr WhereIsApproxMatch(const anything& key);

  // In-order walk: ascending order. The position (1-based, going()) is set before each
  // callback; a callback may dispose of the node it is given.
  void Traverse();
  void Traverse(TDo_Something do_in_order);

  // Collects the entries that are neither seeds nor filtered out into BuiltArray(), in
  // order; then, when do_in_order_afterwards is present, installs it as the walk hook and
  // walks the array. Answers the number collected.
  int32_t BuildPtrArray(TFilterItOut filter_out, TDo_Something do_in_order_afterwards);
  void SortBuiltArray();
  // Makes new_compare the tree's comparison (it stays) and sorts BuiltArray() by it.
  void SortBuiltArray(TCompare2FunctOfObject new_compare);
  void TraverseArray(const TTreeArrayOfPointer& arr);
  void TraverseArray(Tarray_of_anything_ptr& arr);
  // Walks every entry (seeds too) in the order of new_compare, which stays installed, as
  // does new_do_in_order as the walk hook.
  void TraverseReordering(TCompare2FunctOfObject new_compare, TDo_Something new_do_in_order);
  // Walks another tree with its hook set to anothers_do_in_order (expected to insert here).
  void CopyFrom(TGeneral_Tree& another, TDo_Something anothers_do_in_order, bool clear_self,
                bool clear_another);

  virtual int32_t ApproxCompare(void* a, void* b);
  virtual bool IsASeed(void* a);
  virtual void Do_Found_Match(anything_ptr& item);
  virtual void Do_Added_One(anything_ptr& item);
  virtual void Do_In_Order(anything_ptr& item);
  virtual void Do_Deleting(anything_ptr& item);
  void Do_Nowt(anything_ptr& item);
  virtual void Seed_Tree();

  anything_ptr Root() const { return froot_; }
  int32_t counter() const { return counter_; }
  int32_t going() const { return going_; }
  bool TreeModified() const { return fTreeModified_; }
  void SetTreeModified(bool v) { fTreeModified_ = v; }
  const TTreeArrayOfPointer& BuiltArray() const { return fBuiltPtrArray_; }

  TCompare2FunctOfObject CompareFunction() const { return fCompareFunct_; }
  // Also drops the key prefix, which belongs to the order it replaces.
  void SetCompareFunction(TCompare2FunctOfObject f);
  // Applies to entries inserted from now on: set it while the tree is empty.
  void SetKeyPrefix(TKeyPrefix f) { key_prefix_ = f; }
  void SetDoFoundMatchFunction(TDo_Something f) { fDoFoundMatchFunct_ = f; }
  void SetDoInOrderFunction(TDo_Something f) { fDoInOrderFunct_ = f; }
  void SetDoAddedOneFunction(TDo_Something f) { fDoAddedOneFunct_ = f; }
  void SetDoDeletingFunction(TDo_Something f) { fDoDeletingFunct_ = f; }
  TFilterItOut FilteredOut() const { return fFilterItOut_; }
  void SetFilteredOut(TFilterItOut f) { fFilterItOut_ = f; }

  // A node record callers may use to hand a key to Add_One.
  anything current;

 private:
  class NodePool;
  static constexpr int kMaxHeight = 96;  // far above any AVL height a 64-bit memory allows

  anything_ptr AddFromRoot(anything& new_one);
  int32_t CompareKey(void* key, uint64_t key_prefix, anything_ptr node);
  void Walk(anything_ptr root, TDo_Something hook, bool disposing, int32_t count);
  void DisposeAllNodes();
  void QuickSortPointers(TTreeArrayOfPointer& arr, int64_t lo, int64_t hi);
  void CollectForBuild(anything_ptr& item);
  void CollectForReorder(anything_ptr& item);

  TTreeArrayOfPointer fBuiltPtrArray_;
  TTreeArrayOfPointer fReorderPtrArray_;
  int32_t built_len_ = 0;
  bool fTreeModified_ = false;
  TFilterItOut fFilterItOut_;
  TDo_Something fDoFoundMatchFunct_;
  TDo_Something fDoInOrderFunct_;
  TDo_Something fDoAddedOneFunct_;
  TDo_Something fDoDeletingFunct_;
  TCompare2FunctOfObject fCompareFunct_;
  TKeyPrefix key_prefix_;
  anything_ptr froot_ = nullptr;
  anything_ptr nearest_find_ = nullptr;
  int32_t counter_ = 0;
  int32_t going_ = 0;
  std::unique_ptr<NodePool> pool_;
};

}  // namespace zv
