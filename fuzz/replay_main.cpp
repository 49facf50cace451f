// Feeds every file of a corpus to one target, without a fuzzing engine: a fault once found
// stays found. Usage: vx_fuzz_replay <target> <file or folder>...
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

#include "fuzz/vx_fuzz.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...\n", argv[0]);
        return 2;
    }
    // Looks the name up in the registry filled by the targets' static initializers; an unknown
    // name exits with 2 before any input is read.
    const vx_fuzz::Target target = vx_fuzz::findTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "no target named %s\n", argv[1]);
        return 2;
    }
    vx_fuzz::prepare();
    QStringList files;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // A folder adds every file below it, subfolders included; any other argument counts as a
        // file.
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        } else {
            files << arg;
        }
    }
    // Sorting gives the same run order each time.
    files.sort();
    if (files.isEmpty()) {
        std::fprintf(stderr, "no inputs\n");
        return 2;
    }
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray bytes = f.readAll();
        // The path is printed before the target runs, so after a crash the last line names the
        // input.
        std::fprintf(stderr, "%s\n", qPrintable(path));
        // The target's return value is ignored; only a crash stops the run.
        target(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    }
    std::fprintf(stderr, "%d inputs, no fault\n", int(files.size()));
    return 0;
}
