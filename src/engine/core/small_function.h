/*
 * Stores any matching callable behind a fixed-size buffer and a pointer to a static table of three
 * functions: invoke, move and destroy. The constructor picks the table for in-place or heap
 * storage, and from then on calls, moves and destruction go through it without knowing the
 * callable's type. A null table pointer means empty, and the buffer then holds nothing to destroy.
 */
#pragma once
// A move-only callable that keeps a callable of up to `Capacity` bytes in place, so that a
// lambda with a few captures (pointers, handles, a shared pointer or a std::function) costs no
// heap allocation. A larger callable is kept on the heap and still works.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace fb::engine {

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}

    // Excluding SmallFunction itself keeps this template from taking over moves; the invocability
    // test makes overloads and conversions reject callables with the wrong signature.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {  // NOLINT(google-explicit-constructor): stands in for std::function
        if constexpr (std::is_same_v<D, std::function<R(Args...)>> || std::is_pointer_v<D> ||
                      std::is_member_pointer_v<D>) {
            // Without this an empty std::function would be wrapped as a callable, and the bool
            // test would report true.
            if (!f) return;  // an empty std::function or a null pointer stays empty
        }
        if constexpr (Fits<D>()) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            ops_ = &InlineOps<D>::kOps;
        } else {
            *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
            ops_ = &HeapOps<D>::kOps;
        }
    }

    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        // Resetting first on a self-move would destroy the callable about to be moved.
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    // A const wrapper still calls the stored object as non-const, so a mutable lambda can change
    // its state here. Calling an empty wrapper throws std::bad_function_call.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
    }

    void Reset() noexcept {
        if (ops_) ops_->destroy(buffer_);
        ops_ = nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void*) noexcept;
    };

    // The nothrow move is required because moving the wrapper is noexcept and relocates an
    // in-place callable. With the default capacity six 8-byte pointers (48 bytes) stay in place; a
    // seventh makes 56 and goes to the heap.
    template <class D>
    static constexpr bool Fits() {
        return sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <class D>
    struct InlineOps {
        static R Invoke(void* p, Args&&... args) {
            // A void signature accepts a callable that returns something and drops the result.
            if constexpr (std::is_void_v<R>)
                std::invoke(*static_cast<D*>(p), std::forward<Args>(args)...);
            else
                return std::invoke(*static_cast<D*>(p), std::forward<Args>(args)...);
        }
        static void Move(void* from, void* to) noexcept {
            D* f = static_cast<D*>(from);
            ::new (to) D(std::move(*f));
            f->~D();
        }
        static void Destroy(void* p) noexcept { static_cast<D*>(p)->~D(); }
        static constexpr Ops kOps{&Invoke, &Move, &Destroy};
    };

    template <class D>
    struct HeapOps {
        static D*& Ptr(void* p) { return *static_cast<D**>(p); }
        static R Invoke(void* p, Args&&... args) {
            if constexpr (std::is_void_v<R>)
                std::invoke(*Ptr(p), std::forward<Args>(args)...);
            else
                return std::invoke(*Ptr(p), std::forward<Args>(args)...);
        }
        // Only the pointer changes hands: the callable stays at its address, and the old pointer
        // needs no destruction.
        static void Move(void* from, void* to) noexcept { *static_cast<D**>(to) = Ptr(from); }
        static void Destroy(void* p) noexcept { delete Ptr(p); }
        static constexpr Ops kOps{&Invoke, &Move, &Destroy};
    };

    // Expects this wrapper to be empty, since it overwrites the buffer without destroying
    // anything. The source ends empty, so its destructor does not touch the callable again.
    void MoveFrom(SmallFunction& o) noexcept {
        if (!o.ops_) return;
        o.ops_->move(o.buffer_, buffer_);
        ops_ = std::exchange(o.ops_, nullptr);
    }

    // At least pointer-sized, so that the heap form fits even with a tiny Capacity.
    alignas(std::max_align_t) unsigned char buffer_[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace fb::engine
