// JPEG pictures for the programs' windows (the builder's logo, the host's
// splash), decoded with libjpeg so no image plug-in of Qt is needed.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A null image when the data is not a complete, undamaged JPEG picture: libjpeg
// warnings about corrupt or missing data count as failure, so a cut-off file
// never shows as a half-grey picture.
QImage qov_DecodeJpeg(const QByteArray& data);
QImage qov_DecodeJpeg(const QString& path);
