#pragma once
#include "maintenancewindow.h"

class DataCombo;

// The employees who may log in: login, password (stored encoded), full name and access level.
class frmMantEmpleados : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit frmMantEmpleados(QWidget *parent = nullptr);

protected:
    Verdict checkRow() override;
    void beforeWrite() override;
    void afterFailedWrite() override;

private:
    bool loginTakenByAnother(const QString &login);
    bool removesLastAdministrator();
    bool passwordTyped() const;

    DataCombo *m_access = nullptr;
    QString m_typedPassword; // what the password box held before its encoding, while the write runs
};
