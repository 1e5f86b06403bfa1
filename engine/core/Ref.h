#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace Engine {

namespace detail {
// Logs which Ref was dereferenced while empty, then aborts.
[[noreturn]] void AbortEmptyRef(std::string_view typeName);
}  // namespace detail

// A weak reference to a game object or component. It reads as empty once its
// target has been destroyed (at the end of the frame the destruction was asked
// in) and never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target), token(target ? static_cast<const Object*>(target)->Token() : nullptr) { Watch(); }
    Ref(T& target) : Ref(&target) {}
    Ref(const Ref& other) : ptr(other.ptr), token(other.token) { Watch(); }
    Ref(Ref&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)), token(std::exchange(other.token, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}
    ~Ref() { Unwatch(); }

    Ref& operator=(const Ref& other) {
        if (this != &other) {
            Unwatch();
            ptr = other.ptr;
            token = other.token;
            Watch();
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Unwatch();
            ptr = std::exchange(other.ptr, nullptr);
            token = std::exchange(other.token, nullptr);
        }
        return *this;
    }

    // The target, or nullptr once it is destroyed (or if none was set).
    T* Get() const { return token && token->alive ? ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    // The target. An empty Ref has none to give: in every build this logs
    // "error: Ref<T> dereferenced while empty ..." and aborts. Test the Ref, or
    // use Get(), where the target may be gone.
    T* operator->() const {
        T* target = Get();
        if (!target) [[unlikely]]
            detail::AbortEmptyRef(TypeName<T>());
        return target;
    }
    T& operator*() const { return *operator->(); }

    // Two refs are equal when they name the same live target; all empty refs are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    void Reset() {
        Unwatch();
        ptr = nullptr;
        token = nullptr;
    }

private:
    void Watch() {
        if (token) ++token->watchers;
    }
    void Unwatch() {
        if (token) detail::Unwatch(token);
    }

    T* ptr = nullptr;
    detail::LifeToken* token = nullptr;
};

// A Ref to the same target seen as another type; empty when the target is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace Engine
