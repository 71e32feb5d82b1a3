// The browser build's host: the page. It runs neither headless nor in a desktop window.
#include "platform/web/web_host.h"

const HostBackend* host_backend_for(HostMode mode) {
  return mode == HostMode::Window ? &web_backend : nullptr;
}
