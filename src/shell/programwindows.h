#pragma once

namespace Program {
// Registers every window and report of the program; start-up and the tests call it once.
void registerWindows();
}
