#include "lookupcombo.h"

#include "platform/datacontrol.h"
#include "platform/formhelpers.h"
#include "platform/protegido.h"
#include "platform/widgets/spanishkeysearch.h"

LookupCombo::LookupCombo(const Source &source, QWidget *parent)
    : DataCombo(parent), m_rows(FormHelpers::dataControl(parent, source.dataControl, source.sql))
{
    setObjectName(source.combo);
    SpanishKeySearch::attach(this);
    // A list that cannot be read stays empty; the rest of the window works.
    protegido([&] { m_rows->Refresh(); });
    protegido([&] { setRowSource(m_rows, source.listField, source.boundColumn); });
}
