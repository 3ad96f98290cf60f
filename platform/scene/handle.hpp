#pragma once
// Weak references between scene objects. A handle to an object or behaviour that has been destroyed
// reads as none, so "if the manager exists" is one honest check.
#include <memory>

namespace sy {

// Common base of GameObject and Behaviour: what a handle needs to know about its target.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    bool destroyed() const { return destroyed_; }

protected:
    friend class App;
    friend class GameObject;
    bool destroyed_ = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) ptr_ = std::static_pointer_cast<T>(static_cast<Object*>(target)->shared_from_this());
    }
    template <class U>
    Handle(const Handle<U>& other) : ptr_(other.weak()) {}
    explicit Handle(std::weak_ptr<T> w) : ptr_(std::move(w)) {}

    // The target, or nullptr once it is gone.
    T* get() const {
        auto s = ptr_.lock();
        if (!s || static_cast<const Object*>(s.get())->destroyed()) return nullptr;
        return s.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_.reset(); }
    const std::weak_ptr<T>& weak() const { return ptr_; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace sy
