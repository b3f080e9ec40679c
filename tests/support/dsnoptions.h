#pragma once
#include <QString>

// Changes one key of the test's data source "VARNOQUE" as the program registered it (a short lock
// timeout, a database opened read-only...). Connections opened afterwards see it.
void setDataSourceOption(const QString &key, const QString &value);
