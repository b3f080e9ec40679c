#pragma once
#include "listingform.h"

// What tells the four dwelling editors apart: houses or apartments, plain or with a bank loan, and the
// few texts and habits of each window.
struct DwellingVariant : ListingDescription {
    bool apartment() const;
    bool bank() const;
    int carPortBox() const;  // chkFields index of "Cochera"
    int servicesBox() const; // txtFields index of the services comment

    // The variant of a built-in dwelling type (1 to 4), or nullptr.
    static const DwellingVariant *forType(long tipo);
};
