#include "DescriptionHashes.h"

#include "ToolError.h"

#include "base/AsciiText.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
struct TPackageElement {
    std::size_t insertAt = 0;  // where a new Sha256 goes: after the last child, else before the end tag
    std::string indent;       // what separates the children
    std::size_t replaceFrom = 0, replaceTo = 0;  // an existing Sha256 element
    bool hasSha256 = false;
};

struct TScan {
    XML_Parser parser = nullptr;
    const std::string* xml = nullptr;
    int depth = 0;
    std::string childName;
    std::size_t childStart = 0;
    std::vector<TPackageElement> packages;
    bool inZipFiles = false;
    bool zipFilesSeen = false;  // the installer reads the first ZipFiles only
    bool inPackage = false;
};

std::size_t Here(const TScan& scan) { return std::size_t(XML_GetCurrentByteIndex(scan.parser)); }

std::string WhitespaceBefore(const std::string& xml, std::size_t position)
{
    std::size_t start = position;
    while (start > 0 && std::string_view(" \t\r\n").find(xml[start - 1]) != std::string_view::npos) --start;
    return xml.substr(start, position - start);
}

void XMLCALL OnStart(void* context, const XML_Char* name, const XML_Char**)
{
    auto& scan = *static_cast<TScan*>(context);
    ++scan.depth;
    if (scan.depth == 2) {
        scan.inZipFiles = !scan.zipFilesSeen && std::string(name) == "ZipFiles";
        scan.zipFilesSeen = scan.zipFilesSeen || scan.inZipFiles;
    }
    if (scan.depth == 3 && scan.inZipFiles && EqualIgnoringAsciiCase(name, "ZipFile")) {
        scan.inPackage = true;
        scan.packages.emplace_back();
    }
    if (scan.depth == 4 && scan.inPackage) {
        scan.childName = name;
        scan.childStart = Here(scan);
        if (scan.packages.back().indent.empty()) scan.packages.back().indent = WhitespaceBefore(*scan.xml, Here(scan));
    }
}

void XMLCALL OnEnd(void* context, const XML_Char*)
{
    auto& scan = *static_cast<TScan*>(context);
    const std::size_t end = Here(scan) + std::size_t(XML_GetCurrentByteCount(scan.parser));
    if (scan.depth == 4 && scan.inPackage) {
        TPackageElement& package = scan.packages.back();
        package.insertAt = end;
        if (scan.childName == "Sha256") {
            package.hasSha256 = true;
            package.replaceFrom = scan.childStart;
            package.replaceTo = end;
        }
        scan.childName.clear();
    }
    if (scan.depth == 3 && scan.inPackage) {
        TPackageElement& package = scan.packages.back();
        if (package.insertAt == 0) package.insertAt = Here(scan);
        scan.inPackage = false;
    }
    --scan.depth;
}

// Byte offsets are those of the file only where every character outside the
// markup keeps its bytes: UTF-8 and the 8-bit encodings.
void RequireBytewiseEncoding(const std::string& xml)
{
    if (xml.find('\0') != std::string::npos)
        throw TToolError("the description is in a 16-bit encoding; write it in UTF-8 to have its packages hashed");
}
}

std::string WithPackageHashes(const std::string& xml, const std::vector<std::string>& hashes)
{
    RequireBytewiseEncoding(xml);
    TScan scan;
    scan.xml = &xml;
    // Read as Latin-1 whatever the document declares: the markup is ASCII in
    // every such encoding, and each byte stays one character, so the offsets
    // are those of the file.
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("ISO-8859-1"),
                                                                              &XML_ParserFree);
    scan.parser = parser.get();
    XML_SetUserData(parser.get(), &scan);
    XML_SetElementHandler(parser.get(), OnStart, OnEnd);
    if (XML_Parse(parser.get(), xml.data(), int(xml.size()), XML_TRUE) != XML_STATUS_OK)
        throw TToolError(std::string("the description does not parse: ") + XML_ErrorString(XML_GetErrorCode(parser.get())));

    if (scan.packages.size() != hashes.size())
        throw TToolError("the description has " + std::to_string(scan.packages.size()) + " package elements, not " +
                         std::to_string(hashes.size()));
    std::string result = xml;
    // From the end, so that the offsets of the packages before stay right.
    for (std::size_t i = scan.packages.size(); i-- > 0;) {
        const TPackageElement* package = &scan.packages[i];
        const std::string element = "<Sha256>" + hashes[i] + "</Sha256>";
        if (package->hasSha256)
            result.replace(package->replaceFrom, package->replaceTo - package->replaceFrom, element);
        else
            result.insert(package->insertAt, package->indent + element);
    }
    return result;
}
