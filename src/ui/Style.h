#pragma once
#include "ui/StyleText.h"

#include <windows.h>

// The window style the program carries as a resource; the default look until one is applied.
const TStyleColors& CurrentStyle();
// Applies the style resource of that name; false (and the default look) when it cannot.
bool ApplyStyleResource(const wchar_t* resourceName);
COLORREF ToColorRef(std::uint32_t rgb);
