/*
 * Builds the ordered list of schema steps from the ":/schema" resource folder. Each NNNN_name.sql
 * file is one step, and its number must equal its place in the name-sorted list. Steps that also
 * need C++ code get it attached by version from codeOfSteps(). A misnamed, unreadable or missing
 * step, or code without a step, throws std::logic_error, so all() never returns a list with gaps.
 */
#include "shell/schema/schemasteps.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <stdexcept>

#include "platform/connection.h"

namespace {

using StepCode = std::function<void(Connection &)>;

// The steps that need code, by version; each step's function sits beside its SQL file, in
// schema/NNNN_name.cpp. None so far.
const std::map<int, StepCode> &codeOfSteps()
{
    static const std::map<int, StepCode> code;
    return code;
}

[[noreturn]] void badSteps(const QString &why)
{
    throw std::logic_error(why.toStdString());
}

} // namespace

namespace SchemaSteps {

QList<SchemaStep> all()
{
    static const QRegularExpression stepFile(QStringLiteral("^(\\d{4})_\\w+\\.sql$"));
    const QDir folder(QStringLiteral(":/schema"));
    QList<SchemaStep> steps;
    // Name order puts zero-padded numbers in sequence. With 0001_a.sql and 0003_c.sql, the second
    // file has version 3 where 2 is expected and throws "Schema step 2 is missing before
    // 0003_c.sql".
    for (const QString &file : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = stepFile.match(file);
        if (!m.hasMatch())
            badSteps(QStringLiteral("A schema step file is named NNNN_name.sql: ") + file);
        SchemaStep step;
        step.version = m.captured(1).toInt();
        if (step.version != steps.size() + 1)
            badSteps(QStringLiteral("Schema step %1 is missing before %2").arg(steps.size() + 1).arg(file));
        // chopped(4) drops ".sql", so "0001_a.sql" is named "0001_a".
        step.name = file.chopped(4);
        QFile f(folder.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            badSteps(QStringLiteral("Cannot read the schema step ") + file);
        step.sql = QString::fromUtf8(f.readAll());
        steps.append(step);
    }
    for (const auto &[version, code] : codeOfSteps()) {
        // Version N goes to index N − 1, so it must fall within 1 to the number of SQL files.
        if (version < 1 || version > steps.size())
            badSteps(QStringLiteral("Schema step %1 has code but no SQL file").arg(version));
        steps[version - 1].code = code;
    }
    return steps;
}

} // namespace SchemaSteps
