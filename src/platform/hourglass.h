#pragma once

// Shows the hourglass while it lives; the destructor restores the pointer even when an exception unwinds.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
    // Back to the normal arrow whatever was set before (the error reporter does this).
    static void restoreNormalPointer();
    static bool isShowing();
private:
    bool m_active = true;
};
