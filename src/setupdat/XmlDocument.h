#pragma once
#include "setupdat/TextEncodings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// An element of a parsed XML document; names and texts are UTF-8 whatever
// the document's own encoding. Attributes are not kept.
struct TXmlElement {
    std::string Name;
    std::string Text;  // character data directly inside the element
    std::vector<TXmlElement> Children;

    // The first child element of that name (letter case counts), or nullptr.
    const TXmlElement* FindChild(std::string_view name) const;
};

// Elements nested deeper than this make the document fail rather than the stack.
inline constexpr int MaxXmlDepth = 256;
// A real description has a few hundred elements with short texts; these bound
// what a hostile document can make the tree grow to (the element bound still
// reads the 10,000 packages of the load benchmark, about 20 MB of tree).
inline constexpr std::size_t MaxXmlElements = 100000;
inline constexpr std::size_t MaxXmlTextLength = std::size_t(64) << 10;  // UTF-8 bytes of one element's text

// Parses a whole document in the encoding its byte order mark or declaration
// announces: UTF-8, UTF-16, ISO-8859-1 and US-ASCII directly, every other
// encoding of the table in setupdat/TextEncodings.h through `decode`; a name
// outside the table fails with the name in the message.
// Nothing outside the bytes is ever read: a document that declares entities
// or refers to undeclared ones (which an external DTD would have to supply)
// is refused, and so is one with more elements or a longer text than the
// bounds above. Throws std::runtime_error with the place and cause.
TXmlElement ParseXmlDocument(std::string_view bytes, const TTextDecoder& decode = DecodeWithBuiltInConverter);

// The text of the child element of that name; a missing child reads as the
// empty text, a child that holds elements of its own throws std::runtime_error.
std::wstring ChildText(const TXmlElement& parent, std::string_view name);
