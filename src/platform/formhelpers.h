#pragma once
#include <QString>
#include <QVariant>

class DataControl;
class QLabel;
class QObject;

// Small pieces that the editor windows share.
namespace FormHelpers {
// The data control stands on a row: a stored one, or a new one begun with AddNew.
bool hasCurrentRow(const DataControl *dc);
// Number of rows of the data control's list, 0 when it is not open.
int rowCount(const DataControl *dc);
// Null, or text of blanks only: a required value that is missing.
bool isBlank(const QVariant &v);
// A caption in the red that marks required data.
void markRequired(QLabel *label);
// A data control named as openers look it up, on the data source, with its design query when given.
DataControl *dataControl(QObject *parent, const QString &name, const QString &sql = QString());
}
