/*
 * Pairs the system's OEM code page number with a converter bound to that number.
 */
#include "setupdat/SystemOemCodePage.h"

#include "base/TextConvert.h"

#include <windows.h>

TOemCodePage SystemOemCodePage()
{
    const unsigned number = GetOEMCP();
    return {number, [number](std::string_view bytes) { return FromCodePage(number, bytes); }};
}
