#pragma once
// Lists made-up network adapters in place of the machine's while it lives.
#include "NetInterfaces.h"

#include <optional>
#include <utility>
#include <vector>

class FakeAdapters final : public netif::IAdapterSource {
public:
    // Nothing: the list cannot be read.
    explicit FakeAdapters(std::optional<std::vector<netif::Adapter>> adapters) : m_adapters(std::move(adapters)) {}

    std::optional<std::vector<netif::Adapter>> Read() override { return m_adapters; }

private:
    std::optional<std::vector<netif::Adapter>> m_adapters;
    // Last, so the fake is whole before it answers.
    quorvix::ScopedFake<netif::IAdapterSource> m_fake{*this};
};
