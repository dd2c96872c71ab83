#pragma once
#include <cstdint>
#include <initializer_list>

// A set of the values of a small enumeration (at most 32 values, 0 upwards),
// the shape of the wizard's Pascal-style sets such as TButtonsVisible.
template <typename Enum, int Count>
class TEnumSet {
    static_assert(Count > 0 && Count <= 32);

public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<Enum> members)
    {
        for (Enum member : members) Include(member);
    }

    constexpr void Include(Enum member) { FBits |= Bit(member); }
    constexpr bool Contains(Enum member) const { return (FBits & Bit(member)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }

    friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

private:
    // A value cast from outside the enumeration belongs to no set.
    static constexpr std::uint32_t Bit(Enum member)
    {
        const int value = int(member);
        return (value >= 0 && value < Count) ? (std::uint32_t(1) << value) : 0;
    }

    std::uint32_t FBits = 0;
};
