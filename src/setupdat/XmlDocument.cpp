/*
 * Turns XML bytes into a tree of elements with names and text, using expat's callbacks; attributes
 * are not kept. The handlers share one parse state, whose stack of open elements shows where the
 * next child or text belongs. A handler that meets a limit or a forbidden construct records a
 * reason and stops the parser, and Parse turns that into an exception with the position. If expat
 * does not know the declared encoding, the document is decoded by the caller's function, converted
 * to UTF-8 and parsed a second time.
 */
#include "setupdat/XmlDocument.h"

#include "base/UnicodeConvert.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {
struct TParseState {
    XML_Parser parser = nullptr;
    TXmlElement root;
    bool rootSeen = false;
    std::vector<TXmlElement*> open;  // stays valid: a parent gains no child while one is open
    std::size_t elements = 0;
    std::string refusal;              // why a handler stopped the parser
};

// Stopping makes XML_Parse return an error, after which Parse reports the recorded reason. The
// first reason wins, because expat can still call a handler after the stop.
void Refuse(TParseState& state, std::string reason)
{
    if (state.refusal.empty()) state.refusal = std::move(reason);
    XML_StopParser(state.parser, XML_FALSE);
}

void XMLCALL OnStartElement(void* userData, const XML_Char* name, const XML_Char**)
{
    auto& state = *static_cast<TParseState*>(userData);
    try {
        // The stack holds the ancestors of the new element, so exactly MaxXmlDepth elements can be
        // open at once and the next one is refused.
        if (state.open.size() >= size_t(MaxXmlDepth)) {
            Refuse(state, "elements are nested deeper than " + std::to_string(MaxXmlDepth) + " levels");
            return;
        }
        if (++state.elements > MaxXmlElements) {
            Refuse(state, "the document has more than " + std::to_string(MaxXmlElements) + " elements");
            return;
        }
        TXmlElement* element;
        if (state.open.empty()) {
            state.rootSeen = true;
            element = &state.root;
        } else {
            // The new element is built inside its parent, so the tree needs no assembling when
            // elements end.
            element = &state.open.back()->Children.emplace_back();
        }
        element->Name = name;
        state.open.push_back(element);
    } catch (const std::exception& error) {
        // An exception must not travel through expat's C code, so it becomes a refusal.
        Refuse(state, error.what());
    }
}

// Expat may still end an empty element whose start was refused.
void XMLCALL OnEndElement(void* userData, const XML_Char*)
{
    auto& state = *static_cast<TParseState*>(userData);
    // A refused element may never have been pushed; popping for it would remove its parent, or pop
    // an empty stack.
    if (state.refusal.empty()) state.open.pop_back();
}

void XMLCALL OnCharacterData(void* userData, const XML_Char* text, int length)
{
    auto& state = *static_cast<TParseState*>(userData);
    if (state.open.empty() || !state.refusal.empty()) return;
    // Expat may deliver one text in several calls, so the pieces are appended. Text around a child
    // is joined: "a<b/>c" leaves "ac" in the outer element.
    std::string& kept = state.open.back()->Text;
    // Checked before appending, in bytes and not in characters.
    if (kept.size() + size_t(length) > MaxXmlTextLength) {
        Refuse(state, "the text of element " + state.open.back()->Name + " is longer than " +
                          std::to_string(MaxXmlTextLength >> 10) + " KiB");
        return;
    }
    try {
        kept.append(text, size_t(length));
    } catch (const std::exception& error) {
        Refuse(state, error.what());
    }
}

// Refusing every entity declaration keeps external entities and entity
// expansion bombs out, whatever the expat build protects against by itself.
void XMLCALL OnEntityDeclaration(void* userData, const XML_Char* entityName, int, const XML_Char*, int,
                                 const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
{
    auto& state = *static_cast<TParseState*>(userData);
    Refuse(state, std::string("the document declares the entity ") + entityName + "; entities are not allowed");
}

// Expat calls this for a reference it cannot resolve but need not treat as an error, for instance
// when an external DTD was not read. Without the refusal the reference would silently vanish from
// the text. Built-in ones such as &amp; do not come here.
void XMLCALL OnSkippedEntity(void* userData, const XML_Char* entityName, int)
{
    auto& state = *static_cast<TParseState*>(userData);
    Refuse(state, std::string("the document refers to the undeclared entity ") + entityName);
}

// Expat reads UTF-8, UTF-16, ISO-8859-1 and US-ASCII itself; any other
// encoding is noted here so that the document can be converted and read again.
int XMLCALL OnUnknownEncoding(void* encodingName, const XML_Char* name, XML_Encoding*)
{
    *static_cast<std::string*>(encodingName) = name;
    // This makes XML_Parse fail with XML_ERROR_UNKNOWN_ENCODING, the code Parse looks for before
    // it asks for a conversion.
    return XML_STATUS_ERROR;
}

std::string PlaceOfError(XML_Parser parser)
{
    // Expat counts lines from 1 but columns from 0, so only the column is raised by one.
    return "XML error at line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
           std::to_string(XML_GetCurrentColumnNumber(parser) + 1);
}
}

// Gives the first of several children with the same name. The pointer leads into Children, so it
// must not outlive the element or a change to that list.
const TXmlElement* TXmlElement::FindChild(std::string_view name) const
{
    auto found = std::find_if(Children.begin(), Children.end(), [&](const TXmlElement& child) {
        return child.Name == name;
    });
    return found == Children.end() ? nullptr : &*found;
}

namespace {
// Null for a document in an encoding that expat does not know itself, whose name then lands in `unknownEncoding`.
std::optional<TXmlElement> Parse(std::string_view bytes, const XML_Char* encoding, std::string& unknownEncoding)
{
    // A null encoding lets expat go by the byte order mark or the declaration; a given one
    // overrides the declaration.
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(encoding), XML_ParserFree);
    if (!parser) throw std::runtime_error("cannot create the XML parser");

    TParseState state;
    state.parser = parser.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(parser.get(), OnCharacterData);
    XML_SetEntityDeclHandler(parser.get(), OnEntityDeclaration);
    XML_SetSkippedEntityHandler(parser.get(), OnSkippedEntity);
    XML_SetUnknownEncodingHandler(parser.get(), OnUnknownEncoding, &unknownEncoding);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    // Fed in pieces because expat counts lengths in int.
    constexpr size_t pieceSize = size_t(1) << 20;
    size_t offset = 0;
    // The body runs once even for empty input, so that expat sees a final piece and reports the
    // missing root. A document of 2.5 MiB goes in as 1, 1 and 0.5 MiB, with only the third marked
    // as last.
    do {
        size_t length = std::min(pieceSize, bytes.size() - offset);
        bool last = offset + length == bytes.size();
        if (XML_Parse(parser.get(), bytes.data() + offset, int(length), last ? XML_TRUE : XML_FALSE) !=
            XML_STATUS_OK) {
            if (XML_GetErrorCode(parser.get()) == XML_ERROR_UNKNOWN_ENCODING && !unknownEncoding.empty())
                return std::nullopt;
            // After a refusal expat itself would only say that parsing was aborted.
            std::string cause = state.refusal.empty() ? XML_ErrorString(XML_GetErrorCode(parser.get()))
                                                      : state.refusal;
            throw std::runtime_error(PlaceOfError(parser.get()) + ": " + cause);
        }
        offset += length;
    } while (offset < bytes.size());

    if (!state.rootSeen) throw std::runtime_error("the XML document has no root element");
    return std::move(state.root);
}
}

TXmlElement ParseXmlDocument(std::string_view bytes, const TTextDecoder& decode)
{
    std::string encodingName;
    if (std::optional<TXmlElement> root = Parse(bytes, nullptr, encodingName)) return std::move(*root);

    const TTextEncoding* encoding = TextEncodingByName(encodingName);
    if (!encoding) throw std::runtime_error("the document's encoding " + encodingName + " is not known");
    std::wstring text;
    try {
        text = decode(bytes, *encoding);
    } catch (const std::exception& error) {
        throw std::runtime_error("the document in the encoding " + encodingName + " cannot be read: " + error.what());
    }
    // Converted, the bytes are UTF-8 whatever the declaration still says.
    std::string ignored;
    // With the encoding given, expat does not ask for an unknown one, so the result holds a value
    // or Parse has thrown.
    return std::move(Parse(Utf8FromWide(text), "UTF-8", ignored).value());
}

// A missing child and an empty one both give an empty text. White space around the text is kept.
std::wstring ChildText(const TXmlElement& parent, std::string_view name)
{
    const TXmlElement* child = parent.FindChild(name);
    if (!child) return {};
    if (!child->Children.empty())
        throw std::runtime_error("element " + std::string(name) + " holds child elements instead of a text");
    return WideFromUtf8(child->Text);
}
