// The download manager's unpack of a downloaded archive: a damaged or hostile
// archive is refused with a reason and changes nothing in the target folder;
// one that unpacks puts its files below the target folder only, and leaves no
// staging folder behind.
#include "tests/fuzz/fuzz_support.h"

#include "tools/download/quorrel_unpack.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Lists every entry below Folder, hidden, system and nested ones included, as paths relative to
// Folder, sorted so two listings compare equal whatever order the iterator gives.
QStringList everything(const QString& Folder)
{
    QStringList found;
    QDirIterator it(Folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(Folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

} // namespace

int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    using qov_fuzz::Check;
    const QString scratch = QString::fromStdString(qov_fuzz::Scratch());
    const QString archive = QString::fromStdString(qov_fuzz::Write_File("extract_qov.7z", Data, Size));
    const QString target = scratch + QStringLiteral("/target");
    // Clears the target an earlier input left, so each run starts with default.qvx as its only
    // file.
    QDir(target).removeRecursively();
    Check(QDir().mkpath(target), "the target folder is made");
    {
        // A known file in the target is what shows a refused archive left existing content alone.
        QFile old(target + QStringLiteral("/default.qvx"));
        Check(old.open(QIODevice::WriteOnly) && old.write("old") == 3, "the old file is written");
    }
    const QStringList before = everything(target);

    const quorrel::Unpack_Result result = quorrel::Unpack(archive, target);
    const QStringList after = everything(target);
    // The listing includes folders, so a staging folder shows up as an entry of its own, and
    // fileName() takes its last part.
    for (const QString& name : after)
        Check(!QFileInfo(name).fileName().startsWith(QStringLiteral(".quorrel-unpack")), "no staging folder is left");
    if (!result.Ok) {
        Check(!result.Error.isEmpty(), "a refused archive says why");
        Check(result.Placed.isEmpty(), "a refused archive places nothing");
        Check(after == before, "a refused archive changes nothing");
        QFile old(target + QStringLiteral("/default.qvx"));
        Check(old.open(QIODevice::ReadOnly) && old.readAll() == "old", "a refused archive keeps the old file");
        return 0;
    }
    Check(result.Error.isEmpty(), "an archive that unpacked has no error");
    // The trailing slash keeps a sibling such as "target2" from passing the prefix test; canonical
    // paths on both sides make links in the target's own path compare alike.
    const QString root = QFileInfo(target).canonicalFilePath() + QStringLiteral("/");
    for (const QString& placed : result.Placed) {
        const QFileInfo file(target + QStringLiteral("/") + placed);
        Check(file.isFile() && !file.isSymLink(), "a placed entry is a plain file");
        // canonicalFilePath resolves links in every part of the path, so a file reached through a
        // link leading out of the target fails here.
        Check(file.canonicalFilePath().startsWith(root), "a placed file lies below the target folder");
    }
    return 0;
}
