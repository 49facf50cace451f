#pragma once
// Whole-archive zip access for the workbook layer: an .xlsx is small enough to hold in memory,
// and rewriting it whole is what lets a save replace the file in one rename.

#include <QByteArray>
#include <QString>
#include <QVector>

struct VX_ZipEntry {
    QString name;
    QByteArray data;
};

// Reads every entry of the archive at `path`. False (and `error` set) when the file cannot be
// read, is no zip archive, or holds an entry larger than the layer accepts.
bool vxReadZip(const QString& path, QVector<VX_ZipEntry>& entries, QString* error);

// Builds an archive of `entries` (in that order, deflated) and puts it at `path` through a
// temporary file and a rename, so a failed save leaves the old file as it was.
bool vxWriteZip(const QString& path, const QVector<VX_ZipEntry>& entries, QString* error);
