#pragma once

namespace Clients {
// Registers the client editor and the interest-profile window.
void registerWindows();
}
