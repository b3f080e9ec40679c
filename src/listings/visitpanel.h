#pragma once
#include <QDate>
#include <QVariant>
#include <QWidget>
#include <optional>

class BoundDatePicker;
class DataControl;
class LookupCombo;

// Who visited a listing and when. The date is taken, set to today, only when an employee other than the
// one that stands for "no visit" (3) is chosen while the employee combo is open; the save stores it only
// then. While browsing the date shows the listing's stored visit date.
class VisitPanel : public QWidget {
    Q_OBJECT
public:
    VisitPanel(DataControl *listing, QWidget *parent);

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
