#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace quill {

// An allocator whose containers leave the elements that a resize adds
// uninitialised, for types with a trivial default constructor. A store of
// millions of elements that parts of the work then fill side by side is
// first touched by those parts: zeroed ahead of them by one thread, its
// fresh pages cost that thread more than all of the filling.
template <typename T>
class FillLaterAllocator : public std::allocator<T> {
 public:
  using value_type = T;

  FillLaterAllocator() = default;
  template <typename U>
  explicit FillLaterAllocator(const FillLaterAllocator<U>& /*other*/) noexcept {}

  template <typename U>
  struct rebind {
    using other = FillLaterAllocator<U>;
  };

  template <typename U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const FillLaterAllocator<U>& /*other*/) const noexcept {
    return true;
  }
};

}  // namespace quill
