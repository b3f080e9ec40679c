#pragma once
#include <exception>

#include "dberror.h"
#include "sharedconnection.h"

// Runs the work of an event handler, showing a database or other error in a message box instead of
// letting it end the program. Returns false when the work failed.
template <class F> bool protegido(F &&f)
{
    try {
        f();
        return true;
    } catch (const DbError &e) {
        MostrarError(e);
    } catch (const std::exception &e) {
        MostrarError(DbError(DbError::QueryFailed, QString::fromLocal8Bit(e.what())));
    }
    return false;
}
