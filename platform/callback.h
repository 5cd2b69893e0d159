#pragma once
// Bound callbacks: a code pointer and a context passed together by value. The code is
// called with the context first; a null code means the callback is absent. Every event
// and callback type of both libraries is one of these.

#include <utility>

namespace zv {

template <typename Signature>
struct Callback;

template <typename R, typename... Args>
struct Callback<R(Args...)> {
  R (*code)(void* ctx, Args...) = nullptr;
  void* ctx = nullptr;

  bool Assigned() const { return code != nullptr; }
  explicit operator bool() const { return code != nullptr; }

  // Calls the code; an absent callback answers a value-initialised R.
  R operator()(Args... args) const {
    if (code == nullptr) {
      if constexpr (!std::is_void_v<R>) return R{};
      else return;
    }
    return code(ctx, std::forward<Args>(args)...);
  }
};

// Binds a member function: BindMember<&Form::OnFound>(&form) gives a Callback whose code
// calls form.OnFound(args...).
template <auto Member, typename Object>
auto BindMember(Object* object);

namespace detail {
template <auto Member, typename Object, typename R, typename... Args>
Callback<R(Args...)> MakeBound(Object* object, R (Object::*)(Args...)) {
  Callback<R(Args...)> cb;
  cb.code = [](void* ctx, Args... args) -> R {
    return (static_cast<Object*>(ctx)->*Member)(std::forward<Args>(args)...);
  };
  cb.ctx = object;
  return cb;
}
template <auto Member, typename Object, typename R, typename... Args>
Callback<R(Args...)> MakeBound(Object* object, R (Object::*)(Args...) const) {
  Callback<R(Args...)> cb;
  cb.code = [](void* ctx, Args... args) -> R {
    return (static_cast<const Object*>(ctx)->*Member)(std::forward<Args>(args)...);
  };
  cb.ctx = object;
  return cb;
}
}  // namespace detail

template <auto Member, typename Object>
auto BindMember(Object* object) {
  return detail::MakeBound<Member, Object>(object, Member);
}

}  // namespace zv
