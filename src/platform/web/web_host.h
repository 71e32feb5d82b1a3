// The browser's backend (web_host.cpp, with the page's side in web_host.js).
#pragma once
#include "platform/host_internal.h"

extern const HostBackend web_backend;
