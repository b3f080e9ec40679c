#pragma once

namespace Search {
// Registers the search wizard and the statistics window.
void registerWindows();
}
