#pragma once
// A handle that holds one reference on a CRefObject for as long as it lives,
// so that no caller counts references by hand. A creator makes the object
// with MakeRef, hands it to a list (which takes its own reference) and lets
// the handle go: the list then holds the only reference.
#include "RefObject.h"

#include <utility>

namespace quorvix {

template <class T>
class CRefPtr {
public:
    CRefPtr() = default;
    // Takes a reference of its own on object, which may be null.
    explicit CRefPtr(T* object) : m_pObject(object)
    {
        if (m_pObject) m_pObject->AddRef();
    }
    CRefPtr(const CRefPtr& other) : CRefPtr(other.m_pObject) {}
    CRefPtr(CRefPtr&& other) noexcept : m_pObject(std::exchange(other.m_pObject, nullptr)) {}
    CRefPtr& operator=(CRefPtr other) noexcept
    {
        std::swap(m_pObject, other.m_pObject);
        return *this;
    }
    ~CRefPtr() { Reset(); }

    // Lets the reference go; the object is deleted when it was the last one.
    void Reset()
    {
        if (T* object = std::exchange(m_pObject, nullptr)) object->Release();
    }

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

private:
    T* m_pObject = nullptr;
};

// Makes an object (count 0) and takes the creator's reference on it at once.
template <class T, class... Args>
CRefPtr<T> MakeRef(Args&&... args)
{
    return CRefPtr<T>(new T(std::forward<Args>(args)...));  // owned through its reference count
}

}  // namespace quorvix
