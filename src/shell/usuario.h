#pragma once
#include <QString>

// The stored form of a password: every character's Windows-1252 code raised by one ("abc" -> "bcd").
// Consumes `clave` (it is empty afterwards). A character without a Windows-1252 code, or with code 255,
// cannot be encoded: the error reporter shows why and the result is "".
QString EncriptarClave(QString &clave);
