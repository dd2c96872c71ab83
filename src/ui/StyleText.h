#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The colours of the installer's window style, as 0xRRGGBB.
struct TStyleColors {
    std::uint32_t window = 0xFFFFFF;  // forms and pages
    std::uint32_t text = 0x000000;
    std::uint32_t header = 0x00769A;  // page titles
    std::uint32_t dialog = 0xEEEEEE;  // message boxes
};

// Reads "name=RRGGBB" lines (";" starts a comment); nothing when a line is malformed.
std::optional<TStyleColors> ParseStyleText(const std::string& text);
