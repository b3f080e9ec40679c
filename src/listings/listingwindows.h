#pragma once

namespace Listings {
// Registers the listing editors and the listing-type chooser.
void registerWindows();
}
