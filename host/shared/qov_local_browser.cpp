/*
 * A QTextBrowser that follows no links, neither inside nor outside, and resolves each resource
 * against the page's base URL, loading only local files. Show_File decodes a page by the charset
 * its HTML declares and falls back to UTF-8.
 */
#include "host/shared/qov_local_browser.h"

#include <QFile>
#include <QStringDecoder>

QOV_Local_Browser::QOV_Local_Browser(QWidget* Parent) : QTextBrowser(Parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant QOV_Local_Browser::loadResource(int type, const QUrl& name)
{
    const QUrl url = document()->baseUrl().resolved(name);
    // A relative picture on a page whose base is remote resolves to a remote URL as well and gets
    // an empty QVariant.
    if (!url.isLocalFile())
        return QVariant();
    return QTextBrowser::loadResource(type, url);
}

bool QOV_Local_Browser::Show_File(const QString& File, const QUrl& Base)
{
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    Show_Html(decoder.isValid() ? QString(decoder(bytes)) : QString::fromUtf8(bytes), Base);
    return true;
}

void QOV_Local_Browser::Show_Html(const QString& Html, const QUrl& Base)
{
    document()->setBaseUrl(Base);
    setHtml(Html);
    shown_ = Base;
}
