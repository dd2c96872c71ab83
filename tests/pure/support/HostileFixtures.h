#pragma once
#include <string>

// A container made by make_hostile_fixtures.py, by its file name. They take
// seconds to pack, so a ctest fixture makes them once per run and
// NORVIK_HOSTILE_FIXTURES names their folder; the tests that use them have
// names starting with "Hostile".
std::wstring HostileFixture(const std::string& name);
