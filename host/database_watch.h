// Watches the open draw-database file for another program's rewrite (the
// download manager unpacking, the builder saving over it): once the file has
// stood unchanged for the settle time, Settled is called with its stamp. A
// rename over the file and a writer still writing are both waited out.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace qov_host {

// What tells one state of a file from another without reading it.
struct File_Stamp {
    bool Exists = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t Modified_Ns = 0;
    int64_t Changed_Ns = 0;

    static File_Stamp Of(const QString& File);
    friend bool operator==(const File_Stamp&, const File_Stamp&) = default;
};

} // namespace qov_host

class TQOV_Database_Watch : public QObject {
public:
    using Settled_Step = std::function<void(const qov_host::File_Stamp&)>;
    static constexpr int Default_Settle_Ms = 2000;

    TQOV_Database_Watch(Settled_Step Settled, QObject* Parent = nullptr);

    // Watches File from now on; its present state needs no call.
    void Watch(const QString& File);
    void Stop();
    const QString& File() const { return file_; }
    void Set_Settle_Ms(int Ms) { settle_.setInterval(Ms); }

private:
    void changed();
    void settleOver();
    void rewatch();

    Settled_Step settled_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    QString file_;
    qov_host::File_Stamp seen_;      // at the last change seen
    qov_host::File_Stamp settledAt_; // the last state handed on
};
