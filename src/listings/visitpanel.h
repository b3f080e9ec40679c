#pragma once
#include <QDate>
#include <QObject>
#include <QVariant>
#include <optional>

class BoundDatePicker;
class DataControl;
class LookupCombo;
class QFormLayout;
class QWidget;

// Who visited a listing and when. The date is taken, set to today, only when an employee other than the
// one that stands for nobody (Employees::kNobody) is chosen while the employee combo is open; the save stores it only
// then. While browsing the date shows the listing's stored visit date.
class VisitPanel : public QObject {
    Q_OBJECT
public:
    // The controls are made children of `parent`, the widget whose form will hold them.
    VisitPanel(DataControl *listing, QWidget *parent);
    // The rows "Vista por:" and "Fecha de vista:", labels aligned with the form's other rows.
    void addRows(QFormLayout *form);

    LookupCombo *employees() const { return m_employees; }
    BoundDatePicker *date() const { return m_date; }
    // Shows a stored visit date (none when Null).
    void showStored(const QVariant &vistaFec);
    // The date the save writes into Vista_Fec; none while the picker is closed.
    std::optional<QDate> dateToStore() const;

private:
    void employeeChanged();

    LookupCombo *m_employees;
    BoundDatePicker *m_date;
};
