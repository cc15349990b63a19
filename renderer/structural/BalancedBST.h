#pragma once
// vesk::structural::BalancedBST: an ordered map kept as a left-leaning red-black tree whose
// nodes count their subtree, ordered by a comparison function given at construction. Besides
// lookup it answers rank, select, floor and ceiling, and it hands out a ready array of its
// values in key order: a snapshot that later changes never touch, so a walk over it may
// insert and remove freely. The batchers keep their geometry in one.
//
// Absent answers: for keys and values that can be null themselves (shared pointers, raw
// pointers, rt::Value) an absent key or value is that null; for other types it is an empty
// std::optional (`Maybe<T>`).
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"

namespace vesk::structural {

// The colour of the link from a node's parent to the node; a missing node counts as black.
struct NodeColor {
  static constexpr bool red = true;
  static constexpr bool black = false;
};

enum class BalancedBSTTraverseMethod { order_pre = 0, order_retain = 1, order_post = 2 };

template <typename T>
concept NullableHandle = std::is_default_constructible_v<T> && requires(const T& t) {
  { t == nullptr } -> std::convertible_to<bool>;
};

template <typename T>
using Maybe = std::conditional_t<NullableHandle<T>, T, std::optional<T>>;

template <typename T>
bool is_present(const Maybe<T>& m) {
  if constexpr (NullableHandle<T>) {
    return !(m == nullptr);
  } else {
    return m.has_value();
  }
}

// Raised when the tree has to compare keys and holds no comparison function.
[[noreturn]] void missing_compare();

template <typename K, typename V>
class BalancedBSTNode {
 public:
  BalancedBSTNode(K key, V value, int32_t nodecount, bool color)
      : nodecount(nodecount), color(color), key(std::move(key)), value(std::move(value)) {}

  std::unique_ptr<BalancedBSTNode> left;
  std::unique_ptr<BalancedBSTNode> right;
  int32_t nodecount;
  bool color;
  K key;
  V value;
};

template <typename K, typename V>
class BalancedBST : public rt::Object {
 public:
  using Node = BalancedBSTNode<K, V>;
  using NodePtr = std::unique_ptr<Node>;
  using Compare = std::function<int(const K&, const K&)>;
  using Array = std::vector<V>;
  using ArrayPtr = std::shared_ptr<const Array>;

  // A walk over the values as they were when it was taken; it keeps that array alive.
  class Iterator {
   public:
    explicit Iterator(ArrayPtr values) : _values(std::move(values)) {}
    typename Array::const_iterator begin() const { return _values->begin(); }
    typename Array::const_iterator end() const { return _values->end(); }
    size_t size() const { return _values->size(); }
    const ArrayPtr& values() const { return _values; }

   private:
    ArrayPtr _values;
  };

  NodePtr root;
  Compare compare;

  explicit BalancedBST(Compare compare = {}) : compare(std::move(compare)) {}
  BalancedBST(const BalancedBST&) = delete;
  BalancedBST& operator=(const BalancedBST&) = delete;

  virtual bool get_empty() const { return root == nullptr; }

  virtual int32_t size() const { return node_count(root.get()); }
  virtual int32_t depth() const { return node_depth(root.get()); }

  virtual void insert(const K& key, const V& value) {
    root = node_insert(std::move(root), key, value);
    root->color = NodeColor::black;
    changed();
  }

  virtual bool contains(const K& key) const { return is_present<V>(find(key)); }

  virtual Maybe<V> find(const K& key) const {
    const V* v = node_find(root.get(), key);
    return v ? Maybe<V>(*v) : Maybe<V>();
  }

  virtual int32_t rank(const K& key) const { return node_rank(key, root.get()); }

  virtual Maybe<K> select(int32_t k) const { return key_of(node_select(root.get(), k)); }
  virtual Maybe<K> smallest() const { return key_of(root ? node_smallest(root.get()) : nullptr); }
  virtual Maybe<K> largest() const { return key_of(root ? node_largest(root.get()) : nullptr); }
  virtual Maybe<K> floor(const K& key) const { return key_of(node_floor(root.get(), key)); }
  virtual Maybe<K> ceil(const K& key) const { return key_of(node_ceil(root.get(), key)); }

  virtual bool remove(const K& key) {
    if (!root) return false;
    // The key may live in a node that this removal rewrites; search with a copy.
    const K k = key;
    if (!is_red(root->left.get()) && !is_red(root->right.get())) root->color = NodeColor::red;
    // Held is what counts here, not contains: an entry whose value is null is removable too.
    if (!node_find(root.get(), k)) return false;
    root = node_remove(std::move(root), k);
    if (root) root->color = NodeColor::black;
    changed();
    return true;
  }

  // An empty tree has nothing to remove: false, and nothing changes.
  virtual bool remove_smallest() { return remove_end(&BalancedBST::node_remove_smallest); }
  virtual bool remove_largest() { return remove_end(&BalancedBST::node_remove_largest); }

  virtual std::vector<V> toArray() const {
    std::vector<V> out;
    out.reserve(static_cast<size_t>(size()));
    traverse_node(root.get(), BalancedBSTTraverseMethod::order_retain,
                  [&out](const Node& n) { out.push_back(n.value); });
    return out;
  }

  virtual std::vector<K> keys() const {
    std::vector<K> out;
    out.reserve(static_cast<size_t>(size()));
    traverse_node(root.get(), BalancedBSTTraverseMethod::order_retain,
                  [&out](const Node& n) { out.push_back(n.key); });
    return out;
  }

  virtual Iterator iterator() const { return Iterator(array()); }

  // The values in key order as of the last change. The array is built when first asked for
  // after a change (never edited afterwards), so a run of insertions costs one walk, not one
  // per insertion.
  const ArrayPtr& array() const {
    if (!_array) _array = std::make_shared<const Array>(toArray());
    return _array;
  }

  virtual void traverse_node(const Node* node, BalancedBSTTraverseMethod method,
                             const std::function<void(const Node&)>& callback) const {
    if (!node) return;
    if (method == BalancedBSTTraverseMethod::order_pre) callback(*node);
    traverse_node(node->left.get(), method, callback);
    if (method == BalancedBSTTraverseMethod::order_retain) callback(*node);
    traverse_node(node->right.get(), method, callback);
    if (method == BalancedBSTTraverseMethod::order_post) callback(*node);
  }

  // ---- subtree operations ----

  virtual int32_t node_depth(const Node* n) const {
    if (!n) return 0;
    return 1 + std::max(node_depth(n->left.get()), node_depth(n->right.get()));
  }

  virtual int32_t node_count(const Node* n) const { return n ? n->nodecount : 0; }

  virtual NodePtr node_insert(NodePtr h, const K& key, const V& value) {
    if (!h) return std::make_unique<Node>(key, value, 1, NodeColor::red);
    int c = cmp(key, h->key);
    if (c < 0) {
      h->left = node_insert(std::move(h->left), key, value);
    } else if (c > 0) {
      h->right = node_insert(std::move(h->right), key, value);
    } else {
      h->value = value;  // the node keeps the key it holds
    }
    if (is_red(h->right.get()) && !is_red(h->left.get())) h = rotate_left(std::move(h));
    if (is_red(h->left.get()) && is_red(h->left->left.get())) h = rotate_right(std::move(h));
    if (is_red(h->left.get()) && is_red(h->right.get())) swap_color(*h);
    node_update_count(*h);
    return h;
  }

  virtual Node& node_update_count(Node& h) const {
    h.nodecount = node_count(h.left.get()) + 1 + node_count(h.right.get());
    return h;
  }

  virtual const V* node_find(const Node* h, const K& key) const {
    while (h) {
      int c = cmp(key, h->key);
      if (c == 0) return &h->value;
      h = c < 0 ? h->left.get() : h->right.get();
    }
    return nullptr;
  }

  virtual int32_t node_rank(const K& key, const Node* h) const {
    if (!h) return 0;
    int c = cmp(key, h->key);
    if (c < 0) return node_rank(key, h->left.get());
    if (c > 0) return 1 + node_count(h->left.get()) + node_rank(key, h->right.get());
    return node_count(h->left.get());
  }

  virtual const Node* node_select(const Node* h, int32_t k) const {
    if (!h) return nullptr;
    int32_t t = node_count(h->left.get());
    if (t > k) return node_select(h->left.get(), k);
    if (t < k) return node_select(h->right.get(), k - t - 1);
    return h;
  }

  virtual const Node* node_smallest(const Node* h) const {
    while (h->left) h = h->left.get();
    return h;
  }

  virtual const Node* node_largest(const Node* h) const {
    while (h->right) h = h->right.get();
    return h;
  }

  virtual const Node* node_floor(const Node* h, const K& key) const {
    if (!h) return nullptr;
    int c = cmp(key, h->key);
    if (c == 0) return h;
    if (c < 0) return node_floor(h->left.get(), key);
    const Node* t = node_floor(h->right.get(), key);
    return t ? t : h;
  }

  virtual const Node* node_ceil(const Node* h, const K& key) const {
    if (!h) return nullptr;
    int c = cmp(key, h->key);
    if (c == 0) return h;
    if (c > 0) return node_ceil(h->right.get(), key);
    const Node* t = node_ceil(h->left.get(), key);
    return t ? t : h;
  }

  virtual NodePtr node_remove_smallest(NodePtr h) {
    if (!h->left) return nullptr;
    if (!is_red(h->left.get()) && !is_red(h->left->left.get())) h = move_red_left(std::move(h));
    h->left = node_remove_smallest(std::move(h->left));
    node_update_count(*h);
    return balance(std::move(h));
  }

  virtual NodePtr node_remove_largest(NodePtr h) {
    if (is_red(h->left.get())) h = rotate_right(std::move(h));
    if (!h->right) return nullptr;
    if (!is_red(h->right.get()) && !is_red(h->right->left.get())) h = move_red_right(std::move(h));
    h->right = node_remove_largest(std::move(h->right));
    node_update_count(*h);
    return balance(std::move(h));
  }

  // Called only for a key that the subtree holds.
  virtual NodePtr node_remove(NodePtr h, const K& key) {
    if (cmp(key, h->key) < 0) {
      if (!is_red(h->left.get()) && !is_red(h->left->left.get())) h = move_red_left(std::move(h));
      h->left = node_remove(std::move(h->left), key);
    } else {
      if (is_red(h->left.get())) h = rotate_right(std::move(h));
      if (cmp(key, h->key) == 0 && !h->right) return nullptr;
      if (!is_red(h->right.get()) && !is_red(h->right->left.get()))
        h = move_red_right(std::move(h));
      if (cmp(key, h->key) == 0) {
        // Take over the successor's entry; the successor's node is the one unlinked.
        Node* x = const_cast<Node*>(node_smallest(h->right.get()));
        h->key = std::move(x->key);
        h->value = std::move(x->value);
        h->right = node_remove_smallest(std::move(h->right));
      } else {
        h->right = node_remove(std::move(h->right), key);
      }
    }
    return balance(std::move(h));
  }

  virtual bool is_red(const Node* n) const { return n && n->color == NodeColor::red; }

  virtual NodePtr rotate_left(NodePtr h) {
    NodePtr x = std::move(h->right);
    x->color = h->color;
    h->color = NodeColor::red;
    h->right = std::move(x->left);
    x->nodecount = h->nodecount;
    node_update_count(*h);
    x->left = std::move(h);
    return x;
  }

  virtual NodePtr rotate_right(NodePtr h) {
    NodePtr x = std::move(h->left);
    x->color = h->color;
    h->color = NodeColor::red;
    h->left = std::move(x->right);
    x->nodecount = h->nodecount;
    node_update_count(*h);
    x->right = std::move(h);
    return x;
  }

  virtual void swap_color(Node& h) const {
    h.color = !h.color;
    h.left->color = !h.left->color;
    h.right->color = !h.right->color;
  }

  virtual NodePtr move_red_left(NodePtr h) {
    swap_color(*h);
    if (is_red(h->right->left.get())) {
      h->right = rotate_right(std::move(h->right));
      h = rotate_left(std::move(h));
    }
    return h;
  }

  virtual NodePtr move_red_right(NodePtr h) {
    swap_color(*h);
    if (is_red(h->left->left.get())) h = rotate_right(std::move(h));
    return h;
  }

  virtual NodePtr balance(NodePtr h) {
    if (is_red(h->right.get())) h = rotate_left(std::move(h));
    if (is_red(h->left.get()) && is_red(h->left->left.get())) h = rotate_right(std::move(h));
    if (is_red(h->left.get()) && is_red(h->right.get())) swap_color(*h);
    node_update_count(*h);
    return h;
  }

  // ---- access by name ----
  // Trees whose keys and values cross as rt::Values have a by-name table; the class registered
  // as "vesk.structural.BalancedBST" is the instantiation over rt::Value (`ValueBST`).
  static constexpr bool by_name = requires(const K& k, const V& v, const rt::Value& x) {
    rt::Convert<K>::to(k);
    rt::Convert<K>::from(x);
    rt::Convert<V>::to(v);
    rt::Convert<V>::from(x);
  };
  static const rt::TypeInfo& info();
  const rt::TypeInfo& type_info() const override {
    if constexpr (by_name) {
      return info();
    } else {
      return rt::Object::type_info();
    }
  }

 protected:
  int cmp(const K& a, const K& b) const {
    if (!compare) missing_compare();
    return compare(a, b);
  }

 private:
  mutable ArrayPtr _array = std::make_shared<const Array>();

  void changed() { _array.reset(); }

  static Maybe<K> key_of(const Node* n) { return n ? Maybe<K>(n->key) : Maybe<K>(); }

  bool remove_end(NodePtr (BalancedBST::*remover)(NodePtr)) {
    if (!root) return false;
    if (!is_red(root->left.get()) && !is_red(root->right.get())) root->color = NodeColor::red;
    root = (this->*remover)(std::move(root));
    if (root) root->color = NodeColor::black;
    changed();
    return true;
  }
};

namespace detail {

template <typename T>
rt::Value maybe_value(const Maybe<T>& m) {
  if (!is_present<T>(m)) return {};
  if constexpr (NullableHandle<T>) {
    return rt::Convert<T>::to(m);
  } else {
    return rt::Convert<T>::to(*m);
  }
}

template <typename T>
rt::Value array_value(const std::vector<T>& list) {
  auto out = std::make_shared<rt::Array>();
  out->reserve(list.size());
  for (const auto& x : list) out->push_back(rt::Convert<T>::to(x));
  return rt::Value(out);
}

// The by-name table of one instantiation: the operations that take or give keys and values.
// Subtree operations are the tree's own business and are not reachable by name.
template <typename K, typename V>
rt::TypeInfo balanced_bst_table() {
  using Tree = BalancedBST<K, V>;
  using rt::Args;
  using rt::Value;
  auto key = [](const Args& a, size_t i) { return rt::Convert<K>::from(rt::arg(a, i)); };
  rt::TypeBuilder<Tree> b("vesk.structural.BalancedBST");
  b.factory([](const Args& a) -> rt::ObjectPtr {
    Value fn = rt::arg(a, 0);
    typename Tree::Compare compare;
    if (fn.is_function()) {
      compare = [fn](const K& x, const K& y) {
        return rt::Convert<int>::from(fn.call({rt::Convert<K>::to(x), rt::Convert<K>::to(y)}));
      };
    }
    return std::make_shared<Tree>(std::move(compare));
  });
  b.property("empty", std::function<Value(Tree&)>([](Tree& t) { return Value(t.get_empty()); }));
  b.method("get_empty", [](Tree& t, const Args&) { return Value(t.get_empty()); })
      .method("size", [](Tree& t, const Args&) { return Value(t.size()); })
      .method("depth", [](Tree& t, const Args&) { return Value(t.depth()); })
      .method("insert",
              [key](Tree& t, const Args& a) {
                t.insert(key(a, 0), rt::Convert<V>::from(rt::arg(a, 1)));
              })
      .method("contains", [key](Tree& t, const Args& a) { return Value(t.contains(key(a, 0))); })
      .method("find", [key](Tree& t, const Args& a) { return maybe_value<V>(t.find(key(a, 0))); })
      .method("rank", [key](Tree& t, const Args& a) { return Value(t.rank(key(a, 0))); })
      .method("select",
              [](Tree& t, const Args& a) {
                return maybe_value<K>(t.select(rt::Convert<int>::from(rt::arg(a, 0))));
              })
      .method("smallest", [](Tree& t, const Args&) { return maybe_value<K>(t.smallest()); })
      .method("largest", [](Tree& t, const Args&) { return maybe_value<K>(t.largest()); })
      .method("floor", [key](Tree& t, const Args& a) { return maybe_value<K>(t.floor(key(a, 0))); })
      .method("ceil", [key](Tree& t, const Args& a) { return maybe_value<K>(t.ceil(key(a, 0))); })
      .method("remove", [key](Tree& t, const Args& a) { return Value(t.remove(key(a, 0))); })
      .method("remove_smallest", [](Tree& t, const Args&) { return Value(t.remove_smallest()); })
      .method("remove_largest", [](Tree& t, const Args&) { return Value(t.remove_largest()); })
      .method("toArray", [](Tree& t, const Args&) { return array_value(t.toArray()); })
      .method("keys", [](Tree& t, const Args&) { return array_value(t.keys()); })
      .method("iterator", [](Tree& t, const Args&) { return array_value(*t.iterator().values()); });
  return b.build();
}

}  // namespace detail

template <typename K, typename V>
const rt::TypeInfo& BalancedBST<K, V>::info() {
  static const rt::TypeInfo table = detail::balanced_bst_table<K, V>();
  return table;
}

using ValueBST = BalancedBST<rt::Value, rt::Value>;

}  // namespace vesk::structural
