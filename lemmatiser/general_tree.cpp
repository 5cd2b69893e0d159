#include "lemmatiser/general_tree.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "lemmatiser/yield_hook.h"
#include "platform/exception.h"

namespace zv {

namespace {

int32_t AlwaysEqual(void*, void*, void*) { return 0; }

TCompare2FunctOfObject OrAlwaysEqual(TCompare2FunctOfObject f) {
  return f.code != nullptr ? f : TCompare2FunctOfObject{&AlwaysEqual, nullptr};
}

[[noreturn]] void ThrowLopsided() { throw Exception("lopsided data: stack overflow in Tree"); }

// Single and double rotations of an AVL subtree whose balance has reached +2 or -2; the
// answer is the new root of the subtree.
anything_ptr RotateLeft(anything_ptr x) {
  anything_ptr r = x->right;
  if (r->balance >= 0) {
    x->right = r->left;
    r->left = x;
    if (r->balance == 0) {
      x->balance = 1;
      r->balance = -1;
    } else {
      x->balance = 0;
      r->balance = 0;
    }
    return r;
  }
  anything_ptr rl = r->left;
  r->left = rl->right;
  x->right = rl->left;
  rl->left = x;
  rl->right = r;
  x->balance = rl->balance == 1 ? -1 : 0;
  r->balance = rl->balance == -1 ? 1 : 0;
  rl->balance = 0;
  return rl;
}

anything_ptr RotateRight(anything_ptr x) {
  anything_ptr l = x->left;
  if (l->balance <= 0) {
    x->left = l->right;
    l->right = x;
    if (l->balance == 0) {
      x->balance = -1;
      l->balance = 1;
    } else {
      x->balance = 0;
      l->balance = 0;
    }
    return l;
  }
  anything_ptr lr = l->right;
  l->right = lr->left;
  x->left = lr->right;
  lr->right = x;
  lr->left = l;
  x->balance = lr->balance == -1 ? 1 : 0;
  l->balance = lr->balance == 1 ? -1 : 0;
  lr->balance = 0;
  return lr;
}

}  // namespace

// Nodes come from chunks that are released together, so clearing a large tree costs one
// free per chunk rather than one per node.
class TGeneral_Tree::NodePool {
 public:
  anything_ptr New() {
    if (used_ == kChunk || chunks_.empty()) {
      chunks_.push_back(std::make_unique<anything[]>(kChunk));
      used_ = 0;
    }
    anything_ptr n = &chunks_.back()[used_++];
    *n = anything{};
    return n;
  }

 private:
  static constexpr size_t kChunk = 1024;
  std::vector<std::unique_ptr<anything[]>> chunks_;
  size_t used_ = 0;
};

TGeneral_Tree::TGeneral_Tree(TCompare2FunctOfObject compfunct)
    : fDoFoundMatchFunct_(BindMember<&TGeneral_Tree::Do_Found_Match>(this)),
      fDoInOrderFunct_(BindMember<&TGeneral_Tree::Do_In_Order>(this)),
      fDoAddedOneFunct_(BindMember<&TGeneral_Tree::Do_Added_One>(this)),
      fDoDeletingFunct_(BindMember<&TGeneral_Tree::Do_Deleting>(this)),
      fCompareFunct_(OrAlwaysEqual(compfunct)),
      pool_(std::make_unique<NodePool>()) {}

// The nodes go with the pool. Hooks are not called: a derived list has already released
// its entries by now, and teardown never calls out to the host.
TGeneral_Tree::~TGeneral_Tree() = default;

void TGeneral_Tree::SetCompareFunction(TCompare2FunctOfObject f) {
  fCompareFunct_ = OrAlwaysEqual(f);
  key_prefix_ = TKeyPrefix{};
}

int32_t TGeneral_Tree::CompareKey(void* key, uint64_t key_prefix, anything_ptr node) {
  return CompareKeys(key, key_prefix, node->this_, node->prefix);
}

int32_t TGeneral_Tree::CompareKeys(void* a, uint64_t a_prefix, void* b, uint64_t b_prefix) {
  if (key_prefix_.code != nullptr && a_prefix != b_prefix) return a_prefix < b_prefix ? -1 : 1;
  return fCompareFunct_(a, b);
}

bool TGeneral_Tree::IsASeed(void*) { return false; }
void TGeneral_Tree::Do_Found_Match(anything_ptr&) {}
void TGeneral_Tree::Do_Added_One(anything_ptr&) {}
void TGeneral_Tree::Do_In_Order(anything_ptr&) {}
void TGeneral_Tree::Do_Deleting(anything_ptr&) {}
void TGeneral_Tree::Seed_Tree() {}

anything_ptr TGeneral_Tree::AddFromRoot(anything& new_one) {
  MyYieldProcess();
  anything_ptr path[kMaxHeight];
  bool went_right[kMaxHeight];
  int depth = 0;
  const uint64_t key_prefix = key_prefix_.code != nullptr ? key_prefix_(new_one.this_) : 0;
  anything_ptr node = froot_;
  while (node != nullptr) {
    MyYieldProcess();
    const int32_t c = CompareKey(new_one.this_, key_prefix, node);
    if (c == 0) {
      anything_ptr found = node;
      fDoFoundMatchFunct_(found);
      return nullptr;
    }
    if (depth == kMaxHeight) ThrowLopsided();
    path[depth] = node;
    went_right[depth] = c > 0;
    ++depth;
    node = c > 0 ? node->right : node->left;
  }

  anything_ptr added = pool_->New();
  added->this_ = new_one.this_;
  added->left = new_one.left;
  added->right = new_one.right;
  added->prefix = key_prefix;
  anything_ptr told = added;
  fDoAddedOneFunct_(told);
  added->left = nullptr;
  added->right = nullptr;
  added->balance = 0;

  if (depth == 0) {
    froot_ = added;
  } else {
    (went_right[depth - 1] ? path[depth - 1]->right : path[depth - 1]->left) = added;
    // Retrace: heights grow along the path until a node absorbs the growth or rotates.
    for (int i = depth - 1; i >= 0; --i) {
      anything_ptr x = path[i];
      x->balance = static_cast<int8_t>(x->balance + (went_right[i] ? 1 : -1));
      if (x->balance == 0) break;
      if (x->balance == 1 || x->balance == -1) continue;
      anything_ptr top = x->balance > 0 ? RotateLeft(x) : RotateRight(x);
      if (i == 0) froot_ = top;
      else (went_right[i - 1] ? path[i - 1]->right : path[i - 1]->left) = top;
      break;
    }
  }
  ++counter_;
  fTreeModified_ = true;
  return added;
}

anything_ptr TGeneral_Tree::Add_OnePtr(anything& new_one) { return AddFromRoot(new_one); }

namespace {

// Links nodes[0..n), in ascending order, into a tree as even as it can be (the two halves
// of every subtree differ by at most one node, so their heights by at most one) and
// answers its height.
int BuildBalanced(anything_ptr* nodes, size_t n, anything_ptr& root) {
  if (n == 0) {
    root = nullptr;
    return 0;
  }
  const size_t mid = n / 2;
  anything_ptr node = nodes[mid];
  const int left = BuildBalanced(nodes, mid, node->left);
  const int right = BuildBalanced(nodes + mid + 1, n - mid - 1, node->right);
  node->balance = static_cast<int8_t>(right - left);
  root = node;
  return (left > right ? left : right) + 1;
}

}  // namespace

void TGeneral_Tree::AddMany(void* const* entries, size_t n) {
  if (n == 0) return;
  struct Keyed {
    uint64_t prefix;
    void* entry;
  };
  std::vector<Keyed> batch;
  batch.reserve(n);
  const bool prefixed = key_prefix_.code != nullptr;
  for (size_t i = 0; i < n; ++i) batch.push_back(Keyed{prefixed ? key_prefix_(entries[i]) : 0, entries[i]});
  const auto less = [this](const Keyed& a, const Keyed& b) {
    return CompareKeys(a.entry, a.prefix, b.entry, b.prefix) < 0;
  };
  // Sorted and reverse-sorted files, common for word lists, need no sort.
  if (!std::is_sorted(batch.begin(), batch.end(), less)) {
    if (std::is_sorted(batch.rbegin(), batch.rend(), less)) std::reverse(batch.begin(), batch.end());
    else std::sort(batch.begin(), batch.end(), less);
  }

  // The stored nodes in order, without the hooks or the yield hook of a walk.
  std::vector<anything_ptr> stored;
  stored.reserve(static_cast<size_t>(counter_));
  {
    std::vector<anything_ptr> pending;
    for (anything_ptr node = froot_; node != nullptr || !pending.empty();) {
      while (node != nullptr) {
        pending.push_back(node);
        node = node->left;
      }
      node = pending.back();
      pending.pop_back();
      stored.push_back(node);
      node = node->right;
    }
  }

  // Merged in order; an entry equal to its predecessor or to a stored one is left out.
  std::vector<anything_ptr> all;
  all.reserve(stored.size() + batch.size());
  size_t s = 0;
  int32_t added_count = 0;
  const Keyed* previous = nullptr;
  for (const Keyed& k : batch) {
    if (previous != nullptr && CompareKeys(previous->entry, previous->prefix, k.entry, k.prefix) == 0) continue;
    previous = &k;
    int32_t c = 1;
    while (s < stored.size() && (c = CompareKeys(k.entry, k.prefix, stored[s]->this_, stored[s]->prefix)) > 0)
      all.push_back(stored[s++]);
    if (s < stored.size() && c == 0) continue;
    anything_ptr added = pool_->New();
    added->this_ = k.entry;
    added->prefix = k.prefix;
    anything_ptr told = added;
    fDoAddedOneFunct_(told);
    added->left = nullptr;
    added->right = nullptr;
    all.push_back(added);
    ++added_count;
  }
  while (s < stored.size()) all.push_back(stored[s++]);

  BuildBalanced(all.data(), all.size(), froot_);
  counter_ += added_count;
  fTreeModified_ = true;
}

void TGeneral_Tree::Walk(anything_ptr root, TDo_Something hook, bool disposing, int32_t count) {
  anything_ptr pending[kMaxHeight];
  int depth = 0;
  int32_t position = disposing ? count : 0;
  anything_ptr node = root;
  while (node != nullptr || depth > 0) {
    MyYieldProcess();
    while (node != nullptr) {
      if (depth == kMaxHeight) ThrowLopsided();
      pending[depth++] = node;
      node = node->left;
    }
    anything_ptr q = pending[--depth];
    node = q->right;  // read first: the hook may dispose of q
    MyYieldProcess();
    // Set from this walk's own count, so a walk run from the yield hook cannot shift it.
    going_ = disposing ? --position : ++position;
    anything_ptr item = q;
    hook(item);
  }
}

void TGeneral_Tree::Traverse() { Traverse(fDoInOrderFunct_); }

void TGeneral_Tree::Traverse(TDo_Something do_in_order) {
  fTreeModified_ = false;
  going_ = 0;
  Walk(froot_, do_in_order, false, 0);
}

void TGeneral_Tree::DisposeAllNodes() {
  anything_ptr root = froot_;
  const int32_t count = counter_;
  std::unique_ptr<NodePool> old_nodes = std::exchange(pool_, std::make_unique<NodePool>());
  froot_ = nullptr;
  counter_ = 0;
  Walk(root, fDoDeletingFunct_, true, count);
}

void TGeneral_Tree::Clear() {
  fTreeModified_ = true;
  DisposeAllNodes();
  counter_ = 0;
  froot_ = nullptr;
}

}  // namespace zv
