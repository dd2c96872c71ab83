/*
 * Turns style text into a set of colours, line by line. Each line is trimmed, split at its first
 * equals sign and matched against the known names, and the first line that fits no rule rejects
 * the whole text.
 */
#include "ui/StyleText.h"

#include "base/AsciiText.h"

#include <string_view>

namespace {
std::string Trim(std::string_view s)
{
    return std::string(Trimmed(s, " \t\r\n"));
}

std::optional<std::uint32_t> ParseColor(const std::string& value)
{
    // Exactly six digits are required, so short forms and a leading "#" are refused.
    if (value.size() != 6) return std::nullopt;
    std::uint32_t color = 0;
    for (char c : value) {
        int digit = (c >= '0' && c <= '9') ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
        if (digit < 0) return std::nullopt;
        // Each digit shifts the earlier ones up by four bits: "1F" gives 1 * 16 + 15 = 31.
        color = color * 16 + std::uint32_t(digit);
    }
    return color;
}
}

std::optional<TStyleColors> ParseStyleText(const std::string& text)
{
    // A colour the text does not name keeps its default; one named twice takes the later value.
    TStyleColors colors;
    // Split by hand: a string stream alone would bring the whole locale machinery into the program.
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string line = Trim(std::string(rest.substr(0, end)));
        // The last line may lack a newline; the rest is then used up whole, which ends the loop.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty() || line[0] == ';') continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos) return std::nullopt;
        std::string name = Trim(line.substr(0, equals));
        std::optional<std::uint32_t> color = ParseColor(Trim(line.substr(equals + 1)));
        if (!color) return std::nullopt;
        if (name == "window") colors.window = *color;
        else if (name == "text") colors.text = *color;
        else if (name == "header") colors.header = *color;
        else if (name == "dialog") colors.dialog = *color;
        else return std::nullopt;
    }
    return colors;
}
