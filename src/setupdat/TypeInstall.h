#pragma once
#include <cstdint>
#include <initializer_list>

// Kind of installation; the integer form is the enumerator's value.
enum TTypeInstall : int {
    tiFenna = 0,
    tiFennaUpdate = 1,
    tiPradel = 2,
    tiPradelUpdate = 3,
    tiNorvikDemo = 4,
};

// The package kinds that an installation takes (the wizard's SetOfInstallTypeFiles).
class TTypeInstallSet {
public:
    constexpr TTypeInstallSet() = default;
    constexpr TTypeInstallSet(std::initializer_list<TTypeInstall> kinds)
    {
        for (TTypeInstall kind : kinds) Include(kind);
    }

    constexpr void Include(TTypeInstall kind) { FBits |= Bit(kind); }
    constexpr void Exclude(TTypeInstall kind) { FBits &= ~Bit(kind); }
    constexpr bool Contains(TTypeInstall kind) const { return (FBits & Bit(kind)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }

    friend constexpr bool operator==(TTypeInstallSet, TTypeInstallSet) = default;

private:
    // A value cast from outside 0..4 belongs to no set rather than to a neighbour's bit.
    static constexpr std::uint8_t Bit(TTypeInstall kind)
    {
        return (kind >= tiFenna && kind <= tiNorvikDemo) ? std::uint8_t(1u << kind) : std::uint8_t(0);
    }

    std::uint8_t FBits = 0;
};

// 1 to 4 give the kind of that value; every other integer gives tiFenna.
TTypeInstall TypeInstallFromInteger(int Typ);
