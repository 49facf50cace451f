/*
 * Maps a drawing paper format number to a Qt page size by direct lookup in a fixed table, and
 * falls back to Custom for any number outside that table.
 */
#include "engine/base/dv_pagesize.h"

namespace DV2 {

QPageSize::PageSizeId paperFormatToPageSize(int format) {
    // Indexed by the paper format number.
    static const QPageSize::PageSizeId table[] = {
        QPageSize::Custom, QPageSize::A0,     QPageSize::A1,     QPageSize::A2,    QPageSize::A3,
        QPageSize::A4,     QPageSize::Letter, QPageSize::Legal,  QPageSize::Tabloid,
        QPageSize::AnsiC,  QPageSize::AnsiD,  QPageSize::AnsiE,  QPageSize::ArchA,
        QPageSize::ArchB,  QPageSize::ArchC,  QPageSize::ArchD,  QPageSize::ArchE};
    constexpr int count = static_cast<int>(sizeof(table) / sizeof(table[0]));
    // The table holds 17 entries, so format 5 gives A4, while -1 or 17 gives Custom.
    if (format < 0 || format >= count) return QPageSize::Custom;
    return table[format];
}

}  // namespace DV2
