/*
 * Probes whether a folder takes new files, and records on the application object a folder whose
 * settings were not kept; Loss_Told is true only after such a record while the folder still cannot
 * be written.
 */
#include "host/shared/settings_folder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryFile>
#include <QVariant>

namespace qov_settings_folder {

namespace {

constexpr char kToldProperty[] = "qov_settings_not_kept";

} // namespace

bool Writable(const QString& Folder)
{
    // QTemporaryFile removes the probe when it goes out of scope.
    QTemporaryFile probe(Folder + QStringLiteral("/.qov-write-XXXXXX"));
    if (!probe.open())
        return false;
    const QByteArray block(4096, '\0');
    return probe.write(block) == block.size() && probe.flush();
}

void Tell_Not_Kept(const QString& Folder)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kToldProperty, Folder);
}

bool Loss_Told(const QString& Folder)
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Only a non-empty recorded folder counts.
    if (!app || app->property(kToldProperty).toString().isEmpty())
        return false;
    return !Writable(Folder);
}

} // namespace qov_settings_folder
