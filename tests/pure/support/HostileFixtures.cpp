/*
 * Joins an archive's name to the folder the environment names, throwing when that variable is
 * unset; the path itself is not checked.
 */
#include "support/HostileFixtures.h"

#include "base/UnicodeConvert.h"

#include <cstdlib>
#include <stdexcept>

std::wstring HostileFixture(const std::string& name)
{
    const char* folder = std::getenv("NORVIK_HOSTILE_FIXTURES");
    if (!folder) throw std::runtime_error("NORVIK_HOSTILE_FIXTURES is not set: run the tests through ctest");
    return WideFromUtf8(folder) + L"/" + WideFromUtf8(name);
}
