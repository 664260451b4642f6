#pragma once

#include <cstddef>
#include <deque>

namespace cfe {

// An owned, ordered list of document parts (items, payments, observations).
// Backed by a deque so that a reference returned by New() stays valid while
// more entries are added.
template <class T>
class TCollectionOf {
  public:
    // Appends a new entry with its default values and returns it.
    T& New() { return items_.emplace_back(); }
    T& Add(const T& item) { return items_.emplace_back(item); }

    void Clear() { items_.clear(); }
    std::size_t Count() const { return items_.size(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    T& operator[](std::size_t i) { return items_.at(i); }
    const T& operator[](std::size_t i) const { return items_.at(i); }
    T& Last() { return items_.back(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const TCollectionOf&) const = default;

  private:
    std::deque<T> items_;
};

}  // namespace cfe
