#pragma once
// The LASERPARAM section's lists and the document records behind them: a pen's 30 parameters,
// the document's marking settings and its mark-record settings. Pen values are texts in the
// document and doubles in the file; the conversions here keep every digit both ways and report
// a text that is no number instead of passing it on as 0.

#include <QString>
#include <QStringList>

#include "engine/base/dv_laserparams.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "exchange/drw_vxq_entities.h"

/// The document's marking settings as the LASERPARAM section carries them (groups 10548-10555).
using DV_DocMarkSettings = MarkPanelState;

namespace vxqLaser {

/// Group code of pen field i (0 the name, 10531; 1..29 the numbers, 10502..10530); -1 outside.
int penCode(int field);
/// Field of a pen group code, -1 for another code.
int penField(int code);

/// One pen's list: 10531 the name, then 10502..10530 as doubles. A value that is no number is
/// written as NaN (which the reader reports again) and its key appended to *notNumbers.
DRW_VariantList penToList(const DV_LaserParams& pen, QStringList* notNumbers = nullptr);
/// A pen from its list: values by code, each double as the shortest text that reads back as the
/// same double; groups of other codes are passed over. A value that is no number leaves the
/// field at its default and its key is appended to *notNumbers.
DV_LaserParams penFromList(const DRW_VariantList& list, QStringList* notNumbers = nullptr);

/// Shortest text of a double that reads back as the same double ("2.5", "100", "0.1").
QString exactText(double value);
/// The number a pen text holds; false (and 0) for a text that is no number.
bool parseNumber(const QString& text, double* value);

DRW_VariantList markSettingsToList(const DV_DocMarkSettings& s);
/// Settings by code; codes absent from the list keep the record's defaults.
DV_DocMarkSettings markSettingsFromList(const DRW_VariantList& list);

DRW_VariantList recordSettingsToList(const DV_MarkRecordSettings& s);
DV_MarkRecordSettings recordSettingsFromList(const DRW_VariantList& list);

} // namespace vxqLaser
