#pragma once
#include "setupdat/ProxyRules.h"

#include <string>

// The proxy that the current user's Internet settings give for an address, as
// WinHTTP works it out: automatic detection, then the configuration script,
// then the manual proxy and its bypass list when neither answers; direct when
// the settings name no proxy.
TProxyChoice SystemProxyFor(const std::wstring& address);
