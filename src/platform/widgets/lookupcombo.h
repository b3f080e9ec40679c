#pragma once
#include "platform/bound.h"

class DataControl;

// A data combo over the rows of a data control of its own (adcMonedas behind dtcMonedas...). The window
// registers rows() with its lookups so that rows added meanwhile elsewhere are offered. Typed letters
// search it in Spanish order (SpanishKeySearch).
class LookupCombo : public DataCombo {
    Q_OBJECT
public:
    struct Source {
        QString combo;       // dtcMonedas
        QString dataControl; // adcMonedas
        QString sql;         // its query
        QString listField;   // shown
        QString boundColumn; // kept
    };
    LookupCombo(const Source &source, QWidget *parent);
    DataControl *rows() const { return m_rows; }

private:
    DataControl *m_rows;
};
