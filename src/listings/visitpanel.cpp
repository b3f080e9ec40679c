/*
 * Pairs an employee combo, bound to the listing's Vista_Por, with a date picker that is not bound
 * and starts disabled. Every change of the chosen employee either enables the picker set to today
 * or disables it. dateToStore reads the picker back only while it is enabled. showStored fills the
 * picker from a stored value when a listing is shown.
 */
#include "visitpanel.h"

#include "platform/bound.h"
#include "platform/employees.h"
#include "platform/formhelpers.h"
#include "platform/spanishorder.h"
#include "platform/values.h"
#include "platform/widgets/lookupcombo.h"

#include <QFormLayout>
#include <QLabel>

VisitPanel::VisitPanel(DataControl *listing, QWidget *parent) : QObject(parent)
{
    m_employees = new LookupCombo({QStringLiteral("dtcEmpleados"), QStringLiteral("adcEmpleados"),
                                   SpanishOrder::everyRow(QStringLiteral("EMPLEADOS"), QStringLiteral("NOMBRE")), QStringLiteral("Nombre"),
                                   QStringLiteral("EmpleadoId")},
                                  parent);
    m_employees->bind(listing, QStringLiteral("Vista_Por"));
    // No bind() call: the date leaves this panel only through dateToStore.
    m_date = new BoundDatePicker(parent, QStringLiteral("d-MMM-yy"));
    m_date->setObjectName(QStringLiteral("dtpFields_2"));
    // Disabled until an employee change says a visit happened, so an untouched listing yields no
    // date.
    m_date->setEnabled(false);
    connect(m_employees, &DataCombo::changed, this, &VisitPanel::employeeChanged);
}

void VisitPanel::addRows(QFormLayout *form)
{
    auto *by = new QLabel(QStringLiteral("Vista por:"), form->parentWidget());
    FormHelpers::markRequired(by);
    by->setBuddy(m_employees);
    auto *on = new QLabel(QStringLiteral("Fecha de vista:"), form->parentWidget());
    on->setBuddy(m_date);
    form->addRow(by, m_employees);
    form->addRow(on, m_date);
}

void VisitPanel::employeeChanged()
{
    // Nobody chosen means no visit; an empty choice counts as one.
    double chosen = 0;
    // The test is false only when the combo's value reads as a number equal to Employees::kNobody.
    // A Null or non-numeric value fails asNumber, which leaves the visit as true.
    const bool visited = !(Values::asNumber(m_employees->BoundText(), &chosen) && chosen == Employees::kNobody);
    // A disabled combo never opens the picker, so loading a listing while browsing does not
    // replace its shown date with today.
    if (visited && m_employees->isEnabled()) {
        m_date->setEnabled(true);
        m_date->setDate(QDate::currentDate());
    } else {
        m_date->setEnabled(false);
    }
}

void VisitPanel::showStored(const QVariant &vistaFec)
{
    m_date->loadValue(vistaFec);
}

std::optional<QDate> VisitPanel::dateToStore() const
{
    // Closed, or showing the blank lowest date, means nothing is written.
    if (!m_date->isEnabled() || !m_date->hasDate())
        return std::nullopt;
    return m_date->date();
}
