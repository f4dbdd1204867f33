#pragma once
// Every outside service the programs reach (message boxes, modal dialogs,
// choosers, the context menu, the clock, the time server, ...) sits behind
// one small interface. Its production implementation answers, unless a test
// has put a fake in its place; a fake stays there only for the lifetime of a
// ScopedFake, so no test leaks one into the next.
#include <atomic>

namespace quorvix {

template <class IService>
class ScopedFake;

// IService declares `static IService& Production();`.
template <class IService>
class Seam {
public:
    static IService& Get()
    {
        IService* fake = s_fake.load(std::memory_order_acquire);
        return fake ? *fake : IService::Production();
    }

private:
    friend class ScopedFake<IService>;
    // Atomic because a worker thread may ask the service (the clock) while
    // the test that started it holds the fake.
    inline static std::atomic<IService*> s_fake{nullptr};
};

// Puts a fake in place of the service for its lifetime and then restores
// whatever answered before, so fakes nest.
template <class IService>
class ScopedFake {
public:
    explicit ScopedFake(IService& fake) : m_previous(Seam<IService>::s_fake.exchange(&fake)) {}
    ~ScopedFake() { Seam<IService>::s_fake.store(m_previous); }
    ScopedFake(const ScopedFake&) = delete;
    ScopedFake& operator=(const ScopedFake&) = delete;

private:
    IService* m_previous;
};

}  // namespace quorvix
