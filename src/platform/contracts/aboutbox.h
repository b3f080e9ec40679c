#pragma once

// The program's about box, which the windows below the main window offer in their "Ayuda" menu too.
class AboutBox {
public:
    virtual ~AboutBox() = default;
    // Shows the about box modal over the window it is opened from.
    static void showModal();
};
